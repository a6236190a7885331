/*
 * Tests the transposition of chord and key names. A spelling preference of '#', 'b' or '-' decides
 * sharps or flats, where '-' follows the new key, and a German flag names B flat as B and B
 * natural as H. Chord lines keep their columns, and tempo percentages convert between song time
 * and played time.
 */
#include <gtest/gtest.h>

#include "stage/ChordTranspose.h"
#include "stage/PlayTempo.h"

using namespace lv;

TEST(ChordTranspose, RespellsRootAndBassInTheNewKey)
{
    struct Case {
        const char* name;
        int semitones;
        char preference;
        bool german;
        const char* expected;
    };
    // A zero shift still respells: Eb under '#' becomes D#. An unknown name such as "N.C." passes
    // through unchanged.
    const std::vector<Case> cases{
        {"C", 2, '#', false, "D"},
        {"F/A", -1, '#', false, "E/G#"},
        {"F/A", -1, '-', false, "E/G#"},     // no key: E major's own sharps
        {"Bb7", 1, '-', true, "H7"},
        {"H7", -1, 'b', true, "B7"},          // German B flat
        {"H", 1, '-', true, "C"},
        {"C#m7", 1, 'b', false, "Dm7"},
        {"Dm/F", 1, 'b', false, "Ebm/Gb"},
        {"Am", 1, '-', false, "Bbm"},         // B flat minor is a flat key
        {"Cmaj7", 6, '-', false, "Gbmaj7"},
        {"Cm/9", 2, '#', false, "Dm/9"},      // "/9" is no bass
        {"G", -12, '-', false, "G"},
        {"Eb", 0, '#', false, "D#"},
        {"N.C.", 3, '#', false, "N.C."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransposeChordName(c.name, c.semitones, {c.preference, c.german}), c.expected)
            << c.name << " " << c.semitones;
}

TEST(ChordTranspose, KeysFollow)
{
    EXPECT_EQ(TransposeKeyName("F", 2), "G");
    EXPECT_EQ(TransposeKeyName("Am", 1), "Bbm");
    EXPECT_EQ(TransposeKeyName("E", -1), "Eb");
    EXPECT_EQ(TransposeKeyName("-", 3), std::nullopt);
    EXPECT_EQ(KeySpellingPreference("D"), '#');
    EXPECT_EQ(KeySpellingPreference("Gm"), 'b');
    EXPECT_EQ(KeyNameOfSignature(-2, 0), "Bb");
    EXPECT_EQ(KeyNameOfSignature(3, 1), "F#m");
}

TEST(ChordTranspose, ChordLineKeepsItsColumns)
{
    const ChordLineRules rules = DefaultChordLineRules();
    struct Case {
        const char* line;
        int semitones;
        const char* expected;
    };
    // "C  G        Am" up 1 gives "C# G#       A#m". C# and G# each use up one following space, so
    // A#m still starts at column 12.
    const std::vector<Case> cases{
        // A longer name pushes only the chords it reaches; the later ones keep their columns.
        {"C  G        Am", 1, "C# G#       A#m"},
        {"C G Am", 1, "C# G# A#m"},
        // A shorter name leaves the following chords where they were.
        {"C#   F#m  ", -1, "C    Fm   "},
        {"Intro: | D  | A  |", 2, "Intro: | E  | B  |"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransposeChordLine(c.line, c.semitones, {'#', false}, rules), c.expected) << c.line;
}

// Song time is play time multiplied by percent/100, and play time divides by it. Percentages are
// clamped to the range 50 to 200, so 20 % acts as 50 % and 400 % as 200 %.
TEST(PlayTempo, ScalesTimeBothWays)
{
    EXPECT_EQ(SongTimeOfPlayTime(1000, 50), 500);
    EXPECT_EQ(SongTimeOfPlayTime(1000, 200), 2000);
    EXPECT_EQ(PlayTimeOfSongTime(60000, 50), 120000);
    EXPECT_EQ(PlayTimeOfSongTime(60000, 150), 40000);
    EXPECT_EQ(PlayTimeOfSongTime(1000, 20), 2000); // clamped to 50 %
    EXPECT_EQ(PlayedBpm(120, 50), 60);
    EXPECT_EQ(PlayedBpm(93, 50), 47);              // 46.5 rounds up
    EXPECT_EQ(PlayedBpm(120, 100), 120);
    EXPECT_EQ(ClampTempoPercent(400), 200);
}
