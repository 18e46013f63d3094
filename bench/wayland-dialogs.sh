#!/usr/bin/env bash
# Message boxes and the score table under a Wayland compositor, seen and heard: a game whose score
# cannot be saved ends with the message box, which should open over the game and be spoken; Enter
# closes it and a new game's letters follow 40 ms apart, which should all be played (spoken); then
# Igra > Tabela is dragged with the mouse, which should move it. Screenshots go to OUT_DIR.
# Usage: bench/wayland-dialogs.sh [weston|kwin] [PROGRAM_FOLDER (default build/Trivel)] [OUT_DIR]
#   x11     Xvfb with openbox; weston / kwin: that compositor nested in Xvfb, the game on Wayland.
# ORCA_SPEECH names the orca-speech tool (default: ../shared/tools/orca-speech beside the source);
# with ORCA_DEBUG=1 and KEEP_LOGS=DIR, Orca's debug log and the session's logs are kept in DIR.
# Needs: xvfb, xdotool, openbox (x11), weston or kwin-wayland, qt6-wayland, and what orca-speech
# needs (orca, speech-dispatcher, at-spi2-core, dbus).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
session=${1:-weston}
out=$(mkdir -p "${3:-wayland-dialogs}" && cd "${3:-wayland-dialogs}" && pwd)
program=$(cd "${2:-$here/../build/Trivel}" && pwd)
orca_speech=${ORCA_SPEECH:-$here/../../shared/tools/orca-speech}
bench_require "$0" "$program/trivel" "$program/trivel-films" "$orca_speech" /usr/bin/Xvfb \
    /usr/bin/xdotool
bench_work wayland-dialogs
trap '"$orca_speech" stop "$work/orca" >/dev/null 2>&1 || true
    [ -z "${KEEP_LOGS:-}" ] || { mkdir -p "$KEEP_LOGS" && cp -r "$work"/orca/log "$work"/*.log "$KEEP_LOGS"/; }
    bench_cleanup' EXIT

# A copy of the program with a one-title film list, no music and an empty score table, so every
# run plays the same game: STARI GRAD, solved, then lost with ten misses.
mkdir "$work/game"
cp "$program/trivel" "$work/game/"
printf 'Stari grad\n' >"$work/title.txt"
"$program/trivel-films" build "$work/title.txt" "$work/game/Filmovi.dat" >/dev/null
printf '\r\n' >"$work/game/Muzika.dir"

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
started+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

"$orca_speech" start "$DISPLAY" "$work/orca" >/dev/null
source "$work/orca/env.sh"
spoken=$work/orca/spoken.txt

case $session in
x11)
    openbox >"$work/wm.log" 2>&1 &
    started+=($!)
    export QT_QPA_PLATFORM=xcb
    ;;
weston)
    weston --backend=x11-backend.so --use-pixman --width=1200 --height=850 --socket=wayland-orca \
        --idle-time=0 >"$work/wm.log" 2>&1 &
    started+=($!)
    export WAYLAND_DISPLAY=wayland-orca QT_QPA_PLATFORM=wayland
    ;;
kwin)
    # The packaged binary carries a file capability a container may not grant; a copy has none.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    "$work/kwin_wayland" --socket wayland-orca --width 1200 --height 850 >"$work/wm.log" 2>&1 &
    started+=($!)
    export WAYLAND_DISPLAY=wayland-orca QT_QPA_PLATFORM=wayland
    ;;
*)
    echo "$0: unknown session $session (x11, weston or kwin)" >&2
    exit 2
    ;;
esac
if [ "$session" != x11 ]; then
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-orca" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/wayland-orca" ] || { echo "$0: $session did not start" >&2; exit 1; }
fi
sleep 1.5

(cd "$work/game" && exec ./trivel) >"$work/game.log" 2>&1 &
started+=($!)
sleep 4
if [ "$session" != x11 ]; then
    # The nested compositor's own window takes the keys xdotool types; a click gives the game the
    # keyboard.
    xdotool mousemove 600 425 click 1
    sleep 1
fi

seen=$(wc -l <"$spoken")
echo "Orca $(orca --version | cut -d' ' -f2), $session; screenshots in $out"
step() {
    local what=$1
    shift
    [ $# -eq 0 ] || xdotool key --delay "${delay:-150}" "$@"
    sleep "${pause:-2}"
    echo "* $what"
    tail -n +"$((seen + 1))" "$spoken" | cut -d'|' -f2- | sed 's/^/    /'
    seen=$(wc -l <"$spoken")
}

step "Igra > Nova (Alt+I, N)" alt+i n
pause=3 step "the title solved: S T A R I G D" s t a r i g d
pause=3 step "Enter closes the notice" Return
# The score table can no longer be written: the game's end reports it in a message box.
rm -f "$work/game/Tabela.dat"
mkdir "$work/game/Tabela.dat"
pause=3 step "ten misses" b c e f h j k l m n
import -window root "$out/message-box.png"
# Between games each letter says so: four answers when no key was lost.
delay=40 pause=4 step "Enter closes the box; S T A R at once" Return s t a r
rmdir "$work/game/Tabela.dat"
import -window root "$out/no-table.png"
pause=3 step "Igra > Tabela (Alt+I, T)" alt+i t
import -window root "$out/table-before-drag.png"
# Where the table is: what differs from the screen without it (the compositor places it).
# (The top strip holds the compositor's clock, which differs from one picture to the next.)
place() {
    convert "$out/no-table.png" "$1" -compose difference -composite -fill black \
        -draw 'rectangle 0,0 1280,40' -trim info:- | awk '{split($4, o, "+"); print $3 "+" o[2] "+" o[3]}'
}
before=$(place "$out/table-before-drag.png")
read -r w h x y < <(sed 's/[x+]/ /g' <<<"$before")
# A drag from the table's background near its bottom-left corner, 150 pixels right and 100 up.
sx=$((x + 12)) sy=$((y + h - 10))
xdotool mousemove "$sx" "$sy" mousedown 1 sleep 0.3 mousemove $((sx + 20)) $((sy - 10)) sleep 0.2 \
    mousemove $((sx + 80)) $((sy - 50)) sleep 0.2 mousemove $((sx + 150)) $((sy - 100)) sleep 0.3 \
    mouseup 1
sleep 1.5
import -window root "$out/table-after-drag.png"
echo "* the table (WxH+X+Y) dragged from $sx,$sy by +150,-100: $before before, $(place "$out/table-after-drag.png") after"
pause=2 step "Escape closes the table" Escape
