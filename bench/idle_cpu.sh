#!/usr/bin/env bash
# The window's CPU while it stands still: the program with the demo song, the SoundFont
# synthesizer as its destination on a JACK dummy server (no sound card needed), under a virtual
# display, measured over SECONDS once it has settled (default 10): no timer may run while nothing
# plays, and the synthesizer's stream idles once its tail has died away.
# Usage: bench/idle_cpu.sh [SECONDS]   (BUILD=folder uses that build instead of building build/)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build="${BUILD:-build}"
[ -n "${BUILD:-}" ] || scripts/build.sh >/dev/null
server="lvidle$$"
export JACK_DEFAULT_SERVER="$server"
home=$(mktemp -d)
jackd -n "$server" --no-realtime -d dummy -r 48000 -p 1024 >/dev/null 2>&1 &
jackd_pid=$!
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    kill "$jackd_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
sleep 2
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    xvfb-run -a "$build/bin/lyravane" data/demo/amazing-grace.mid >/dev/null 2>&1 &
for _ in $(seq 100); do
    app_pid=$(pgrep -n -f "$build/bin/lyravane data/demo" || true)
    [ -n "$app_pid" ] && break
    sleep 0.1
done
sleep 8 # the start-up, the SoundFont and the synthesizer's first silence
ticks=$(getconf CLK_TCK)
read -r before < <(awk '{print $14 + $15}' "/proc/$app_pid/stat")
sleep "$seconds"
read -r after < <(awk '{print $14 + $15}' "/proc/$app_pid/stat")
synth=$(jack_lsp 2>/dev/null | grep -c "^Lyravane 2" || true)
awk -v b="$before" -v a="$after" -v t="$ticks" -v s="$seconds" -v j="$synth" \
    'BEGIN { printf "window stopped, %d s: %.2f %% of a core (%d JACK ports of the program)\n", s, (a - b) / t / s * 100, j }'
