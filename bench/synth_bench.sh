#!/usr/bin/env bash
# The synthesizer's benchmarks, side by side with the fluidsynth program:
#  1. render speed, whole process against whole process: `lyravane-cli render` and
#     `fluidsynth -ni -F out.wav -r 44100 SF2 song.mid` on the demo song and on a dense
#     16-channel song, same SoundFont and rate, each run RUNS times in turn (best and median);
#  2. the CPU the synthesizer takes while playing the demo in real time through RtAudio's JACK
#     API on a JACK server with the dummy driver (no sound card needed), and the buffer figures
#     AudioBufferTime and AudioTotalLatencyTime there (and on PulseAudio when a server runs).
# Usage: bench/synth_bench.sh [RUNS] [SECONDS_OF_DENSE_SONG]; BUILD=build uses an existing build.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
seconds="${2:-60}"
build="${BUILD:-build-bench}"
if [ "$build" = build-bench ]; then
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON -DLYRA_WITH_GUI=OFF >/dev/null
    cmake --build build-bench --target lyravane-cli make_band_song -j "$(nproc)" >/dev/null
fi
cli="$build/bin/lyravane-cli"
sf2=/usr/share/sounds/sf2/FluidR3_GM.sf2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bin/make_band_song" "$out/band.mid" "$seconds"

# "wall user+sys" of one command, in seconds.
measure() {
    /usr/bin/time -f "%e %U %S" -o "$out/t" "$@" >/dev/null 2>&1
    awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$out/t"
}
wav_seconds() {
    /usr/bin/python3 -c "import wave,sys; w=wave.open(sys.argv[1]); print(w.getnframes()/w.getframerate())" "$1"
}
stats() { # best and median of a column of numbers
    sort -n | awk '{a[NR]=$1} END {printf "best %.3f  median %.3f", a[1], a[int((NR+1)/2)]}'
}

echo "== render speed (44100 Hz, $sf2, $runs runs each, in turn)"
for song in data/demo/amazing-grace.mid "$out/band.mid"; do
    : >"$out/ours"; : >"$out/theirs"
    for _ in $(seq "$runs"); do
        measure "$cli" render "$song" "$out/ours.wav" --soundfont "$sf2" --rate 44100 >>"$out/ours"
        measure fluidsynth -ni -q -F "$out/theirs.wav" -r 44100 "$sf2" "$song" >>"$out/theirs"
    done
    audio_ours=$(wav_seconds "$out/ours.wav")
    audio_theirs=$(wav_seconds "$out/theirs.wav")
    echo "$(basename "$song"): audio ${audio_ours} s (lyravane-cli), ${audio_theirs} s (fluidsynth)"
    for who in ours theirs; do
        audio=$([ $who = ours ] && echo "$audio_ours" || echo "$audio_theirs")
        wall=$(cut -d' ' -f1 "$out/$who" | stats)
        cpu=$(cut -d' ' -f2 "$out/$who" | stats)
        best=$(cut -d' ' -f1 "$out/$who" | sort -n | head -1)
        name=$([ $who = ours ] && echo "lyravane-cli render" || echo "fluidsynth -ni -F   ")
        printf "  %s  wall s: %s  cpu s: %s  => %.0fx real time (best wall)\n" "$name" "$wall" "$cpu" \
            "$(echo "$audio / $best" | bc -l)"
    done
done

echo "== real time through JACK (dummy driver, 48000 Hz, 1024 frames)"
server="lvbench$$"
export JACK_DEFAULT_SERVER="$server"
jackd -n "$server" -S --no-realtime -d dummy -r 48000 -p 1024 >/dev/null 2>&1 &
jack=$!
trap 'kill $jack 2>/dev/null || true; rm -rf "$out"' EXIT
sleep 2
/usr/bin/time -f "%e %U %S" -o "$out/t" "$cli" play data/demo/amazing-grace.mid --port "SoundFont Synth" \
    --audio-device system 2>"$out/play.txt" >/dev/null
grep -E "^Playing to|^Synthesizer:" "$out/play.txt"
awk '{printf "whole process: %.1f s wall, %.2f s CPU => %.1f%% of one core\n", $1, $2 + $3, 100 * ($2 + $3) / $1}' "$out/t"
kill $jack
wait $jack 2>/dev/null || true
unset JACK_DEFAULT_SERVER

if command -v pactl >/dev/null && pactl info >/dev/null 2>&1; then
    echo "== PulseAudio with its defaults"
    timeout 20 "$cli" play data/demo/amazing-grace.mid --port "SoundFont Synth" --audio-device PulseAudio --to 5000 2>&1 |
        grep -E "^Playing to|^Synthesizer:" || true
fi
