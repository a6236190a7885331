#!/usr/bin/env bash
# How fast lyravane-cli starts for a command that needs neither the synthesizer nor the PDF chord
# sheet (`info` on a one-note song), beside another build of it: whole processes, alternating,
# the median of RUNS each. The heavy libraries live in the media module, loaded only by ports,
# play, render and export --format pdf.
# Usage: bench/cli_startup.sh NEW_CLI OLD_CLI [RUNS]
set -euo pipefail
new="$1"
old="$2"
runs="${3:-31}"
song=$(mktemp --suffix=.mid)
trap 'rm -f "$song"' EXIT
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0MTrk\x00\x00\x00\x0c\x00\x90\x3c\x40\x83\x60\x80\x3c\x00\x00\xff\x2f\x00' >"$song"
/usr/bin/python3 - "$new" "$old" "$runs" "$song" <<'PY'
import statistics, subprocess, sys, time
new, old, runs, song = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
times = {new: [], old: []}
for _ in range(runs):
    for cli in (new, old):
        t = time.perf_counter()
        subprocess.run([cli, "info", song], stdout=subprocess.DEVNULL, check=True)
        times[cli].append((time.perf_counter() - t) * 1000)
for cli in (new, old):
    libs = subprocess.run(["ldd", cli], capture_output=True, text=True).stdout.count("=>")
    print(f"{cli}: median {statistics.median(times[cli]):.2f} ms, min {min(times[cli]):.2f} ms, {libs} shared libraries")
PY
