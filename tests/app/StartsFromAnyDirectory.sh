#!/usr/bin/env bash
# The game started from another directory finds its files beside itself and writes nowhere else.
# Usage: StartsFromAnyDirectory.sh PROGRAM_FOLDER
set -euo pipefail
source_folder=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/program" "$work/elsewhere"
cp "$source_folder/trivel" "$source_folder/Filmovi.dat" "$work/program/"

cd "$work/elsewhere"
QT_QPA_PLATFORM=offscreen "$work/program/trivel" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 50); do
    [ -f "$work/program/Muzika.dir" ] && break
    sleep 0.1
done
kill -0 "$pid" || { echo "the game ended at start-up"; exit 1; }

[ "$(stat -c %s "$work/program/Tabela.dat")" = 280 ] || { echo "no Tabela.dat beside the game"; exit 1; }
expected=$(printf '%s/program/Muzika/\r\n' "$work")
[ "$(cat "$work/program/Muzika.dir")" = "$expected" ] || { echo "wrong Muzika.dir"; exit 1; }
[ -z "$(ls -A "$work/elsewhere")" ] || { echo "files written in the current directory"; exit 1; }
echo "started from $work/elsewhere; data files beside the game"
