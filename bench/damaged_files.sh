#!/usr/bin/env bash
# Damaged files: how much of a damaged real file the tolerant read gives back, by kind of damage
# (bench/tools/damage_table.cpp), and how many of the real lyric files show their whole lyrics
# with the defaults and with --karaoke-marks --tolerant (bench/lyrics_census.py).
# Usage: bench/damaged_files.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON -DLYRA_CORE_ONLY=OFF \
    -DLYRA_WITH_GUI=OFF >/dev/null
cmake --build build-bench --target damage_table lyravane-cli -j2 >/dev/null
build-bench/bin/damage_table
echo
/usr/bin/python3 bench/lyrics_census.py build-bench/bin/lyravane-cli
