#!/usr/bin/env bash
# Mute and loop are exact, over a JACK recorder on a dummy server (default, asynchronous mode):
#   - ROUNDS plays of the dense song, each muting one channel at a random moment and unmuting it
#     a second later (bench/tools/jack_mixer_check): no note-on of the muted channel arrives after
#     the mute took effect (within one period of the command), and every note of it that sounded
#     then is released;
#   - a loop of PASSES passes over the demo song (lyravane-cli play --loop --repeat): only the
#     passage's own note-ons, each PASSES times, nothing left sounding at a jump, nothing due at or
#     after the loop's end.
# Usage: bench/jack_mixer.sh [ROUNDS] [PASSES]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-10}"
passes="${2:-100}"
rate=48000
period=1024
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLYRA_BENCH=ON -DLYRA_WITH_GUI=OFF >/dev/null
cmake --build build-bench --target make_timed_song lyravane-cli jack_midi_record jack_mixer_check -j "$(nproc)" >/dev/null
bin=build-bench/bin
work=$(mktemp -d)
song="$work/dense.mid"
"$bin/make_timed_song" "$song" 8
source bench/jack_support.sh
trap jack_cleanup EXIT
jack_start "lvmixer$$" "$rate" "$period" /dev/null

record() { # record FILE COMMAND...: runs the command while the recorder listens
    record_start "$1"; shift
    "$@"
    record_stop
}

failures=0
for ((i = 1; i <= rounds; i++)); do
    channel=$((1 + RANDOM % 15)); [ "$channel" -ge 10 ] && channel=$((channel + 1)) # not the drums
    mute=$((1000 + RANDOM % 4000))
    record "$work/mute.txt" "$bin/jack_mixer_check" "$song" rec:input "$channel" "$mute" 1000 >"$work/changes.txt"
    /usr/bin/python3 - "$work/mute.txt" "$work/changes.txt" "$rate" "$period" <<'PY' || failures=$((failures + 1))
import sys
rec, changes, rate, period = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
events = []
for line in open(rec):
    frame, _, rest = line.partition(":")
    events.append((int(frame) / rate * 1000.0, bytes(int(b, 16) for b in rest.split())))
times = {}
for line in open(changes):
    what, ch, _, at = line.split()
    times[what] = (int(ch) - 1, float(at))
ch, mute_at = times["mute"]
_, unmute_at = times["unmute"]
slack = period / rate * 1000.0  # the change lands in the next cycle at the latest
sounding, late_ons, hanging = {}, 0, 0
for t, d in events:
    if len(d) < 3 or d[0] & 0x0F != ch or d[0] & 0xE0 != 0x80:
        continue
    on = d[0] & 0xF0 == 0x90 and d[2] > 0
    if t < mute_at:
        sounding[d[1]] = sounding.get(d[1], 0) + (1 if on else -1)
    elif t < unmute_at and on and t > mute_at + slack:
        late_ons += 1
released = {d[1] for t, d in events if mute_at <= t <= mute_at + slack and len(d) == 3 and d[0] & 0x0F == ch
            and (d[0] & 0xF0 == 0x80 or (d[0] & 0xF0 == 0x90 and d[2] == 0))}
hanging = sorted(n for n, c in sounding.items() if c > 0 and n not in released)
print(f"mute channel {ch + 1} at {mute_at:.1f} ms: {late_ons} note-ons after it, "
      f"{sum(1 for c in sounding.values() if c > 0)} sounding, released {len(released)}, not released {hanging}")
sys.exit(1 if late_ons or hanging else 0)
PY
done

record "$work/loop.txt" "$bin/lyravane-cli" play data/demo/amazing-grace.mid --port rec:input --loop 5000-5600 \
    --repeat "$passes" 2>/dev/null
/usr/bin/python3 - "$work/loop.txt" "$passes" <<'PY' || failures=$((failures + 1))
import os, sys
sys.path.insert(0, os.path.join("tests", "playback"))
from jack_support import expected_messages, stop_messages
rec, passes = sys.argv[1], int(sys.argv[2])
got = [bytes(int(b, 16) for b in l.split(":")[1].split()) for l in open(rec)]
passage = [d for _, d in expected_messages("data/demo/amazing-grace.mid", 5000, 5600)]
ons = sorted(d for d in passage if d[0] & 0xF0 == 0x90 and d[2] > 0)
got_ons = sorted(d for d in got if d[0] & 0xF0 == 0x90 and d[2] > 0)
allowed = set(passage) | set(stop_messages())
strangers = [d for d in got if d not in allowed and not (d[0] & 0xF0 in (0xB0, 0xC0)) and d[0] & 0xF0 != 0x80]
sounding = {}
for d in got[:-32]:
    if d[0] & 0xF0 == 0x90 and d[2] > 0:
        sounding[(d[0], d[1])] = sounding.get((d[0], d[1]), 0) + 1
    elif d[0] & 0xF0 in (0x80, 0x90):
        sounding[(d[0] & 0x0F | 0x90, d[1])] = sounding.get((d[0] & 0x0F | 0x90, d[1]), 0) - 1
left = sum(max(c, 0) for c in sounding.values())
last_pass = len([d for d in passage if d[0] & 0xF0 == 0x90 and d[2] > 0])
ok = got_ons == sorted(ons * passes)
print(f"loop of {passes} passes: {len(got_ons)} note-ons ({len(ons) * passes} expected), "
      f"{len(strangers)} messages from outside the passage, {left} notes sounding at the end "
      f"(the last pass's, ended by the stop messages: at most {last_pass})")
sys.exit(0 if ok and not strangers and left <= last_pass else 1)
PY
echo "failures: $failures"
exit $((failures > 0))
