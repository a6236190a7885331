#!/usr/bin/env python3
"""Runs lyravane-cli as a user would and checks what it prints."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

CLI = sys.argv.pop(1) if len(sys.argv) > 1 else "build/bin/lyravane-cli"


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


def meta(delta, mtype, data):
    return vlq(delta) + bytes([0xFF, mtype]) + vlq(len(data)) + data


def smf(fmt, division, tracks):
    out = b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division)
    for body in tracks:
        out += b"MTrk" + struct.pack(">I", len(body)) + body
    return out


END = meta(0, 0x2F, b"")


def write_temp(data, suffix=".mid"):
    f = tempfile.NamedTemporaryFile(suffix=suffix, delete=False)
    f.write(data)
    f.close()
    return f.name


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


class SongCli(unittest.TestCase):
    """info, mtc and ticks on a small two-track song."""

    @classmethod
    def setUpClass(cls):
        conductor = meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + meta(1920, 0x51, bytes([0x09, 0x27, 0xC0])) + END
        melody = (bytes([0x00, 0xC1, 33]) + bytes([0x00, 0x91, 60, 100]) + meta(0, 0x05, b"Hel")
                  + bytes([0x83, 0x60, 0x81, 60, 64]) + meta(0, 0x05, b"lo") + vlq(3360) + bytes([0x91, 62, 0]) + END)
        cls.path = write_temp(smf(1, 480, [conductor, melody]))

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.path)

    def test_info_describes_tracks_time_map_and_channels(self):
        r = run("info", self.path)
        self.assertEqual(r.returncode, 0, r.stderr)
        info = json.loads(r.stdout)
        self.assertEqual(info["format"], 1)
        self.assertEqual(info["tracks"], 2)
        self.assertEqual(info["maxSongPosition"], 3840)
        self.assertEqual(info["timeMap"][1]["position"], 1920)
        self.assertEqual(info["timeMap"][1]["time"], 2000)
        self.assertEqual(info["timeMap"][1]["tempo"], 100)
        self.assertEqual(info["songLength"], 4400)
        self.assertEqual(len(info["timeMap"]), 4)  # two real segments, two closing ones
        self.assertEqual(info["channels"][1]["soundName"], "Fingered Bs")
        self.assertTrue(info["channels"][1]["bass"])
        self.assertTrue(info["keySignature"]["placeholder"])
        self.assertEqual(len(info["trackList"]), 3)
        self.assertNotIn("events", info)

    def test_info_events_lists_every_stored_event(self):
        info = json.loads(run("info", self.path, "--events").stdout)
        events = info["events"]
        self.assertEqual(len(events), 3)
        self.assertEqual(events[1][0]["mtype"], 0x21)  # placeholder
        note_off = [e for e in events[1] if e["command"] == 0x81]
        self.assertEqual(note_off[-1]["data"], [62, 17])
        self.assertEqual(events[2][-1]["mtype"], 0x2F)
        self.assertEqual(events[2][-1]["time"], 4400)

    def test_mtc_and_ticks(self):
        r = run("mtc", self.path, "0", "480", "2000")
        self.assertEqual(r.stdout.split(), ["001.01.000", "001.02.000", "002.01.080"])
        self.assertEqual(run("ticks", self.path, "2", "1", "0").stdout.strip(), "1920")
        self.assertEqual(run("ticks", self.path, "9", "1", "0").stdout.strip(), "-1")

    def test_reading_errors_print_the_user_text_and_exit_2(self):
        bad = write_temp(b"MThx" + bytes(30))
        try:
            for lang, text in (("de", "Fehler im MidiDateiHeader - 1!"), ("en", "Error in MidiDateiHeader - 1!")):
                r = run("--lang", lang, "info", bad)
                self.assertEqual(r.returncode, 2)
                self.assertEqual(r.stderr.strip(), text)
            short = write_temp(b"MThd" + bytes(19))
            r = run("--lang", "de", "info", short)
            self.assertEqual((r.returncode, r.stderr.strip()), (2, "Fehler in der Mididatei: Datei zu kurz!"))
            os.unlink(short)
        finally:
            os.unlink(bad)

    def test_prev_command_mode_zero_rejects_running_status_after_meta(self):
        body = bytes([0x00, 0x90, 60, 100]) + meta(0, 0x01, b"x") + bytes([0x00, 62, 80]) + END
        path = write_temp(smf(0, 96, [body]))
        try:
            self.assertEqual(run("info", path).returncode, 0)
            r = run("--prev-command-mode", "0", "info", path)
            self.assertEqual((r.returncode, r.stderr.strip()), (2, "Error in midifile!"))
        finally:
            os.unlink(path)

    def test_usage_errors_exit_1(self):
        self.assertEqual(run().returncode, 1)
        self.assertEqual(run("ticks", self.path, "1").returncode, 1)
        self.assertEqual(run("--lang", "fr", "info", self.path).returncode, 1)


class PageCli(unittest.TestCase):
    """page and chordline."""

    @classmethod
    def setUpClass(cls):
        body = (bytes([0x00, 0x90, 60, 100]) + meta(0, 0x05, b"Hel") + meta(120, 0x05, b"lo ")
                + meta(120, 0x05, b"world\r") + meta(720, 0x05, b"/G\xe4nse") + meta(120, 0x05, b"bye")
                + vlq(2760) + bytes([0x80, 60, 0]) + END)
        cls.path = write_temp(smf(0, 480, [body]))
        grid = bytes([0x00, 0x90, 60, 100]) + vlq(1920 * 3) + bytes([0x80, 60, 0]) + END
        cls.grid = write_temp(smf(0, 480, [grid]))

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.path)
        os.unlink(cls.grid)

    def test_page_prints_the_text_with_line_feeds_in_utf8(self):
        r = run("page", self.path)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, "Hello world\n\nG\u00e4nsebye\n")

    def test_page_json_lists_syllables_with_positions_and_mtc(self):
        page = json.loads(run("page", self.path, "--json").stdout)
        self.assertEqual(page["count"], 8)
        self.assertFalse(page["beatGrid"])
        first = page["syllables"][0]
        self.assertEqual((first["text"], first["position"], first["mtc"], first["undo"]), ("Hel", 0, "001.01.000", 0))
        self.assertEqual(page["syllables"][3]["text"], "\r")
        self.assertEqual(page["syllables"][3]["position"], 244)
        self.assertEqual(page["page"], "Hello world\n\nG\u00e4nsebye\n")

    def test_beat_grid_for_a_song_without_lyrics(self):
        page = json.loads(run("page", self.grid, "--json").stdout)
        self.assertTrue(page["beatGrid"])
        lines = page["page"].split("\n")
        self.assertEqual(lines[0], os.path.basename(self.grid) + " - Lyravane 2 ")
        self.assertEqual(lines[1], "---- ---- ---- ---- ")

    def test_chordline_counts_chords_and_respects_options(self):
        cases = [
            ((), "C  G  Am  F", 4, True),
            ((), "Hello world", 0, False),
            ((), "-", 0, False),
            ((), "H7", 0, False),
            (("--german",), "H7 B", 2, True),
            ((), "Intro C G", 2, False),  # a chord-text word makes it no chord line
            (("--chord-text", ""), "Intro C G", 0, False),
            (("--chord-text", "Vers"), "Vers C G", 2, False),
        ]
        for opts, text, tokens, is_chord_line in cases:
            r = run("chordline", *opts, text)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(json.loads(r.stdout), {"tokens": tokens, "chordLine": is_chord_line}, (opts, text))


if __name__ == "__main__":
    unittest.main(verbosity=2)
