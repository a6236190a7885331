#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest:
# the normal build, then the core once more under AddressSanitizer + UBSan.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh

status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" || status=1

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLYRA_CORE_ONLY=ON -DLYRA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" || status=1

exit $status
