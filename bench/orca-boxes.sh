#!/usr/bin/env bash
# What the Orca screen reader says on its own about the game's boxes, keys and settings, one step at
# a time: the question asked by Igra > Nova during a game with points, answered Da by Tab and Enter,
# then by Tab and Space (each followed by F2, which should say the new game's empty score), the
# score key during a game, the missed letters at a lost game's end, the rules read with the arrow
# keys, Ctrl+End and Ctrl+Home, the music switched off and on, the script changed both ways, and
# full screen by F11 left by Escape. Prints one line per step: what was done, then what was heard.
# Usage: bench/orca-boxes.sh [x11|weston|kwin] [PROGRAM_FOLDER (default build/Trivel)]
#   x11     Xvfb with openbox; weston / kwin: that compositor nested in Xvfb, the game on Wayland.
# ORCA_SPEECH names the orca-speech tool (default: ../shared/tools/orca-speech beside the source);
# with ORCA_DEBUG=1 and KEEP_LOGS=DIR, Orca's debug log and the session's logs are kept in DIR.
# Needs what bench/orca-game.sh needs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
session=${1:-x11}
program=$(cd "${2:-$here/../build/Trivel}" && pwd)
orca_speech=${ORCA_SPEECH:-$here/../../shared/tools/orca-speech}
# The one-title game of bench_game_folder (STARI GRAD), in Latin whatever the locale says, with the
# program's music when it has any (Podešavanja > Muzika is disabled without it).
if compgen -G "$program/Muzika/*.mid" >/dev/null; then bench_music=$program/Muzika/; fi
bench_orca_game orca-boxes "$session" latinica
echo "Orca $(orca --version | cut -d' ' -f2), $session"

bench_step "the game starts (what Orca said so far)"
bench_step "Igra > Nova (Alt+I, N)" alt+i n
pause=3 bench_step "a miss, then the title solved: B S T A R I G D" b s t a r i g d
pause=3 bench_step "Enter closes the notice" Return
bench_step "F2 (the score: 1 point, 1 miss)" F2
pause=3 bench_step "Igra > Nova: the question (default Ne)" alt+i n
pause=3 bench_step "Enter (Ne)" Return
bench_step "F2 (the game goes on: 1 point, 1 miss)" F2
pause=3 bench_step "Igra > Nova: the question" alt+i n
bench_step "Tab (to Da)" Tab
pause=3 bench_step "Enter (Da)" Return
bench_step "F2 (a new game: no points, no misses)" F2
pause=3 bench_step "the title solved again: S T A R I G D" s t a r i g d
pause=3 bench_step "Enter closes the notice" Return
pause=3 bench_step "Igra > Nova: the question" alt+i n
bench_step "Tab (to Da)" Tab
pause=3 bench_step "Space (Da)" space
bench_step "F2 (a new game again)" F2
pause=4 bench_step "ten misses: B C E F H J K L M N" b c e f h j k l m n
pause=3 bench_step "Escape closes the table" Escape
pause=3 bench_step "Pravila igre (F1)" F1
bench_step "Down" Down
bench_step "Down" Down
bench_step "Ctrl+End" ctrl+End
bench_step "Up" Up
bench_step "Ctrl+Home" ctrl+Home
pause=3 bench_step "Escape closes the rules" Escape
bench_step "Podešavanja > Muzika (Alt+P, M): off" alt+p m
bench_step "Podešavanja > Muzika: on" alt+p m
# The Cyrillic items' mnemonics are Cyrillic letters: the keyboard reaches them by the arrows.
delay=400 pause=3 bench_step "Podešavanja > Pismo > Ćirilica (Alt+P, Enter, Down, Enter)" \
    alt+p Return Down Return
delay=400 pause=3 bench_step "Подешавања > Писмо > Latinica (Alt+P, Enter, Enter)" alt+p Return Return
pause=3 bench_step "F11 (full screen)" F11
pause=3 bench_step "Escape (a window again)" Escape
