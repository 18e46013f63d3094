#!/usr/bin/env bash
# A score whose save fails (another program holds the table's lock past the game's wait) is in
# Tabela.cekanje at that moment: the game killed with SIGKILL before it saves again loses nothing,
# and the next start enters the score once. A game left by SIGTERM in the middle of a title, the
# lock still held by another program, ends at once and comes back with Igra > Nastavi. The game
# runs from a program folder of its own under a real X server (Xvfb), driven with xdotool.
# Usage: KilledWhileScoreWaits.sh PROGRAM_FOLDER
set -euo pipefail
command -v flock >/dev/null || { echo "skipped: no flock"; exit 77; }
source_folder=$1
source "$(dirname "$0")/xvfb-game.sh"

# hold_lock: another program takes the table's lock and keeps it; `holder` is its pid.
holder=
hold_lock() {
    rm -f "$work/locked"
    ( exec 9<"$program/Tabela.dat"; flock -x 9; touch "$work/locked"; exec sleep 1000 ) &
    holder=$!
    pids+=($holder)
    for _ in $(seq 100); do [ -e "$work/locked" ] && break; sleep 0.1; done
    [ -e "$work/locked" ] || fail "the lock was not taken"
}
kept_byte() { od -An -tu1 -j "$1" -N1 "$program/Igra.nastavak" | tr -d ' '; }

# One point, then ten misses: the save waits for the lock and fails; its score is on disk.
start
hold_lock
score_a_point
xdotool key --delay 100 b c d f g h i j k l
for _ in $(seq 300); do [ -s "$program/Tabela.cekanje" ] && break; sleep 0.1; done
[ -s "$program/Tabela.cekanje" ] ||
    fail "the failed save did not write Tabela.cekanje: $(cat "$work/game.log")"
kill -KILL "$game"
wait "$game" 2>/dev/null || true
kill "$holder"
[ "$(row 1 | cut -c25-28)" = 0000 ] || fail "the table took the score while locked: $(row 1)"

# The next start enters it once (no name was typed: an empty one) and empties the waiting file.
start
[ "$(row 1 | cut -c1-2)" = 00 ] || fail "the first row is not the unnamed score: $(row 1)"
[ "$(row 1 | cut -c25-28)" = 0100 ] || fail "the first row does not score 1: $(row 1)"
[ "$(row 2 | cut -c25-28)" = 0000 ] || fail "the score entered twice: $(row 2)"
[ ! -s "$program/Tabela.cekanje" ] || fail "the start left the score in Tabela.cekanje"

# A point, then R found and B missed in the next title; SIGTERM with the lock held elsewhere.
score_a_point
xdotool key --delay 100 r b
# Nothing outside the game shows the two letters taken: give a loaded machine time to take them.
sleep 1
hold_lock
before=$(date +%s%N)
kill -TERM "$game"
wait_ended SIGTERM
after=$(date +%s%N)
kill "$holder"
[ -s "$program/Igra.nastavak" ] || fail "the game in progress was not kept"
# Misses at byte 128, points at 129.
[ "$(kept_byte 128)" = 1 ] || fail "the kept game has $(kept_byte 128) misses, not 1"
[ "$(kept_byte 129)" = 1 ] || fail "the kept game has $(kept_byte 129) points, not 1"
[ "$(row 2 | cut -c25-28)" = 0000 ] || fail "the kept game's point entered the table: $(row 2)"

# Nastavi: R is still found, so A, N and E solve the title: the second point's notice.
start
xdotool key --delay 100 alt+i s
for _ in $(seq 100); do [ -e "$program/Igra.nastavak" ] || break; sleep 0.1; done
[ ! -e "$program/Igra.nastavak" ] || fail "Nastavi left the kept game's file"
sleep 0.3
xdotool key --delay 100 a n e
wait_visible 2 "the resumed title was not solved by A, N and E"
sleep 0.3
xdotool key Return
wait_visible 1 "the score notice stayed open"
kill -TERM "$game"
wait_ended SIGTERM
[ "$(kept_byte 129)" = 2 ] || fail "the game went on with $(kept_byte 129) points, not 2"
[ "$(kept_byte 128)" = 1 ] || fail "the game went on with $(kept_byte 128) misses, not 1"
echo "a failed save left its score in Tabela.cekanje, entered once after SIGKILL;" \
    "SIGTERM mid-title with the lock held ended in $(((after - before) / 1000000)) ms;" \
    "Nastavi went on with the same letters, misses and points"
