#!/usr/bin/env bash
# A session's end acts at once even while the game waits for another program to let go of the
# score table's lock: the window closes straight away, the score is saved at the end of the
# program once the lock is free (with the default name: none was typed), or, when the lock is
# still held after the end's short try, at the next start from Tabela.cekanje, and the game ends with
# exit code 0. A session that ends in the middle of a game keeps it, with its points, for Nastavi. The game
# runs from a program folder of its own under a real X server (Xvfb), driven with xdotool.
# Usage: SessionEndDuringLockWait.sh PROGRAM_FOLDER
set -euo pipefail
command -v flock >/dev/null || { echo "skipped: no flock"; exit 77; }
source_folder=$1
source "$(dirname "$0")/xvfb-game.sh"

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
first_row() {
    [ "$(row 1 | cut -c1-20)" = 0942657a696d656e6b6f ] ||
        fail "the first row does not hold the default name: $(row 1)"
    [ "$(row 1 | cut -c25-28)" = 0100 ] || fail "the first row does not score 1: $(row 1)"
}
# The end tries the lock only briefly: a holder that let go later leaves the score waiting in
# Tabela.cekanje, entered by the next start.
waited=false
if [ -s "$program/Tabela.cekanje" ]; then waited=true; else first_row; fi

# A logout in the middle of a game with a point: the game is kept for Igra > Nastavi, its point
# with it, and nothing of it enters the table.
start
if $waited; then
    first_row
    [ ! -s "$program/Tabela.cekanje" ] || fail "the start left the waiting score in Tabela.cekanje"
fi
score_a_point
kill -HUP "$game"
wait_ended SIGHUP
[ -s "$program/Igra.nastavak" ] || fail "the game in progress was not kept"
[ "$(row 2 | cut -c25-28)" = 0000 ] || fail "the kept game's point entered the table: $(row 2)"
echo "SIGTERM closed the game at once during the lock wait and the score was saved after;" \
    "SIGHUP mid-game kept the game with its point"
