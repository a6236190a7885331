#!/usr/bin/env python3
"""How many lyric files show their whole lyrics on the page: with the defaults, and with
--karaoke-marks --tolerant.

Usage: bench/lyrics_census.py CLI [DIR]   (DIR: ../shared/testdata/real by default)

The words a file holds are found here without the program's reader: every track chunk ("MTrk"
wherever it stands) is walked leniently until its data stops making sense, and the XF karaoke
chunk likewise. The words are those a player would sing: the lyric events when there are at
least five, else the karaoke text track (the "@T" title lines and the texts after the headers),
else the XF karaoke chunk's lyric events. Marks are not words: a leading "/", "\\" or "<", a "/"
or "\\" that ends a text, "%" comments; an XF reading shows in round brackets. The page shows the
whole lyrics when, blanks and line ends aside, it holds exactly those words: a word missing, or a
mark shown as text, and it does not.
"""
import json
import os
import re
import subprocess
import sys
import unicodedata

CLI = sys.argv[1]
DIR = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..", "shared",
                                                          "testdata", "real")
CODECS = {"WINDOWS-1252": "cp1252", "WINDOWS-1250": "cp1250", "WINDOWS-1251": "cp1251",
          "WINDOWS-1258": "cp1258", "ISO-8859-2": "iso8859_2", "KOI8-R": "koi8_r", "SHIFT_JIS": "shift_jis",
          "GB18030": "gb18030", "BIG5": "big5", "EUC-KR": "euc_kr", "UTF-8": "utf-8"}


def vlq(data, i):
    value = 0
    while True:
        if i >= len(data):
            raise IndexError
        b = data[i]
        i += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, i


def meta_events(data):
    """(type, bytes) of the meta events of one chunk's data, as far as it can be read."""
    out, i, running = [], 0, 0
    try:
        while i < len(data):
            _, i = vlq(data, i)
            b = data[i]
            i += 1
            if b == 0xFF:
                kind = data[i]
                n, i = vlq(data, i + 1)
                if i + n > len(data):
                    break
                out.append((kind, data[i:i + n]))
                i += n
            elif b in (0xF0, 0xF7):
                n, i = vlq(data, i)
                i += n
            elif b >= 0x80:
                running = b
                i += 1 if 0xC0 <= b < 0xE0 else 2
            elif running:
                i += 0 if 0xC0 <= running < 0xE0 else 1
            else:
                break
    except IndexError:
        pass
    return out


def chunks(raw, tag):
    """The data of every chunk with this tag, found wherever it stands."""
    out, at = [], raw.find(tag)
    while at >= 0:
        n = int.from_bytes(raw[at + 4:at + 8], "big")
        out.append(raw[at + 8:min(at + 8 + n, len(raw))])
        at = raw.find(tag, at + 8)
    return out


def karaoke_words(tracks):
    best = None
    for events in tracks:
        texts = [d for k, d in events if k == 0x01]
        last = max([i for i, t in enumerate(texts) if t.startswith(b"@")], default=-1)
        syllables = texts[last + 1:]
        tagged = any(t.startswith(b"@KMIDI KARAOKE FILE") for t in texts)
        marked = sum(1 for t in syllables if t[:1] in (b"/", b"\\") or re.search(rb"[/\\] *$", t))
        if tagged or (len(syllables) >= 5 and marked):
            words = [t[2:] for t in texts if t.startswith(b"@T")] + syllables
            if best is None or len(syllables) > best[0]:
                best = (len(syllables), words)
    return best[1] if best else []


def words_of(raw):
    tracks = [meta_events(c) for c in chunks(raw, b"MTrk")]
    lyrics = [d for events in tracks for k, d in events if k == 0x05]
    if len(lyrics) >= 5:
        return lyrics, False
    kar = karaoke_words(tracks)
    if kar:
        return kar, False
    xf = [d for c in chunks(raw, b"XFKM") for k, d in meta_events(c) if k == 0x05]
    return (xf, True) if len(xf) >= 5 else ([], False)


def normal(text):
    text = unicodedata.normalize("NFC", text)
    text = re.sub("[`\u00b4\u2018\u2019\u201a\u0082\u0091\u0092]", "'", text)
    return "".join(c for c in text if not c.isspace() and ord(c) >= 32)


def reference(words, encoding, xf):
    codec = CODECS.get(encoding, "cp1252")
    out = []
    for w in words:
        t = w.split(b"\0")[0].decode(codec, errors="replace")
        if t.startswith("%"):
            continue
        t = re.sub(r"^[/\\<]", "", t)
        t = re.sub(r"[/\\] *$", "", t)
        if xf:
            t = t.replace("[", "(").replace("]", ")")
        out.append(t)
    return normal("".join(out))


def page(options, path):
    r = subprocess.run([CLI, *options, "page", path], capture_output=True)
    if r.returncode != 0:
        return None, None
    info = json.loads(subprocess.run([CLI, *options, "info", path], capture_output=True).stdout)
    return r.stdout.decode("utf-8"), info["lyricsEncoding"]


def main():
    modes = {"defaults": [], "--karaoke-marks --tolerant": ["--karaoke-marks", "--tolerant"]}
    whole = {m: [] for m in modes}
    files = []
    for name in sorted(os.listdir(DIR)):
        path = os.path.join(DIR, name)
        if not name.lower().endswith((".mid", ".kar", ".rmi")):
            continue
        raw = open(path, "rb").read()
        words, xf = words_of(raw)
        if not words:
            continue
        files.append(name)
        for mode, options in modes.items():
            text, encoding = page(options, path)
            ok = text is not None and normal(text) == reference(words, encoding, xf)
            if ok:
                whole[mode].append(name)
            print(f"{'whole' if ok else 'NOT whole':9} {mode:27} {name}")
    print()
    for mode in modes:
        print(f"{mode}: {len(whole[mode])} of {len(files)} lyric files show their whole lyrics")


main()
