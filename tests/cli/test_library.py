#!/usr/bin/env python3
"""lyravane-cli library scan / search, run as a user would run them."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = sys.argv.pop(1) if len(sys.argv) > 1 else "build/bin/lyravane-cli"

from test_cli import meta, smf, vlq  # noqa: E402  (after the program's path is taken off argv)


def song(title, words, us_per_quarter=500000, key=None):
    """A format 1 song: the title as the first track's name, one note and lyric per word."""
    conductor = meta(0, 0x03, title.encode()) + meta(0, 0x51, us_per_quarter.to_bytes(3, "big"))
    if key is not None:
        conductor += meta(0, 0x59, bytes([key[0] & 0xFF, key[1]]))
    conductor += meta(0, 0x2F, b"")
    melody = b""
    for i, word in enumerate(words):
        text = (word + ("\r" if i + 1 == len(words) else " ")).encode("cp1252")
        melody += bytes([0x00, 0x90, 60, 100]) + meta(0, 0x05, text) + vlq(480) + bytes([0x80, 60, 0])
    melody += meta(0, 0x2F, b"")
    return smf(1, 480, [conductor, melody])


def run(*args, env=None):
    return subprocess.run([CLI, *args], capture_output=True, env=env)


class LibraryCli(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.songs = os.path.join(self.dir, "songs")
        self.db = os.path.join(self.dir, "lib.sqlite3")
        self.write("grace.mid", song("Amazing Grace", "amazing grace how sweet the sound".split(), 750000, (1, 0)))
        self.write("latin/besame.kar", song("Besame", "mi corazón late por ti".split(), 500000, (0, 1)))
        self.write("pop/love.mid", song("Love Me Tender", "love me tender love me true".split(), 600000))
        self.write("pop/broken.mid", b"MThd")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, relative, data):
        path = os.path.join(self.songs, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def scan(self, *folders):
        r = run("library", "scan", *(folders or (self.songs,)), "--db", self.db)
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout), r.stderr.decode()

    def search(self, *args):
        r = run("library", "search", *args, "--db", self.db, "--json")
        self.assertEqual(r.returncode, 0, r.stderr)
        return json.loads(r.stdout)

    def test_scan_prints_the_summary_and_names_damaged_files(self):
        summary, err = self.scan()
        self.assertEqual(list(summary), ["added", "changed", "removed", "failed", "seconds"])
        self.assertEqual([summary[k] for k in ("added", "changed", "removed", "failed")], [3, 0, 0, 1])
        self.assertIsInstance(summary["seconds"], float)
        self.assertIn("broken.mid: Error: midi file too short!", err)
        # Nothing changed: nothing to do. Then one file goes and one is rewritten.
        summary, _ = self.scan()
        self.assertEqual([summary[k] for k in ("added", "changed", "removed", "failed")], [0, 0, 0, 0])
        os.remove(os.path.join(self.songs, "pop", "love.mid"))
        path = self.write("grace.mid", song("Amazing Grace", "amazing grace that saved a wretch like me".split()))
        os.utime(path, (1, 1))
        summary, _ = self.scan()
        self.assertEqual([summary[k] for k in ("added", "changed", "removed", "failed")], [0, 1, 1, 0])
        self.assertEqual(self.search("love"), [])
        self.assertEqual([h["title"] for h in self.search("wretch")], ["Amazing Grace"])

    def test_search_json_lists_the_best_hit_first_with_its_fields(self):
        self.scan()
        hits = self.search("love")
        self.assertEqual(hits[0]["title"], "Love Me Tender")
        hit = self.search("corazon")[0]
        self.assertEqual(hit["path"], os.path.join(self.songs, "latin", "besame.kar"))
        self.assertEqual(hit["title"], "Besame")
        self.assertEqual(hit["artist"], "")
        self.assertEqual(hit["snippet"], "mi corazón late por ti")
        self.assertEqual(hit["key"], "Am")
        self.assertEqual(hit["tempo"], 120)
        self.assertEqual(hit["lengthMs"], 2500)  # five quarters at 120 BPM
        self.assertNotIn("pathBytes", hit)

    def test_search_limit_filters_and_table(self):
        self.scan()
        self.assertEqual(len(self.search("", "--limit", "2")), 2)
        self.assertEqual([h["title"] for h in self.search("", "--key", "G")], ["Amazing Grace"])
        self.assertEqual([h["title"] for h in self.search("", "--tempo-min", "100", "--tempo-max", "120")],
                         ["Besame", "Love Me Tender"])
        r = run("library", "search", "sweet sound", "--db", self.db)
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = r.stdout.decode().splitlines()
        self.assertEqual(lines[0], "Amazing Grace  [G, 80 BPM, 0:05]")
        self.assertEqual(lines[1].strip(), os.path.join(self.songs, "grace.mid"))
        self.assertEqual(lines[2].strip(), "amazing grace how [sweet] the [sound]")

    def test_hostile_query_text_never_fails(self):
        self.scan()
        for query in ('"unbalanced', "AND OR NOT *", "NEAR(a b)", "'; DROP TABLE songs; --", "*", '"'):
            r = run("library", "search", query, "--db", self.db, "--json")
            self.assertEqual(r.returncode, 0, (query, r.stderr))
            json.loads(r.stdout)
        self.assertEqual(len(self.search("")), 3)

    def test_a_path_that_is_no_utf8_comes_with_its_bytes(self):
        name = b"Caf\xe9.mid"
        path = os.path.join(os.fsencode(self.songs), name)
        with open(path, "wb") as f:
            f.write(song("Coffee", "one two three four five".split()))
        self.scan()
        hit = self.search("coffee")[0]
        self.assertEqual(hit["path"], os.path.join(self.songs, "Café.mid"))
        self.assertEqual(bytes(hit["pathBytes"]), path)

    def test_a_missing_folder_is_reported_and_the_others_are_scanned(self):
        summary, err = self.scan(os.path.join(self.dir, "nowhere"), self.songs)
        self.assertEqual(summary["added"], 3)
        self.assertIn("nowhere: Cannot read the folder", err)

    def test_search_without_a_library_says_so(self):
        r = run("library", "search", "love", "--db", os.path.join(self.dir, "none.sqlite3"))
        self.assertEqual(r.returncode, 1)
        self.assertIn(b"No song library at", r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "none.sqlite3")))

    def test_a_damaged_library_is_set_aside_with_a_message(self):
        with open(self.db, "wb") as f:
            f.write(b"not a database at all")
        summary, err = self.scan()
        self.assertEqual(summary["added"], 3)
        self.assertIn("The song library was damaged and has been started anew.", err)
        kept = [n for n in os.listdir(self.dir) if ".set-aside-" in n]
        self.assertEqual(len(kept), 1)
        with open(os.path.join(self.dir, kept[0]), "rb") as f:
            self.assertEqual(f.read(), b"not a database at all")

    def test_the_default_library_is_the_windows_data_folder(self):
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = os.path.join(self.dir, "xdg")
        r = run("library", "scan", self.songs, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.isfile(os.path.join(self.dir, "xdg", "Veltrano", "Lyravane 2", "library.sqlite3")))
        del env["XDG_DATA_HOME"]
        env["HOME"] = os.path.join(self.dir, "home")
        r = run("library", "scan", self.songs, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        default = os.path.join(self.dir, "home", ".local", "share", "Veltrano", "Lyravane 2", "library.sqlite3")
        self.assertTrue(os.path.isfile(default))
        r = run("library", "search", "grace", "--json", env=env)
        self.assertEqual([h["title"] for h in json.loads(r.stdout)], ["Amazing Grace"])


if __name__ == "__main__":
    unittest.main()
