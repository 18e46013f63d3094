#!/usr/bin/env bash
# The cost of a resize step as the X server sees it: from the resize request to the window's last
# repaint (X DAMAGE), for the game and for a bare Qt window of the same size, a corner dragged
# outwards 8 pixels a step at a steady pace, on Xvfb with openbox.
# Usage: bench/resize-damage.sh [ROUNDS] [STEPS] [PACE_MS]   (after a default build; needs
# xvfb-run, openbox and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
steps=${2:-60}
pace=${3:-100}
build=build
for tool in damage-timer bench-bare-window; do
    [ -x "$build/bench/$tool" ] || { echo "build first: cmake --workflow --preset default"; exit 2; }
done
for command in openbox xdotool xvfb-run; do
    command -v "$command" >/dev/null || { echo "resize-damage.sh: needs $command"; exit 2; }
done

# A copy of the program folder with the music off, so that only the pictures are measured.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/game"
cp -r "$build/Trivel/." "$work/game/"
rm -rf "$work/game/Muzika" "$work/game/Tabela.dat" "$work/game/trivel.conf"
printf '\r\n' >"$work/game/Muzika.dir"

for ((round = 1; round <= rounds; round++)); do
    echo "== round $round"
    xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
        timer=$1 steps=$2 pace=$3
        shift 3
        openbox >/dev/null 2>&1 &
        wm=$!
        sleep 0.5
        for program in game bare; do
            if [ "$program" = game ]; then "$1" 2>/dev/null & else "$2" --resizable & fi
            pid=$!
            window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
            sleep 1
            printf "%-5s " "$program"
            "$timer" "$window" "$steps" "$pace" || true
            kill "$pid"
            wait "$pid" 2>/dev/null || true
        done
        kill $wm' _ "$build/bench/damage-timer" "$steps" "$pace" "$work/game/trivel" \
        "$build/bench/bench-bare-window"
    rm -f "$work/game/trivel.conf"
done
