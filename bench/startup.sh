#!/usr/bin/env bash
# Start-up benchmark: time until the main window is mapped and resident memory a second later,
# for the game (music off) and for a bare Qt window built like it (menus, 30 letter buttons);
# medians and ratios over rounds that take turns, so a busy moment of the machine hits both.
# Usage: bench/startup.sh [RUNS] [EARLIER_PROGRAM_FOLDER...]   (after a default build; xvfb-run)
# Earlier builds' program folders (copies of build/Trivel/) are measured in the same rounds as
# earlier1, earlier2, ..., for before and after figures from one run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
shift $(($# > 0 ? 1 : 0))
build=build
[ -x "$build/bench/wait-mapped" ] || { echo "build first: cmake --workflow --preset default"; exit 2; }

# Copies of the program folders with the music off, so that only the game itself is measured.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
programs=(game bare)
quiet_copy() {
    mkdir "$work/$2"
    cp -r "$1/." "$work/$2/"
    rm -rf "$work/$2/Muzika" "$work/$2/Tabela.dat"
    printf '\r\n' >"$work/$2/Muzika.dir"
}
quiet_copy "$build/Trivel" game
declare -A command=([game]="$work/game/trivel" [bare]="$build/bench/bench-bare-window")
for ((n = 1; n <= $#; n++)); do
    quiet_copy "${!n}" "earlier$n"
    command[earlier$n]="$work/earlier$n/trivel"
    programs+=("earlier$n")
done

# One X server for every round; each round starts each program once, the first one in turn.
pairs=()
for name in "${programs[@]}"; do pairs+=("$name=${command[$name]}"); done
rounds=$(
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        wait_mapped=$1 runs=$2
        shift 2
        for ((round = 0; round < runs; round++)); do
            for ((k = 0; k < $#; k++)); do
                pair=${@:(round + k) % $# + 1:1}
                echo "${pair%%=*} $("$wait_mapped" "${pair#*=}")"
            done
        done' _ "$build/bench/wait-mapped" "$runs" "${pairs[@]}"
)

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
column() { echo "$rounds" | awk -v n="$1" -v c="$2" '$1 == n {print $c}' | median; }

bare_ms=$(column bare 2)
bare_kb=$(column bare 3)
printf 'runs: %d\n' "$runs"
printf '%-9s time to map %7.1f ms   resident %6.1f MB\n' bare "$bare_ms" \
    "$(echo "$bare_kb" | awk '{print $1/1024}')"
for name in "${programs[@]}"; do
    [ "$name" = bare ] && continue
    ms=$(column "$name" 2)
    kb=$(column "$name" 3)
    printf '%-9s time to map %7.1f ms   resident %6.1f MB   ratio %.2f (goal <= 1.15)   extra %.1f MB (goal <= 5)\n' \
        "$name" "$ms" "$(echo "$kb" | awk '{print $1/1024}')" \
        "$(echo "$ms $bare_ms" | awk '{print $1/$2}')" \
        "$(echo "$kb $bare_kb" | awk '{print ($1-$2)/1024}')"
done
