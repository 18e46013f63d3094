#!/usr/bin/env bash
# A session that ends while the game runs (a logout's SIGTERM, a closed terminal's SIGHUP, Ctrl+C's
# SIGINT) ends it the way Igra > Kraj does, with exit code 0; a name being typed into the score
# table is saved as typed so far. The game runs from a program folder of its own under a real X
# server (Xvfb), driven with xdotool; the name is typed in Cyrillic.
# Usage: SessionEndKeepsName.sh PROGRAM_FOLDER
set -euo pipefail
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
source_folder=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

program=$work/program
mkdir "$program"
cp "$source_folder/trivel" "$program/"
printf 'RANE\n' >"$work/title.txt"
"$source_folder/trivel-films" build "$work/title.txt" "$program/Filmovi.dat" >/dev/null
# The music plays from the build's folder, so that its stop is part of every end.
printf '%s/Muzika/\r\n' "$source_folder" >"$program/Muzika.dir"

Xvfb -displayfd 3 -ac -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# Starts the game (with any command put before it) and waits for its main window.
game=
start() {
    QT_QPA_PLATFORM=xcb "$@" "$program/trivel" >"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
    wait_visible 1 "no main window"
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --class '^Solvaro trivel$')"
    sleep 0.3
}
visible() { xdotool search --onlyvisible --class '^Solvaro trivel$' 2>/dev/null | wc -l || true; }
wait_visible() {
    for _ in $(seq 600); do
        [ "$(visible)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2; the game said: $(cat "$work/game.log")"
}
# Sends the signal and wants the game to end by itself with code 0.
end_with() {
    kill -"$1" "$game"
    for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "SIG$1 did not end the game"
    local code=0
    wait "$game" || code=$?
    [ "$code" = 0 ] || fail "SIG$1 ended the game with code $code: $(cat "$work/game.log")"
}

# One point, then ten misses: the score table opens for a name, typed but not confirmed.
start
xdotool key --delay 100 alt+i n
xdotool key --delay 100 r a n e
wait_visible 2 "no score notice"
sleep 0.3
xdotool key Return
wait_visible 1 "the score notice stayed open"
xdotool key --delay 100 b c d f g h i j k l
wait_visible 2 "the score table did not open"
# On a busy machine the table may show a moment before it has the keyboard.
table=$(xdotool search --onlyvisible --name '^Tabela$' | head -1)
[ -n "$table" ] && xdotool windowfocus --sync "$table" 2>/dev/null || true
sleep 0.3
xdotool type --delay 150 'Ник'
sleep 0.5
end_with TERM
row=$(od -An -tx1 -N14 "$program/Tabela.dat" | tr -d ' \n')
# Length 3, "Nik", and 1 point (bytes 12 and 13, little-endian).
[ "${row:0:8}" = 034e696b ] || fail "the first row does not hold the name typed so far: $row"
[ "${row:24:4}" = 0100 ] || fail "the first row does not score 1: $row"

start
end_with HUP
# A shell's background job ignores SIGINT; the game is started as a terminal would start it.
start env --default-signal=INT
end_with INT
echo "SIGTERM kept the name typed so far; SIGTERM, SIGHUP and SIGINT ended the game with code 0"
