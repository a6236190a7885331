#!/usr/bin/python3
"""Compares a JACK recording (jack_midi_record's "FRAME: HEX ..." lines) with the song that was
played: which messages arrived, which were lost, and how far each arrived from its exact song time
once the recording's frame times are fitted to the song's times with a straight line (the fit
removes the start offset and the dummy server's clock drift). Prints one JSON object.

Usage: jack_timing_analyse.py SONG.mid RECORDING.txt RATE [FROM_MS] [TO_MS]"""
import bisect
import json
import sys

import mido


def expected_messages(path, from_ms=0.0, to_ms=None):
    """The messages the player sends, in its order (time, then track, then list order), each
    with its exact song time in seconds."""
    mid = mido.MidiFile(path)
    tempo_changes = []  # (tick, us per quarter)
    events = []
    for t, track in enumerate(mid.tracks):
        tick = 0
        for i, msg in enumerate(track):
            tick += msg.time
            if msg.is_meta:
                if msg.type == "set_tempo":
                    tempo_changes.append((tick, msg.tempo))
                continue
            events.append((tick, t, i, bytes(msg.bytes())))
    tempo_changes.sort()
    # Seconds at each tempo change.
    starts = [(0, 0.0, 500000)]
    for tick, tempo in tempo_changes:
        last_tick, last_s, last_tempo = starts[-1]
        s = last_s + (tick - last_tick) * last_tempo / 1e6 / mid.ticks_per_beat
        if tick == last_tick:
            starts[-1] = (tick, last_s, tempo)
        else:
            starts.append((tick, s, tempo))
    ticks = [s[0] for s in starts]

    def seconds(tick):
        k = bisect.bisect_right(ticks, tick) - 1
        t0, s0, tempo = starts[k]
        return s0 + (tick - t0) * tempo / 1e6 / mid.ticks_per_beat

    events.sort(key=lambda e: (e[0], e[1], e[2]))
    out = []
    for tick, _, _, data in events:
        s = seconds(tick)
        if s * 1000 < from_ms - 0.5 or (to_ms is not None and s * 1000 >= to_ms):
            continue
        out.append((s, data))
    return out


def recorded_messages(path):
    out = []
    for line in open(path):
        frame, _, rest = line.partition(":")
        out.append((int(frame), bytes(int(b, 16) for b in rest.split())))
    return out


def percentile(values, q):
    if not values:
        return None
    v = sorted(values)
    return v[int(q * (len(v) - 1))]


def main():
    song, recording, rate = sys.argv[1], sys.argv[2], float(sys.argv[3])
    from_ms = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    to_ms = float(sys.argv[5]) if len(sys.argv) > 5 else None
    expected = expected_messages(song, from_ms, to_ms)
    got = recorded_messages(recording)
    stop = [bytes([0xB0 + ch, cc, 0]) for ch in range(16) for cc in (120, 123)]
    ends_with_stop = [d for _, d in got[-32:]] == stop
    song_part = got[:-32] if ends_with_stop else got
    # Pair the recording with the song in order; a message that is not where it belongs is lost
    # (or, if it turns up later, out of order).
    pairs = []
    j = 0
    lost = 0
    for s, data in expected:
        k = j
        while k < len(song_part) and k < j + 64 and song_part[k][1] != data:
            k += 1
        if k < len(song_part) and song_part[k][1] == data:
            pairs.append((s, song_part[k][0] / rate))
            j = k + 1
        else:
            lost += 1
    extra = len(song_part) - len(pairs)
    # Least squares: recorded = a * song + b.
    n = len(pairs)
    result = {"expected": len(expected), "arrived": len(song_part), "lost": lost, "unexpected": extra,
              "endsWithStopMessages": ends_with_stop}
    if n >= 2:
        mx = sum(p[0] for p in pairs) / n
        my = sum(p[1] for p in pairs) / n
        sxx = sum((p[0] - mx) ** 2 for p in pairs)
        sxy = sum((p[0] - mx) * (p[1] - my) for p in pairs)
        a = sxy / sxx if sxx else 1.0
        b = my - a * mx
        residuals = [abs(p[1] - (a * p[0] + b)) * 1000.0 for p in pairs]
        result.update({"clockRatio": a, "p50Ms": percentile(residuals, 0.5), "p99Ms": percentile(residuals, 0.99),
                       "maxMs": max(residuals)})
    print(json.dumps(result))


if __name__ == "__main__":
    main()
