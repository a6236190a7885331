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


class StartCli(unittest.TestCase):
    """A command that needs neither sound nor printing starts without the heavy libraries: those
    live in the media module beside the program, loaded by ports, play, render and PDF export."""

    def test_the_program_itself_links_no_sound_midi_or_qt_library(self):
        linked = subprocess.run(["ldd", CLI], capture_output=True, text=True, check=True).stdout
        for heavy in ("fluidsynth", "rtaudio", "rtmidi", "jack", "pulse", "Qt6", "sndfile", "asound"):
            self.assertNotIn(heavy, linked)
        module = os.path.join(os.path.dirname(CLI), "liblyravane-cli-media.so")
        self.assertTrue(os.path.exists(module))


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


class ChordEngineCli(unittest.TestCase):
    """recognise and chordtable: the chord lookup table and the recogniser."""

    def recognise(self, *notes):
        r = run("recognise", *[str(n) for n in notes])
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout)

    def test_recognise_prints_name_codes_bass_and_pattern(self):
        out = self.recognise(60, 64, 67)
        self.assertEqual(list(out), ["name", "root", "type", "bass", "pattern"])
        self.assertEqual(out, {"name": "C", "root": 0x31, "type": 0, "bass": 0,
                               "pattern": "100010010000" + "0" * 36})
        self.assertEqual(self.recognise(59, 62, 65, 69)["name"], "Bm7(b5)")
        self.assertEqual(self.recognise(36, 55, 59, 62, 65, 69)["name"], "G7(9)/C")
        fm7 = self.recognise(41, 56, 60, 63)
        self.assertEqual((fm7["name"], fm7["root"], fm7["type"]), ("Fm7", 0x34, 10))

    def test_note_names_with_octave(self):
        self.assertEqual(self.recognise("C4", "E4", "G4", "Bb3"), self.recognise(60, 64, 67, 58))
        self.assertEqual(self.recognise("E3", "D4", "F4", "A4", "C5")["name"], "Dm7/E")
        self.assertEqual(self.recognise("G2", "C3", "E3", "G3")["bass"], 5)
        self.assertEqual(self.recognise("f#3", "c4", "e4", "g4")["bass"], 6)

    def test_no_chord(self):
        out = self.recognise(60, 64)
        self.assertEqual(out, {"name": "", "root": -1, "type": -1, "bass": 0, "pattern": ""})
        unknown = self.recognise(60, 61, 62)
        self.assertEqual((unknown["name"], unknown["root"]), ("", -1))
        self.assertEqual(unknown["pattern"], "111" + "0" * 45)

    def test_bad_notes_are_usage_errors(self):
        for args in (["recognise"], ["recognise", "128"], ["recognise", "H4"], ["recognise", "60", "C"]):
            r = run(*args)
            self.assertEqual(r.returncode, 1, args)
            self.assertEqual(r.stdout, "")

    def test_chordtable_count(self):
        r = run("chordtable", "--count")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout, "91992\n")


class ImportCli(unittest.TestCase):
    """analyse and chords on a song of four chords over a bass line, with lyrics."""

    @staticmethod
    def notes_track(events, start=b""):
        body, last = start, 0
        for tick, _order, data in sorted(events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - last) + bytes(data)
            last = tick
        return body + END

    @classmethod
    def setUpClass(cls):
        voicings = [[60, 64, 67], [65, 69, 72], [67, 71, 74, 77], [57, 60, 64, 69]] * 2
        roots = [48, 41, 43, 45] * 2
        chords, bass = [], []
        for m, voicing in enumerate(voicings):
            start = m * 1920
            for p in voicing:
                chords += [(start, 1, [0x90, p, 90]), (start + 1920, 0, [0x80, p, 0])]
            bass += [(start, 1, [0x91, roots[m], 90]), (start + 480, 0, [0x81, roots[m], 0])]
        conductor = meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + meta(0, 0x58, bytes([4, 2, 24, 8])) \
            + meta(8 * 1920, 0x2F, b"")
        lyrics, last = b"", 0
        for tick, word in [(1920, b"Hel"), (2040, b"lo "), (2400, b"world\r"), (5760, b"Good"),
                           (5880, b"bye\r"), (9600, b"end\r")]:
            lyrics += meta(tick - last, 0x05, word)
            last = tick
        cls.path = write_temp(smf(1, 480, [conductor, cls.notes_track(chords, bytes([0, 0xC0, 0])),
                                           cls.notes_track(bass, bytes([0, 0xC1, 33])), lyrics + END]))

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.path)

    def test_analyse_counts_chords_per_channel(self):
        r = run("analyse", self.path)
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertEqual(out["bassChannel"], 2)
        self.assertFalse(out["xfAvailable"])
        self.assertEqual([c["channel"] for c in out["channels"]], list(range(1, 17)))
        first = out["channels"][0]
        self.assertEqual((first["count"], first["coverage"]), (8, 8 * 1920))
        self.assertTrue(first["caption"].startswith("01 ") and first["caption"].endswith(" - 8 Akkorde"))
        self.assertEqual(out["channels"][1]["count"], 0)  # the bass channel is left out

    def test_chords_from_midi_as_json(self):
        r = run("chords", self.path, "--from", "midi", "--json")
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertEqual(out["key"], "C")
        self.assertEqual(out["keySignature"], [0, 0])
        self.assertEqual(out["message"], "8 different chords found")
        self.assertEqual([(c["position"], c["name"]) for c in out["chords"]],
                         [(0, "C"), (1920, "F"), (3840, "G7"), (5760, "Am"),
                          (7680, "C"), (9600, "F"), (11520, "G7"), (13440, "Am")])
        lines = out["page"].split("\n")
        self.assertEqual(lines[:4], ["C F   G7   ", "Hello world", "Am     ", "Goodbye"])

    def test_page_text_and_german_names(self):
        r = run("chords", self.path, "--from", "midi", "--channels", "1,2", "--german", "--sharp")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(r.stdout.startswith("C F   G7   \nHello world\n"))

    def test_user_messages_go_to_stderr_with_exit_code_3(self):
        cases = [("en", "3", "Too few usable chords found!"),
                 ("de", "3", "Leider zu wenig Akkorde gefunden!"),
                 ("en", "2", "No usable chords found!")]
        for lang, channels, message in cases:
            r = run("--lang", lang, "chords", self.path, "--from", "midi", "--channels", channels)
            self.assertEqual(r.returncode, 3, r.stderr)
            self.assertEqual(r.stderr.strip(), message)

    def test_bad_arguments_are_refused(self):
        for args in (["--channels", "17"], ["--flat", "--sharp"], ["--bass", "0"]):
            r = run("chords", self.path, "--from", "midi", *args)
            self.assertNotEqual(r.returncode, 0, args)
        r = run("chords", self.path, "--from", "xf")
        self.assertEqual(r.returncode, 3)


class BrokenChordsCli(unittest.TestCase):
    """An arpeggiated C, F, G7, Am: named only by the broken-chord analysis."""

    @classmethod
    def setUpClass(cls):
        voicings = [[48, 52, 55, 60], [53, 57, 60, 65], [55, 59, 62, 65], [57, 60, 64, 69]] * 2
        events = []
        for m, voicing in enumerate(voicings):
            for i in range(8):
                start = m * 1920 + i * 240
                p = voicing[[0, 1, 2, 3, 2, 1, 0, 1][i]]
                events += [(start, 1, [0x90, p, 90]), (start + 220, 0, [0x80, p, 0])]
        conductor = meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + meta(0, 0x58, bytes([4, 2, 24, 8])) \
            + meta(8 * 1920, 0x2F, b"")
        cls.path = write_temp(smf(1, 480, [conductor, ImportCli.notes_track(events, bytes([0, 0xC0, 0]))]))

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.path)

    def test_arpeggios_import_and_the_switch_turns_them_off(self):
        r = run("chords", self.path, "--from", "midi", "--channels", "1", "--json")
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertEqual([c["name"] for c in out["chords"]], ["C", "F", "G7", "Am"] * 2)
        self.assertEqual(out["message"], "8 different chords found (broken chords: channel 1)")
        for switch in (["--broken-chords", "off"], ["--no-broken-chords"]):
            with self.subTest(switch=switch):
                r = run("--lang", "de", "chords", self.path, "--from", "midi", "--channels", "1", *switch)
                self.assertEqual(r.returncode, 3)
                self.assertEqual(r.stderr.strip(), "Leider zu wenig Akkorde gefunden!")
        r = run("chords", self.path, "--from", "midi", "--channels", "1", "--broken-chords", "on", "--json")
        self.assertEqual(len(json.loads(r.stdout)["chords"]), 8, r.stderr)
        r = run("chords", self.path, "--from", "midi", "--broken-chords", "maybe")
        self.assertEqual(r.returncode, 1)
        self.assertIn("--broken-chords", r.stderr)

    def test_analyse_counts_them_where_nothing_sounds_together(self):
        first = json.loads(run("analyse", self.path).stdout)["channels"][0]
        self.assertEqual((first["count"], first.get("brokenChords")), (8, True))
        for switch in (["--broken-chords", "off"], ["--no-broken-chords"]):
            first = json.loads(run("analyse", self.path, *switch).stdout)["channels"][0]
            self.assertEqual((first["count"], "brokenChords" in first), (0, False), switch)


class SaveCli(unittest.TestCase):
    """save, export and make-demo on the bundled demo song."""

    DEMO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "demo", "amazing-grace.mid")

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def out(self, name):
        return os.path.join(self.dir.name, name)

    def test_save_in_both_formats_keeps_the_page_and_the_chords(self):
        import mido  # the peer reader; /usr/bin/python3 has it
        page = run("page", self.DEMO).stdout
        self.assertTrue(page.startswith("Amazing grace, how sweet the sound\n"), page)
        for fmt in (0, 1):
            path = self.out(f"format{fmt}.mid")
            r = run("save", self.DEMO, path, "--format", str(fmt))
            self.assertEqual((r.returncode, r.stderr), (0, ""))
            self.assertEqual(run("page", path).stdout, page, fmt)
            info = json.loads(run("info", path).stdout)
            self.assertEqual(info["format"], fmt)
            self.assertEqual(info["xf"]["count"], 19)
            self.assertEqual(info["keySignature"]["data"], [1, 0])

            peer = mido.MidiFile(path)
            self.assertEqual(peer.type, fmt)
            messages = [m for t in peer.tracks for m in t]
            chords = [m.data for m in messages if m.type == "sequencer_specific"]
            self.assertEqual(len(chords), 19)
            self.assertEqual(chords[0], (0x43, 0x7B, 0x01, 0x35, 0, 0x7F, 0x7F))  # G
            words = "".join(m.text for m in messages if m.type == "lyrics").replace("\r", "\n")
            self.assertIn("grace, how sweet the sound", words)
            self.assertEqual(len([m for m in messages if m.type == "set_tempo"]), 1)
            if fmt == 0:
                self.assertEqual(len(peer.tracks), 1)
            else:
                self.assertEqual([t.name for t in peer.tracks],
                                 ["Amazing Grace", "Melody", "Piano", "Bass", "Drums", "Chords", "Lyrics"])

    def test_export_prints_or_writes_text_and_chordpro(self):
        page = run("page", self.DEMO).stdout
        text = run("export", self.DEMO)
        self.assertEqual((text.returncode, text.stdout), (0, page))
        chordpro = run("export", self.DEMO, "--format", "chordpro").stdout
        self.assertEqual(chordpro.split("\n")[:2], ["{title: amazing-grace}", "Amazing grace, how sweet the sound"])
        path = self.out("song.txt")
        r = run("export", self.DEMO, "--format", "chordpro", "--out", path)
        self.assertEqual((r.returncode, r.stdout, r.stderr), (0, "", ""))
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read(), chordpro)
        self.assertEqual(run("export", self.DEMO, "--format", "docx").returncode, 1)

    def test_a_missing_folder_exits_2_with_the_message(self):
        missing = self.out("missing/song.mid")
        cases = [
            (("save", self.DEMO, missing), "en", "The file could not be saved:\n{}\nThe folder does not exist."),
            (("export", self.DEMO, "--out", missing), "de", "Die Datei konnte nicht gespeichert werden:\n{}\nDer Ordner existiert nicht."),
        ]
        for args, lang, message in cases:
            r = run("--lang", lang, *args)
            self.assertEqual((r.returncode, r.stdout), (2, ""), args)
            self.assertEqual(r.stderr.strip(), message.format(missing))
        self.assertFalse(os.path.exists(os.path.dirname(missing)))

    def test_make_demo_reproduces_the_committed_file(self):
        path = self.out("demo.mid")
        r = run("make-demo", path)
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        with open(path, "rb") as made, open(self.DEMO, "rb") as committed:
            self.assertEqual(made.read(), committed.read())

    def test_make_demo_names_the_faulty_line_of_a_description(self):
        description = write_temp(b"time: 3/4\n[tune]\nC4/q | D4/h\n[chords]\nC\n[verse]\nla la\n", suffix=".txt")
        try:
            r = run("make-demo", self.out("bad.mid"), "--description", description)
            self.assertEqual(r.returncode, 2)
            self.assertEqual(r.stderr.strip(), description + ": Line 3: The bar line does not fall on the start of a bar.")
            self.assertFalse(os.path.exists(self.out("bad.mid")))
        finally:
            os.unlink(description)


class TransposeCli(unittest.TestCase):
    """--transpose on the demo song (in G, drums on channel 10) with its XF chords imported."""

    DEMO = SaveCli.DEMO

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    @staticmethod
    def notes(path):
        import mido  # the peer reader
        messages = [m for t in mido.MidiFile(path).tracks for m in t]
        pitched = [m.note for m in messages if m.type in ("note_on", "note_off") and m.channel != 9]
        drums = [m.note for m in messages if m.type in ("note_on", "note_off") and m.channel == 9]
        keys = [m.key for m in messages if m.type == "key_signature"]
        roots = [m.data[3] for m in messages if m.type == "sequencer_specific"]
        lyrics = "".join(m.text for m in messages if m.type == "lyrics").replace("\r", "\n")
        return pitched, drums, keys, roots, lyrics

    def test_saved_transposed_has_notes_chords_and_key_moved(self):
        path = os.path.join(self.dir.name, "up2.mid")
        r = run("save", self.DEMO, path, "--from", "xf", "--transpose", "2")
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        pitched, drums, keys, roots, lyrics = self.notes(path)
        o_pitched, o_drums, o_keys, o_roots, _ = self.notes(self.DEMO)
        self.assertTrue(pitched and drums)
        self.assertEqual(pitched, [n + 2 for n in o_pitched])
        self.assertEqual(drums, o_drums)
        self.assertEqual((o_keys, keys), (["G"], ["A"]))
        # XF roots: high nibble the accidental (3 natural), low nibble the letter (5 G, 6 A).
        self.assertEqual((o_roots[0], roots[0]), (0x35, 0x36))
        # A line's closing blanks go into the file with one more, which reading takes away.
        self.assertTrue(lyrics.startswith(" A                 D         A     \nAmazing grace"), lyrics[:80])
        self.assertTrue(run("page", path).stdout.startswith(" A                 D         A    \nAmazing grace"))

    def test_chords_and_export_show_the_new_key(self):
        shown = json.loads(run("chords", self.DEMO, "--from", "xf", "--transpose", "-1", "--json").stdout)
        self.assertEqual(shown["shownKey"], "Gb")  # the key table writes G flat, not F sharp
        self.assertTrue(shown["page"].startswith(" Gb                B         Gb"), shown["page"][:60])
        self.assertEqual(run("chords", self.DEMO, "--from", "xf", "--transpose", "0").stdout,
                         run("chords", self.DEMO, "--from", "xf").stdout)
        pro = run("export", self.DEMO, "--from", "xf", "--format", "chordpro", "--transpose", "-1").stdout
        self.assertIn("[Gb]", pro)
        r = run("save", self.DEMO, os.path.join(self.dir.name, "x.mid"), "--transpose", "13")
        self.assertNotEqual(r.returncode, 0)


class RenderStageCli(unittest.TestCase):
    """render --tempo and --transpose, checked on the audio: where a note starts, and its pitch."""

    RATE = 44100

    @classmethod
    def setUpClass(cls):
        # 120 bpm, 480 ticks a quarter: one flute A4 (440 Hz, nearly a sine) from 1000 ms to 2000 ms.
        track = (meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + bytes([0x00, 0xC0, 73])
                 + vlq(960) + bytes([0x90, 69, 100]) + vlq(960) + bytes([0x80, 69, 0]) + END)
        cls.song = write_temp(smf(0, 480, [track]))
        cls.dir = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.song)
        cls.dir.cleanup()

    def render(self, *options):
        import wave
        path = os.path.join(self.dir.name, "out.wav")
        r = run("render", self.song, path, "--no-reverb", "--no-chorus", *options)
        self.assertEqual(r.returncode, 0, r.stderr)
        with wave.open(path) as w:
            self.assertEqual((w.getframerate(), w.getsampwidth()), (self.RATE, 2))
            channels = w.getnchannels()
            frames = w.readframes(w.getnframes())
        left = struct.unpack(f"<{len(frames) // 2}h", frames)[::channels]
        return left

    def onset_ms(self, samples):
        loud = max(abs(x) for x in samples)
        first = next(i for i, x in enumerate(samples) if abs(x) > loud // 20)
        return first * 1000 / self.RATE

    def pitch_hz(self, samples):
        """The fundamental of a steady stretch, from the autocorrelation's highest peak."""
        start = next(i for i, x in enumerate(samples) if abs(x) > 1000) + self.RATE // 5
        piece = samples[start:start + 4096]
        def corr(lag):
            return sum(piece[i] * piece[i + lag] for i in range(len(piece) - 400))
        lags = range(50, 200)  # 220 ... 880 Hz
        values = {lag: corr(lag) for lag in lags}
        best = max(lags[1:-1], key=values.get)
        a, b, c = values[best - 1], values[best], values[best + 1]
        refined = best + 0.5 * (a - c) / (a - 2 * b + c)  # the peak between the lags
        return self.RATE / refined

    def test_tempo_moves_the_note_in_time(self):
        for tempo, expected in (("100", 1000), ("50", 2000), ("200", 500)):
            onset = self.onset_ms(self.render("--tempo", tempo))
            self.assertAlmostEqual(onset, expected, delta=30, msg=f"--tempo {tempo}")

    def test_transpose_two_plays_two_semitones_higher(self):
        plain = self.pitch_hz(self.render())
        self.assertAlmostEqual(plain, 440, delta=440 * 0.01)
        up = self.pitch_hz(self.render("--transpose", "2"))
        self.assertAlmostEqual(up / plain, 2 ** (2 / 12), delta=0.01)


class ImportThenSaveCli(unittest.TestCase):
    """save and export after a chord import, as after "Importieren" and "OK" in the window."""

    DEMO = SaveCli.DEMO

    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        for name in os.listdir(self.dir):
            os.unlink(os.path.join(self.dir, name))
        os.rmdir(self.dir)

    def test_saved_file_carries_the_imported_chords_as_xf_events(self):
        imported = json.loads(run("chords", self.DEMO, "--from", "midi", "--json").stdout)
        for fmt in ("0", "1"):
            path = os.path.join(self.dir, "with-chords-%s.mid" % fmt)
            r = run("save", self.DEMO, path, "--format", fmt, "--from", "midi")
            self.assertEqual(r.returncode, 0, r.stderr)
            info = json.loads(run("info", path).stdout)
            self.assertTrue(info["xf"]["present"])
            names = [c["name"] for c in info["xf"]["chords"]]
            self.assertEqual(names, [c["name"] for c in imported["chords"]])
            # The page was saved with its chord lines as lyrics (reading drops one blank at a
            # line's end, as for any lyric line).
            strip = lambda text: [line.rstrip() for line in text.split("\n")]
            self.assertEqual(strip(run("page", path).stdout), strip(imported["page"]))

    def test_chordpro_export_after_import_names_key_and_chords(self):
        r = run("export", self.DEMO, "--from", "midi", "--format", "chordpro")
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.splitlines()
        self.assertEqual(lines[:2], ["{title: amazing-grace}", "{key: G}"])
        self.assertIn("[C]", lines[2])
        self.assertNotIn("[", run("export", self.DEMO, "--format", "chordpro").stdout.split("\n", 1)[1])

    def test_refused_import_saves_nothing(self):
        body = bytes([0x00, 0x90, 60, 100]) + vlq(1920) + bytes([0x80, 60, 0]) + END
        song = write_temp(smf(0, 480, [body]))
        path = os.path.join(self.dir, "x.mid")
        try:
            r = run("--lang", "de", "save", song, path, "--from", "xf")
            self.assertEqual((r.returncode, r.stderr.strip()), (3, "Dieses Midifile hat keine XF-Akkorde."))
            self.assertFalse(os.path.exists(path))
        finally:
            os.unlink(song)


class PlayCli(unittest.TestCase):
    """ports and play as far as they run without a MIDI server (the JACK peer test does the rest)."""

    @classmethod
    def setUpClass(cls):
        conductor = meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + END
        notes = bytes([0x00, 0x90, 60, 100]) + vlq(240) + bytes([0x80, 60, 0]) + vlq(240) + bytes([0x90, 62, 100]) + END
        cls.path = write_temp(smf(1, 480, [conductor, notes]))

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.path)

    def test_ports_is_a_list_of_named_destinations(self):
        r = run("ports")
        self.assertEqual(r.returncode, 0, r.stderr)
        ports = json.loads(r.stdout)
        self.assertIsInstance(ports, list)
        for p in ports:
            self.assertEqual(set(p), {"name", "api", "deviceId"})
        # The synthesizer, where an audio device and a SoundFont are found, comes last; the ports
        # before it in name order.
        if ports and ports[-1]["name"] == "SoundFont Synth":
            self.assertEqual((ports[-1]["api"], ports[-1]["deviceId"]), ("FluidSynth", 100))
            ports = ports[:-1]
        for p in ports:
            self.assertIn(p["api"], ["ALSA", "JACK", "WinMM"])
        names = [p["name"].lower() for p in ports]
        self.assertEqual(names, sorted(names))

    def test_play_to_an_unknown_port_exits_2(self):
        r = run("play", self.path, "--port", "No Such Port 42")
        self.assertEqual(r.returncode, 2)
        self.assertRegex(r.stderr, "Unknown MIDI port: No Such Port 42|No MIDI output port found")

    def test_timing_reports_every_event(self):
        r = run("play", self.path, "--timing")
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertEqual(out["events"], 3)
        for key in ["p50Ms", "p99Ms", "maxMs", "cpuPercent"]:
            self.assertGreaterEqual(out[key], 0, key)
        self.assertEqual(set(out["reference"]), {"p50Ms", "p99Ms", "maxMs", "cpuPercent"})

    def test_timing_plays_at_the_tempo_given(self):
        # Half a second of song: at half tempo it cannot take less than a second, at 200 % it takes
        # a quarter of that. (A slow machine only makes a play longer, never shorter.)
        played = {}
        for tempo in ("50", "200"):
            r = run("play", self.path, "--timing", "--tempo", tempo, "--transpose", "3")
            self.assertEqual(r.returncode, 0, r.stderr)
            out = json.loads(r.stdout)
            self.assertEqual(out["events"], 3)
            played[tempo] = out["playedMs"]
        self.assertGreaterEqual(played["50"], 1000)
        self.assertGreaterEqual(played["200"], 250)
        self.assertLess(played["200"], played["50"])

class KaraokeCli(unittest.TestCase):
    """A .kar song whose words are text events, and the switches for encodings and line marks."""

    TEXTS = [b"@KMIDI KARAOKE FILE", b"@LENGL", b"@TSong Title", b"@Iby someone",
             b"\\Hel", b"lo ", b"world", b"/Good", b"bye"]

    @classmethod
    def setUpClass(cls):
        words = b"".join(meta(0 if i == 0 else 240, 0x01, t) for i, t in enumerate(cls.TEXTS)) + END
        cls.kar = write_temp(smf(1, 480, [meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + END, words]), ".kar")
        angled = b"".join(meta(240, 0x05, t) for t in [b"<One", b"<Two", b"<Three", b"<Four", b"<Five"]) + END
        cls.angled = write_temp(smf(0, 480, [angled]))
        cls.dir = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.kar)
        os.unlink(cls.angled)
        cls.dir.cleanup()

    def test_page_and_info_of_a_kar_file(self):
        self.assertEqual(run("page", self.kar).stdout, "Song Title\n\nHello world\nGoodbye\n")
        info = json.loads(run("info", self.kar).stdout)
        self.assertEqual(info["karaoke"], {"title": ["Song Title"], "info": ["by someone"], "language": "ENGL"})
        self.assertEqual(info["lyricsEncoding"], "WINDOWS-1252")

    def test_saved_kar_keeps_its_text_events_for_other_players(self):
        import mido  # the peer reader
        for fmt in (0, 1):
            path = os.path.join(self.dir.name, f"saved{fmt}.mid")
            r = run("save", self.kar, path, "--format", str(fmt))
            self.assertEqual((r.returncode, r.stderr), (0, ""))
            messages = [m for t in mido.MidiFile(path).tracks for m in t]
            texts = [m.text.encode("latin1") for m in messages if m.type == "text"]
            self.assertEqual(texts, self.TEXTS, fmt)
            lyrics = "".join(m.text for m in messages if m.type == "lyrics")
            self.assertEqual(lyrics, "Song Title\r\rHello world\rGoodbye\r", fmt)
            self.assertEqual(run("page", path).stdout, "Song Title\n\nHello world\nGoodbye\n", fmt)

    def test_karaoke_marks_switch(self):
        self.assertEqual(run("page", self.angled).stdout, "<One<Two<Three<Four<Five\n")
        self.assertEqual(run("--karaoke-marks", "page", self.angled).stdout, "One\nTwo\nThree\nFour\nFive\n")

    def test_forced_and_unknown_encodings(self):
        info = json.loads(run("--encoding", "koi8-r", "info", self.angled).stdout)
        self.assertEqual(info["lyricsEncoding"], "KOI8-R")
        r = run("--encoding", "no-such-code-page", "page", self.angled)
        self.assertEqual((r.returncode, r.stderr), (2, "Unknown encoding: no-such-code-page\n"))


class MelodyCli(unittest.TestCase):
    """analyse names the channel that sings: chords struck on every syllable do not count."""

    @classmethod
    def setUpClass(cls):
        onsets = [m * 1920 + t for m in range(1, 9) for t in (0, 480, 720, 960)]
        voice, chords = [], []
        for i, t in enumerate(onsets):
            voice += [(t, 1, [0x92, 60 + i * 5 % 12, 90]), (t + 200, 0, [0x82, 60 + i * 5 % 12, 0])]
            for p in (60, 64, 67):
                chords += [(t, 1, [0x90, p, 80]), (t + 200, 0, [0x80, p, 0])]
        conductor = meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + meta(0, 0x58, bytes([4, 2, 24, 8])) \
            + meta(10 * 1920, 0x2F, b"")
        lyrics, last = b"", 0
        for t in onsets:
            lyrics += meta(t - last, 0x05, b"la ")
            last = t
        tracks = [conductor, ImportCli.notes_track(chords), ImportCli.notes_track(voice)]
        cls.sung = write_temp(smf(1, 480, tracks + [lyrics + END]))
        cls.unsung = write_temp(smf(1, 480, tracks))

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.sung)
        os.unlink(cls.unsung)

    def test_analyse_reports_the_melody_channel(self):
        r = run("analyse", self.sung)
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertEqual(out["melodyChannel"], 3)
        self.assertGreater(out["melodyConfidence"], 0.5)
        self.assertLessEqual(out["melodyConfidence"], 1.0)
        self.assertEqual(len(out["channels"]), 16)  # beside what it printed before

    def test_without_lyrics_no_channel_sings(self):
        r = run("analyse", self.unsung)
        self.assertEqual(r.returncode, 0, r.stderr)
        out = json.loads(r.stdout)
        self.assertIsNone(out["melodyChannel"])
        self.assertEqual(out["melodyConfidence"], 0)

class RenderInterruptedCli(unittest.TestCase):
    """render stopped by a signal leaves no half-written file, and an old file as it was."""

    @classmethod
    def setUpClass(cls):
        # Twenty minutes of a chord every second: long enough to be caught while rendering.
        body = meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + bytes([0x00, 0xC0, 0])
        for _ in range(1200):
            body += bytes([0x00, 0x90, 60, 90, 0x00, 0x90, 64, 90, 0x00, 0x90, 67, 90])
            body += vlq(960) + bytes([0x80, 60, 0, 0x00, 0x80, 64, 0, 0x00, 0x80, 67, 0])
        cls.song = write_temp(smf(0, 480, [body + END]))
        cls.dir = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.song)
        cls.dir.cleanup()

    def test_a_signal_while_rendering_removes_the_unfinished_file(self):
        import signal
        import time
        out = os.path.join(self.dir.name, "song.wav")
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                with open(out, "wb") as f:
                    f.write(b"the old rendering")
                p = subprocess.Popen([CLI, "render", self.song, out], stderr=subprocess.PIPE, text=True)
                part = f"{out}.part{p.pid}"
                end = time.time() + 60
                while not os.path.exists(part) and p.poll() is None and time.time() < end:
                    time.sleep(0.01)
                self.assertTrue(os.path.exists(part), "the rendering writes beside the old file")
                time.sleep(0.2)  # well into the song
                p.send_signal(sig)
                _, err = p.communicate(timeout=60)
                self.assertEqual(sorted(os.listdir(self.dir.name)), ["song.wav"], err)
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), b"the old rendering")
                # It ends by the signal, as a shell expects of an interrupted command.
                self.assertEqual(p.returncode, -sig, err)
                self.assertIn("interrupted, nothing written", err)

class TolerantCli(unittest.TestCase):
    """A song cut short inside its second track: refused by default, read around with --tolerant."""

    @classmethod
    def setUpClass(cls):
        conductor = meta(0, 0x51, bytes([0x07, 0xA1, 0x20])) + END
        words = b"".join(bytes([0x00, 0x90, 60, 100]) + meta(0, 0x05, w) + bytes([0x83, 0x60, 0x80, 60, 64])
                         for w in [b"One ", b"two ", b"three\r", b"four ", b"five"]) + END
        whole = smf(1, 480, [conductor, words])
        cls.cut_at = len(whole) - 6  # inside the last note-off
        cls.whole = write_temp(whole)
        cls.cut = write_temp(whole[:cls.cut_at])
        cls.event_at = cls.cut_at - 3  # where the last note-off begins (its delta time)

    @classmethod
    def tearDownClass(cls):
        os.unlink(cls.whole)
        os.unlink(cls.cut)

    def test_a_damaged_file_is_refused_by_default(self):
        r = run("info", self.cut)
        self.assertEqual((r.returncode, r.stderr.strip()), (2, "Error in midi file: unexpected end of file!"))

    def test_tolerant_info_lists_the_damage_in_the_language_asked(self):
        for lang, text in (("en", "Track 2: the track breaks off inside an event (byte %d); the rest is missing."),
                           ("de", "Spur 2: Die Spur bricht mitten in einem Ereignis ab (Byte %d); der Rest fehlt.")):
            r = run("--tolerant", "--lang", lang, "info", self.cut)
            self.assertEqual(r.returncode, 0, r.stderr)
            info = json.loads(r.stdout)
            self.assertTrue(info["repaired"])
            self.assertEqual(info["damage"], [{"track": 1, "offset": self.event_at, "kind": "cutShort",
                                               "extent": 0, "text": text % self.event_at}])

    def test_tolerant_page_shows_the_words_that_could_be_read(self):
        r = run("--tolerant", "page", self.cut)
        self.assertEqual((r.returncode, r.stdout), (0, "One two three\nfour five\n"))

    def test_a_whole_file_read_tolerantly_is_not_repaired(self):
        info = json.loads(run("--tolerant", "info", self.whole).stdout)
        self.assertEqual((info["repaired"], info["damage"]), (False, []))
        self.assertEqual(run("--tolerant", "page", self.whole).stdout, run("page", self.whole).stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
