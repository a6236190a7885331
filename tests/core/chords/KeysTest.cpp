#include <gtest/gtest.h>

#include "chords/Keys.h"

namespace {

TEST(Keys, NameReductionKeepsRootAndMinorMark)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Cm7", "Cm"}, {"Ebm7", "Ebm"}, {"Eb7", "Eb"}, {"CM7", "C"},   {"C7", "C"},
        {"Csus4", "C"}, {"Cdim", "C"},  {"Caug", "C"}, {"C#m", "C#m"}, {"G7(9)/C", "G"},
        {"F#", "F#"},  {"Am", "Am"},    {"B", "B"},
    };
    for (const auto& [name, reduced] : cases)
        EXPECT_EQ(lv::ReduceChordName(name).value_or("(skipped)"), reduced) << name;
    // A bare "m" as third character follows no accidental: no root we can name.
    EXPECT_FALSE(lv::ReduceChordName("Cmm").has_value());
}

TEST(Keys, KeyFromChordsNeedsExactlyOneMajorScale)
{
    lv::KeyState key;
    lv::KeyFromChords({"C", "F", "G", "Am", "Dm"}, key);
    EXPECT_EQ(key.ScalePattern, "101011010101");
    EXPECT_EQ(key.KeySignature, "Am"); // two minor chords
    EXPECT_EQ(key.KeySignType, '-');

    lv::KeyFromChords({"C", "F", "G", "Am"}, key);
    EXPECT_EQ(key.KeySignature, "C");

    lv::KeyFromChords({"Bb", "Eb", "F", "Gm"}, key);
    EXPECT_EQ(key.KeySignature, "Bb");
    EXPECT_EQ(key.KeySignType, 'b');

    // G sharp is foreign to C major: no key.
    lv::KeyFromChords({"C", "F", "G", "E"}, key);
    EXPECT_EQ(key.KeySignature, "-");
}

TEST(Keys, MeasureRangeOfTheKeyDetection)
{
    EXPECT_EQ(lv::KeyMeasureRange(19).First, 1);
    EXPECT_EQ(lv::KeyMeasureRange(19).Last, 18);
    EXPECT_EQ(lv::KeyMeasureRange(40).First, 6);
    EXPECT_EQ(lv::KeyMeasureRange(40).Last, 20);
}

// One chord per measure (beat 1 of four), each measure 1920 ticks long.
std::vector<lv::TMeasureRec> Measures(const std::vector<std::string>& chords)
{
    std::vector<lv::TMeasureRec> measures(chords.size());
    for (std::size_t m = 0; m < chords.size(); ++m) {
        measures[m].BeatsElm = 4;
        for (int b = 0; b < 4; ++b)
            measures[m].Beats[b].TicksLeft = static_cast<std::int32_t>(m * 1920 + b * 480);
        measures[m].Beats[0].Chord = chords[m];
    }
    return measures;
}

TEST(Keys, DetectKeyFindsTheKeyFromFirstBeats)
{
    const lv::KeyState key = lv::DetectKey(Measures({"G", "D", "Em", "C", "G", "D7", "C", "G", ""}));
    EXPECT_EQ(key.KeySignature, "G");
    EXPECT_EQ(key.KeySignType, '#');
    EXPECT_EQ(key.KeySignLastChord, "G");
}

TEST(Keys, DetectKeyLeavesOutTheHeaviestForeignChords)
{
    // A song in A minor with one long E major chord: the first two passes fail (G sharp is
    // foreign); the weighted pass finds the key once E, the heaviest name, is left out.
    std::vector<std::string> chords = {"C", "E", "E", "E", "E", "F", "G", "C", "Am", "Dm", "G", ""};
    std::vector<lv::TMeasureRec> measures = Measures(chords);
    // Only changes carry a chord, as the import leaves them.
    for (int m : {2, 3, 4})
        measures[m].Beats[0].Chord.clear();
    const lv::KeyState key = lv::DetectKey(measures);
    EXPECT_EQ(key.KeySignature, "Am"); // Am and Dm: two minor chords
    EXPECT_EQ(key.KeySignType, '-');
}

TEST(Keys, DetectKeyFallsBackOnTheLastChord)
{
    // Two names only (C and E): the weighted pass has nothing to leave out, and the last chord
    // of the range becomes the key.
    const lv::KeyState two = lv::DetectKey(Measures({"C", "E", "C", "E", "C", "E", ""}));
    EXPECT_EQ(two.KeySignLastChord, "E");
    EXPECT_EQ(two.KeySignature, "E");
    EXPECT_EQ(two.KeySignType, '-');

    // Three heavy names whose notes fit no scale: the last chord is a key, but its scale is
    // far from the chords' notes, so there is no clear key.
    const lv::KeyState none = lv::DetectKey(Measures({"C", "Eb", "Gb", "C", "Eb", "Gb", "A", ""}));
    EXPECT_EQ(none.KeySignature, "o");
}

TEST(Keys, KeySignatureBytesOfMajorAndMinorKeys)
{
    struct Case {
        const char* key;
        int sf;
        int mi;
    };
    for (const Case c : {Case{"C", 0, 0}, Case{"Bb", -2, 0}, Case{"Gm", -2, 1}, Case{"F#m", 3, 1},
                         Case{"Ebm", -6, 1}, Case{"B", 5, 0}, Case{"C#", 7, 0}, Case{"Cb", -7, 0}}) {
        const auto bytes = lv::KeySignatureBytes(c.key);
        ASSERT_TRUE(bytes.has_value()) << c.key;
        EXPECT_EQ(bytes->first, c.sf) << c.key;
        EXPECT_EQ(bytes->second, c.mi) << c.key;
    }
    for (const char* notKey : {"-", "o", "+", "Abm", "Eb7", ""})
        EXPECT_FALSE(lv::KeySignatureBytes(notKey).has_value()) << notKey;
}

TEST(Keys, WriteKeySignatureFillsThePlaceholderOnlyForKeys)
{
    lv::Song song;
    song.MidiTrack.resize(2);
    lv::TypMidiEvent placeholder;
    placeholder.Command = 0xFF;
    placeholder.DType = 2;
    placeholder.MType = 0x59;
    song.MidiTrack[0].Events.push_back(placeholder);
    song.KeySignEvent = {0, 0};

    EXPECT_FALSE(lv::WriteKeySignature(song, "o"));
    EXPECT_EQ(song.KeySign()->DLength, 0);
    EXPECT_TRUE(lv::WriteKeySignature(song, "Dm"));
    EXPECT_EQ(song.KeySign()->DLength, 2);
    EXPECT_EQ(song.KeySign()->Meta, std::string("\xFF\x01", 2));
}

TEST(Keys, PresetSpellingFollowsTheKeyType)
{
    bool flat = false, sharp = true;
    lv::PresetSpelling('b', flat, sharp);
    EXPECT_TRUE(flat);
    EXPECT_FALSE(sharp);
    lv::PresetSpelling('-', flat, sharp);
    EXPECT_TRUE(flat);
    lv::PresetSpelling('#', flat, sharp);
    EXPECT_FALSE(flat);
    EXPECT_TRUE(sharp);
}

TEST(Keys, SpellChordRespellsTheRootAndWritesGermanNames)
{
    struct Case {
        const char* name;
        bool flat;
        bool german;
        const char* spelled;
    };
    const Case cases[] = {
        {"Bb7", true, false, "Bb7"},    {"Bb7", true, true, "B7"},     {"Bb7", false, false, "A#7"},
        {"Bb7", false, true, "B7"},     {"B", true, true, "H"},        {"B7/F#", false, true, "H7/F#"},
        {"C/Bb", false, false, "C/Bb"}, {"C/Bb", false, true, "C/B"},  {"C#m", true, false, "Dbm"},
        {"Ebm7", false, false, "D#m7"}, {"F#/B", true, true, "Gb/H"},  {"Cb", false, false, "Cb"},
        {"E", false, true, "E"},        {"A#", false, true, "B"},      {"b", true, true, "b"},
        {"G#m7", true, false, "Abm7"},  {"Ab7", false, false, "G#7"},  {"G#", false, false, "G#"},
        {"Ab/C", true, false, "Ab/C"},  {"G#/C", true, true, "Ab/C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::SpellChord(c.name, {c.flat, c.german}), c.spelled)
            << c.name << " flat " << c.flat << " german " << c.german;
}

} // namespace
