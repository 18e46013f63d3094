#!/usr/bin/env bash
# How long closing the game takes with its music playing: the time from the window's close
# request to the process's end, through a PulseAudio server that answers (the user's, else a
# private one with a null sink) and through one that accepts the connection and never answers.
#
# Usage: bench/music-close.sh [BUILD_DIR] [RUNS]    (default: build, 3; needs xvfb-run, python3)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$repo/bench/lib.sh"
build=$(cd "${1:-$repo/build}" && pwd)
runs=${2:-3}
game=$build/Trivel/trivel
close_window=$repo/bench/close-window.py

[ -x "$game" ] || { echo "music-close: build the default target first" >&2; exit 1; }
for tool in xvfb-run python3; do
    command -v "$tool" >/dev/null || { echo "music-close: $tool is not installed" >&2; exit 1; }
done

bench_work music-close

bench_pulse || true
answering=$bench_pulse

# The server that never answers: it takes every connection and keeps it, silent.
python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
held = []
while True:
    held.append(server.accept()[0])
' "$work/hung" &
started+=("$!")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# close_time PULSE_SERVER: starts the game with music, lets it play, closes it; prints the ms.
close_time() {
    local prog="$work/game-$RANDOM"
    cp -a "$build/Trivel" "$prog"
    printf '%s\r\n' "$prog/Muzika/" >"$prog/Muzika.dir"
    rm -f "$work/game.info"
    PULSE_SERVER=$1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        sh -c 'echo $$ "$DISPLAY" "$XAUTHORITY" >"$1.tmp"; mv "$1.tmp" "$1"; shift; exec "$@"' \
        sh "$work/game.info" "$prog/trivel" >"$work/game.out" 2>"$work/game.err" &
    local runner=$! pid="" display="" xauthority=""
    started+=("$runner")
    for _ in $(seq 100); do
        [ -s "$work/game.info" ] && break
        sleep 0.1
    done
    read -r pid display xauthority <"$work/game.info" || true
    sleep 5
    local asked gone
    # Timed from the moment the request is sent: Python's own start-up is not the game's.
    DISPLAY=$display XAUTHORITY=$xauthority python3 "$close_window" "$pid" >/dev/null
    asked=$(now_ms)
    for _ in $(seq 1000); do
        [ -d "/proc/$pid" ] || break
        sleep 0.01
    done
    gone=$(now_ms)
    if [ -d "/proc/$pid" ]; then
        echo "still running after 10 s"
        kill -9 "$pid" 2>/dev/null || true
    else
        echo "$((gone - asked))"
    fi
    wait "$runner" 2>/dev/null || true
    grep -v -E 'XDG_RUNTIME_DIR|^ *$' "$work/game.err" | sed 's/^/    /' >&2 || true
}

for server in "$answering" "unix:$work/hung"; do
    if [ -z "$server" ]; then
        echo "(no PulseAudio server: the answering row is left out)"
        continue
    fi
    name="server answers"
    [ "$server" = "unix:$work/hung" ] && name="server never answers"
    times=()
    for _ in $(seq "$runs"); do
        times+=("$(close_time "$server")")
    done
    printf '%-24s close -> exit: %s ms\n' "$name" "${times[*]}"
done
