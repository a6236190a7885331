#!/usr/bin/python3
"""A real MIDI peer: plays songs with `lyravane-cli play --port` into a JACK MIDI recorder on a
JACK server without hardware, in the server's default asynchronous mode. Checks that every channel
message and system-exclusive message of each song arrives, in the player's order, each at the frame
of its exact song time (after a straight line through the frames removes the start and the dummy
clock's drift); that `--to` sends nothing due at or after its time; and that plays stopped at random
moments while both cores are busy end with the 32 stop messages and nothing after them.
Exits 77 (skipped) only when jackd cannot start."""
import os
import random
import signal
import shutil
import subprocess
import sys
import tempfile
import time

import mido

from jack_support import (JackServer, Recorder, expected_messages, pair_with_song, residuals_ms, stop_messages,
                          wait_for)

CLI, DEMO, RECORD = sys.argv[1], sys.argv[2], sys.argv[3]
SKIP = 77
SERVER = JackServer(f"lvpeer{os.getpid()}")
ENV = SERVER.env
FRAME_MS = 1000.0 / SERVER.rate


def sysex_song(path):
    """A short song with system exclusive in one track and notes and controllers in another."""
    mid = mido.MidiFile(type=1, ticks_per_beat=480)
    t0, t1 = mido.MidiTrack(), mido.MidiTrack()
    t0.append(mido.MetaMessage("set_tempo", tempo=500000, time=0))
    t0.append(mido.Message("sysex", data=[0x7E, 0x7F, 0x09, 0x01], time=0))
    t0.append(mido.Message("sysex", data=[0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41], time=240))
    for i in range(8):
        t1.append(mido.Message("control_change", channel=2, control=7, value=100 - i, time=0 if i == 0 else 61))
        t1.append(mido.Message("note_on", channel=2, note=60 + i, velocity=90, time=0))
        t1.append(mido.Message("note_off", channel=2, note=60 + i, velocity=0, time=59))
    mid.tracks += [t0, t1]
    mid.save(path)


def play(path, *args, **kw):
    return subprocess.run([CLI, "play", path, *args], env=ENV, capture_output=True, text=True, **kw)


def check_play(path, failures, *args, from_ms=0.0, to_ms=None):
    with Recorder(RECORD, SERVER) as rec:
        r = play(path, "--port", rec.port, *args, timeout=240)
        if r.returncode != 0:
            failures.append(f"{path}: play exited {r.returncode}: {r.stderr[-2000:]}")
            return
        time.sleep(0.3)  # the last cycles reach the recorder
        got = rec.messages()
    name = os.path.basename(path)
    if [d for _, d in got[-32:]] != stop_messages():
        failures.append(f"{name}: the recording does not end with the stop messages")
        return
    expected = expected_messages(path, from_ms, to_ms)
    song = got[:-32]
    # The chase of a start in mid-song comes first, all at the start.
    if from_ms > 0:
        song = song[96:]
    pairs, lost = pair_with_song(expected, song)
    if lost or len(pairs) != len(song):
        failures.append(f"{name} {args}: {len(song)} messages arrived, {len(expected)} expected, "
                        f"{len(lost)} lost ({lost[:5]}), {len(song) - len(pairs)} unexpected or out of order")
        return
    worst = max(residuals_ms(pairs, SERVER.rate), default=0.0)
    if worst > FRAME_MS:
        failures.append(f"{name} {args}: a message arrived {worst:.3f} ms from its place")
    print(f"{name} {' '.join(args)}: {len(song)} messages at their frames (worst {worst * 1000:.1f} us), "
          "then the stop messages")


def check_loop(failures, passes=10):
    """A loop of the demo song played ten times: only the passage's own notes, each as often as
    the passes, nothing due at or after the loop's end, and no note left sounding at a jump."""
    start_ms, end_ms = 5000, 5600
    with Recorder(RECORD, SERVER) as rec:
        r = play(DEMO, "--port", rec.port, "--loop", f"{start_ms}-{end_ms}", "--repeat", str(passes), timeout=120)
        time.sleep(0.3)
        got = rec.messages()
    if r.returncode != 0:
        failures.append(f"loop: play exited {r.returncode}: {r.stderr[-500:]}")
        return
    passage = [d for _, d in expected_messages(DEMO, start_ms, end_ms)]
    ons = [d for d in passage if d[0] & 0xF0 == 0x90 and d[2] > 0]
    got_ons = [d for _, d in got if d[0] & 0xF0 == 0x90 and d[2] > 0]
    if sorted(got_ons) != sorted(ons * passes):
        failures.append(f"loop: {len(got_ons)} note-ons arrived, {len(ons) * passes} expected")
    body = [d for _, d in got[:-32]]
    sounding = {}
    for d in body:
        key = (d[0] & 0x0F, d[1])
        if d[0] & 0xF0 == 0x90 and d[2] > 0:
            sounding[key] = sounding.get(key, 0) + 1
        elif d[0] & 0xF0 in (0x80, 0x90):
            sounding[key] = sounding.get(key, 0) - 1
    # Between the passes every note was released; the last pass ends with the stop messages.
    last_pass_ons = {(d[0] & 0x0F, d[1]) for d in ons}
    hanging = {k: v for k, v in sounding.items() if v > (1 if k in last_pass_ons else 0)}
    if hanging:
        failures.append(f"loop: notes left sounding at a jump: {hanging}")
    if [d for _, d in got[-32:]] != stop_messages():
        failures.append("loop: the recording does not end with the stop messages")
    print(f"loop of {passes} passes: {len(got_ons)} note-ons, only the passage's, none left sounding")


def check_stops_under_load(failures, rounds=12):
    """Plays stopped at random moments while two busy loops keep both cores busy."""
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(2)]
    rng = random.Random(11)
    try:
        for n in range(rounds):
            with Recorder(RECORD, SERVER) as rec:
                p = subprocess.Popen([CLI, "play", DEMO, "--port", rec.port], env=ENV, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
                time.sleep(rng.uniform(1.0, 3.0))
                p.send_signal(signal.SIGINT)
                _, err = p.communicate(timeout=60)
                time.sleep(0.3)
                got = rec.messages()
            if p.returncode != 0:
                failures.append(f"stop {n}: play exited {p.returncode}: {err[-500:]}")
            elif [d for _, d in got[-32:]] != stop_messages():
                failures.append(f"stop {n}: {len(got)} messages, not ending with the 32 stop messages")
    finally:
        for b in busy:
            b.kill()
            b.wait()
    print(f"{rounds} plays stopped under load: each ended with the stop messages")


def main():
    if not shutil.which("jackd"):
        print("SKIP: jackd is not installed")
        return SKIP
    try:
        if not SERVER.started():
            print("SKIP: jackd could not start:", SERVER.why_not())
            return SKIP
        failures = []
        with Recorder(RECORD, SERVER, "lvnames") as rec:
            # While a port exists, a name that is not there is refused by name.
            r = play(DEMO, "--port", "nobody:nothing")
            if r.returncode != 2 or "Unknown MIDI port: nobody:nothing" not in r.stderr:
                failures.append(f"unknown port: exit {r.returncode}, {r.stderr[-300:]}")
            listed = subprocess.run([CLI, "ports"], env=ENV, capture_output=True, text=True).stdout
            if f'"name": "{rec.port}"' not in listed or '"api": "JACK"' not in listed:
                failures.append(f"ports does not list the recorder: {listed}")
        with tempfile.TemporaryDirectory() as tmp:
            small = os.path.join(tmp, "sysex.mid")
            sysex_song(small)
            check_play(small, failures)
        check_play(DEMO, failures)
        check_play(DEMO, failures, "--from", "5000", "--to", "9000", from_ms=5000, to_ms=9000)
        check_loop(failures)
        check_stops_under_load(failures)
        for f in failures:
            print("FAIL:", f)
        return 1 if failures else 0
    finally:
        SERVER.stop()


if __name__ == "__main__":
    sys.exit(main())
