#!/usr/bin/env python3
"""How the render tail ends: renders every real file that opens (reverb and chorus on, 44100 Hz)
and prints, for each, the tail's length after the song's end, its level 3.4 ... 3.5 s after the
end (where a fixed 3.5 s tail used to cut it) and the level of its last 100 ms.
Usage: bench/render_tail.py [CLI] [DIR]   (CLI default build/bin/lyravane-cli)"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

CLI = sys.argv[1] if len(sys.argv) > 1 else "build/bin/lyravane-cli"
DIR = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..", "shared",
                                                         "testdata", "real")
RATE = 44100


def dbfs(peak):
    return 20 * math.log10(peak / 32768) if peak else float("-inf")


def peak(samples, start, end):
    return max((abs(x) for x in samples[2 * max(start, 0):2 * max(end, 0)]), default=0)


with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "tail.wav")
    for name in sorted(os.listdir(DIR)):
        path = os.path.join(DIR, name)
        info = subprocess.run([CLI, "info", path], capture_output=True, text=True)
        if info.returncode != 0 or not name.lower().endswith((".mid", ".rmi")):
            continue
        end = round(json.loads(info.stdout)["songLength"] * RATE / 1000)
        r = subprocess.run([CLI, "render", path, out], capture_output=True, text=True)
        if r.returncode != 0:
            print(f"{name}: render failed: {r.stderr.strip()}")
            continue
        with wave.open(out) as w:
            frames = w.getnframes()
            samples = struct.unpack(f"<{frames * 2}h", w.readframes(frames))
        at35 = peak(samples, end + int(3.4 * RATE), end + int(3.5 * RATE))
        last = peak(samples, frames - RATE // 10, frames)
        print(f"{name}: tail {(frames - end) / RATE:.2f} s; at 3.5 s {dbfs(at35):.1f} dBFS; "
              f"last 100 ms {dbfs(last):.1f} dBFS")
