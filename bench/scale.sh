#!/usr/bin/env bash
# Scaling benchmark: one resize step of a corner drag against the same drag of a bare Qt window,
# going full screen at 1920 x 1080 and back,
# and resident memory at the design size against full screen, on Xvfb with openbox (the window
# manager that maximises and puts windows full screen). Usage: bench/scale.sh [ROUNDS] [STEPS]
# (after a default build; needs xvfb-run and openbox)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
steps=${2:-60}
build=build
[ -x "$build/bench/bench-scale" ] || { echo "build first: cmake --workflow --preset default"; exit 2; }
command -v openbox >/dev/null || { echo "scale.sh: needs openbox (apt-get install openbox)"; exit 2; }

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
        openbox >/dev/null 2>&1 &
        wm=$!
        sleep 0.5
        "$1" "$2" "$3"
        kill $wm' _ "$build/bench/bench-scale" "$work/game" "$steps"
    rm -f "$work/game/trivel.conf"
done
