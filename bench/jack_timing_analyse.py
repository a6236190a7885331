#!/usr/bin/python3
"""Compares a JACK recording (jack_midi_record's "FRAME: HEX ..." lines) with the song that was
played: which messages arrived, which were lost, and how far each arrived from its exact song time
once the recording's frame times are fitted to the song's times with a straight line (the fit
removes the start offset and the dummy server's clock drift). Prints one JSON object.

Usage: jack_timing_analyse.py SONG.mid RECORDING.txt RATE"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "playback"))
from jack_support import expected_messages, pair_with_song, residuals_ms, stop_messages  # noqa: E402


def recorded_messages(path):
    out = []
    for line in open(path):
        frame, _, rest = line.partition(":")
        out.append((int(frame), bytes(int(b, 16) for b in rest.split())))
    return out


def percentile(values, q):
    v = sorted(values)
    return v[int(q * (len(v) - 1))] if v else None


def main():
    song, recording, rate = sys.argv[1], sys.argv[2], float(sys.argv[3])
    expected = expected_messages(song)
    got = recorded_messages(recording)
    ends_with_stop = [d for _, d in got[-32:]] == stop_messages()
    song_part = got[:-32] if ends_with_stop else got
    pairs, lost = pair_with_song(expected, song_part)
    res = residuals_ms(pairs, rate)
    print(json.dumps({"expected": len(expected), "arrived": len(song_part), "lost": len(lost),
                      "unexpected": len(song_part) - len(pairs), "endsWithStopMessages": ends_with_stop,
                      "p50Ms": percentile(res, 0.5), "p99Ms": percentile(res, 0.99),
                      "maxMs": max(res) if res else None}))


if __name__ == "__main__":
    main()
