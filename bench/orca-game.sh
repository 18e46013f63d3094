#!/usr/bin/env bash
# What the Orca screen reader says on its own through one whole game played from the keyboard: new
# game, a hit, a miss, a letter tried again, the solved title and its notice, the next title, the
# tenth miss, the name typed into the score table, Tab to "Zatvori", Escape. Prints one line per
# step: what was done, then what Orca said (from tools/orca-speech's file of utterances).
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
bench_require "$0" "$program/trivel" "$program/trivel-films" "$orca_speech" /usr/bin/Xvfb \
    /usr/bin/xdotool
bench_work orca-game
trap '"$orca_speech" stop "$work/orca" >/dev/null 2>&1 || true
    [ -z "${KEEP_LOGS:-}" ] || { mkdir -p "$KEEP_LOGS" && cp -r "$work"/orca/log "$work"/*.log "$KEEP_LOGS"/; }
    bench_cleanup' EXIT

# A copy of the program with a one-title film list, no music and an empty score table, so every
# run plays the same game: STARI GRAD, solved, then lost with ten misses.
mkdir "$work/game"
cp "$program/trivel" "$work/game/"
printf 'Stari grad\n' >"$work/title.txt"
"$program/trivel-films" build "$work/title.txt" "$work/game/Filmovi.dat" >/dev/null
printf '\r\n' >"$work/game/Muzika.dir"
[ -z "${SCRIPT:-}" ] || printf 'script=%s\n' "$SCRIPT" >"$work/game/trivel.conf"

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
started+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

"$orca_speech" start "$DISPLAY" "$work/orca" >/dev/null
source "$work/orca/env.sh"
spoken=$work/orca/spoken.txt

case $session in
x11)
    openbox >"$work/wm.log" 2>&1 &
    started+=($!)
    export QT_QPA_PLATFORM=xcb
    ;;
weston)
    weston --backend=x11-backend.so --use-pixman --width=1200 --height=850 --socket=wayland-orca \
        --idle-time=0 >"$work/wm.log" 2>&1 &
    started+=($!)
    export WAYLAND_DISPLAY=wayland-orca QT_QPA_PLATFORM=wayland
    ;;
kwin)
    # The packaged binary carries a file capability a container may not grant; a copy has none.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    "$work/kwin_wayland" --socket wayland-orca --width 1200 --height 850 >"$work/wm.log" 2>&1 &
    started+=($!)
    export WAYLAND_DISPLAY=wayland-orca QT_QPA_PLATFORM=wayland
    ;;
*)
    echo "$0: unknown session $session (x11, weston or kwin)" >&2
    exit 2
    ;;
esac
if [ "$session" != x11 ]; then
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-orca" ] && break; sleep 0.1; done
    [ -S "$XDG_RUNTIME_DIR/wayland-orca" ] || { echo "$0: $session did not start" >&2; exit 1; }
fi
sleep 1.5

(cd "$work/game" && exec ./trivel) >"$work/game.log" 2>&1 &
started+=($!)
sleep 4
if [ "$session" != x11 ]; then
    # The nested compositor's own window takes the keys xdotool types; a click gives the game the
    # keyboard.
    xdotool mousemove 600 425 click 1
    sleep 1
fi

seen=$(wc -l <"$spoken")
echo "Orca $(orca --version | cut -d' ' -f2), $session"
# step WHAT KEYS...: types the keys, waits, prints what Orca said since the last step.
step() {
    local what=$1
    shift
    [ $# -eq 0 ] || xdotool key --delay 150 "$@"
    sleep "${pause:-2}"
    echo "* $what"
    tail -n +"$((seen + 1))" "$spoken" | cut -d'|' -f2- | sed 's/^/    /'
    seen=$(wc -l <"$spoken")
}

step "the game starts (what Orca said so far)"
step "Igra > Nova (Alt+I, N)" alt+i n
step "a hit: A" a
step "a miss: B" b
step "B again" b
# Orca's own keys need X11: under Wayland the key reaches the game (and Enter enters a name).
[ "$session" != x11 ] || step "Orca's where am I (KP_Enter)" KP_Enter
step "S T R I G" s t r i g
pause=3 step "the solving letter: D" d
pause=3 step "Enter closes the notice" Return
step "a miss: C" c
step "misses E F H J K L M" e f h j k l m
pause=4 step "the tenth miss: N" n
[ "$session" != x11 ] || step "Orca's where am I (KP_Enter)" KP_Enter
step "the name: A n a" A n a
step "Enter" Return
step "Tab" Tab
pause=3 step "Escape closes the table" Escape
step "a letter between games: A" a
