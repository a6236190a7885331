/*
 * Tests the per-channel chord analysis. Each test builds a Standard MIDI File at 480 ticks per
 * quarter behind a 4/4 conductor track, opens it as a song, and checks what AnalyseChannel,
 * AnalyseAllChannels, FindBassChannel, ChannelCaption and the uncached recogniser return. Each
 * entry carries a chord name, left and right tick bounds, a length, a text and a 128-character
 * topology. The cases cover merging of repeated chords, the minimum chord length, notes struck
 * again before their note-off, and the channels that get no count.
 */
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "chordimport/ChannelAnalysis.h"

namespace {

using lvtest::AddChord;
using lvtest::Note;
using lvtest::NotesTrack;
using lvtest::Track;

// Puts a conductor track first, at 500000 microseconds per quarter in 4/4 and ending after eight
// measures of 1920 ticks, so each test supplies only its note tracks; the given tracks keep their
// order, which matters because only the first track of a channel is analysed.
lv::Song SongOf(const std::vector<Track>& tracks)
{
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(8 * 1920);
    std::vector<Track> all{conductor};
    all.insert(all.end(), tracks.begin(), tracks.end());
    return lvtest::OpenSong(lvtest::Smf(1, 480, all));
}

TEST(ChannelAnalysis, EachChangeOfHarmonyGivesOneEntryAndRepeatsExtendIt)
{
    std::vector<Note> notes;
    AddChord(notes, 0, {60, 64, 67}, 0, 1920);
    AddChord(notes, 0, {65, 69, 72}, 1920, 3840);
    // The two C strokes that follow the F merge into one entry, which is why three entries are
    // expected and the third spans 3840 to 5760 with a length of 1920.
    AddChord(notes, 0, {60, 64, 67}, 3840, 4800);
    AddChord(notes, 0, {60, 64, 67}, 4800, 5760); // struck again
    const lv::Song song = SongOf({NotesTrack(notes)});
    lv::ChordNamer namer;
    const std::vector<lv::TChordsArr> chords = lv::AnalyseChannel(song, 0, namer);
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords[0].Chord, "C");
    EXPECT_EQ(chords[0].TicksLeft, 0);
    EXPECT_EQ(chords[0].TicksRight, 1920);
    EXPECT_EQ(chords[1].Chord, "F");
    EXPECT_EQ(chords[2].Chord, "C");
    EXPECT_EQ(chords[2].TicksLeft, 3840);
    EXPECT_EQ(chords[2].TicksRight, 5760);
    EXPECT_EQ(chords[2].TicksLength, 1920);
    EXPECT_EQ(chords[0].Text, "yyyy");
    EXPECT_EQ(chords[0].Topology.size(), 128u);
    // The topology holds one character per MIDI pitch, so the eight characters from 60 mark
    // offsets 0, 4 and 7, the pitches 60, 64 and 67 struck above.
    EXPECT_EQ(chords[0].Topology.substr(60, 8), "10001001");
}

TEST(ChannelAnalysis, ChordsShorterThanASixtyFourthAreNotRecognised)
{
    struct Case {
        const char* what;
        std::vector<Note> notes;
    };
    const Case cases[] = {
        // A sixty-fourth at 480 per quarter is 30 ticks; a note of that length still counts
        // as short.
        {"three notes of 30 ticks", {{0, 60, 0, 30}, {0, 64, 0, 30}, {0, 67, 0, 30}}},
        // No note is short, but the three sound together for 10 ticks only.
        {"10 ticks together", {{0, 64, 0, 3840}, {0, 67, 0, 3840}, {0, 60, 1900, 1910}}},
    };
    for (const Case& c : cases) {
        const lv::Song song = SongOf({NotesTrack(c.notes)});
        lv::ChordNamer namer;
        EXPECT_TRUE(lv::AnalyseChannel(song, 0, namer).empty()) << c.what;
    }
    // At 31 ticks, one above a sixty-fourth, the same three notes do yield one chord.
    const lv::Song song = SongOf({NotesTrack({{0, 60, 0, 31}, {0, 64, 0, 31}, {0, 67, 0, 31}})});
    lv::ChordNamer namer;
    EXPECT_EQ(lv::AnalyseChannel(song, 0, namer).size(), 1u);
}

TEST(ChannelAnalysis, NoteStruckAgainBeforeItsNoteOffIsCutThere)
{
    // C struck at 0 and again at 960; its two note-offs follow at 1000 and 1920. The first
    // note-off belongs to the first stroke, which the second stroke has ended already.
    const lv::Song song = SongOf({NotesTrack({{0, 64, 0, 1920}, {0, 67, 0, 1920}, {0, 60, 0, 1000},
                                              {0, 60, 960, 1920}})});
    lv::ChordNamer namer;
    const std::vector<lv::TChordsArr> chords = lv::AnalyseChannel(song, 0, namer);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0].Chord, "C");
    EXPECT_EQ(chords[0].TicksRight, 1920);
}

TEST(ChannelAnalysis, NoteStruckTwiceWithOneNoteOffDoesNotHang)
{
    // C struck at 0 and 960 with one note-off at 1920: that note-off ends the second stroke and
    // must stay, or C would sound under the G chord that follows.
    Track t;
    // Deltas are relative: the second stroke of 60 starts at 960, its single note-off and those of
    // 64 and 67 fall at 1920, and the G chord on 67, 71 and 74 sounds from 3840 to 5760.
    t.Ev(0, {0x90, 60, 100}).Ev(0, {0x90, 64, 100}).Ev(0, {0x90, 67, 100}).Ev(960, {0x90, 60, 100})
        .Ev(960, {0x80, 60, 0}).Ev(0, {0x80, 64, 0}).Ev(0, {0x80, 67, 0})
        .Ev(1920, {0x90, 67, 100}).Ev(0, {0x90, 71, 100}).Ev(0, {0x90, 74, 100})
        .Ev(1920, {0x80, 67, 0}).Ev(0, {0x80, 71, 0}).Ev(0, {0x80, 74, 0}).End();
    const lv::Song song = SongOf({t});
    lv::ChordNamer namer;
    const std::vector<lv::TChordsArr> chords = lv::AnalyseChannel(song, 0, namer);
    ASSERT_EQ(chords.size(), 2u);
    EXPECT_EQ(chords[0].Chord, "C");
    EXPECT_EQ(chords[1].Chord, "G");
}

TEST(ChannelAnalysis, OnlyTheFirstTrackOfAChannelIsAnalysed)
{
    std::vector<Note> first, second;
    AddChord(first, 0, {60, 64, 67}, 0, 1920);
    AddChord(second, 0, {65, 69, 72}, 3840, 5760);
    const lv::Song song = SongOf({NotesTrack(first), NotesTrack(second)});
    lv::ChordNamer namer;
    const std::vector<lv::TChordsArr> chords = lv::AnalyseChannel(song, 0, namer);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0].Chord, "C");
    EXPECT_TRUE(lv::AnalyseChannel(song, 5, namer).empty());
}

TEST(ChannelAnalysis, DrumsAndTheBassChannelShowNoCount)
{
    std::vector<Note> notes;
    // Channels 1, 2, 3, 10 and 5 each get three whole-measure triads rising by a whole step:
    // 60-64-67, then 62-66-69, then 64-68-71.
    for (int ch : {0, 1, 2, 9, 4})
        for (int m = 0; m < 3; ++m)
            AddChord(notes, ch, {60 + m * 2, 64 + m * 2, 67 + m * 2}, m * 1920, (m + 1) * 1920);
    // Channel 2 and 3 play a bass sound, channel 5 sits on a drum bank.
    const lv::Song song = SongOf({NotesTrack(
        notes, {{0xC0, 0}, {0xC1, 33}, {0xC2, 33}, {0xB4, 0, 127}})});
    // Channels 2 and 3 both carry program 33, and FindBassChannel returns index 1;
    // AnalyseAllChannels, given that index, zeroes only that channel, so index 2 is still counted.
    EXPECT_EQ(lv::FindBassChannel(song), 1);
    lv::ChordNamer namer;
    const auto result = lv::AnalyseAllChannels(song, 1, namer);
    EXPECT_EQ(result[0].Count, 3);
    // Coverage adds the ticks the chords span: three measures of 1920.
    EXPECT_EQ(result[0].Coverage, 3 * 1920);
    EXPECT_EQ(result[1].Count, 0); // the bass channel
    EXPECT_EQ(result[2].Count, 3); // a second bass channel is analysed
    EXPECT_EQ(result[9].Count, 0); // channel 10
    EXPECT_EQ(result[4].Count, 0); // drum bank
    // A caption is the two-digit channel number and the program name, then the count; channel 3
    // reads Noten, the bass channel has no count, and channel 16, without notes or a name, shows
    // its number alone.
    EXPECT_EQ(lv::ChannelCaption(song, 0, result[0]), "01 " + song.ProgChangeNames[0] + " - 3 Akkorde");
    EXPECT_EQ(lv::ChannelCaption(song, 2, result[2]), "03 " + song.ProgChangeNames[2] + " - 3 Noten");
    EXPECT_EQ(lv::ChannelCaption(song, 1, result[1]), "02 " + song.ProgChangeNames[1]);
    EXPECT_EQ(lv::ChannelCaption(song, 15, result[15]), "16");
}

TEST(ChannelAnalysis, BassChannelFromSoundOrProgram)
{
    lv::Song song;
    song.ProgChangeArr.fill(-1);
    // With no program and no bass flag the result is -1; program 58 on channel 7 makes that
    // channel the bass, and a BassOnChannel flag on channel 12 wins over it.
    EXPECT_EQ(lv::FindBassChannel(song), -1);
    song.ProgChangeArr[6] = 58;
    EXPECT_EQ(lv::FindBassChannel(song), 6);
    song.BassOnChannel[11] = true;
    EXPECT_EQ(lv::FindBassChannel(song), 11);
}

} // namespace

TEST(ChannelAnalysis, NamesNoteSetsThroughTheRecogniser)
{
    lv::NoteSet notes;
    for (int n : {36, 55, 59, 62, 65, 69})
        notes.Set(n);
    // RecogniseUncached is called without a ChordNamer instance; a low C under G, B, D, F and A is
    // named as a slash chord, while a bare two-note set is not found.
    const lv::RecognisedChord r = lv::ChordNamer::RecogniseUncached(notes);
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.Name, "G7(9)/C");
    EXPECT_EQ(r.Root, 0x35);
    EXPECT_EQ(r.Type, 22);
    EXPECT_EQ(r.Bass, 0);
    lv::NoteSet two;
    two.Set(60);
    two.Set(64);
    EXPECT_FALSE(lv::ChordNamer::RecogniseUncached(two).Found);
}
