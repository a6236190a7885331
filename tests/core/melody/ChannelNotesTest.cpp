/*
 * Checks the melody helpers. NotesByChannel pairs note-ons with note-offs into spans per channel,
 * across tracks. OnsetsOf groups spans that start together and marks whether each onset stands
 * alone. IsMelodyTrackName matches track names by whole word.
 */
#include <gtest/gtest.h>

#include "DecodeHelpers.h"
#include "melody/ChannelNotes.h"
#include "melody/MelodyNames.h"

using namespace lv;
using namespace lvtest;

TEST(ChannelNotes, NoteOffsEndTheOldestNoteOfTheirKey)
{
    // Channel 1: key 60 struck twice before either ends, key 64 never ended. Channel 2 in
    // another track: key 60 from 480 to 960, not mixed with channel 1's.
    Track first;
    // Key 60 starts at 0 and 240 and ends at 480 and 720, so the first off ends the note from 0.
    // Key 64 starts at 720 and, never ended, runs to the track end, 720 + 1200 = 1920.
    first.Ev(0, {0x90, 60, 100}).Ev(240, {0x90, 60, 100}).Ev(240, {0x80, 60, 0}).Ev(240, {0x80, 60, 0});
    first.Ev(0, {0x90, 64, 100}).End(1200);
    Track second;
    // Velocity 0 at 960 ends key 60, and key 62 starts on the same tick.
    second.Ev(480, {0x91, 60, 100}).Ev(480, {0x91, 60, 0}).Ev(0, {0x91, 62, 100}).Ev(480, {0x81, 62, 0}).End();
    const auto song = DecodeWithTimeMap(Smf(1, 480, {first, second}));
    const auto notes = NotesByChannel(*song);
    const auto spans = [](const std::vector<NoteSpan>& list) {
        std::vector<std::tuple<int, int, int>> out;
        for (const NoteSpan& n : list)
            out.emplace_back(n.Start, n.End, n.Key);
        return out;
    };
    using Spans = std::vector<std::tuple<int, int, int>>;
    // Index 0 is MIDI channel 1 (status 0x90) and index 1 is channel 2 (0x91).
    EXPECT_EQ(spans(notes[0]), (Spans{{0, 480, 60}, {240, 720, 60}, {720, 1920, 64}}));
    EXPECT_EQ(spans(notes[1]), (Spans{{480, 960, 60}, {960, 1440, 62}}));
    for (std::size_t c = 2; c < 16; ++c)
        EXPECT_TRUE(notes[c].empty()) << c;
}

TEST(ChannelNotes, OnsetsGroupChordsAndForgiveLegato)
{
    struct Case {
        const char* what;
        std::vector<NoteSpan> notes;
        std::vector<bool> alone; // per onset
    };
    // Spread 30 ticks, legato 120 ticks.
    const std::vector<Case> cases{
        {"one note after the other", {{0, 470, 60}, {480, 950, 62}}, {true, true}},
        {"a note held a little into the next", {{0, 600, 60}, {480, 950, 62}}, {true, true}},
        {"a note held well into the next", {{0, 601, 60}, {480, 950, 62}}, {true, false}},
        {"a chord", {{0, 470, 60}, {0, 470, 64}, {0, 470, 67}}, {false}},
        {"a strummed chord is one onset", {{0, 470, 60}, {15, 470, 64}, {30, 470, 67}}, {false}},
        {"notes further apart are two onsets", {{0, 470, 60}, {31, 470, 64}}, {true, false}},
        {"a long note under a short one", {{0, 1920, 48}, {480, 900, 72}, {960, 1400, 72}}, {true, false, false}},
    };
    for (const Case& c : cases) {
        // Starts up to 30 ticks apart form one onset. A note ending at most 120 ticks past the
        // next start leaves that onset alone: 600 − 480 = 120 passes, 601 − 480 = 121 does not.
        const std::vector<Onset> onsets = OnsetsOf(c.notes, 30, 120);
        std::vector<bool> alone;
        for (const Onset& o : onsets)
            alone.push_back(o.Alone);
        EXPECT_EQ(alone, c.alone) << c.what;
    }
    // TopKey is the highest key of the onset, whatever order the notes come in.
    EXPECT_EQ(OnsetsOf({{0, 470, 60}, {0, 470, 67}, {0, 470, 64}}, 30, 120).front().TopKey, 67);
}

TEST(MelodyNames, WholeWordsOfTheLanguagesKaraokeFilesComeIn)
{
    // Matching is by whole word, so "Voicings", "Leadsheet" and "Melodica Pad" fail while "Mel."
    // and "Melodia 1" pass.
    for (const char* yes : {"Melody", "LEAD VOCAL", "Melodia 1", "canto", "Gesang", "Voice (guide)", "Mel."})
        EXPECT_TRUE(IsMelodyTrackName(yes)) << yes;
    for (const char* no : {"", "Piano", "Voicings", "Leadsheet", "Melodica Pad", "Bass"})
        EXPECT_FALSE(IsMelodyTrackName(no)) << no;
}
