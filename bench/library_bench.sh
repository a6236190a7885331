#!/usr/bin/env bash
# The song library's goals, on a collection made from the real files and the demo song (copies
# with changed words, titles and names; bench/make_library_songs.py, written to bench/out/):
#  1. a first scan with both cores (goal: 10,000 songs in 20 s or less), `library scan`'s seconds;
#  2. a rescan with nothing changed (goal: 1 s or less);
#  3. two-word searches from the query to the rows (goal: p99 of 5 ms or less),
#     bench/tools/library_search_latency.cpp;
#  4. the database's size (goal: under 50 MB).
# Usage: bench/library_bench.sh [COUNT]; BUILD=build uses an existing build configured with
# -DLYRA_BENCH=ON. The songs are made once and kept for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-10000}"
build="${BUILD:-build-bench}"
if [ "$build" = build-bench ]; then
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON -DLYRA_WITH_GUI=OFF >/dev/null
    cmake --build build-bench --target lyravane-cli library_search_latency -j2 >/dev/null
fi
cli="$build/bin/lyravane-cli"
songs=bench/out/library-songs
db=bench/out/library.sqlite3
if [ ! -f "bench/out/library-songs.$count" ]; then
    /usr/bin/python3 bench/make_library_songs.py "$songs" "$count"
    touch "bench/out/library-songs.$count"
fi
rm -f "$db" "$db-wal" "$db-shm"

echo "== $count songs, $(du -sh "$songs" | cut -f1); load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "== first scan (goal <= 20 s for 10,000 songs)"
"$cli" library scan "$songs" --db "$db" 2>/dev/null
echo "== rescan, nothing changed (goal <= 1 s)"
"$cli" library scan "$songs" --db "$db" 2>/dev/null
echo "== two-word searches, query to rows, 50 rows each (goal: p99 <= 5 ms)"
"$build/bin/library_search_latency" "$db" 2000 3
echo "== database size (goal < 50 MB)"
ls -l "$db"* | awk '{printf "%s %.1f MB\n", $9, $5 / 1e6}'
echo "== load average afterwards $(cut -d' ' -f1-3 /proc/loadavg)"
