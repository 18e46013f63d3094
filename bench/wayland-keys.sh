#!/usr/bin/env bash
# Keys typed right after the score notice closes, under a Wayland compositor: Weston runs nested in
# a private Xvfb (so xdotool can type into it), the game runs on Weston through qt6-wayland with the
# accessibility bus on, and bench/wayland-keys.py counts the letters played over AT-SPI.
# Usage: bench/wayland-keys.sh [PROGRAM_FOLDER (default build/Trivel)] [TRIALS (default 8)]
# Needs: weston, qt6-wayland, xvfb, xdotool, dbus, at-spi2-core, python3-pyatspi.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
program=$(cd "${1:-$here/../build/Trivel}" && pwd)
trials=${2:-8}
bench_require "$0" "$program/trivel" "$program/trivel-films" /usr/bin/weston /usr/bin/Xvfb \
    /usr/bin/xdotool /usr/libexec/at-spi-bus-launcher
bench_work wayland-keys

# A copy of the program with a one-title film list and no music, so each trial is the same.
mkdir "$work/game"
cp "$program/trivel" "$work/game/"
printf 'Stari grad\n' >"$work/title.txt"
"$program/trivel-films" build "$work/title.txt" "$work/game/Filmovi.dat" >/dev/null
printf '\r\n' >"$work/game/Muzika.dir"

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
started+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --use-pixman --width=1200 --height=850 --socket=wayland-bench \
    --idle-time=0 >"$work/weston.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-bench" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-bench" ] || { echo "$0: Weston did not start" >&2; exit 1; }
sleep 1

echo "Weston $(weston --version | cut -d' ' -f2) nested in Xvfb, the game on qt6-wayland: $program"
WAYLAND_DISPLAY=wayland-bench QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- sh -c '/usr/libexec/at-spi-bus-launcher --launch-immediately & \
        sleep 1; exec /usr/bin/python3 "$0" "$1" "$2"' \
    "$here/wayland-keys.py" "$work/game" "$trials"
