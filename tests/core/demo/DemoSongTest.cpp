#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "demo/DemoSong.h"

#include "FileBytes.h"

using namespace lv;

namespace {

std::string ReadFile(const std::string& path)
{
    EXPECT_TRUE(std::ifstream(path).good()) << path;
    return lvtest::ReadFileBytes(path);
}

// A small song in F, 3/4 at 96 ticks, with an upbeat, ties, a melisma, a rest, slash chords and
// two verses. Line numbers matter to the fault table below.
const std::vector<std::string> kSmall = {
    "ticks: 96",                                          // 1
    "tempo: 120",                                         // 2
    "time: 3/4",                                          // 3
    "key: F",                                             // 4
    "upbeat: 1",                                          // 5
    "piano: bar",                                         // 6
    "bass: root",                                         // 7
    "drums: none",                                        // 8
    "[tune]",                                             // 9
    "C4/q | F4/h. | G4/h~ G4/e A4/e | Bb4/h.~ | Bb4/h",   // 10
    "C4/q | F#4/h A4/q | r/h",                            // 11
    "[chords]",                                           // 12
    "F | C/E | Bbm7 | Bbm7",                              // 13
    "F#/C# | F#/C#",                                      // 14
    "[verse]",                                            // 15
    "Hel- lo _ new world",                                // 16
    "once a- gain",                                       // 17
    "[verse]",                                            // 18
    "Sec- ond _ verse here",                              // 19
    "Gr\xC3\xBC- \xC3\x9F" "e too",                       // 20
};

std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// Position -> data of the events of one kind in a track.
std::map<std::int32_t, std::string> Metas(const TMyTrack& track, int type)
{
    std::map<std::int32_t, std::string> out;
    for (const TypMidiEvent& e : track.Events)
        if (e.Command == 0xFF && e.MType == type)
            out[e.Position] += e.Meta;
    return out;
}

std::map<std::int32_t, std::vector<int>> NoteOns(const TMyTrack& track)
{
    std::map<std::int32_t, std::vector<int>> out;
    for (const TypMidiEvent& e : track.Events)
        if ((e.Command & 0xF0) == 0x90)
            out[e.Position].push_back(e.Value[0]);
    return out;
}

} // namespace

TEST(DemoSong, TheCommittedDemoIsWhatItsDescriptionMakes)
{
    const DemoFile demo = BuildDemoFile(ReadFile(LYRA_DATA_DIR "/demo/amazing-grace.song-description"));
    ASSERT_TRUE(demo.Ok()) << demo.Error;
    // If this fails after a change of the description or the generator, regenerate the file:
    // lyravane-cli make-demo data/demo/amazing-grace.mid
    EXPECT_TRUE(demo.Bytes == ReadFile(LYRA_DATA_DIR "/demo/amazing-grace.mid"));
}

TEST(DemoSong, TracksHaveTheShapeTheReaderLeaves)
{
    const DemoSong demo = BuildDemoSong(Join(kSmall));
    ASSERT_TRUE(demo.Ok()) << demo.Error;
    const Song& song = demo.Model;
    // Two verses of six bars from the upbeat at beat 3 of bar 1: the song ends with bar 13.
    EXPECT_EQ(song.MaxSongPosition, 13 * 288);
    EXPECT_EQ(song.SourceTimeBase, 96);
    ASSERT_EQ(song.MidiTrack.size(), 6u);
    for (std::size_t t = 0; t < song.MidiTrack.size(); ++t) {
        const auto& events = song.MidiTrack[t].Events;
        EXPECT_EQ(events.front().MType, t == 0 ? 0x59 : 0x21) << t;
        EXPECT_EQ(events.front().DLength, t == 0 ? 0 : 1) << t;
        EXPECT_EQ(events.back().MType, 0x2F) << t;
        EXPECT_EQ(events.back().Position, song.MaxSongPosition) << t;
        for (std::size_t i = 1; i < events.size(); ++i)
            EXPECT_LE(events[i - 1].Position, events[i].Position) << t;
    }
    const TMyTrack& conductor = song.MidiTrack[0];
    EXPECT_EQ(Metas(conductor, 0x51).at(0), std::string("\x07\xA1\x20", 3)); // 120 bpm
    EXPECT_EQ(Metas(conductor, 0x58).at(0), std::string("\x03\x02\x18\x08", 4));
    EXPECT_EQ(Metas(conductor, 0x59).at(0), std::string("\xFF\x00", 2)); // one flat, major
    EXPECT_TRUE(NoteOns(song.MidiTrack[4]).empty()); // drums: none
}

TEST(DemoSong, SyllablesGoToTheirNotesWithLineMarks)
{
    const DemoSong demo = BuildDemoSong(Join(kSmall));
    ASSERT_TRUE(demo.Ok()) << demo.Error;
    // Verse 2 begins one tune (six bars, 1728 ticks) later. The melisma note at 576 and the rest
    // carry no lyric; "/" starts a line, a carriage return ends a verse; text is Windows-1252.
    const std::map<std::int32_t, std::string> expected = {
        {192, "Hel"},         {288, "lo "},        {816, "new "},   {864, "world"},
        {1344, "/once "},     {1440, "a"},         {1632, "gain\r"},
        {1920, "/Sec"},       {2016, "ond "},      {2544, "verse "}, {2592, "here"},
        {3072, "/Gr\xFC"},    {3168, "\xDF" "e "}, {3360, "too\r"},
    };
    const TMyTrack& lyrics = demo.Model.LyricsTrack();
    EXPECT_EQ(Metas(lyrics, 0x05), expected);
    EXPECT_EQ(Metas(lyrics, 0x03).at(0), "Lyrics");

    // Tied notes sound as one: G4 from 576 through the tie, Bb4 across the bar line.
    const TMyTrack& melody = demo.Model.MidiTrack[1];
    const auto ons = NoteOns(melody);
    EXPECT_EQ(ons.at(576), std::vector<int>{67});
    EXPECT_EQ(ons.count(768), 0u);
    EXPECT_EQ(ons.at(864), std::vector<int>{70});
    EXPECT_EQ(ons.at(1440), std::vector<int>{66});
    std::vector<std::int32_t> bFlatOffs;
    for (const TypMidiEvent& e : melody.Events) {
        if ((e.Command & 0xF0) == 0x80 && e.Value[0] == 70 && e.Position < 1728)
            bFlatOffs.push_back(e.Position);
    }
    EXPECT_EQ(bFlatOffs, std::vector<std::int32_t>{864 + 480 - 4}); // a little short of the next note
}

TEST(DemoSong, ChordsBecomeXfEventsAtChangesAndBlockChordsWithTheirBass)
{
    const DemoSong demo = BuildDemoSong(Join(kSmall));
    ASSERT_TRUE(demo.Ok()) << demo.Error;
    std::map<std::int32_t, std::string> xf;
    for (const XFChordEvent& c : demo.Chords)
        xf[c.Position] = std::string(c.Data.begin(), c.Data.end());
    const std::string head = "\x43\x7B\x01";
    const std::string f = head + std::string("\x34\x00\x7F\x7F", 4);
    const std::string cOverE = head + std::string("\x31\x00\x33\x00", 4);
    const std::string bbm7 = head + std::string("\x27\x0A\x7F\x7F", 4);
    const std::string fSharpOverCSharp = head + std::string("\x44\x00\x41\x00", 4);
    const std::map<std::int32_t, std::string> expected = {
        {288, f},  {576, cOverE},  {864, bbm7},  {1440, fSharpOverCSharp}, // repeats left out
        {2016, f}, {2304, cOverE}, {2592, bbm7}, {3168, fSharpOverCSharp},
    };
    EXPECT_EQ(xf, expected);

    // Piano: one block chord per bar in root position; bass: the slash note, else the root.
    const auto piano = NoteOns(demo.Model.MidiTrack[2]);
    EXPECT_EQ(piano.at(576), (std::vector<int>{48, 52, 55}));
    EXPECT_EQ(piano.at(864), (std::vector<int>{58, 61, 65, 68}));
    EXPECT_EQ(piano.count(0), 0u); // the upbeat bar has no chord
    const auto bass = NoteOns(demo.Model.MidiTrack[3]);
    EXPECT_EQ(bass.at(288), std::vector<int>{41});  // F2
    EXPECT_EQ(bass.at(576), std::vector<int>{40});  // E2 under C/E
    EXPECT_EQ(bass.at(1440), std::vector<int>{49}); // C#3 under F#/C#
    EXPECT_EQ(bass.size(), 12u);                    // every bar from bar 2 to bar 13
}

TEST(DemoSong, FaultsNameTheirLine)
{
    struct Case {
        int line;            // 1-based line of kSmall to replace
        std::string text;
        std::string message; // what the error ends with
    };
    const std::vector<Case> cases = {
        {3, "time: 3/5", "Line 3: invalid value for \"time\""},
        {5, "upbeat: 3", "Line 5: invalid value for \"upbeat\""},
        {2, "colour: red", "Line 2: unknown setting \"colour\""},
        {10, "C4/q F4/h | G4/h~ G4/e A4/e | Bb4/h.~ | Bb4/h", "Line 10: The bar line does not fall on the start of a bar."},
        {10, "C4/q | F4/h. | G4/h~ A4/e A4/e | Bb4/h.~ | Bb4/h", "Line 10: A tie joins two different notes."},
        {10, "C4/q | H4/h. | G4/h~ G4/e A4/e | Bb4/h.~ | Bb4/h", "Line 10: cannot read the note \"H4/h.\""},
        {11, "C4/q | F#4/h A4/q | r/q", "Line 11: For several verses the tune must last whole bars."},
        {11, "C4/q | F#4/h A4/q~", "Line 11: The tie at the end of the line leads to no note."},
        {13, "F | C/E | Bbm7", "Line 13: 3 chords for 4 bars of the tune line"},
        {13, "F | C/E | Bbx | Bbm7", "Line 13: unknown chord \"Bbx\""},
        {13, "F | C/E Bb | Bbm7 | Bbm7", "Line 13: Exactly one chord per bar, separated by \"|\"."},
        {16, "Hel- lo new world", "Line 16: 4 syllables for 5 notes"},
        {17, "once a- gain-", "Line 17: A line starts with a syllable and ends with a whole word."},
        {18, "[chorus]", "Line 18: unknown section \"[chorus]\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = kSmall;
        lines[c.line - 1] = c.text;
        const DemoSong demo = BuildDemoSong(Join(lines));
        EXPECT_EQ(demo.Error, c.message) << c.text;
    }
    std::vector<std::string> noVerse(kSmall.begin(), kSmall.begin() + 14);
    EXPECT_EQ(BuildDemoSong(Join(noVerse)).Error, "Line 14: The description has no verse ([verse]).");

    std::vector<std::string> lines = kSmall;
    lines[15] = "Hel- lo new world";
    EXPECT_EQ(BuildDemoFile(Join(lines), Language::German).Error, "Zeile 16: 4 Silben für 5 Noten");
}
