#!/usr/bin/python3
"""A real audio peer: plays the demo song with `lyravane-cli play --port "SoundFont Synth"` through
RtAudio's JACK API into a JACK client that records what arrives (jack_rec), on a JACK server without
hardware. Checks that `ports` lists the synthesizer, that sound arrives all through the song and that
it is silent after the 3.5 s tail. No timing checks beyond generous margins: the dummy driver's clock
drifts. Exits 77 (skipped) only when jackd cannot start."""
import array
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

from jack_support import JackServer, wait_for

CLI, DEMO = sys.argv[1], sys.argv[2]
SKIP = 77
RATE = 48000
RECORDER = "jackrec"  # the name jack_rec's client takes
SILENT = 4            # 16-bit sample values at or below this count as silence (about -78 dBFS)


def song_length_ms(path):
    info = json.loads(subprocess.run([CLI, "info", path], capture_output=True, text=True, check=True).stdout)
    return info["songLength"]


def peaks(path, window):
    """The largest sample value of each window of `window` frames, both channels."""
    w = wave.open(path)
    assert w.getnchannels() == 2 and w.getsampwidth() == 2 and w.getframerate() == RATE
    samples = array.array("h")
    samples.frombytes(w.readframes(w.getnframes()))
    out = []
    step = 2 * window
    for i in range(0, len(samples), step):
        seg = samples[i:i + step]
        out.append(max(max(seg), -min(seg)))
    return out


def main():
    for tool in ("jackd", "jack_rec", "jack_lsp"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed")
            return SKIP
    server = JackServer(f"lvsynth{os.getpid()}", RATE)
    ENV = server.env
    failures = []
    try:
        if not server.started():
            print("SKIP: jackd could not start:", server.why_not())
            return SKIP

        r = subprocess.run([CLI, "ports"], env=ENV, capture_output=True, text=True)
        names = [p["name"] for p in json.loads(r.stdout)]
        if "SoundFont Synth" not in names:
            failures.append(f"ports does not list the synthesizer: {names}; {r.stderr[-500:]}")

        length = song_length_ms(DEMO) / 1000.0
        # Recorded long enough for the start-up, the song, the tail and a stretch of silence.
        seconds = int(length + 3.5 + 20)
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "rec.wav")
            rec = subprocess.Popen(["jack_rec", "-f", wav, "-d", str(seconds), "-b", "16", "system:capture_1",
                                    "system:capture_2"], env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                if not wait_for(lambda: f"{RECORDER}:input1" in server.ports(), 10):
                    failures.append("the recorder's ports did not appear")
                    return 1
                started = time.time()
                play = subprocess.run([CLI, "play", DEMO, "--port", "SoundFont Synth", "--audio-device", RECORDER],
                                      env=ENV, capture_output=True, text=True, timeout=240)
                print(play.stderr.splitlines()[0] if play.stderr else "")
                print(play.stderr.splitlines()[-1] if play.stderr else "")
                if play.returncode != 0:
                    failures.append(f"play exited {play.returncode}: {play.stderr[-2000:]}")
                if time.time() - started < length:
                    failures.append(f"play ended after {time.time() - started:.1f} s, before the song's {length:.1f} s")
                rec.wait(seconds + 30)
            finally:
                if rec.poll() is None:
                    rec.send_signal(signal.SIGTERM)
                    rec.wait(10)
            if failures:
                return report(failures)

            levels = peaks(wav, RATE // 10)  # tenths of a second
            sounding = [i for i, p in enumerate(levels) if p > SILENT]
            if not sounding:
                failures.append("no sound arrived")
                return report(failures)
            first, last = sounding[0], sounding[-1]
            print(f"recorded {len(levels) / 10:.1f} s: sound from {first / 10:.1f} s to {last / 10:.1f} s,"
                  f" peak {max(levels)}; the song lasts {length:.1f} s")
            # Sound all through the song: no second of it without audio (the demo has no rests).
            # The gap check stops at the last sound: where the song ends in the recording depends
            # on the dummy driver's clock, which falls behind the system clock on a loaded machine
            # (the player keeps the system clock's time, the recording counts JACK's frames).
            song_tenths = int(length * 10)
            drift = max(30, song_tenths // 20)  # 3 s or 5 % of the song
            for s in range(first, min(first + song_tenths, last) - 10, 10):
                if max(levels[s:s + 10]) <= SILENT:
                    failures.append(f"a silent second at {s / 10:.1f} s while the song plays")
                    break
            # The sound stops with the tail: the end of the song plus 3.5 s, with room for the
            # dummy clock's drift, and silence from then to the end of the recording.
            if last > first + song_tenths + 35 + drift:
                failures.append(f"sound {(last - first) / 10:.1f} s after the start, beyond the song and its tail")
            if last < first + song_tenths - drift:
                failures.append(f"the sound ended {(last - first) / 10:.1f} s after the start, before the song's end")
            if len(levels) - last < 20:
                failures.append("less than 2 s of silence recorded after the tail")
    finally:
        server.stop()
    return report(failures)


def report(failures):
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
