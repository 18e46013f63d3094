#!/usr/bin/env bash
# What `cmake --install` puts into a staging folder, checked by the desktop's own validators.
# Usage: InstalledFiles.sh CMAKE BUILD_FOLDER APP_ID VERSION GAME_FOLDER MODULE_FOLDER (both under
# the prefix)
set -euo pipefail
cmake=$1
build=$2
id=$3
version=$4
games=$5
modules=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR=$work/stage "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$work/stage/usr
for file in "$games/trivel" "$modules/trivel-fluidsynth.so" bin/trivel-films share/trivel/Filmovi.dat \
    share/trivel/Muzika/COPYRIGHT-openmsx.txt share/man/man6/trivel.6.gz share/man/sr/man6/trivel.6.gz \
    share/man/sr@latin/man6/trivel.6.gz \
    share/man/man1/trivel-films.1.gz share/doc/trivel/copyright; do
    [ -s "$usr/$file" ] || fail "$file missing"
done
ls "$usr"/share/trivel/Muzika/*.mid >/dev/null || fail "no music installed"

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop entry refused"
# The menu starts the installed game by its full path.
[ "$(sed -n 's/^Exec=//p' "$usr/share/applications/$id.desktop")" = "/usr/$games/trivel" ] ||
    fail "the desktop entry does not start /usr/$games/trivel"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "metadata refused"

# Each theme size holds a PNG of exactly that size (width and height at bytes 16 to 23).
for size in 16 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "no ${size}px icon"
    expected=$(printf '%08x%08x' "$size" "$size")
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$expected" ] || fail "$png is not ${size}px"
done

# The version in the metadata is the project's.
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$id.metainfo.xml" ||
    fail "metadata release is not the project version"
echo "installed files accepted"
