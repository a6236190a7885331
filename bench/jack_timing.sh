#!/usr/bin/env bash
# MIDI timing into JACK: plays a dense song (16 channels, about 2,000 events a second) with
# `lyravane-cli play --port` into a recording client that stamps every event with its JACK frame,
# on a dummy JACK server in its default (asynchronous) mode, and reports per run (analysed by
# bench/jack_timing_analyse.py):
#   - the residuals of the recorded frame times against the song's exact times, after a straight
#     line is fitted through them (the fit removes the start and the dummy clock's drift):
#     p50/p99/max in ms;
#   - events lost, events unexpected, whether the recording ends with the 32 stop messages, and
#     the XRuns the server reported during the play (whose cycle came late);
#   - the command's CPU (user + system) and its player thread's CPU, beside a reference thread
#     that only wakes every millisecond (bench/tools/sleeper.cpp) for the same time;
# idle, and with both cores kept busy by two busy loops. Then STOPS plays stopped by SIGINT at a
# random moment under load: each must end with the 32 stop messages and nothing after them, and
# the stop's delay (from the signal's output time to the stop messages' frame) is reported.
#
# Usage: bench/jack_timing.sh [SECONDS] [PERIOD] [PLAYS] [STOPS]
#   SECONDS of dense song (default 60), JACK PERIOD in frames (default 1024; try 256),
#   PLAYS complete plays per load (default 1), STOPS random stops (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
period="${2:-1024}"
plays="${3:-1}"
stops="${4:-20}"
rate=48000
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON -DLYRA_WITH_GUI=OFF >/dev/null
cmake --build build-bench --target make_timed_song lyravane-cli jack_midi_record sleeper -j "$(nproc)" >/dev/null
bin=build-bench/bin
work=$(mktemp -d)
song="$work/dense-${seconds}s.mid"
"$bin/make_timed_song" "$song" "$seconds"

source bench/jack_support.sh
trap jack_cleanup EXIT
jack_start "lvbench$$" "$rate" "$period" "$work/jackd.log"

# One complete play: JSON with the timing, the losses and the CPU figures.
play_once() {
    local label="$1" rec="$work/rec.txt" logAt
    logAt=$(wc -l <"$work/jackd.log")
    record_start "$rec"
    "$bin/sleeper" "$seconds" >"$work/sleeper.json" &
    local sleeper_pid=$!
    local t0 t1
    t0=$(awk '{print $14+$15}' /proc/self/stat)
    /usr/bin/time -f '%U %S %e' -o "$work/time.txt" "$bin/lyravane-cli" play "$song" --port rec:input \
        2>"$work/play.err" >/dev/null
    wait "$sleeper_pid"
    record_stop
    local cpu thread
    cpu=$(awk '{printf "%.2f", ($1+$2)*100/$3}' "$work/time.txt")
    thread=$(sed -n 's/^Player thread: \([0-9]*\) wake-ups, CPU \([0-9]*\) ms/{"wakeUps": \1, "cpuMs": \2}/p' "$work/play.err")
    # The server's XRun reports during the play say whose cycle came late (the driver's own, or a
    # client that was not finished).
    local xruns
    xruns=$(tail -n +"$((logAt + 1))" "$work/jackd.log" | { grep XRun || true; } | sed 's/"/'"'"'/g; s/.*/"&"/' | paste -sd, -)
    printf '{"run": "%s", "timing": %s, "processCpuPercent": %s, "playerThread": %s, "referenceSleeper": %s, "serverXRuns": [%s]}\n' \
        "$label" "$(/usr/bin/python3 bench/jack_timing_analyse.py "$song" "$rec" "$rate")" "$cpu" "${thread:-null}" \
        "$(cat "$work/sleeper.json")" "$xruns"
}

# A play stopped by SIGINT after a random time: the stop messages come last and nothing follows.
stop_once() {
    local rec="$work/stop.txt" after
    record_start "$rec"
    after=$(python3 -c "import random; print(round(random.uniform(0.5, 4.0), 3))")
    "$bin/lyravane-cli" play "$song" --port rec:input 2>"$work/stop.err" >/dev/null &
    local cli=$!
    sleep "$after"
    kill -INT "$cli"
    wait "$cli" || true
    record_stop
    /usr/bin/python3 - "$rec" "$work/stop.err" "$rate" <<'EOF'
import re, sys
lines = [l for l in open(sys.argv[1])]
stop = [bytes([0xB0 + ch, cc, 0]) for ch in range(16) for cc in (120, 123)]
got = [(int(l.split(":")[0]), bytes(int(b, 16) for b in l.split(":")[1].split())) for l in lines]
last = [d for _, d in got[-32:]] == stop
m = re.search(r"Stopped at output time ([0-9.]+) ms", open(sys.argv[2]).read())
delay = None
if m and last:
    delay = got[-32][0] / float(sys.argv[3]) * 1000.0 - float(m.group(1))
print(f'{{"stopMessagesLast": {str(last).lower()}, "messages": {len(got)}, "stopDelayMs": {delay if delay is None else round(delay, 3)}}}'.replace("None", "null"))
EOF
}

echo "JACK dummy server, $rate Hz, $period frames a period ($(python3 -c "print(round($period*1000/$rate, 2))") ms), async mode"
for ((i = 1; i <= plays; i++)); do play_once "idle $i"; done
busy_start
for ((i = 1; i <= plays; i++)); do play_once "both cores busy $i"; done
for ((i = 1; i <= stops; i++)); do stop_once; done
echo "XRuns reported by the server: $(grep -c XRun "$work/jackd.log" || true)"
