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
bench_game_folder
bench_xvfb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
bench_weston wayland-bench
sleep 1

echo "Weston $(weston --version | cut -d' ' -f2) nested in Xvfb, the game on qt6-wayland: $program"
WAYLAND_DISPLAY=wayland-bench QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- sh -c '/usr/libexec/at-spi-bus-launcher --launch-immediately & \
        sleep 1; exec /usr/bin/python3 "$0" "$1" "$2"' \
    "$here/wayland-keys.py" "$work/game" "$trials"
