#!/usr/bin/python3
"""A real MIDI peer: plays songs with `lyravane-cli play --port` into a JACK MIDI recorder on a
JACK server without hardware, and checks that every channel message and system-exclusive message
of each song arrived, each track's in song order. No timing checks: the dummy driver's clock
drifts. Exits 77 (skipped) only when jackd cannot start."""
import collections
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import mido

from jack_support import JackServer, wait_for

CLI, DEMO = sys.argv[1], sys.argv[2]
SKIP = 77
SERVER = JackServer(f"lvpeer{os.getpid()}")
ENV = SERVER.env
RECORDER = "lvrec"
PORT = f"{RECORDER}:input"


def jack_ports():
    return SERVER.ports()


def expected_tracks(path):
    """Per track, the messages the player must send: channel messages and sysex."""
    info = json.loads(subprocess.run([CLI, "info", "--events", path], capture_output=True, text=True,
                                     check=True).stdout)
    tracks = []
    for events in info["events"][: info["tracks"] + 1]:
        msgs = []
        for e in events:
            if e["command"] < 0xF0:
                msgs.append(tuple([e["command"], *e["data"][: e["length"] - 1]]))
            elif e["command"] in (0xF0, 0xF7) and e["length"] > 0:
                msgs.append(tuple([e["command"], *e["data"]]))
        tracks.append(msgs)
    return tracks


def recorded(text):
    msgs = []
    for line in text.splitlines():
        if ":" not in line:
            continue
        data = []
        for token in line.split(":", 1)[1].split():
            if len(token) != 2:
                break
            try:
                data.append(int(token, 16))
            except ValueError:
                break
        if data:
            msgs.append(tuple(data))
    return msgs


def is_subsequence(part, whole):
    it = iter(whole)
    return all(any(m == w for w in it) for m in part)


def sysex_song(path):
    """A short song with system exclusive in one track and notes and controllers in another."""
    mid = mido.MidiFile(type=1, ticks_per_beat=480)
    t0, t1 = mido.MidiTrack(), mido.MidiTrack()
    t0.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
    t0.append(mido.Message("sysex", data=[0x7E, 0x7F, 0x09, 0x01], time=0))
    t0.append(mido.Message("sysex", data=[0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41], time=240))
    for i in range(8):
        t1.append(mido.Message("control_change", channel=2, control=7, value=100 - i, time=0 if i == 0 else 60))
        t1.append(mido.Message("note_on", channel=2, note=60 + i, velocity=90, time=0))
        t1.append(mido.Message("note_off", channel=2, note=60 + i, velocity=0, time=60))
    mid.tracks += [t0, t1]
    mid.save(path)


def play_and_check(path, failures):
    dump = tempfile.NamedTemporaryFile(mode="w+", suffix=".txt", delete=False)
    rec_err = tempfile.TemporaryFile(mode="w+")
    rec = subprocess.Popen(["stdbuf", "-oL", "jack_midi_dump", RECORDER], env=ENV, stdout=dump,
                           stderr=rec_err)
    try:
        if not wait_for(lambda: PORT in jack_ports(), 10):
            failures.append(f"{path}: the recorder's port did not appear")
            return
        # While a port exists, a name that is not there is refused by name.
        r = subprocess.run([CLI, "play", path, "--port", "nobody:nothing"], env=ENV, capture_output=True, text=True)
        if r.returncode != 2 or "Unknown MIDI port: nobody:nothing" not in r.stderr:
            failures.append(f"unknown port: exit {r.returncode}, {r.stderr[-300:]}")
        r = subprocess.run([CLI, "play", path, "--port", PORT], env=ENV, capture_output=True, text=True,
                           timeout=240)
        if r.returncode != 0:
            failures.append(f"{path}: play exited {r.returncode}: {r.stderr[-2000:]}")
            return
        time.sleep(0.5)  # the last JACK cycles reach the recorder
    finally:
        rec.send_signal(signal.SIGINT)
        try:
            rec.wait(5)
        except subprocess.TimeoutExpired:
            rec.kill()
            rec.wait()
    rec_err.seek(0)
    recorder_errors = rec_err.read()
    got = recorded(open(dump.name).read())
    os.unlink(dump.name)

    stop = [(0xB0 + ch, cc, 0) for ch in range(16) for cc in (120, 123)]
    if got[-32:] != stop:
        failures.append(f"{path}: the recording does not end with the stop messages")
    song = got[:-32]
    tracks = expected_tracks(path)
    expected = sorted(m for t in tracks for m in t)
    if sorted(song) != expected:
        missing = collections.Counter(expected) - collections.Counter(song)
        extra = collections.Counter(song) - collections.Counter(expected)
        failures.append(f"{path}: {len(song)} messages arrived, {len(expected)} expected;"
                        f" missing {dict(missing)}, unexpected {dict(extra)}; recorder: {recorder_errors[-500:]}")
    for i, t in enumerate(tracks):
        if not is_subsequence(t, song):
            failures.append(f"{path}: track {i} arrived out of order")
    print(f"{os.path.basename(path)}: {len(song)} song messages and the stop messages arrived")


def main():
    if not shutil.which("jackd") or not shutil.which("jack_midi_dump"):
        print("SKIP: jackd or jack_midi_dump is not installed")
        return SKIP
    try:
        if not SERVER.started():
            print("SKIP: jackd could not start:", SERVER.why_not())
            return SKIP
        failures = []
        with tempfile.TemporaryDirectory() as tmp:
            small = os.path.join(tmp, "sysex.mid")
            sysex_song(small)
            play_and_check(small, failures)
        play_and_check(DEMO, failures)
        for f in failures:
            print("FAIL:", f)
        return 1 if failures else 0
    finally:
        SERVER.stop()


if __name__ == "__main__":
    sys.exit(main())
