#!/usr/bin/env python3
"""Makes a song collection for the library benchmark: copies of the team's real MIDI files and the
demo song, each with changed words, a changed title and a name of its own, spread over folders.

    bench/make_library_songs.py OUT_DIR [COUNT] [--shared DIR]

The words of every copy are the original's with about a third of them exchanged for words taken
from all the sources, so two-word searches have a few answers each rather than thousands. Files
this script cannot take apart (the damaged ones among the real files) are copied unchanged, a few
times each, as a collection has a few broken files too. Deterministic: the same arguments give
the same files.
"""
import argparse
import os
import random
import re
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WORD = re.compile(rb"[A-Za-z]+")


class Broken(Exception):
    pass


def read_vlq(data, i):
    value = 0
    for _ in range(4):
        if i >= len(data):
            raise Broken("vlq")
        b = data[i]
        i += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, i
    raise Broken("vlq too long")


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


def rewrite_track(body, change):
    """The track with the data of its text, name and lyric events passed through change(type, data)."""
    out = bytearray()
    i = 0
    status = None
    while i < len(body):
        delta, i = read_vlq(body, i)
        if i >= len(body):
            raise Broken("cut event")
        b = body[i]
        if b == 0xFF:
            if i + 1 >= len(body):
                raise Broken("cut meta")
            mtype = body[i + 1]
            length, j = read_vlq(body, i + 2)
            data = body[j:j + length]
            if len(data) != length:
                raise Broken("cut meta data")
            if mtype in (0x01, 0x03, 0x05):
                data = change(mtype, data)
            out += vlq(delta) + bytes([0xFF, mtype]) + vlq(len(data)) + data
            i = j + length
            continue
        if b in (0xF0, 0xF7):
            length, j = read_vlq(body, i + 1)
            if j + length > len(body):
                raise Broken("cut sysex")
            out += vlq(delta) + body[i:j + length]
            i = j + length
            continue
        if b & 0x80:
            status = b
            i += 1
            if status >= 0xF0:
                raise Broken("system message in a track")
        elif status is None:
            raise Broken("running status without status")
        size = 1 if (status & 0xF0) in (0xC0, 0xD0) else 2
        if i + size > len(body):
            raise Broken("cut channel message")
        out += vlq(delta) + bytes([status]) + body[i:i + size]
        i += size
    return bytes(out)


def rewrite(data, change):
    start = data.find(b"MThd")
    if start < 0 or start + 14 > len(data):
        raise Broken("no header")
    out = bytearray(data[:start + 14])
    i = start + 14
    tracks = 0
    while i + 8 <= len(data):
        cid, length = data[i:i + 4], struct.unpack(">I", data[i + 4:i + 8])[0]
        body = data[i + 8:i + 8 + length]
        if len(body) != length:
            raise Broken("cut chunk")
        if cid == b"MTrk":
            body = rewrite_track(body, change)
            tracks += 1
        out += cid + struct.pack(">I", len(body)) + body
        i += 8 + length
    if not tracks:
        raise Broken("no track")
    return bytes(out + data[i:])


def source_words(sources):
    words = set()

    def collect(_mtype, data):
        if not data.startswith((b"XF", b"@")):  # information fields, not words
            words.update(w.lower() for w in WORD.findall(data) if len(w) > 2)
        return data

    for path in sources:
        try:
            with open(path, "rb") as f:
                rewrite(f.read(), collect)
        except Broken:
            pass
    return sorted(words)


def make_change(rng, vocabulary, title):
    def swap(match):
        if rng.random() < 0.35:
            return rng.choice(vocabulary)
        return match.group(0)

    named = []

    def change(mtype, data):
        if data.startswith(b"XF") or data.startswith(b"@K") or data.startswith(b"@L"):
            return data
        if mtype == 0x03 and not named:  # the first track name: the song's title
            named.append(True)
            return title
        head = data[:2] if data.startswith(b"@") else b""
        return head + WORD.sub(swap, data[len(head):])

    return change


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("count", nargs="?", type=int, default=10000)
    parser.add_argument("--shared", default=os.path.join(HERE, "..", "..", "shared"))
    args = parser.parse_args()

    real = os.path.join(args.shared, "testdata", "real")
    sources = sorted(os.path.join(real, n) for n in os.listdir(real) if n.lower().endswith((".mid", ".kar", ".rmi")))
    sources.append(os.path.join(HERE, "..", "data", "demo", "amazing-grace.mid"))
    vocabulary = source_words(sources)
    rng = random.Random(20240611)

    readable, broken = [], []
    for path in sources:
        with open(path, "rb") as f:
            data = f.read()
        try:
            rewrite(data, lambda _t, d: d)
            readable.append((path, data))
        except Broken:
            broken.append((path, data))

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    per_broken = 3
    count = 0
    while count < args.count:
        if count < per_broken * len(broken):
            path, data = broken[count % len(broken)]
            copy = data
        else:
            path, data = readable[count % len(readable)]
            title = b" ".join(rng.choice(vocabulary).capitalize() for _ in range(rng.randint(1, 4)))
            copy = rewrite(data, make_change(rng, vocabulary, title))
        ext = os.path.splitext(path)[1]
        folder = os.path.join(args.out, "folder%03d" % (count // 100))
        os.makedirs(folder, exist_ok=True)
        name = "%s %s %05d%s" % (rng.choice(vocabulary).decode(), rng.choice(vocabulary).decode(), count, ext)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(copy)
        count += 1
    print("%d songs in %s (%d sources readable, %d copied unchanged, %d words)"
          % (count, args.out, len(readable), len(broken), len(vocabulary)))


if __name__ == "__main__":
    main()
