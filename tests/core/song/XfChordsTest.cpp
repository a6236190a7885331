#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecodeHelpers.h"
#include "song/XfChords.h"

using namespace lv;

namespace {

TypMidiEvent Placeholder()
{
    TypMidiEvent e;
    e.Command = 0xFF;
    e.DType = 2;
    e.MType = 0x21;
    e.DLength = 1;
    return e;
}

TypMidiEvent EndOfTrack(std::int32_t position)
{
    TypMidiEvent e;
    e.Command = 0xFF;
    e.DType = 2;
    e.MType = 0x2F;
    e.Position = position;
    return e;
}

TypMidiEvent XfChord(std::int32_t position, int cr, int ct, int bn = 0x7F, int bt = 0x7F)
{
    TypMidiEvent e;
    e.Command = 0xFF;
    e.DType = 2;
    e.MType = 0x7F;
    e.DLength = 7;
    e.Meta = std::string{'\x43', '\x7B', '\x01', char(cr), char(ct), char(bn), char(bt)};
    e.Position = position;
    return e;
}

TypMidiEvent NoteOn(std::int32_t position)
{
    TypMidiEvent e;
    e.Command = 0x90;
    e.DType = 1;
    e.DLength = 3;
    e.MType = -1;
    e.Value = {60, 100};
    e.ValueOrg = e.Value;
    e.Position = position;
    return e;
}

// A song whose track t holds `chordsPerTrack[t]` chords (C, D, E ... one per beat of 480),
// with XF_ChordsArrElm and XF_TrackNb as the decoder leaves them: all counted, last track wins.
Song SongWithChords(const std::vector<int>& chordsPerTrack)
{
    Song song;
    song.SourceTimeBase = 480;
    song.NumberOfSourceTracks = static_cast<std::uint16_t>(chordsPerTrack.size());
    std::int32_t position = 0;
    for (std::size_t t = 0; t < chordsPerTrack.size(); ++t) {
        TMyTrack track;
        track.Events.push_back(Placeholder());
        track.Events.push_back(NoteOn(0));
        for (int i = 0; i < chordsPerTrack[t]; ++i) {
            track.Events.push_back(XfChord(position, 0x31 + i % 7, 0));
            position += 480;
            song.XF_ChordsArrElm += 1;
            song.XF_Present = true;
            song.XF_TrackNb = static_cast<std::int32_t>(t);
        }
        song.MidiTrack.push_back(std::move(track));
    }
    song.MidiTrack.push_back(TMyTrack{}); // the lyrics track
    song.MidiTrack.back().Events.push_back(Placeholder());
    song.MaxSongPosition = position;
    for (TMyTrack& track : song.MidiTrack)
        track.Events.push_back(EndOfTrack(position));
    return song;
}

} // namespace

TEST(XfChords, ChordNames)
{
    struct Case {
        int cr, ct, bn, bt;
        const char* name;
    } cases[] = {
        {0x31, 0x00, 0x7F, 0x7F, "C"},
        {0x31, 0x00, 0x33, 0x00, "C/E"},
        {0x26, 0x08, 0x26, 0x08, "Abm"},    // bass equal to the chord: no bass part
        {0x41, 0x13, 0x7F, 0x7F, "C#7"},
        {0x27, 0x0A, 0x7F, 0x7F, "Bbm7"},
        {0x45, 0x22, 0x33, 0x00, "cc"},     // no chord, whatever root and bass
        {0x31, 0x7F, 0x33, 0x00, "/E"},     // no name, bass only
        {0x31, 0x7F, 0x31, 0x7F, ""},
        {0x01, 0x00, 0x7F, 0x7F, "Cbbb"},   // every accidental of the high nibble
        {0x12, 0x01, 0x7F, 0x7F, "Dbb6"},
        {0x53, 0x02, 0x7F, 0x7F, "E##M7"},
        {0x64, 0x25, 0x7F, 0x7F, "F###mM7(b5)"},
        {0x75, 0x20, 0x7F, 0x7F, "Gsus4"},  // high nibble 7: no accidental
        {0x3A, 0x00, 0x7F, 0x7F, "C"},      // bit 3 set: root falls back to C
        {0x30, 0x11, 0x7F, 0x7F, "Cdim"},   // letter 0 is C as a root
        {0x36, 0x26, 0x7F, 0x7F, "A???"},   // type beyond the table
        {0x36, 0xC8, 0x7F, 0x7F, "A???"},   // type of 128 or more
        {0x31, 0x00, 0x35, 0x08, "C/Gm"},   // bass with its own type
        {0x31, 0x00, 0x33, 0x22, "C/E"},    // bass type "no chord" adds nothing
        {0x31, 0x00, 0x31, 0x08, "C/Cm"},   // same bass note, other type
        {0x31, 0x00, 0x30, 0x00, "C"},      // bass letter 0 and no accidental: no bass part
        {0x31, 0x00, 0x20, 0x00, "C/b"},    // bass letter 0 keeps its accidental
        {0x34, 0x13, 0x27, 0x00, "F7/Bb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XFChordName(c.cr, c.ct, c.bn, c.bt), c.name)
            << std::hex << c.cr << " " << c.ct << " " << c.bn << " " << c.bt;
}

TEST(XfChords, FiveChordsAreTooFewSixAreDecoded)
{
    Song five = SongWithChords({5});
    five.XF_ChordsArray.push_back(TXF_Chords{0, 0, 0, 0, "untouched", 7});
    DecodeXFChords(five);
    EXPECT_EQ(five.XF_ChordsArrElm, 5);
    ASSERT_EQ(five.XF_ChordsArray.size(), 1u);
    EXPECT_EQ(five.XF_ChordsArray[0].ChordName, "untouched");

    Song six = SongWithChords({6});
    DecodeXFChords(six);
    ASSERT_EQ(six.XF_ChordsArrElm, 6);
    ASSERT_EQ(six.XF_ChordsArray.size(), 6u);
    const char* names[] = {"C", "D", "E", "F", "G", "A"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(six.XF_ChordsArray[i].ChordName, names[i]);
        EXPECT_EQ(six.XF_ChordsArray[i].Position, i * 480);
        EXPECT_EQ(six.XF_ChordsArray[i].ChordTone, 0x31 + i);
        EXPECT_EQ(six.XF_ChordsArray[i].ChordValue, 0);
        EXPECT_EQ(six.XF_ChordsArray[i].BassTone, 0x7F);
        EXPECT_EQ(six.XF_ChordsArray[i].BassValue, 0x7F);
    }
}

TEST(XfChords, OnlyTheLastTrackWithChordsIsDecoded)
{
    Song song = SongWithChords({4, 0, 3}); // 7 counted, the later track holds 3
    ASSERT_EQ(song.XF_ChordsArrElm, 7);
    ASSERT_EQ(song.XF_TrackNb, 2);
    DecodeXFChords(song);
    ASSERT_EQ(song.XF_ChordsArrElm, 3);
    ASSERT_EQ(song.XF_ChordsArray.size(), 3u);
    EXPECT_EQ(song.XF_ChordsArray[0].Position, 4 * 480);
    EXPECT_EQ(song.XF_ChordsArray[0].ChordName, "C");
    EXPECT_EQ(song.XF_ChordsArray[2].ChordName, "E");
}

TEST(XfChords, OnlyWellFormedEventsCount)
{
    Song song = SongWithChords({6});
    std::vector<TypMidiEvent>& events = song.MidiTrack[0].Events;
    TypMidiEvent eight = XfChord(10, 0x35, 0);
    eight.Meta += '\0';
    eight.DLength = 8;
    TypMidiEvent otherMaker = XfChord(20, 0x35, 0);
    otherMaker.Meta[0] = 0x41;
    TypMidiEvent shortData = XfChord(30, 0x35, 0);
    shortData.Meta.resize(5); // says 7 bytes but holds 5: must not be read past its end
    events.insert(events.begin() + 2, {eight, otherMaker, shortData});
    DecodeXFChords(song);
    ASSERT_EQ(song.XF_ChordsArrElm, 6);
    EXPECT_EQ(song.XF_ChordsArray[0].ChordName, "C");
    EXPECT_EQ(song.XF_ChordsArray[0].Position, 0);
}

TEST(XfChords, NeverFillsMoreThanCounted)
{
    Song song = SongWithChords({8});
    song.XF_ChordsArrElm = 6; // a count that disagrees with the track
    DecodeXFChords(song);
    EXPECT_EQ(song.XF_ChordsArrElm, 6);
    EXPECT_EQ(song.XF_ChordsArray.size(), 6u);

    Song noTrack = SongWithChords({8});
    noTrack.XF_TrackNb = 5; // beyond the tracks
    DecodeXFChords(noTrack);
    EXPECT_TRUE(noTrack.XF_ChordsArray.empty());
}

TEST(XfChords, DecodedFromAFileWithBothEventForms)
{
    using namespace lvtest;
    auto chord = [](int cr, int ct, int bn, int bt) {
        return std::string{'\x43', '\x7B', '\x01', char(cr), char(ct), char(bn), char(bt)};
    };
    Track early, late;
    early.Meta(0, 0x7F, chord(0x31, 0, 0x7F, 0x7F)).Meta(480, 0x7F, chord(0x32, 8, 0x7F, 0x7F))
        .End(0);
    late.Meta(0, 0x7F, chord(0x35, 19, 0x7F, 0x7F))
        .Ev(480, {0xF0, 0x08, 0x43, 0x7E, 0x02, 0x21, 0x00, 0x24, 0x00, 0xF7}) // C flat / F flat
        .Ev(480, {0xF0, 0x08, 0x43, 0x7E, 0x02, 0x43, 0x0A, 0x47, 0x00, 0xF7}) // E sharp / B sharp
        .Meta(480, 0x7F, chord(0x31, 34, 0x7F, 0x7F))
        .Meta(480, 0x7F, chord(0x31, 0, 0x7F, 0x7F) + "x") // eight bytes: not a chord event
        .Meta(0, 0x7F, chord(0x26, 8, 0x26, 8))
        .Meta(480, 0x7F, chord(0x41, 0x13, 0x7F, 0x7F))
        .End(0);
    Track conductor;
    conductor.Tempo(0, 500000).End(0);
    auto song = Decode(Smf(1, 480, {conductor, early, late}));
    ASSERT_EQ(song->XF_ChordsArrElm, 8);
    ASSERT_EQ(song->XF_TrackNb, 2);
    DecodeXFChords(*song);
    std::vector<std::string> names;
    for (const TXF_Chords& c : song->XF_ChordsArray)
        names.push_back(std::to_string(c.Position) + " " + c.ChordName);
    EXPECT_EQ(names, (std::vector<std::string>{"0 G7", "480 B/E", "960 Fm7/C", "1440 cc",
                                               "1920 Abm", "2400 C#7"}));
}
