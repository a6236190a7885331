#include <gtest/gtest.h>

#include "melody/ChannelNotes.h"
#include "melody/MelodyNames.h"

using namespace lv;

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
        const std::vector<Onset> onsets = OnsetsOf(c.notes, 30, 120);
        std::vector<bool> alone;
        for (const Onset& o : onsets)
            alone.push_back(o.Alone);
        EXPECT_EQ(alone, c.alone) << c.what;
    }
    EXPECT_EQ(OnsetsOf({{0, 470, 60}, {0, 470, 67}, {0, 470, 64}}, 30, 120).front().TopKey, 67);
}

TEST(MelodyNames, WholeWordsOfTheLanguagesKaraokeFilesComeIn)
{
    for (const char* yes : {"Melody", "LEAD VOCAL", "Melodia 1", "canto", "Gesang", "Voice (guide)", "Mel."})
        EXPECT_TRUE(IsMelodyTrackName(yes)) << yes;
    for (const char* no : {"", "Piano", "Voicings", "Leadsheet", "Melodica Pad", "Bass"})
        EXPECT_FALSE(IsMelodyTrackName(no)) << no;
}
