#!/bin/sh
# Runs one fuzz target with ASan and UBSan for a given time: fuzz/run.sh TARGET SECONDS
# Targets: title_record film_list score_table music_setting text_list settings state_files. Builds with clang into
# build-fuzz/; new inputs go to build-fuzz/corpus/TARGET, findings to build-fuzz/findings/TARGET.
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 TARGET SECONDS" >&2
    exit 2
fi
target=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
mkdir -p "$build"
# Two targets started together share the build folder: one builds at a time.
(
    flock 9
    if [ ! -f "$build/CMakeCache.txt" ]; then
        CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVEL_FUZZ=ON -DTRIVEL_BUILD_GUI=OFF
    fi
    cmake --build "$build" --target "fuzz_$target"
) 9>"$build/.build-lock"
work=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$work" "$findings"
# The targets write their files in a scratch folder of TMPDIR; a memory file system keeps the
# saves' flushes from ruling the speed.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
# The first folder takes the new inputs; the committed seeds are only read.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" "$root/fuzz/corpus/$target"
