#!/usr/bin/env bash
# Start-up benchmark: time until the main window is mapped and resident memory a second later,
# for the game (music off) and for a bare Qt window of the same size; medians and ratios.
# Usage: bench/startup.sh [RUNS]   (after a default build; needs xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
build=build
[ -x "$build/bench/wait-mapped" ] || { echo "build first: cmake --workflow --preset default"; exit 2; }

# A copy of the program folder with the music off, so that only the game itself is measured.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$build/Trivel/." "$folder/"
rm -rf "$folder/Muzika" "$folder/Tabela.dat"
printf '\r\n' > "$folder/Muzika.dir"

measure() {
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        for i in $(seq '"$runs"'); do "'"$build"'/bench/wait-mapped" "$@"; done' _ "$@"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

game=$(measure "$folder/trivel")
bare=$(measure "$build/bench/bench-bare-window")

game_ms=$(echo "$game" | awk '{print $1}' | median)
game_kb=$(echo "$game" | awk '{print $2}' | median)
bare_ms=$(echo "$bare" | awk '{print $1}' | median)
bare_kb=$(echo "$bare" | awk '{print $2}' | median)

printf 'runs: %d\n' "$runs"
printf 'time to map   game %7.1f ms   bare %7.1f ms   ratio %.2f (goal <= 1.5)\n' \
    "$game_ms" "$bare_ms" "$(echo "$game_ms $bare_ms" | awk '{print $1/$2}')"
printf 'resident      game %7.1f MB   bare %7.1f MB   extra %.1f MB (goal <= 15)\n' \
    "$(echo "$game_kb" | awk '{print $1/1024}')" "$(echo "$bare_kb" | awk '{print $1/1024}')" \
    "$(echo "$game_kb $bare_kb" | awk '{print ($1-$2)/1024}')"
