#!/usr/bin/env bash
# What the music costs in memory: the game's peak resident memory with music on and off, and the
# music harness loading only the samples the pieces use against loading the whole SoundFont; then
# each piece alone, with only the instruments it plays against every channel's default instrument
# as well (what FluidSynth's own reset loads): the median and the largest peak over the pieces.
#
# The whole-folder rows play through PulseAudio (the user's server, else a private one with a null
# sink), so the SoundFont is really loaded, and are left out when there is none; each run plays for
# SECONDS_PLAYED and the peak (VmHWM) is read just before it is stopped. The rows of each piece
# alone write the sound to a file at the pace of a sound device for SECONDS_PER_PIECE, so they need
# no sound server; the peak comes when the piece's instruments are loaded, at its start. The game runs from a copy of its program folder under xvfb-run, the
# SoundFont linked into its music folder so that every row uses the same one.
#
# Usage: bench/music-memory.sh [BUILD_DIR]    (default: build)
# Environment: SECONDS_PLAYED (20), SECONDS_PER_PIECE (3), SOUNDFONT (default FluidR3_GM.sf2,
# else TimGM6mb.sf2).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$repo/bench/lib.sh"
bench_music_build "${1:-$repo/build}"
played=${SECONDS_PLAYED:-20}
per_piece=${SECONDS_PER_PIECE:-3}

bench_soundfont
bench_require music-memory "${SOUNDFONT:-}" "$harness" "$game"
command -v xvfb-run >/dev/null || { echo "music-memory: xvfb-run is not installed" >&2; exit 1; }

bench_work music-memory

pulse=yes
if bench_pulse; then
    if [ -n "$bench_pulse" ]; then
        export PULSE_SERVER=$bench_pulse
    fi
else
    pulse=
    echo "music-memory: no PulseAudio server and no pulseaudio to start one:" \
        "only the rows of each piece alone" >&2
fi

peak_mb() { # the peak resident memory of a running process, in MB
    awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo gone
}

# game_peak on|off: the game with nothing pressed; its peak after SECONDS_PLAYED.
game_peak() {
    local prog="$work/game-$RANDOM"
    cp -a "$build/Trivel" "$prog"
    ln -sf "$SOUNDFONT" "$prog/Muzika/soundfont.${SOUNDFONT##*.}"
    if [ "$1" = on ]; then
        printf '%s\r\n' "$prog/Muzika/" >"$prog/Muzika.dir"
    else
        printf '\r\n' >"$prog/Muzika.dir"
    fi
    rm -f "$work/game.pid"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        sh -c 'echo $$ >"$1.tmp"; mv "$1.tmp" "$1"; shift; exec "$@"' \
        sh "$work/game.pid" "$prog/trivel" >"$work/game.out" 2>"$work/game.err" &
    local runner=$! pid=""
    started+=("$runner")
    for _ in $(seq 100); do
        [ -s "$work/game.pid" ] && break
        sleep 0.1
    done
    pid=$(cat "$work/game.pid" 2>/dev/null || true)
    sleep "$played"
    if [ -n "$pid" ]; then peak_mb "$pid"; else echo "no start"; fi
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    if grep -q 'no music' "$work/game.err"; then
        echo "    (the game found no audio output: $(grep 'no music' "$work/game.err"))" >&2
    fi
}

harness_peak() { # harness_peak [--whole-soundfont]
    mkdir -p "$work/one"
    ln -sf "$build/Trivel/Muzika/"*.mid "$work/one/"
    ln -sf "$SOUNDFONT" "$work/one/soundfont.${SOUNDFONT##*.}"
    "$harness" --folder "$work/one" --seconds "$played" "$@" 2>/dev/null |
        awk '/^peak memory:/ { print $3 }'
}

# piece_peaks [HARNESS OPTION...]: the harness playing each piece alone into a file; prints the
# median and the largest peak in MB, and the count of pieces.
piece_peaks() {
    local piece peaks=()
    for piece in "$build/Trivel/Muzika/"*.mid; do
        rm -rf "$work/piece"
        mkdir "$work/piece"
        ln -s "$piece" "$work/piece/"
        ln -s "$SOUNDFONT" "$work/piece/soundfont.${SOUNDFONT##*.}"
        peaks+=("$("$harness" --folder "$work/piece" --seconds "$per_piece" \
            --out "$work/piece.wav" "$@" 2>/dev/null | awk '/^peak memory:/ { print $3 }')")
    done
    printf '%s\n' "${peaks[@]}" | sort -n | awk '
        { v[NR] = $1 }
        END {
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%8.1f MB median %8.1f MB max  (%d pieces)", median, v[NR], NR
        }'
}

echo "SoundFont: $SOUNDFONT"
echo "played:    ${played}s (whole folder), ${per_piece}s (each piece alone); peak resident memory"
echo
if [ -n "$pulse" ]; then
    printf '%-44s %8s MB\n' "game, music off" "$(game_peak off)"
    printf '%-44s %8s MB\n' "game, music on" "$(game_peak on)"
    printf '%-44s %8s MB\n' "harness, samples the pieces use" "$(harness_peak)"
    printf '%-44s %8s MB\n' "harness, whole SoundFont" "$(harness_peak --whole-soundfont)"
fi
printf '%-44s %s\n' "each piece, every default instrument too" \
    "$(piece_peaks --every-default-instrument)"
printf '%-44s %s\n' "each piece, only the instruments it plays" "$(piece_peaks)"
