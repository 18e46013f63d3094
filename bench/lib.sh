# Shared by the benchmarks (sourced, not run): a work folder removed with every process the script
# started, the SoundFont every row uses, a private PulseAudio server when none answers, and for
# the display benchmarks one and the same game on a private X server or a nested compositor.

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

# bench_music_build BUILD_DIR: the build folder, with its music harness and its game.
bench_music_build() {
    build=$(cd "$1" && pwd)
    harness=$build/bench/music-harness
    game=$build/Trivel/trivel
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

# bench_game_folder: $work/game, a copy of $program with a one-title film list, no music (the
# folder $bench_music when set) and no score table yet, so every run plays the same game: STARI GRAD.
bench_game_folder() {
    mkdir "$work/game"
    cp "$program/trivel" "$work/game/"
    [ -z "${bench_music:-}" ] || cp "$program/trivel-fluidsynth.so" "$work/game/"
    printf 'Stari grad\n' >"$work/title.txt"
    "$program/trivel-films" build "$work/title.txt" "$work/game/Filmovi.dat" >/dev/null
    printf '%s\r\n' "${bench_music:-}" >"$work/game/Muzika.dir"
}

# bench_xvfb: a private X server of 1280 x 900; DISPLAY names it.
bench_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    started+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$work/display")
}

# bench_weston SOCKET: Weston nested in $DISPLAY (so xdotool types into it), 1200 x 850; returns
# once its socket is there.
bench_weston() {
    weston --backend=x11-backend.so --use-pixman --width=1200 --height=850 --socket="$1" \
        --idle-time=0 >"$work/wm.log" 2>&1 &
    started+=($!)
    bench_wait_socket "$1" Weston
}

# bench_wait_socket SOCKET NAME: waits for a compositor's socket; ends the script without it.
bench_wait_socket() {
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$1" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/$1" ] || { echo "$0: $2 did not start" >&2; exit 1; }
}

# bench_session x11|weston|kwin: openbox on $DISPLAY for x11; else that compositor nested in it,
# with WAYLAND_DISPLAY and QT_QPA_PLATFORM exported for the game.
bench_session() {
    case $1 in
    x11)
        openbox >"$work/wm.log" 2>&1 &
        started+=($!)
        export QT_QPA_PLATFORM=xcb
        ;;
    weston)
        bench_weston wayland-orca
        export WAYLAND_DISPLAY=wayland-orca QT_QPA_PLATFORM=wayland
        ;;
    kwin)
        # The packaged binary carries a file capability a container may not grant; a copy has none.
        cp /usr/bin/kwin_wayland "$work/kwin_wayland"
        "$work/kwin_wayland" --socket wayland-orca --width 1200 --height 850 >"$work/wm.log" 2>&1 &
        started+=($!)
        bench_wait_socket wayland-orca KWin
        export WAYLAND_DISPLAY=wayland-orca QT_QPA_PLATFORM=wayland
        ;;
    *)
        echo "$0: unknown session $1 (x11, weston or kwin)" >&2
        exit 2
        ;;
    esac
    sleep 1.5
}

# bench_start_game SESSION: the game of $work/game, with the keyboard.
bench_start_game() {
    (cd "$work/game" && exec ./trivel) >"$work/game.log" 2>&1 &
    started+=($!)
    sleep 4
    if [ "$1" != x11 ]; then
        # A nested compositor sees the pointer move only once it has come into its window from
        # outside; before that a click lands where it last saw it, on the panel's launcher.
        xdotool mousemove 1250 880 sleep 0.3 mousemove 600 425 sleep 0.3
    fi
    if [ "$1" = kwin ]; then
        # KWin does not give the new window the keyboard while its own nested window has it; a
        # click does.
        xdotool click 1
        sleep 1
    fi
}

# bench_orca_game NAME SESSION [SCRIPT]: the work folder NAME, the game of bench_game_folder (in
# SCRIPT, latinica or cirilica, when given) on Xvfb with Orca reading it (tools/orca-speech,
# $orca_speech), in SESSION (bench_session). $spoken is Orca's file of utterances; with
# KEEP_LOGS=DIR, Orca's and the session's logs are kept in DIR.
bench_orca_game() {
    bench_require "$0" "$program/trivel" "$program/trivel-films" "$orca_speech" /usr/bin/Xvfb \
        /usr/bin/xdotool
    bench_work "$1"
    trap '"$orca_speech" stop "$work/orca" >/dev/null 2>&1 || true
        [ -z "${KEEP_LOGS:-}" ] || { mkdir -p "$KEEP_LOGS" && cp -r "$work"/orca/log "$work"/*.log "$KEEP_LOGS"/; }
        bench_cleanup' EXIT
    bench_game_folder
    # Music plays into a sound server that answers: the user's, else a private one.
    if [ -n "${bench_music:-}" ] && bench_pulse; then
        export PULSE_SERVER=$bench_pulse
    fi
    [ -z "${3:-}" ] || printf 'script=%s\n' "$3" >"$work/game/trivel.conf"
    bench_xvfb
    "$orca_speech" start "$DISPLAY" "$work/orca" >/dev/null
    source "$work/orca/env.sh"
    spoken=$work/orca/spoken.txt
    bench_session "$2"
    bench_start_game "$2"
    seen=$(wc -l <"$spoken")
}

# bench_step WHAT KEYS...: types the keys (${delay:-150} ms apart), waits ${pause:-2} s, prints
# what Orca said since the last step from $spoken (tools/orca-speech's file of utterances).
bench_step() {
    local what=$1
    shift
    [ $# -eq 0 ] || xdotool key --delay "${delay:-150}" "$@"
    sleep "${pause:-2}"
    echo "* $what"
    tail -n +"$((seen + 1))" "$spoken" | cut -d'|' -f2- | sed 's/^/    /'
    seen=$(wc -l <"$spoken")
}
