#!/usr/bin/env bash
# A session's end acts at once even while the game waits for another program to let go of the
# score table's lock: the window closes straight away, the score is saved at the end of the
# program once the lock is free (with the default name: none was typed), and the game ends with
# exit code 0. A session that ends in the middle of a game with points enters them too. The game
# runs from a program folder of its own under a real X server (Xvfb), driven with xdotool.
# Usage: SessionEndDuringLockWait.sh PROGRAM_FOLDER
set -euo pipefail
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v flock >/dev/null ||
    { echo "skipped: no Xvfb, xdotool or flock"; exit 77; }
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
# No music: this is about the table.
printf '\r\n' >"$program/Muzika.dir"

Xvfb -displayfd 3 -ac -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

game=
start() {
    QT_QPA_PLATFORM=xcb "$program/trivel" >"$work/game.log" 2>&1 &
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
wait_ended() {
    for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game" 2>/dev/null && fail "$1 did not end the game"
    local code=0
    wait "$game" || code=$?
    [ "$code" = 0 ] || fail "$1 ended the game with code $code: $(cat "$work/game.log")"
}
# Rank N's row as hex: length, ten name bytes, filler, points.
row() { od -An -tx1 -j $((14 * ($1 - 1))) -N14 "$program/Tabela.dat" | tr -d ' \n'; }
# One point: the title solved and its notice closed.
score_a_point() {
    xdotool key --delay 100 alt+i n
    xdotool key --delay 100 r a n e
    wait_visible 2 "no score notice"
    sleep 0.3
    xdotool key Return
    wait_visible 1 "the score notice stayed open"
}

# Another program holds the lock; the game, losing with a point, waits for it and says so.
start
( exec 9<"$program/Tabela.dat"; flock -x 9; touch "$work/locked"; exec sleep 1000 ) &
holder=$!
pids+=($holder)
for _ in $(seq 100); do [ -e "$work/locked" ] && break; sleep 0.1; done
[ -e "$work/locked" ] || fail "the lock was not taken"
score_a_point
xdotool key --delay 100 b c d f g h i j k l
for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^Čuvanje rezultata$' >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Čuvanje rezultata$' >/dev/null 2>&1 ||
    fail "the game did not say that it waits for the lock: $(cat "$work/game.log")"
kill -TERM "$game"
# The window goes while the lock is still held: the signal did not wait for it.
wait_visible 0 "SIGTERM did not close the window while the lock was held"
kill -0 "$game" 2>/dev/null || fail "the game ended before it could save the score"
kill "$holder"
wait_ended SIGTERM
# Length 9, "Bezimenko" (the default name; none was typed), 1 point.
[ "$(row 1 | cut -c1-20)" = 0942657a696d656e6b6f ] ||
    fail "the first row does not hold the default name: $(row 1)"
[ "$(row 1 | cut -c25-28)" = 0100 ] || fail "the first row does not score 1: $(row 1)"

# A logout in the middle of a game with a point: the point is entered, below the equal one.
start
score_a_point
kill -HUP "$game"
wait_ended SIGHUP
[ "$(row 2 | cut -c1-20)" = 0942657a696d656e6b6f ] ||
    fail "the second row does not hold the default name: $(row 2)"
[ "$(row 2 | cut -c25-28)" = 0100 ] || fail "the second row does not score 1: $(row 2)"
echo "SIGTERM closed the game at once during the lock wait and the score was saved after;" \
    "SIGHUP mid-game entered its point"
