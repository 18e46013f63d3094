#!/usr/bin/env bash
# What the music costs in CPU: the game and the music harness against the fluidsynth command line.
#
# Every run plays the same piece with the same SoundFont in real time and is measured over the
# same window (utime + stime from /proc/PID/stat, all threads), after a warm-up that covers the
# SoundFont load. Rows:
#   fluidsynth CLI -> file      the reference: FluidSynth's own player writing a WAV file
#   harness -> file             our music form alone, through FluidSynth's file renderer at a
#                               sound device's pace
#   harness -> pulseaudio       the same through PulseAudio (a private null-sink server when none
#   fluidsynth CLI -> pulseaudio   runs and the pulseaudio binary is there)
#   game, music on              build/Trivel/trivel under xvfb-run, no input; then its window is
#                               closed and the time to its exit is shown
#   game, music off             the same with an empty Muzika.dir line: should be near zero
# The ratios compare our rows with the reference on the same output; 1.2 is the ceiling we keep.
#
# Usage: bench/music-cpu.sh [BUILD_DIR]    (default: build)
# Environment: SECONDS_MEASURED (30), WARMUP (5), PIECE (a .mid), SOUNDFONT (a .sf2/.sf3).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$repo/bench/lib.sh"
bench_music_build "${1:-$repo/build}"
measured=${SECONDS_MEASURED:-30}
warmup=${WARMUP:-5}
piece=${PIECE:-$build/Trivel/Muzika/keep_on_rolling.mid}
ticks=$(getconf CLK_TCK)

bench_soundfont
bench_require music-cpu "$piece" "${SOUNDFONT:-}" "$harness"
command -v fluidsynth >/dev/null || { echo "music-cpu: fluidsynth is not installed" >&2; exit 1; }

bench_work music-cpu

# The one-piece music folder: our player takes a SoundFont from the music folder first, so the
# game and the harness use exactly the reference's SoundFont.
mkdir "$work/one"
ln -s "$piece" "$work/one/$(basename "$piece")"
ln -s "$SOUNDFONT" "$work/one/soundfont.${SOUNDFONT##*.}"

cpu_ticks() { # total CPU ticks of a process so far, or nothing once it has gone
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

# measure PID: prints the CPU use over the window as a percentage of one core, or "exited".
measure() {
    local pid=$1 before after
    sleep "$warmup"
    before=$(cpu_ticks "$pid")
    sleep "$measured"
    after=$(cpu_ticks "$pid")
    if [ -z "$before" ] || [ -z "$after" ]; then
        echo exited
        return
    fi
    awk -v d=$((after - before)) -v t="$ticks" -v s="$measured" 'BEGIN { printf "%.1f", 100 * d / (t * s) }'
}

declare -A result
row() { # row NAME PERCENT
    result[$1]=$2
    printf '%-32s %8s %%\n' "$1" "$2"
}

run_reference() { # run_reference DRIVER
    fluidsynth -ni -q -a "$1" -o audio.file.name="$work/reference.wav" \
        -o audio.period-size=512 -o audio.periods=4 "$SOUNDFONT" "$piece" \
        >"$work/reference-$1.log" 2>&1 &
    local pid=$!
    started+=("$pid")
    row "fluidsynth CLI -> $1" "$(measure "$pid")"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

run_harness() { # run_harness DRIVER
    "$harness" --folder "$work/one" --seconds $((warmup + measured + 1)) --driver "$1" \
        --out "$work/harness.wav" >"$work/harness-$1.out" 2>"$work/harness-$1.err" &
    local pid=$!
    started+=("$pid")
    row "harness -> $1" "$(measure "$pid")"
    wait "$pid" 2>/dev/null || true
    grep -E '^(state|stop took)' "$work/harness-$1.out" | sed 's/^/    /'
    sed 's/^/    /' "$work/harness-$1.err" | grep -v XDG_RUNTIME_DIR || true
}

close_window=$repo/bench/close-window.py

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# run_game NAME MUZIKA_DIR_LINE: the game from a copy of its program folder, under a virtual X
# server, with nothing pressed; then its window is closed and the time to its exit taken.
run_game() {
    local name=$1 line=$2 prog="$work/game-$RANDOM"
    if [ ! -x "$game" ]; then
        row "$name" "no game"
        return
    fi
    if ! command -v xvfb-run >/dev/null; then
        row "$name" "no xvfb"
        return
    fi
    cp -a "$build/Trivel" "$prog"
    printf '%s\r\n' "$line" >"$prog/Muzika.dir"
    rm -f "$work/game.info"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        sh -c 'echo $$ "$DISPLAY" "$XAUTHORITY" >"$1.tmp"; mv "$1.tmp" "$1"; shift; exec "$@"' \
        sh "$work/game.info" "$prog/trivel" >"$work/$name.out" 2>"$work/$name.err" &
    local runner=$!
    started+=("$runner")
    local pid="" display="" xauthority=""
    for _ in $(seq 100); do
        [ -s "$work/game.info" ] && break
        sleep 0.1
    done
    read -r pid display xauthority <"$work/game.info" || true
    if [ -z "$pid" ]; then
        row "$name" "no start"
        return
    fi
    row "$name" "$(measure "$pid")"
    if [ -d "/proc/$pid" ] && command -v python3 >/dev/null &&
        DISPLAY=$display XAUTHORITY=$xauthority python3 "$close_window" "$pid" >/dev/null; then
        local asked gone
        # Timed from the moment the request was sent, once Python has done so.
        asked=$(now_ms)
        for _ in $(seq 500); do
            [ -d "/proc/$pid" ] || break
            sleep 0.01
        done
        gone=$(now_ms)
        if [ -d "/proc/$pid" ]; then
            echo "    still running 5 s after its window was closed"
        else
            echo "    close -> exit: $((gone - asked)) ms"
        fi
    fi
    kill "$pid" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    sed 's/^/    /' "$work/$name.err" | grep -v -E 'XDG_RUNTIME_DIR|Terminated|^ *$' || true
}

game_played() { # the game said nothing about turning its music off
    ! grep -q 'no music' "$work/game, music on.err" 2>/dev/null
}

ratio() { # ratio OURS REFERENCE
    local ours=${result[$1]:-} ref=${result[$2]:-}
    if [[ "$ours" =~ ^[0-9.]+$ && "$ref" =~ ^[0-9.]+$ ]] && awk -v r="$ref" 'BEGIN { exit !(r > 0) }'; then
        awk -v o="$ours" -v r="$ref" -v a="$1" -v b="$2" \
            'BEGIN { printf "%-32s %8.2f  (%s / %s; at most 1.2)\n", "ratio", o / r, a, b }'
    fi
}

echo "piece:     $piece"
echo "SoundFont: $SOUNDFONT"
echo "window:    ${measured}s after ${warmup}s of warm-up; % of one core"
echo

run_reference file
run_harness file
ratio "harness -> file" "fluidsynth CLI -> file"

# PulseAudio: the user's server when one answers, else a private one with a null sink.
if bench_pulse && [ -n "$bench_pulse" ]; then
    export PULSE_SERVER=$bench_pulse
fi
if pactl info >/dev/null 2>&1; then
    run_reference pulseaudio
    run_harness pulseaudio
    ratio "harness -> pulseaudio" "fluidsynth CLI -> pulseaudio"
else
    echo "(no PulseAudio server: the pulseaudio rows are left out)"
fi

run_game "game, music on" "$work/one/"
if game_played; then
    if pactl info >/dev/null 2>&1; then
        ratio "game, music on" "fluidsynth CLI -> pulseaudio"
    fi
    ratio "game, music on" "fluidsynth CLI -> file"
else
    echo "    (the game found no audio output, so its figure is not a music figure)"
fi
run_game "game, music off" ""
