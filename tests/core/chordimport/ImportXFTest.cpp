/*
 * Checks the XF side of chord import: encoding chord names into XF chord bytes in flat, sharp and
 * German spelling, the six-chord threshold for offering the XF import, the estimate of how far XF
 * chords sit before or after beat 1, placeholder syllables for songs without lyrics, the dialog's
 * spelling presets and caption, and the final page. XFSong writes XF chord metas into the
 * conductor track of a generated 4/4 song, optionally adds a lyric track, and opens it through the
 * open workflow, so these assertions see the song as the program loads it.
 */
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "chordimport/ImportSession.h"
#include "chordimport/ImportXF.h"

namespace {

using lvtest::Track;

// Prints bytes 3 to 6, which are root, type, bass root and bass type after the three header bytes
// that lvtest::XFChord writes, as space-separated hex. Prints "none" when ChordToXF gives no
// result.
std::string Hex(const std::optional<lv::XFChordBytes>& bytes)
{
    if (!bytes)
        return "none";
    std::string s;
    // Two hex digits plus the terminator; snprintf is bounded by sizeof buf.
    char buf[4];
    for (std::size_t i = 3; i < 7; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", (*bytes)[i]);
        s += (i > 3 ? " " : "") + std::string(buf);
    }
    return s;
}

// The first field of the braces picks flat spelling, and the second, false here, leaves German
// names off. Surrounding spaces and a lower-case root are accepted. "N.C." and the empty name give
// no bytes, and the bass of "C/9" is dropped to 7F 7F, matching a plain C.
TEST(ImportXF, ChordToXFEncodesRootTypeAndBass)
{
    struct Case {
        const char* name;
        bool flat;
        const char* bytes; // root, type, bass root, bass type
    };
    const Case cases[] = {
        {"C", true, "31 00 7F 7F"},          {"C/E", true, "31 00 33 00"},
        {"Bbm7", true, "27 0A 7F 7F"},       {"C#7", true, "22 13 7F 7F"}, // respelled Db7
        {"Db7", false, "41 13 7F 7F"},       {" Am7(b5) ", true, "36 0B 7F 7F"},
        {"G7(9)/C", true, "35 16 31 00"},    {"Dm7/E", true, "32 0A 33 00"},
        {"F#/Bb", false, "44 00 46 00"},     {"CM7(b5)", true, "31 23 7F 7F"},
        {"Csus", true, "31 22 7F 7F"},       {"C/Am7b5", true, "31 00 36 0B"},
        {"C/Am7(b5)", true, "31 00 36 22"},  {"c", true, "31 00 7F 7F"},
        {"N.C.", true, "none"},              {"", true, "none"},
        {"C/9", true, "31 00 7F 7F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(lv::ChordToXF(c.name, {c.flat, false})), c.bytes) << c.name;
    // Byte 0 is 0x43, the first header byte that lvtest::XFChord also writes.
    EXPECT_EQ((*lv::ChordToXF("C", {true, false}))[0], 0x43);
}

// With the third argument true, names are read as the page prints them, so "B7" gets a different
// root byte than it does under the recogniser's reading.
TEST(ImportXF, GermanNamesAreEncodedAsTheNotesTheyMean)
{
    // The recogniser's names with German spelling switched on.
    EXPECT_EQ(Hex(lv::ChordToXF("Bb7", {true, true})), "27 13 7F 7F");
    EXPECT_EQ(Hex(lv::ChordToXF("B7", {true, true})), "37 13 7F 7F");
    EXPECT_EQ(Hex(lv::ChordToXF("C/Bb", {true, true})), "31 00 27 00");
    // Names as the page prints them: "B" is B flat, "H" is B.
    EXPECT_EQ(Hex(lv::ChordToXF("B7", {true, true}, true)), "27 13 7F 7F");
    EXPECT_EQ(Hex(lv::ChordToXF("Hm7/B", {true, true}, true)), "37 0A 27 00");
    EXPECT_EQ(Hex(lv::ChordToXF("B", {false, true}, true)), "46 00 7F 7F");
}

// A song in 4/4 at 480 ticks per quarter with XF chords at the given positions.
lv::Song XFSong(const std::vector<std::uint32_t>& positions, bool withLyrics,
                std::vector<int> roots = {})
{
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2);
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Deltas are differences between consecutive positions, so the positions must be
        // ascending. Without roots, every chord gets root 0x31 and type 0x00.
        lvtest::XFChord(conductor, positions[i] - last, roots.empty() ? 0x31 : roots[i], 0x00);
        last = positions[i];
    }
    // This end delta puts the end of track at 16 measures, 30720 ticks.
    conductor.End(16 * 1920 - last);
    Track voice;
    if (withLyrics)
        voice.Lyric(1920, "One ").Lyric(480, "two ").Lyric(480, "three\r").Lyric(3360, "four ")
            .Lyric(480, "five\r");
    // The lyric deltas place One at 1920, two at 2400, three at 2880 (ending a line), four at 6240
    // and five at 6720.
    voice.End();
    return lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, voice}));
}

// The XF import is offered only from six chords up: five are not enough.
TEST(ImportXF, SixChordsOfferTheXFImportFiveDoNot)
{
    EXPECT_FALSE(lv::XFChordsAvailable(XFSong({0, 1920, 3840, 5760, 7680}, true)));
    EXPECT_TRUE(lv::XFChordsAvailable(XFSong({0, 1920, 3840, 5760, 7680, 9600}, true)));
}

TEST(ImportXF, OffsetEstimateAveragesChordsNearBeatOne)
{
    struct Case {
        std::vector<std::int32_t> positions;
        std::int32_t estimate;
    };
    // 3810 is 30 before 3840, so with 1910 the votes are 10 and 30, averaging 20. 3850 is 10 after
    // 3840 and votes -10, cancelling 1910's 10.
    const Case cases[] = {
        {{1910, 3830, 5750}, 10},          // 10 ticks before beat 1: early chords
        {{1940, 3860, 5780}, -20},         // 20 ticks after beat 1: late chords
        {{2120, 4040}, 0},                 // r = 200: near no boundary, no vote
        {{2390, 2410, 3830}, 10},          // near beat 2 only the shift is 0; beat 1 votes 10
        {{1910, 3810}, 20},                // (10 + 30) / 2
        {{1910, 3850}, 0},                 // one early, one late
    };
    lv::Song song = XFSong({0, 1920, 3840, 5760, 7680, 9600}, true);
    for (const Case& c : cases) {
        std::vector<lv::TChordsArrayRec> chords;
        for (std::int32_t p : c.positions) {
            lv::TChordsArrayRec rec;
            rec.TickPosition = p;
            chords.push_back(rec);
        }
        EXPECT_EQ(lv::EstimateXFOffset(song, chords), c.estimate) << c.positions[0];
    }
    // EstimateXFOffset also stores each chord's own Offset. 1910 gets 10, and 2120, near no
    // boundary, gets 0.
    std::vector<lv::TChordsArrayRec> chords(2);
    chords[0].TickPosition = 1910;
    chords[1].TickPosition = 2120;
    lv::EstimateXFOffset(song, chords);
    EXPECT_EQ(chords[0].Offset, 10);
    EXPECT_EQ(chords[1].Offset, 0);
}

// The song is 200 ticks long, so opening it leaves no syllables. PrepareXFChordsArray then adds
// one "xxxxx " syllable at each XF chord position (0, 240, ... 1200), with matching undo positions
// and backup count. A sharp in the chord names sets SharpPresent.
TEST(ImportXF, SongWithoutLyricsGetsOnePlaceholderSyllablePerChord)
{
    // Without lyrics the open workflow builds a beat grid; an empty grid (a song too short for
    // measure 2) leaves no syllables, and the XF chords bring their own.
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2);
    for (int i = 0; i < 6; ++i)
        lvtest::XFChord(conductor, i == 0 ? 0 : 240, 0x41, 0x08); // C#m
    conductor.End(200);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor}));
    ASSERT_EQ(song.HyphenArrayElements, 0);

    const lv::XFPreparation prep = lv::PrepareXFChordsArray(song);
    EXPECT_TRUE(prep.PlaceholdersAdded);
    EXPECT_TRUE(prep.SharpPresent);
    ASSERT_EQ(song.HyphenArrayElements, 6);
    EXPECT_EQ(song.BackupHyphenArrayElements, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(song.HyphenArray[i].Text, "xxxxx ");
        EXPECT_EQ(song.HyphenArray[i].SongPosition, 240 * i);
        EXPECT_EQ(song.HyphenArray[i].UndoSongPosition, 240 * i);
    }
}

// The two songs differ only in two chord roots. The first yields the flat preset and the second
// the sharp one. The caption counts the six chords and follows the language.
TEST(ImportXF, DialogPresetsSharpsWhenAnXFNameHasOne)
{
    lv::ImportDialogState flats;
    lv::Song plain = XFSong({0, 1920, 3840, 5760, 7680, 9600}, true,
                            {0x31, 0x27, 0x34, 0x35, 0x31, 0x23});
    lv::PrepareImportDialog(plain, flats, lv::Language::German);
    EXPECT_TRUE(flats.Options.Flat);
    EXPECT_FALSE(flats.Options.Sharp);
    EXPECT_EQ(flats.XFCaption, "aus XF-Akkorde (6)");
    EXPECT_EQ(flats.Options.Source, lv::ChordSource::XFChords);

    lv::ImportDialogState sharps;
    lv::Song sharp = XFSong({0, 1920, 3840, 5760, 7680, 9600}, true,
                            {0x31, 0x44, 0x34, 0x35, 0x31, 0x32});
    lv::PrepareImportDialog(sharp, sharps, lv::Language::English);
    EXPECT_FALSE(sharps.Options.Flat);
    EXPECT_TRUE(sharps.Options.Sharp);
    EXPECT_EQ(sharps.XFCaption, "from XF chords (6)");
}

TEST(ImportXF, ImportWritesTheXFChordsAboveTheLyrics)
{
    // Chords at 1920, 2400 and 2880 sit over One, two and three. Chords at 5760 and 6240 both go
    // to four at 6240, its nearest syllable, and the chord at 9600 goes to five at 6720.
    lv::Song song = XFSong({1920, 2400, 2880, 5760, 6240, 9600}, true,
                           {0x31, 0x27, 0x34, 0x35, 0x31, 0x32});
    lv::ImportDialogState state;
    lv::PrepareImportDialog(song, state, lv::Language::English);
    lv::ImportSettings settings;
    settings.UseGermanChords = true;
    const lv::ImportRun run = lv::RunImport(song, state, settings, lv::Language::English);
    EXPECT_TRUE(run.Inserted);
    EXPECT_TRUE(state.ChordsInserted);
    // Each chord stands above the syllable nearest to it; G and C both fall on "four".
    EXPECT_EQ(lvtest::Page(song), "C   B   F    \nOne two three\nG C  D   \nfour five\n");
}

} // namespace
