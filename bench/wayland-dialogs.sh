#!/usr/bin/env bash
# Message boxes and the score table under a Wayland compositor, seen and heard: a game whose score
# cannot be saved ends with the message box, which should open over the game and be spoken; Enter
# retries it (saved now) and the name's letters follow 40 ms apart, which should all reach the
# score file; then Igra > Tabela is dragged with the mouse, which should move it. Screenshots go
# to OUT_DIR.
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
# A copy of the program with a one-title film list, no music and an empty score table, so every
# run plays the same game: STARI GRAD, solved, then lost with ten misses.
bench_orca_game wayland-dialogs "$session"
echo "Orca $(orca --version | cut -d' ' -f2), $session; screenshots in $out"

bench_step "Igra > Nova (Alt+I, N)" alt+i n
pause=3 bench_step "the title solved: S T A R I G D" s t a r i g d
pause=3 bench_step "Enter closes the notice" Return
# The score table can no longer be written: the game's end reports it in a message box.
rm -f "$work/game/Tabela.dat"
mkdir "$work/game/Tabela.dat"
pause=3 bench_step "ten misses" b c e f h j k l m n
import -window root "$out/message-box.png"
# The folder goes, so that "Pokušaj ponovo" saves; the score table then asks for the name. Enter
# answers the box at once and the name's letters follow 40 ms apart: every one is in the file when
# no key was lost.
rmdir "$work/game/Tabela.dat"
delay=40 pause=4 bench_step "Enter (Pokušaj ponovo), then A n a at once" Return A n a
pause=3 bench_step "Enter saves the name" Return
length=$(od -An -tu1 -N1 "$work/game/Tabela.dat" | tr -d ' ')
echo "* the name in Tabela.dat: \"$(dd if="$work/game/Tabela.dat" bs=1 skip=1 count="$length" 2>/dev/null)\" (typed: \"Ana\")"
pause=2 bench_step "Escape closes the table" Escape
import -window root "$out/no-table.png"
pause=3 bench_step "Igra > Tabela (Alt+I, T)" alt+i t
import -window root "$out/table-before-drag.png"
# Where the table is: what differs from the screen without it (the compositor places it).
# (The top strip holds the compositor's clock and the game's title bar, which differ from one
# picture to the next; the table opens below them and is dragged less than their height up.)
place() {
    convert "$out/no-table.png" "$1" -compose difference -composite -fill black \
        -draw 'rectangle 0,0 1280,100' -trim info:- | awk '{split($4, o, "+"); print $3 "+" o[2] "+" o[3]}'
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
pause=2 bench_step "Escape closes the table" Escape
