#!/usr/bin/env bash
# The player's timing on the real timer thread: `play --timing` on a generated dense song
# (16 channels, ~2000 events/s, 60 s), once on an idle machine and once while two busy
# processes keep both cores loaded. Prints both JSON results.
# Usage: bench/player_timing.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON >/dev/null
cmake --build build-bench --target make_timed_song lyravane-cli bench_player -j "$(nproc)" >/dev/null
song=build-bench/files/timed-${seconds}s.mid
mkdir -p build-bench/files
build-bench/bin/make_timed_song "$song" "$seconds"

echo "idle:"
build-bench/bin/lyravane-cli play "$song" --timing 2>/dev/null

echo "both cores busy:"
busy=()
for _ in 1 2; do
    ( while :; do :; done ) &
    busy+=($!)
done
trap 'kill "${busy[@]}" 2>/dev/null || true' EXIT
build-bench/bin/lyravane-cli play "$song" --timing 2>/dev/null
kill "${busy[@]}"
wait "${busy[@]}" 2>/dev/null || true
trap - EXIT
