#!/usr/bin/env bash
# Runs a fuzzer for the given number of seconds (default 600): fuzz_open (the open workflow,
# default) or fuzz_import (open, chord import, save, ChordPro export).
# Seeds: the demo song, and the shared real-world files when present.
# Usage: bench/fuzz.sh [SECONDS] [fuzz_open|fuzz_import]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
target="${2:-fuzz_open}"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLYRA_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "$target" -j "$(nproc)"
corpus=build-fuzz/corpus-$target
mkdir -p "$corpus"
[ -d ../shared/testdata/real ] && cp -n ../shared/testdata/real/*.mid ../shared/testdata/real/*.rmi "$corpus"/ 2>/dev/null || true
cp -n data/demo/*.mid "$corpus"/
exec build-fuzz/bin/"$target" "$corpus" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 \
    -print_final_stats=1
