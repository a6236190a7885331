#!/usr/bin/env python3
"""The printed chord sheet as `lyravane-cli export --format pdf` writes it, read back with
pdftotext: chords over the same columns as in the text export, the title, page numbers, and long
lines cut rather than wrapped."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = sys.argv.pop(1) if len(sys.argv) > 1 else "build/bin/lyravane-cli"
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_cli import END, meta, smf  # noqa: E402  (the MIDI builders of the CLI tests)
# The sheet's font is 12 pt and fixed pitch: every character is 7.2 pt wide, so pdftotext can put
# each one into its own column.
PITCH = "7.2"


def lyric(delta, text):
    return meta(delta, 0x05, text.encode("cp1252"))


def run(*args):
    r = subprocess.run([CLI, *args], capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(f"{args}: exit {r.returncode}: {r.stderr}")
    return r


def pdf_text(path):
    out = subprocess.run(["pdftotext", "-layout", "-fixed", PITCH, path, "-"], capture_output=True, text=True,
                         check=True).stdout
    return [line.rstrip() for line in out.replace("\f", "\n").split("\n")]


class ChordSheetPdf(unittest.TestCase):
    def setUp(self):
        # The test reads the PDF back; without the reader it would prove nothing.
        self.assertIsNotNone(shutil.which("pdftotext"), "pdftotext (poppler-utils) is needed")
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def sheet_body(self, lines, title_line):
        """The sheet's lines without title and page numbers, moved left by the text margin."""
        body = [l for l in lines if l.strip() and l.strip() != title_line and not l.strip().startswith("Page ")]
        # Lyric lines start in the first column of the text, so the smallest indent is the margin.
        indent = min(len(l) - len(l.lstrip()) for l in body)
        return [l[indent:] for l in body]

    def test_chords_stand_over_the_same_columns_as_in_the_text_export(self):
        demo = self.path("demo.mid")
        run("make-demo", demo)
        run("export", demo, "--from", "xf", "--out", self.path("demo.txt"))
        run("export", demo, "--from", "xf", "--format", "pdf", "--out", self.path("demo.pdf"))
        with open(self.path("demo.txt"), encoding="utf-8") as f:
            text = [l.rstrip() for l in f.read().split("\n") if l.strip()]
        lines = pdf_text(self.path("demo.pdf"))
        title = "Lyravane 2 - demo.mid"
        self.assertIn(title, [l.strip() for l in lines])
        self.assertIn("Page 1 of 1", [l.strip() for l in lines])
        body = self.sheet_body(lines, title)
        self.assertGreater(len(text), 8)
        self.assertEqual(body, text)

    def test_long_lines_are_cut_and_pages_are_numbered(self):
        long_line = "la " * 60 + "END"
        body = lyric(0, long_line + "\r")
        for n in range(1, 80):
            body += lyric(240, f"line {n}\r")
        song = self.path("long.mid")
        with open(song, "wb") as f:
            f.write(smf(0, 480, [body + END]))
        run("export", song, "--format", "pdf", "--out", self.path("long.pdf"))
        lines = [l.strip() for l in pdf_text(self.path("long.pdf"))]
        self.assertIn("Page 1 of 2", lines)
        self.assertIn("Page 2 of 2", lines)
        self.assertEqual(lines.count("Lyravane 2 - long.mid"), 2)
        cut = [l for l in lines if l.startswith("la la")]
        self.assertEqual(len(cut), 1, "the long line stays one line")
        self.assertTrue(cut[0].endswith("»"), cut[0])
        self.assertNotIn("END", "\n".join(lines), "nothing of the cut part is printed")
        self.assertIn("line 1", lines)
        self.assertIn("line 79", lines)

    def test_pdf_needs_an_output_file(self):
        demo = self.path("demo.mid")
        run("make-demo", demo)
        r = subprocess.run([CLI, "export", demo, "--format", "pdf"], capture_output=True, text=True)
        self.assertEqual((r.returncode, r.stderr.strip(), r.stdout), (1, "PDF needs --out FILE", ""))


if __name__ == "__main__":
    unittest.main()
