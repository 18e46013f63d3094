#!/usr/bin/env bash
# What the Orca screen reader says on its own through one whole game played from the keyboard: new
# game, a hit, a miss, a letter tried again, the solved title and its notice, the next title, the
# tenth miss, the name typed into the score table, Tab to "Zatvori", Escape. Prints one line per
# step: what was done, then what Orca said (from tools/orca-speech's file of utterances).
# PAUSED=1 plays fifteen letters instead, each after a pause of 2 s (the reader has long been
# silent), and counts the letters whose result was heard before the next key (which cuts what
# the reader says): it is the first letter after a pause whose result a reader is likeliest to lose.
# Usage: bench/orca-game.sh [x11|weston|kwin] [PROGRAM_FOLDER (default build/Trivel)]
#   SCRIPT=latinica|cirilica plays in that script (default: as the locale decides).
#   x11     Xvfb with openbox; weston / kwin: that compositor nested in Xvfb, the game on Wayland.
# ORCA_SPEECH names the orca-speech tool (default: ../shared/tools/orca-speech beside the source);
# with ORCA_DEBUG=1 and KEEP_LOGS=DIR, Orca's debug log and the session's logs are kept in DIR.
# Needs: xvfb, xdotool, openbox (x11), weston or kwin-wayland, qt6-wayland, and what orca-speech
# needs (orca, speech-dispatcher, at-spi2-core, dbus).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
session=${1:-x11}
program=$(cd "${2:-$here/../build/Trivel}" && pwd)
orca_speech=${ORCA_SPEECH:-$here/../../shared/tools/orca-speech}
# A copy of the program with a one-title film list, no music and an empty score table, so every
# run plays the same game: STARI GRAD, solved, then lost with ten misses.
bench_orca_game orca-game "$session" "${SCRIPT:-${PAUSED:+latinica}}"
echo "Orca $(orca --version | cut -d' ' -f2), $session"

if [ -n "${PAUSED:-}" ]; then
    bench_step "Igra > Nova (Alt+I, N)" alt+i n
    typed=0 heard=0
    # Hits and misses of STARI GRAD, neither solving it nor ending the game.
    for key in a b s c t e r f i h g j k l m; do
        bench_step "after a pause: ${key^^}" "$key" >"$work/step"
        cat "$work/step"
        typed=$((typed + 1))
        ! grep -Eq "(^    |\. )${key^^}: (pogodak|promašaj)" "$work/step" || heard=$((heard + 1))
    done
    echo "results heard before the next key: $heard of $typed"
    exit 0
fi

bench_step "the game starts (what Orca said so far)"
bench_step "Igra > Nova (Alt+I, N)" alt+i n
bench_step "a hit: A" a
bench_step "a miss: B" b
bench_step "B again" b
# Orca's own keys need X11: under Wayland the key reaches the game (and Enter enters a name).
[ "$session" != x11 ] || bench_step "Orca's where am I (KP_Enter)" KP_Enter
bench_step "S T R I G" s t r i g
pause=3 bench_step "the solving letter: D" d
pause=3 bench_step "Enter closes the notice" Return
bench_step "a miss: C" c
bench_step "misses E F H J K L M" e f h j k l m
pause=4 bench_step "the tenth miss: N" n
[ "$session" != x11 ] || bench_step "Orca's where am I (KP_Enter)" KP_Enter
bench_step "the name: A n a" A n a
bench_step "Enter" Return
bench_step "Tab" Tab
pause=3 bench_step "Escape closes the table" Escape
bench_step "a letter between games: A" a
