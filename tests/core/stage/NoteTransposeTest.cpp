#include <gtest/gtest.h>

#include "MidiBytes.h"
#include "document/SongDocument.h"
#include "song/MidiVocabulary.h"
#include "stage/NoteTranspose.h"

using namespace lv;
using namespace lvtest;

namespace {

// One note on `channel` after the given set-up events (bank select, system exclusive).
Song OneNoteSong(int channel, const std::vector<std::vector<int>>& setup, int note)
{
    Track t;
    for (const auto& ev : setup) {
        Bytes b(ev.begin(), ev.end());
        t.body.push_back(0);
        t.body.insert(t.body.end(), b.begin(), b.end());
    }
    t.Ev(0, {0x90 | channel, note, 100}).Ev(480, {0x80 | channel, note, 0}).End();
    SongDocument doc;
    doc.OpenBytes("n.mid", AsString(Smf(0, 480, {t})));
    return doc.GetSong();
}

std::vector<int> NotesOf(const Song& song)
{
    std::vector<int> notes;
    for (const TypMidiEvent& e : song.MidiTrack[0].Events)
        if (e.DType == midi::kChannelEvent && CarriesNote(e.Command))
            notes.push_back(e.Value[0]);
    return notes;
}

// The GS part-mode message F0 41 10 42 12 40 1p 15 mode sum F7 (with its length after the F0,
// as a file stores it) for part block p: mode 1 or 2 makes the part a rhythm part, 0 normal.
std::vector<int> GsPartMode(int block, int mode)
{
    const int address = 0x10 | block;
    const int sum = (128 - (0x40 + address + 0x15 + mode) % 128) % 128;
    return {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, address, 0x15, mode, sum, 0xF7};
}

} // namespace

TEST(NoteTranspose, MovesPitchedNotesAndLeavesDrumsAlone)
{
    struct Case {
        const char* what;
        int channel;
        std::vector<std::vector<int>> setup;
        int note;
        int semitones;
        std::vector<int> expected; // the note-on's and note-off's numbers afterwards
    };
    const std::vector<Case> cases{
        {"piano up", 0, {}, 60, 2, {62, 62}},
        {"piano down", 3, {}, 60, -12, {48, 48}},
        {"channel 10", 9, {}, 36, 5, {36, 36}},
        {"XG drum kit", 2, {{0xB2, 0, 127}}, 38, 3, {38, 38}},
        {"GM2 rhythm bank", 4, {{0xB4, 0, 120}}, 38, 3, {38, 38}},
        {"XG melodic bank", 4, {{0xB4, 0, 0}}, 38, 3, {41, 41}},
        {"GS rhythm part on channel 11", 10, {GsPartMode(0xA, 1)}, 40, 2, {40, 40}},
        // Part blocks count 1..9 for channels 1..9 and 0 for channel 10: block 9 is channel 9.
        {"GS rhythm part block 9 on channel 9", 8, {GsPartMode(9, 1)}, 40, 2, {40, 40}},
        {"GS block 9 leaves channel 11 pitched", 10, {GsPartMode(9, 1)}, 40, 2, {42, 42}},
        {"GS block A leaves channel 9 pitched", 8, {GsPartMode(0xA, 1)}, 40, 2, {42, 42}},
        {"GS part set back to normal", 10, {GsPartMode(0xA, 0)}, 40, 2, {42, 42}},
        {"above 127 dropped", 0, {}, 120, 12, {}},
        {"below 0 dropped", 0, {}, 5, -6, {}},
        {"at the top edge kept", 0, {}, 115, 12, {127, 127}},
    };
    for (const Case& c : cases) {
        Song song = OneNoteSong(c.channel, c.setup, c.note);
        TransposeSongNotes(song, c.semitones);
        EXPECT_EQ(NotesOf(song), c.expected) << c.what;
    }
}

TEST(NoteTranspose, KeySignatureReferenceFollowsRemovedNotes)
{
    Track t;
    t.Ev(0, {0x90, 125, 100}).Ev(0, {0x80, 125, 0}).Meta(0, 0x59, std::string{2, 0}).End();
    SongDocument doc;
    doc.OpenBytes("k.mid", AsString(Smf(0, 480, {t})));
    Song song = doc.GetSong();
    ASSERT_NE(song.KeySign(), nullptr);
    TransposeSongNotes(song, 5);
    ASSERT_NE(song.KeySign(), nullptr);
    EXPECT_TRUE(midi::IsMeta(*song.KeySign(), midi::kMetaKeySignature));
}
