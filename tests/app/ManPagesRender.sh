#!/usr/bin/env bash
# The manual pages render without a warning both in UTF-8 and under LANG=C, where an ASCII
# terminal cannot show Č Ć Đ Š Ž: there the letters become their plain ASCII spelling instead of
# vanishing from the text and the key table.
# Usage: ManPagesRender.sh MAN_FOLDER
set -euo pipefail
command -v man >/dev/null || { echo "skipped: no man"; exit 77; }
folder=$1
fail() { echo "FAIL: $*"; exit 1; }

for page in "$folder/trivel.6" "$folder/trivel-films.1"; do
    for lang in C C.UTF-8; do
        warnings=$(LANG=$lang LC_ALL=$lang MANWIDTH=100 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page under LANG=$lang: $warnings"
    done
done

render() { LANG=$1 LC_ALL=$1 MANWIDTH=100 man -l "$2" 2>/dev/null; }
# The alphabet and a row of the key table, in both.
render C "$folder/trivel.6" | grep -q 'A B C C C D DZ Dj E' || fail "alphabet under LANG=C"
render C "$folder/trivel.6" | grep -Eq '^ +Dj +\] or \}' || fail "key table under LANG=C"
render C.UTF-8 "$folder/trivel.6" | grep -q 'A B C Č Ć D DŽ Đ E' || fail "alphabet in UTF-8"
render C.UTF-8 "$folder/trivel.6" | grep -Eq '^ +Đ +\] or \}' || fail "key table in UTF-8"
render C "$folder/trivel-films.1" | grep -q 'DZ Dz dz, LJ Lj lj, NJ Nj nj' ||
    fail "digraph characters under LANG=C"
render C.UTF-8 "$folder/trivel-films.1" | grep -q 'Č Ć Đ Š Ž' || fail "letters in UTF-8"
# The Serbian page, in Cyrillic, where a UTF-8 terminal shows it: without a warning, with the azbuka
# and the key table in its order.
sr=$folder/sr/trivel.6
warnings=$(LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$sr" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "$sr: $warnings"
render C.UTF-8 "$sr" | grep -q 'А Б В Г Д Ђ Е Ж З И Ј К Л Љ М Н Њ О П Р С Т Ћ У Ф Х Ц Ч Џ Ш' ||
    fail "azbuka in the Serbian page"
render C.UTF-8 "$sr" | grep -Eq '^ +Ђ +\] или \}' || fail "key table in the Serbian page"
# And in Latin, with the alphabet's order.
latin=$folder/sr@latin/trivel.6
warnings=$(LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$latin" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "$latin: $warnings"
render C.UTF-8 "$latin" | grep -q 'A B C Č Ć D DŽ Đ E' || fail "alphabet in the Latin Serbian page"
render C.UTF-8 "$latin" | grep -Eq '^ +Đ +\] ili \}' || fail "key table in the Latin Serbian page"
echo "both manual pages render their Serbian letters in UTF-8 and under LANG=C"
