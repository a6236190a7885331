#!/usr/bin/python3
"""Reads a saved MIDI file with mido, an independent reader, and compares what it sees with
the expected notes, lyrics and tempo changes.

usage: check_midi.py FILE.mid EXPECTED.txt

EXPECTED.txt holds one line per event, in any order:
    note_on TICK CHANNEL NOTE VELOCITY
    note_off TICK CHANNEL NOTE VELOCITY
    lyrics TICK HEXBYTES
    set_tempo TICK MICROSECONDS
Ticks count from the start of the song. Exit status 0 when mido reads the file without error
and sees exactly these events; 1 otherwise, with the differences on stdout.
"""
import collections
import sys

import mido


def summarize(path):
    midi = mido.MidiFile(path)  # raises on any structural fault
    seen = []
    for track in midi.tracks:
        tick = 0
        for msg in track:
            tick += msg.time
            if msg.type in ("note_on", "note_off"):
                seen.append(f"{msg.type} {tick} {msg.channel} {msg.note} {msg.velocity}")
            elif msg.type == "lyrics":
                # mido decodes text as Latin-1, which gives back the file's bytes unchanged.
                seen.append(f"lyrics {tick} {msg.text.encode('latin1').hex()}")
            elif msg.type == "set_tempo":
                seen.append(f"set_tempo {tick} {msg.tempo}")
    return midi, seen


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    try:
        midi, seen = summarize(sys.argv[1])
    except Exception as error:  # noqa: BLE001 - any failure to read is the finding
        print(f"mido could not read {sys.argv[1]}: {error!r}")
        return 1
    with open(sys.argv[2], encoding="ascii") as f:
        expected = [line.strip() for line in f if line.strip()]
    missing = collections.Counter(expected) - collections.Counter(seen)
    extra = collections.Counter(seen) - collections.Counter(expected)
    for line in sorted(missing.elements()):
        print("missing:", line)
    for line in sorted(extra.elements()):
        print("unexpected:", line)
    if missing or extra:
        return 1
    print(f"ok: format {midi.type}, {len(midi.tracks)} tracks, {len(seen)} events")
    return 0


if __name__ == "__main__":
    sys.exit(main())
