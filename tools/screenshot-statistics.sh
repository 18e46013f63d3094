#!/usr/bin/env bash
# Takes the README's picture of Igra > Statistika from the real program under Xvfb, over a
# statistics file of fourteen games written here.
# Usage: tools/screenshot-statistics.sh [PROGRAM_FOLDER [OUTPUT.png]]
#   (defaults: build/Trivel, docs/screenshot-statistika.png)
# Needs xvfb, xdotool and imagemagick.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/Trivel}
output=${2:-$here/docs/screenshot-statistika.png}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/game"
cp "$program/trivel" "$work/game/"
cp "$program/Filmovi.dat" "$work/game/"
printf '\r\n' >"$work/game/Muzika.dir" # no music
{
    echo '# trivel-statistika 1'
    ended=1765700000
    # Titles solved, wrong letters (ten: the game was lost) and the longest clean run of each game.
    for game in "2 10 1" "4 10 2" "3 10 1" "6 10 3" "5 10 2" "8 10 4" "7 10 3" "4 10 2" \
        "9 10 5" "6 10 2" "11 10 6" "8 10 3" "10 10 4" "12 10 7"; do
        ended=$((ended + 3600))
        echo "igra $ended $game"
    done
} >"$work/game/Statistika.igara"

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

"$work/game/trivel" >/dev/null 2>&1 &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^(Solvaro Trivel|Солваро Тривел)')
xdotool windowfocus --sync "$window"
sleep 0.5
# Alt+I and I open Igra > Statistika in either script.
xdotool key --delay 150 alt+i i
statistics=$(xdotool search --sync --onlyvisible --name '^(Statistika|Статистика)$')
sleep 1
import -window "$statistics" "$output"
echo "wrote $output"
