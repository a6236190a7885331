"""What the JACK peer tests (and bench/jack_timing.sh) share: a private JACK server with the dummy
driver (its own name, so tests run side by side), its port list, waiting for a condition, the
recording client, and the messages a song must send with their exact song times."""
import bisect
import os
import subprocess
import threading
import time

import mido


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return False


class JackServer:
    """`jackd -n NAME --no-realtime -d dummy` in its default (asynchronous) mode, where a client
    whose cycle comes late loses that cycle's output, as on a desktop; ENV points clients at it.
    Its stderr is read all the time (a full pipe would block the server) and its end is kept."""

    def __init__(self, name, rate=48000, period=1024):
        self.name = name
        self.rate = rate
        self.period = period
        self.env = dict(os.environ, JACK_DEFAULT_SERVER=name)
        # A generous client time-out: on a loaded machine without real-time priority a client's
        # first connection can take longer than the default half second.
        self.args = ["jackd", "-n", name, "--no-realtime", "-t", "10000", "-d", "dummy", "-r", str(rate),
                     "-p", str(period)]
        self.process = None
        self.tail = b""

    def ports(self):
        r = subprocess.run(["jack_lsp"], env=self.env, capture_output=True, text=True)
        return r.stdout.split("\n") if r.returncode == 0 else []

    def _drain(self):
        for chunk in iter(lambda: self.process.stderr.read(4096), b""):
            self.tail = (self.tail + chunk)[-4000:]

    def started(self):
        """Starts the server; True once its own ports are there, else it is killed and False."""
        self.process = subprocess.Popen(self.args, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        threading.Thread(target=self._drain, daemon=True).start()
        if wait_for(lambda: any(p.startswith("system:") for p in self.ports()), 10):
            return True
        self.process.kill()
        self.process.wait()
        return False

    def why_not(self):
        return self.tail.decode(errors="replace")[-500:] if self.process.poll() is not None else ""

    def stop(self):
        if self.process is None or self.process.poll() is not None:
            return
        self.process.send_signal(15)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Recorder:
    """tests/playback/tools/jack_midi_record: every message with the JACK frame it arrived at."""

    def __init__(self, program, server, name="lvrec"):
        self.program, self.server, self.name = program, server, name
        self.port = f"{name}:input"

    def __enter__(self):
        fd, self.path = __import__("tempfile").mkstemp(suffix=".txt")
        os.close(fd)
        self.process = subprocess.Popen([self.program, self.name, self.path], env=self.server.env,
                                        stderr=subprocess.PIPE, text=True)
        if not wait_for(lambda: self.port in self.server.ports(), 10):
            raise RuntimeError("the recorder's port did not appear")
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.send_signal(2)
        self.process.wait(10)
        os.unlink(self.path)

    def messages(self):
        """(frame, bytes) of everything recorded so far."""
        out = []
        for line in open(self.path):
            frame, _, rest = line.partition(":")
            out.append((int(frame), bytes(int(b, 16) for b in rest.split())))
        return out


def stop_messages():
    return [bytes([0xB0 + ch, cc, 0]) for ch in range(16) for cc in (120, 123)]


def expected_messages(path, from_ms=0.0, to_ms=None):
    """The messages the player sends for a song, in its order (time, then track, then list order),
    each with its exact song time in seconds, from `from_ms` up to (not including) `to_ms`."""
    mid = mido.MidiFile(path)
    tempo_changes = []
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
    starts = [(0, 0.0, 500000)]
    for tick, tempo in sorted(tempo_changes):
        last_tick, last_s, last_tempo = starts[-1]
        if tick == last_tick:
            starts[-1] = (tick, last_s, tempo)
        else:
            starts.append((tick, last_s + (tick - last_tick) * last_tempo / 1e6 / mid.ticks_per_beat, tempo))
    ticks = [s[0] for s in starts]

    def seconds(tick):
        t0, s0, tempo = starts[bisect.bisect_right(ticks, tick) - 1]
        return s0 + (tick - t0) * tempo / 1e6 / mid.ticks_per_beat

    out = []
    for tick, _, _, data in sorted(events, key=lambda e: (e[0], e[1], e[2])):
        s = seconds(tick)
        if s * 1000 >= from_ms - 0.5 and (to_ms is None or s * 1000 < to_ms):
            out.append((s, data))
    return out


def pair_with_song(expected, recorded):
    """Pairs recorded (frame, bytes) with expected (seconds, bytes) in order: returns the pairs
    (seconds, frame) and the expected messages that did not arrive where they belong."""
    pairs, lost, j = [], [], 0
    for s, data in expected:
        k = j
        while k < len(recorded) and k < j + 64 and recorded[k][1] != data:
            k += 1
        if k < len(recorded) and recorded[k][1] == data:
            pairs.append((s, recorded[k][0]))
            j = k + 1
        else:
            lost.append(data)
    return pairs, lost


def residuals_ms(pairs, rate):
    """How far each recorded frame lies from a straight line fitted through (song time, frame)."""
    n = len(pairs)
    if n < 2:
        return []
    xs = [p[0] for p in pairs]
    ys = [p[1] / rate for p in pairs]
    mx, my = sum(xs) / n, sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    a = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx else 1.0
    b = my - a * mx
    return [abs(y - (a * x + b)) * 1000.0 for x, y in zip(xs, ys)]
