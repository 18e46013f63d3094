#!/usr/bin/env bash
# trivel-films build on hostile lists: a 10 MB line of digits, a 10 MB word, 5 million duplicate
# lines. Prints the time, the peak resident memory and the number of lines of messages of each.
# Usage: bench/films-long-line.sh   (after a default build; needs GNU time, /usr/bin/time)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build/Trivel/trivel-films
[ -x "$tool" ] || { echo "build first: cmake --workflow --preset default"; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
open(work + "/digits.txt", "w").write("1234567890" * 1000000 + "\n")
open(work + "/word.txt", "w").write("A" * 10000000 + "\n")
open(work + "/duplicates.txt", "w").write("A\n" * 5000000)
PY

printf '%-12s %10s %12s %10s\n' list seconds peak-MB messages
for list in digits word duplicates; do
    /usr/bin/time -f '%e %M' -o "$work/time" "$tool" build "$work/$list.txt" "$work/out.dat" \
        >/dev/null 2>"$work/messages" || true
    read -r seconds kilobytes < <(tail -n 1 "$work/time")
    printf '%-12s %10s %12s %10s\n' "$list" "$seconds" "$((kilobytes / 1024))" \
        "$(wc -l <"$work/messages")"
done
