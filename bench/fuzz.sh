#!/usr/bin/env bash
# Runs the open-workflow fuzzer for the given number of seconds (default 600).
# Seeds: the demo song, and the shared real-world files when present.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLYRA_FUZZ=ON >/dev/null
cmake --build build-fuzz --target fuzz_open -j "$(nproc)"
corpus=build-fuzz/corpus
mkdir -p "$corpus"
[ -d ../shared/testdata/real ] && cp -n ../shared/testdata/real/*.mid ../shared/testdata/real/*.rmi "$corpus"/ 2>/dev/null || true
cp -n data/demo/*.mid "$corpus"/
exec build-fuzz/bin/fuzz_open "$corpus" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 \
    -print_final_stats=1
