#!/usr/bin/env bash
# Podešavanja > Muzika off and on, as the sound server sees it: how long off takes (the sound
# stopped and the stream closed), how long on takes to sound again, and the game's streams on the
# server sampled every 100 ms while the music is switched (0 while off: the stream is released).
#
# Usage: bench/music-switch.sh [BUILD_DIR] [ROUNDS]    (default: build, 5; needs pulseaudio)
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$repo/bench/lib.sh"
build=$(cd "${1:-$repo/build}" && pwd)
rounds=${2:-5}
harness=$build/bench/music-harness
music=$build/Trivel/Muzika

[ -x "$harness" ] || { echo "music-switch: build the default target first" >&2; exit 1; }
bench_work music-switch
bench_pulse || { echo "music-switch: no PulseAudio server to measure with" >&2; exit 1; }
export PULSE_SERVER=$bench_pulse

"$harness" --folder "$music" --seconds 3 --driver pulseaudio --off-on "$rounds" \
    >"$work/harness.out" 2>"$work/harness.err" &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
    samples+=("$(pactl list short sink-inputs 2>/dev/null | wc -l)")
    sleep 0.1
done
wait "$pid"
cat "$work/harness.out"
echo "streams on the server, every 100 ms: ${samples[*]}"
