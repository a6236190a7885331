#!/usr/bin/env bash
# Whole process against whole process: our decoder (with time stamping) beside python3-mido
# and libsmf on the same generated files, with wall time (best of N) and peak memory.
# Usage: bench/compare_decoders.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON >/dev/null
cmake --build build-bench --target make_dense_song decode_file smf_load_file bench_decode -j "$(nproc)" >/dev/null
out=build-bench/files
mkdir -p "$out"
build-bench/bin/make_dense_song "$out/dense-0.5MB.mid" 524288
build-bench/bin/make_dense_song "$out/dense-4MB.mid" 4194304
/usr/bin/python3 - "$runs" "$out" <<'PY'
import resource, subprocess, sys, time, os
runs, out = int(sys.argv[1]), sys.argv[2]
readers = {
    "lyravane": ["build-bench/bin/decode_file"],
    "mido": ["/usr/bin/python3", "-c", "import mido,sys; mido.MidiFile(sys.argv[1])"],
    "libsmf": ["build-bench/bin/smf_load_file"],
}
def run(cmd):
    best, peak = None, 0
    for _ in range(runs):
        t0 = time.perf_counter()
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(p.pid, 0)
        dt = time.perf_counter() - t0
        if status != 0:
            return None, None
        best = dt if best is None else min(best, dt)
        peak = max(peak, usage.ru_maxrss)
    return best, peak
for name in ["dense-0.5MB.mid", "dense-4MB.mid"]:
    path = os.path.join(out, name)
    size = os.path.getsize(path)
    print(f"{name} ({size} bytes)")
    results = {}
    for reader, cmd in readers.items():
        if reader == "libsmf" and size > 1_000_000 and os.environ.get("SKIP_SLOW_SMF"):
            continue
        t, rss = run(cmd + [path])
        results[reader] = t
        print(f"  {reader:9s} {t*1000 if t else float('nan'):10.1f} ms  peak {rss/1024 if rss else 0:8.1f} MiB")
    base = results.get("lyravane")
    for reader in ("mido", "libsmf"):
        if base and results.get(reader):
            print(f"  lyravane is {results[reader]/base:7.1f}x faster than {reader}")
PY
build-bench/bin/bench_decode --benchmark_min_time=0.5
