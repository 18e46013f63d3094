#!/usr/bin/env bash
# Takes the README's pictures of a game in progress from the real program under Xvfb.
# Usage: tools/screenshot.sh [PROGRAM_FOLDER [OUTPUT.png [latinica|cirilica]]]
#   (defaults: build/Trivel, docs/screenshot.png for latinica, docs/screenshot-cirilica.png for
#   cirilica, latinica)
# Needs xvfb, xdotool and imagemagick. The game gets a one-title film list, so the letters chosen
# below always give the same picture: most of the title found and three pieces of the hanged man.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/Trivel}
script=${3:-latinica}
if [ "$script" = cirilica ]; then
    output=${2:-$here/docs/screenshot-cirilica.png}
else
    output=${2:-$here/docs/screenshot.png}
fi
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/game"
cp "$program/trivel" "$work/game/"
printf 'MARATONCI TRČE POČASNI KRUG\n' >"$work/title.txt"
"$program/trivel-films" build "$work/title.txt" "$work/game/Filmovi.dat" --update 1 >/dev/null
printf '\r\n' >"$work/game/Muzika.dir" # no music
printf 'script=%s\n' "$script" >"$work/game/trivel.conf"

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

"$work/game/trivel" >/dev/null 2>&1 &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^(Solvaro Trivel|Солваро Тривел)')
xdotool windowfocus --sync "$window"
sleep 0.5
# Alt+I and N open Igra > Nova in either script.
xdotool key --delay 150 alt+i n
sleep 0.5
# Hits A R Č O T N K C and misses B D L: the head, the body and one leg.
xdotool key --delay 150 a r semicolon b o t d n k l c
sleep 1
import -window "$window" "$output"
echo "wrote $output"
