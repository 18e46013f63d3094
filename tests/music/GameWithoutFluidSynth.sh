#!/bin/sh
# The game starts without FluidSynth: only its player module links it, and that module does.
# Usage: GameWithoutFluidSynth.sh GAME MODULE
set -eu
game=$(ldd "$1") || { echo "FAIL: ldd cannot read $1"; exit 1; }
module=$(ldd "$2") || { echo "FAIL: ldd cannot read $2"; exit 1; }
if printf '%s\n' "$game" | grep -q fluidsynth; then
    echo "FAIL: $1 links FluidSynth:"
    printf '%s\n' "$game" | grep fluidsynth
    exit 1
fi
printf '%s\n' "$module" | grep -q libfluidsynth || { echo "FAIL: $2 does not link FluidSynth"; exit 1; }
echo "the game links no FluidSynth; its player module does"
