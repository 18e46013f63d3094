#!/usr/bin/env bash
# The game started from another directory finds its files beside itself and writes nowhere else,
# also from a folder whose name is not valid UTF-8 (unpacked from an archive made elsewhere).
# Usage: StartsFromAnyDirectory.sh PROGRAM_FOLDER
set -euo pipefail
source_folder=$1
work=$(mktemp -d)
pid=
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT

# Starts the game copied into $work/NAME from $work/elsewhere and checks the files it made.
starts_in() {
    local program="$work/$1"
    rm -rf "$work/elsewhere"
    mkdir "$program" "$work/elsewhere"
    cp "$source_folder/trivel" "$source_folder/Filmovi.dat" "$program/"

    cd "$work/elsewhere"
    QT_QPA_PLATFORM=offscreen "$program/trivel" >"$work/output" 2>&1 &
    pid=$!
    for _ in $(seq 50); do
        [ -f "$program/Muzika.dir" ] && break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null || { echo "the game ended at start-up:"; cat "$work/output"; exit 1; }
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=

    [ "$(stat -c %s "$program/Tabela.dat")" = 280 ] || { echo "no Tabela.dat beside the game"; exit 1; }
    local expected
    expected=$(printf '%s/Muzika/\r\n' "$program")
    [ "$(cat "$program/Muzika.dir")" = "$expected" ] || { echo "wrong Muzika.dir"; exit 1; }
    [ -z "$(ls -A "$work/elsewhere")" ] || { echo "files written in the current directory"; exit 1; }
    cd "$work"
}

starts_in program
starts_in "$(printf 'program-\xff\xfe')"
echo "started from $work/elsewhere; data files beside the game, in both folders"
