#!/usr/bin/env bash
# A session that ends while the game runs (a logout's SIGTERM, a closed terminal's SIGHUP, Ctrl+C's
# SIGINT) ends it the way Igra > Kraj does, with exit code 0; a name being typed into the score
# table is saved as typed so far. The game runs from a program folder of its own under a real X
# server (Xvfb), driven with xdotool; the name is typed in Cyrillic.
# Usage: SessionEndKeepsName.sh PROGRAM_FOLDER
set -euo pipefail
source_folder=$1
source "$(dirname "$0")/xvfb-game.sh"
# The music plays from the build's folder, so that its stop is part of every end.
printf '%s/Muzika/\r\n' "$source_folder" >"$program/Muzika.dir"

# Sends the signal and wants the game to end by itself with code 0.
end_with() {
    kill -"$1" "$game"
    wait_ended "SIG$1"
}

# One point, then ten misses: the score table opens for a name, typed but not confirmed.
start
score_a_point
xdotool key --delay 100 b c d f g h i j k l
wait_visible 2 "the score table did not open"
# On a busy machine the table may show a moment before it has the keyboard.
table=$(xdotool search --onlyvisible --name '^Tabela$' | head -1)
[ -n "$table" ] && xdotool windowfocus --sync "$table" 2>/dev/null || true
sleep 0.3
xdotool type --delay 150 'Ник'
sleep 0.5
end_with TERM
# Length 3, "Nik", and 1 point (bytes 12 and 13, little-endian).
[ "$(row 1 | cut -c1-8)" = 034e696b ] ||
    fail "the first row does not hold the name typed so far: $(row 1)"
[ "$(row 1 | cut -c25-28)" = 0100 ] || fail "the first row does not score 1: $(row 1)"

start
end_with HUP
# A shell's background job ignores SIGINT; the game is started as a terminal would start it.
start env --default-signal=INT
end_with INT
echo "SIGTERM kept the name typed so far; SIGTERM, SIGHUP and SIGINT ended the game with code 0"
