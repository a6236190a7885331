#!/usr/bin/env bash
# The foot switch's response in the window, over JACK: the window (offscreen) plays to a JACK
# recorder and learns a pedal's controller as Play / Stop (bench/tools/remote_latency.cpp); the
# pedal presses it at random moments, each at a known frame, ROUNDS starts and ROUNDS stops per
# run. A start's latency runs from the press's frame to the frame the song's first note (at song
# time 0) arrives with, a stop's to the first stop message (all sound off / all notes off).
# Reports p50/p99/max in ms and how many presses missed the goal, one period plus 5 ms, for each
# JACK PERIOD, idle and with both cores busy, on a dummy server (asynchronous mode) at 48 kHz.
#
# Usage: bench/remote_latency.sh [ROUNDS] [PERIOD...]   (defaults: 50, periods 1024 and 256)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-50}"
shift || true
periods=("$@")
[ "${#periods[@]}" -gt 0 ] || periods=(1024 256)
rate=48000
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON -DLYRA_WITH_GUI=ON >/dev/null
cmake --build build-bench --target remote_latency jack_midi_record -j "$(nproc)" >/dev/null
bin=build-bench/bin
work=$(mktemp -d)
source bench/jack_support.sh
trap jack_cleanup EXIT

run() { # run PERIOD LOAD: one window, ROUNDS rounds of presses, one JSON line
    local period="$1" load="$2" loadavg
    [ "$load" = busy ] && busy_start
    record_start "$work/rec.txt"
    mkdir -p "$work/config" "$work/data" "$work/tmp"
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" TMPDIR="$work/tmp" \
        timeout $((rounds * 5 + 60)) "$bin/remote_latency" rec:input "$rounds" >"$work/presses.txt" 2>"$work/window.err" \
        || { echo "remote_latency failed:" >&2; cat "$work/window.err" >&2; }
    record_stop
    loadavg=$(cut -d' ' -f1-3 /proc/loadavg) # at the run's end: the 1-minute figure has caught up
    busy_stop
    /usr/bin/python3 - "$work/presses.txt" "$work/rec.txt" "$rate" "$period" "$load" "$loadavg" <<'PY'
import json, math, sys
presses_file, rec_file, rate, period, load, loadavg = sys.argv[1:]
rate, period = float(rate), int(period)
presses = [(kind, int(frame), int(cycle)) for kind, frame, cycle in (l.split() for l in open(presses_file))]
events = []
for line in open(rec_file):
    frame, _, rest = line.partition(":")
    events.append((int(frame), bytes(int(b, 16) for b in rest.split())))
is_note = lambda d: len(d) == 3 and d[0] & 0xF0 == 0x90 and d[2] > 0
is_stop = lambda d: len(d) == 3 and d[0] & 0xF0 == 0xB0 and d[1] in (120, 123)
goal = period / rate * 1000.0 + 5.0
result = {"period": period, "periodMs": round(period / rate * 1000.0, 2), "load": load,
          "loadavg": loadavg, "goalMs": round(goal, 2)}
strays = 0
for what, wanted in (("start", is_note), ("stop", is_stop)):
    late, missed, same_cycle = [], 0, 0
    for i, (kind, sent, cycle) in enumerate(presses):
        if kind != what:
            continue
        # An answer can go out in the press's own cycle, ahead of the press's frame: latency 0.
        until = presses[i + 1][2] if i + 1 < len(presses) else float("inf")
        hit = next((f for f, d in events if cycle <= f < until and wanted(d)), None)
        if hit is None:
            missed += 1
        else:
            same_cycle += hit < sent
            late.append(max(0, hit - sent) / rate * 1000.0)
    late.sort()
    rank = lambda q: late[max(0, math.ceil(q * len(late)) - 1)]  # nearest rank
    result[what] = {"presses": len(late) + missed, "missed": missed, "inItsOwnCycle": same_cycle} | (
        {"p50Ms": round(rank(0.5), 2), "p99Ms": round(rank(0.99), 2), "maxMs": round(late[-1], 2),
         "overGoal": sum(1 for t in late if t > goal)} if late else {})
# A rewind while stopped sends nothing.
for i, (kind, sent, cycle) in enumerate(presses):
    if kind == "rewind":
        until = presses[i + 1][2] if i + 1 < len(presses) else float("inf")
        strays += sum(1 for f, _ in events if sent <= f < until)
result["messagesAfterRewind"] = strays
print(json.dumps(result))
PY
}

for period in "${periods[@]}"; do
    jack_start "lvremote$$-$period" "$rate" "$period" "$work/jackd-$period.log"
    run "$period" idle
    run "$period" busy
    jack_stop
    echo "period $period: XRuns reported by the server: $(grep -c XRun "$work/jackd-$period.log" || true)"
done
