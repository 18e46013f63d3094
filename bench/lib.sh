# Shared by the music benchmarks (sourced, not run): a work folder removed with every process the
# script started, the SoundFont every row uses, and a private PulseAudio server when none answers.

# bench_work NAME: a fresh folder in $work; `started` collects the pids to stop at the end.
bench_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/trivel-$1.XXXXXX")
    started=()
    trap bench_cleanup EXIT
}

bench_cleanup() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}

# bench_soundfont: SOUNDFONT as given, else FluidR3_GM.sf2, else TimGM6mb.sf2.
bench_soundfont() {
    if [ -z "${SOUNDFONT:-}" ]; then
        for sf in /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2; do
            if [ -f "$sf" ]; then SOUNDFONT=$sf; break; fi
        done
    fi
}

# bench_require SCRIPT PATH...: ends the script when one of the paths is missing.
bench_require() {
    local script=$1
    shift
    for needed in "$@"; do
        if [ -z "$needed" ] || [ ! -e "$needed" ]; then
            echo "$script: missing ${needed:-a SoundFont} (build the default target first)" >&2
            exit 1
        fi
    done
}

# bench_pulse: the address of a PulseAudio server that answers in $bench_pulse: the user's own
# (empty: the default), else a private one with a null sink when pulseaudio is installed. Returns
# non-zero when there is none.
bench_pulse() {
    bench_pulse=${PULSE_SERVER:-}
    if pactl info >/dev/null 2>&1; then
        return 0
    fi
    command -v pulseaudio >/dev/null || return 1
    mkdir -p "$work/pulse"
    pulseaudio -n --daemonize=no --use-pid-file=false --exit-idle-time=-1 --disallow-exit \
        -L "module-null-sink sink_name=trivel_bench" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" \
        >"$work/pulse/log" 2>&1 &
    started+=("$!")
    bench_pulse=unix:$work/pulse/native
    for _ in $(seq 50); do
        PULSE_SERVER=$bench_pulse pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
