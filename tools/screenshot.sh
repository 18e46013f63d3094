#!/usr/bin/env bash
# Takes the README's pictures from the real program under Xvfb: a game in progress, or with
# `statistika` Igra > Statistika over a statistics file of fourteen games written here, or with
# `4k` the game maximised on a 3840 x 2160 screen asking whether to drop a game with a point,
# shrunk to 1920 pixels across.
# Usage: tools/screenshot.sh [PROGRAM_FOLDER [OUTPUT.png [latinica|cirilica|statistika|4k]]]
#   (defaults: build/Trivel, docs/screenshot.png for latinica, docs/screenshot-cirilica.png for
#   cirilica, docs/screenshot-statistika.png for statistika, docs/screenshot-4k.png for 4k,
#   latinica)
# Needs xvfb, xdotool and imagemagick, and openbox for 4k (a window is maximised by a window
# manager). The game gets a one-title film list, so the letters chosen below always give the same
# picture: most of the title found and three pieces of the hanged man.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/Trivel}
script=${3:-latinica}
if [ "$script" = cirilica ]; then
    output=${2:-$here/docs/screenshot-cirilica.png}
elif [ "$script" = statistika ]; then
    output=${2:-$here/docs/screenshot-statistika.png}
elif [ "$script" = 4k ]; then
    output=${2:-$here/docs/screenshot-4k.png}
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
if [ "$script" = statistika ]; then
    {
        echo '# trivel-statistika 1'
        ended=1765700000
        # Titles solved, wrong letters (ten: each game was lost) and the longest clean run.
        for game in "2 10 1" "4 10 2" "3 10 1" "6 10 3" "5 10 2" "8 10 4" "7 10 3" "4 10 2" \
            "9 10 5" "6 10 2" "11 10 6" "8 10 3" "10 10 4" "12 10 7"; do
            ended=$((ended + 3600))
            echo "igra $ended $game"
        done
    } >"$work/game/Statistika.igara"
elif [ "$script" = 4k ]; then
    printf 'script=latinica\nwindow=uvecan\n' >"$work/game/trivel.conf"
else
    printf 'script=%s\n' "$script" >"$work/game/trivel.conf"
fi

screen=800x600
[ "$script" = 4k ] && screen=3840x2160
Xvfb -displayfd 3 -screen 0 ${screen}x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
if [ "$script" = 4k ]; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi

"$work/game/trivel" >/dev/null 2>&1 &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^(Solvaro Trivel|Солваро Тривел)')
xdotool windowfocus --sync "$window"
sleep 0.5
if [ "$script" = statistika ]; then
    # Alt+I and I open Igra > Statistika.
    xdotool key --delay 150 alt+i i
    window=$(xdotool search --sync --onlyvisible --name '^Statistika$')
    sleep 1
    import -window "$window" "$output"
    echo "wrote $output"
    exit 0
fi
# Alt+I and N open Igra > Nova in either script.
xdotool key --delay 150 alt+i n
sleep 0.5
if [ "$script" = 4k ]; then
    # The whole title for a point; Enter closes the notice that says so.
    xdotool windowactivate --sync "$window"
    xdotool key --delay 150 m a r t o n c i semicolon e p s k u g
    sleep 1
    xdotool key Return
    sleep 1
    xdotool windowactivate --sync "$window"
fi
# Hits A R Č O T N K C and misses B D L: the head, the body and one leg.
xdotool key --delay 150 a r semicolon b o t d n k l c
sleep 1
if [ "$script" = 4k ]; then
    # Igra > Nova again: the question over the game, both at the game's size. The picture is of
    # the window without the window manager's title bar.
    xdotool key --delay 150 alt+i n
    sleep 1.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/full.png"
    convert "$work/full.png" -resize 1920x -strip -define png:compression-level=9 "$output"
    echo "wrote $output"
    exit 0
fi
import -window "$window" "$output"
echo "wrote $output"
