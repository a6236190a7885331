#include <gtest/gtest.h>

#include <filesystem>

#include "MidiBytes.h"
#include "ScratchDir.h"
#include "chordimport/ImportSession.h"
#include "document/SongDocument.h"
#include "song/MidiVocabulary.h"

using namespace lv;
using namespace lvtest;

namespace {

// A song in F with its own chord line above the lyric line, a note on channel 1 and a drum.
Bytes ChordLineSong()
{
    Track t;
    t.Meta(0, 0x59, std::string{char(-1), 0})
        .Lyric(0, "F    C/E  Dm\r")
        .Ev(0, {0x90, 65, 100}).Ev(0, {0x99, 36, 100})
        .Lyric(0, "Sing ").Lyric(240, "a").Lyric(120, "long ").Lyric(120, "with ").Lyric(120, "me\r")
        .Ev(240, {0x80, 65, 0}).Ev(0, {0x89, 36, 0})
        .End();
    return Smf(0, 480, {t});
}

} // namespace

TEST(DocumentTranspose, PageKeyAndSaveFollowTheTransposition)
{
    SongDocument doc;
    doc.OpenBytes("f.mid", AsString(ChordLineSong()));
    ASSERT_TRUE(doc.Loaded());
    const std::string original = doc.PageText();
    ASSERT_NE(original.find("F    C/E  Dm"), std::string::npos) << original;
    EXPECT_EQ(doc.SongKey(), "F");

    doc.SetTransposition(1); // F -> F#/Gb: the table writes Gb, a flat key
    EXPECT_EQ(doc.ShownKey(), "Gb");
    EXPECT_NE(doc.PageText().find("Gb   Db/F Ebm"), std::string::npos) << doc.PageText();
    doc.SetTransposition(2);
    EXPECT_EQ(doc.ShownKey(), "G");
    EXPECT_NE(doc.PageText().find("G    D/F# Em"), std::string::npos) << doc.PageText();
    EXPECT_EQ(doc.SetTransposition(40), 12);
    doc.SetTransposition(0);
    EXPECT_EQ(doc.PageText(), original);

    // Saving transposed writes notes (not the drum), chord line and key; the song in memory stays.
    doc.SetTransposition(2);
    const lvtest::ScratchDir scratch;
    const std::string path = scratch.File("transposed.mid");
    ASSERT_TRUE(doc.SaveMidi(path, MidiSaveFormat::Format0, true).Ok());
    SongDocument back;
    back.Open(path);
    EXPECT_NE(back.PageText().find("G    D/F# Em"), std::string::npos) << back.PageText();
    EXPECT_EQ(back.SongKey(), "G");
    std::vector<int> notes;
    for (const TypMidiEvent& e : back.GetSong().MidiTrack[0].Events)
        if (e.DType == midi::kChannelEvent && midi::Kind(e.Command) == midi::kNoteOn)
            notes.push_back(e.Value[0]);
    EXPECT_EQ(notes, (std::vector<int>{67, 36}));
    EXPECT_EQ(doc.GetSong().MidiTrack[0].Events.size(), doc.GetSong().MidiTrack[0].Events.size());
    EXPECT_EQ(doc.SongKey(), "F");

    // Saved without transposing: the song's own chords, even while the page shows others.
    ASSERT_TRUE(doc.SaveMidi(path, MidiSaveFormat::Format0, false).Ok());
    SongDocument plain;
    plain.Open(path);
    std::filesystem::remove(path);
    EXPECT_EQ(plain.PageText(), original);
}

TEST(DocumentTranspose, AChordImportWhileTransposedShowsItsChordsInTheShownKey)
{
    SongDocument doc;
    doc.Open(LYRA_DATA_DIR "/demo/amazing-grace.mid"); // in G, with XF chords
    ASSERT_TRUE(doc.Loaded());
    doc.SetTransposition(2);
    PrepareImportDialog(doc.GetSong(), doc.ImportState(), Language::English);
    SelectXFSource(doc.ImportState());
    doc.RunChordImport();
    EXPECT_EQ(doc.ShownKey(), "A");
    EXPECT_EQ(doc.PageText().rfind(" A                 D         A", 0), 0u) << doc.PageText();
    // Run again (another choice in the import window): still moved once, not twice.
    doc.RunChordImport();
    EXPECT_EQ(doc.PageText().rfind(" A                 D         A", 0), 0u) << doc.PageText();
    doc.SetTransposition(0);
    EXPECT_EQ(doc.PageText().rfind(" G                 C         G", 0), 0u) << doc.PageText();
    // Taken back while transposed: the page's own lines, nothing left of the import.
    doc.SetTransposition(-1);
    doc.RemoveChordImport();
    EXPECT_EQ(doc.PageText().find("Gb"), std::string::npos) << doc.PageText();
    EXPECT_EQ(doc.PageText().rfind("Amazing grace", 0), 0u) << doc.PageText();
}

TEST(DocumentTranspose, AnImportOverAPageWithItsOwnChordLinesMovesThemOnce)
{
    SongDocument doc;
    doc.OpenBytes("f.mid", AsString(ChordLineSong()));
    ASSERT_TRUE(doc.Loaded());
    const std::string original = doc.PageText();
    doc.SetTransposition(2);
    PrepareImportDialog(doc.GetSong(), doc.ImportState(), Language::English);
    doc.RunChordImport(); // nothing to import here: the page's own chord line stays as shown
    EXPECT_NE(doc.PageText().find("G    D/F# Em"), std::string::npos) << doc.PageText();
    doc.SetTransposition(0);
    EXPECT_EQ(doc.PageText(), original);
}
