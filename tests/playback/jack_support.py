"""What the JACK peer tests share: a private JACK server with the dummy driver (its own name, so
tests run side by side), its port list, and waiting for a condition."""
import os
import subprocess
import threading
import time


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return False


class JackServer:
    """`jackd -n NAME -S --no-realtime -d dummy`; ENV points clients at it."""

    def __init__(self, name, rate=48000, period=1024):
        self.name = name
        self.env = dict(os.environ, JACK_DEFAULT_SERVER=name)
        # A generous client time-out: on a loaded machine without real-time priority a client's
        # first connection can take longer than the default half second.
        self.args = ["jackd", "-n", name, "-S", "--no-realtime", "-t", "10000", "-d", "dummy", "-r", str(rate),
                     "-p", str(period)]
        self.process = None
        self.reader = None
        self.tail = b""

    def ports(self):
        r = subprocess.run(["jack_lsp"], env=self.env, capture_output=True, text=True)
        return r.stdout.split("\n") if r.returncode == 0 else []

    def started(self):
        """Starts the server; True once its own ports are there, else it is killed and False."""
        # Synchronous mode: the server waits for a late client instead of dropping its cycle
        # (without real-time priority on a busy machine, clients are sometimes late).
        self.process = subprocess.Popen(self.args, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # jackd reports every XRun on stderr; a pipe nobody empties fills up, jackd blocks in its
        # write and the clients hang. Read it all the time, keeping only the end for why_not.
        self.reader = threading.Thread(target=self._drain, args=(self.process.stderr,), daemon=True)
        self.reader.start()
        if wait_for(lambda: any(p.startswith("system:") for p in self.ports()), 10):
            return True
        self.process.kill()
        self.process.wait()
        return False

    TAIL_BYTES = 4096

    def _drain(self, stream):
        for chunk in iter(lambda: stream.read1(65536), b""):
            self.tail = (self.tail + chunk)[-self.TAIL_BYTES:]

    def why_not(self):
        """The end of what jackd wrote, once it has ended."""
        if self.process.poll() is None:
            return ""
        self.reader.join(5)
        return self.tail.decode(errors="replace")[-500:]

    def stop(self):
        if self.process is None or self.process.poll() is not None:
            return
        self.process.send_signal(15)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
