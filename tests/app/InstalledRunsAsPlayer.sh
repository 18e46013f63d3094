#!/usr/bin/env bash
# The installed game, started by an unprivileged player from a prefix only root may write, plays a
# game to its end, keeps the score in the player's own data folder and writes nothing into the
# prefix; with a home it may not write it says so and ends. The game is driven through a real X
# server (Xvfb) with xdotool.
# Usage: InstalledRunsAsPlayer.sh CMAKE BUILD_FOLDER GAME_FOLDER (under the prefix)
set -euo pipefail
# Switching to another user and making the prefix root's own need root.
[ "$(id -u)" = 0 ] || { echo "skipped: needs root to play as nobody"; exit 77; }
cmake=$1
build=$2
games=$3
player=65534 # nobody
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
chmod 755 "$work"

# The staged prefix, with a one-title film list so the game is the same every time.
DESTDIR=$work/stage "$cmake" --install "$build" --prefix /usr >/dev/null
prefix=$work/stage/usr
[ -x "$prefix/$games/trivel" ] || fail "no game in $prefix/$games"
printf 'RANE\n' >"$work/title.txt"
"$prefix/bin/trivel-films" build "$work/title.txt" "$prefix/share/trivel/Filmovi.dat" >/dev/null
chown -R 0:0 "$work/stage"
chmod -R u+w,go-w,a+rX "$work/stage"
home=$work/home
mkdir "$home"
chown "$player:$player" "$home"
snapshot() {
    (cd "$work/stage" && find . -printf '%p %M %U %G %s %T@\n' | sort &&
        find . -type f -exec sha256sum {} + | sort)
}
snapshot >"$work/before"

# -noreset: by default the server starts over each time its last client leaves (a game killed,
# each xdotool call), and a game started during that refuses to run: "could not connect to display".
Xvfb -displayfd 3 -ac -noreset -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# Only what a desktop session would give the player; the sanitizer settings of the test run pass.
cd "$work"
setpriv --reuid=$player --regid=$player --clear-groups -- \
    env -i DISPLAY="$DISPLAY" HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=xcb \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
    "$prefix/$games/trivel" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)

# The game's windows on the screen: the main window, and the notice or the table over it. They are
# found by the window class the desktop entry names, so the menu's launcher matches the window.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix"/share/applications/*.desktop)
[ -n "$wm_class" ] || fail "the desktop entry names no window class"
visible() { xdotool search --onlyvisible --class "^$wm_class\$" 2>/dev/null | wc -l || true; }
wait_visible() {
    for _ in $(seq 600); do
        [ "$(visible)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2; the game said: $(cat "$work/game.log")"
}
wait_visible 1 "no main window"
window=$(xdotool search --onlyvisible --class "^$wm_class\$")
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --delay 100 alt+i n
sleep 0.5
# The title solved: one point, and the notice, closed with Enter.
xdotool key --delay 100 r a n e
wait_visible 2 "no score notice"
sleep 0.3
xdotool key Return
wait_visible 1 "the score notice stayed open"
# Ten letters that are not in the title end the game; the score enters the table.
xdotool key --delay 100 b c d f g h i j k l
wait_visible 2 "the score table did not open"
sleep 0.3
xdotool type --delay 100 Nikola
xdotool key --delay 200 Return Escape
wait_visible 1 "the score table stayed open"
xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key --delay 300 alt+i k
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not close"
wait "$game" || fail "the game ended with code $?: $(cat "$work/game.log")"
# The music's player module is found in the package's private library folder.
if grep -q "music module" "$work/game.log"; then
    fail "the installed game did not load its player module: $(cat "$work/game.log")"
fi

data=$home/.local/share/trivel
[ -f "$data/Tabela.dat" ] || fail "no Tabela.dat in $data"
[ "$(stat -c %s "$data/Tabela.dat")" = 280 ] || fail "Tabela.dat is not 280 bytes"
row=$(od -An -tx1 -N14 "$data/Tabela.dat" | tr -d ' \n')
# Length 6, "Nikola", and 1 point (bytes 12 and 13, little-endian).
[ "${row:0:14}" = 064e696b6f6c61 ] || fail "first row is not Nikola: $row"
[ "${row:24:4}" = 0100 ] || fail "first row does not score 1: $row"
[ "$(stat -c %U "$data/Tabela.dat")" = nobody ] || fail "Tabela.dat is not the player's"
expected=$(printf '%s/share/trivel/Muzika/\r\n' "$prefix")
[ "$(cat "$data/Muzika.dir")" = "$expected" ] || fail "Muzika.dir does not name the installed music"
for folder in "$home/.local" "$home/.local/share" "$data"; do
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is not private"
done

# A home the player may not write: the error box, exit code 1, and nothing made anywhere.
mkdir "$work/closed"
setpriv --reuid=$player --regid=$player --clear-groups -- \
    env -i DISPLAY="$DISPLAY" HOME="$work/closed" PATH=/usr/bin:/bin QT_QPA_PLATFORM=xcb \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
    "$prefix/$games/trivel" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)
wait_visible 1 "no error box for a home that cannot be written"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --class "^$wm_class\$")"
sleep 0.3
xdotool key Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game went on with a home it cannot write"
code=0
wait "$game" || code=$?
[ "$code" = 1 ] || fail "a home that cannot be written ended the game with code $code"
[ -z "$(ls -A "$work/closed")" ] || fail "files made in a home that cannot be written"

snapshot >"$work/after"
diff "$work/before" "$work/after" >/dev/null || {
    diff "$work/before" "$work/after" | head -20
    fail "the prefix changed"
}
echo "played as nobody: score saved in $data, the prefix unchanged"
