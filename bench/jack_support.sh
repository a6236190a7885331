# Pieces the JACK benchmarks share (bench/jack_timing.sh, bench/jack_mixer.sh,
# bench/remote_latency.sh); sourced once `bin` (the built programs) and `work` (a scratch folder
# removed at the end) are set.
busy=()
jack_pid=""
rec_pid=""

# jack_start NAME RATE PERIOD LOG: a dummy server of our own (asynchronous mode, no real time)
# made the default of every client started from here; waits until it answers. Its output goes
# to LOG.
jack_start() {
    export JACK_DEFAULT_SERVER="$1"
    jackd -n "$1" --no-realtime -d dummy -r "$2" -p "$3" >"$4" 2>&1 &
    jack_pid=$!
    for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
}

jack_stop() {
    [ -n "$jack_pid" ] && { kill "$jack_pid" 2>/dev/null || true; wait "$jack_pid" 2>/dev/null || true; }
    jack_pid=""
}

# Both cores kept busy by two busy loops, and let go again.
busy_start() { for _ in 1 2; do ( while :; do :; done ) & busy+=($!); done; }
busy_stop() {
    [ "${#busy[@]}" -gt 0 ] && { kill "${busy[@]}" 2>/dev/null || true; wait "${busy[@]}" 2>/dev/null || true; }
    busy=()
}

# record_start FILE: the recording client "rec" (port rec:input) writes what arrives to FILE,
# each message stamped with its JACK frame; returns once it listens. record_stop lets the last
# cycles in, then ends it.
record_start() {
    "$bin/jack_midi_record" rec "$1" 2>"$1.err" &
    rec_pid=$!
    for _ in $(seq 100); do grep -q ready "$1.err" 2>/dev/null && return; sleep 0.05; done
}
record_stop() {
    sleep 0.3
    kill -INT "$rec_pid"
    wait "$rec_pid" || true
    rec_pid=""
}

# For `trap jack_cleanup EXIT`.
jack_cleanup() {
    busy_stop
    [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null || true
    jack_stop
    wait 2>/dev/null || true
    rm -rf "$work"
}
