/*
 * Checks how InsertImportedChords lays imported chords out on the lyric page. Each chord goes on a
 * chord line in its syllable's column, a word is widened when the chord line needs room, and wide
 * characters count as two columns. Instrumental gaps get one placeholder line per measure, lone
 * chords get stars or a bar mark, and a line starting with a listed text word takes its chord
 * inline. Importing twice gives the same text, and restoring gives the lyrics back. Songs come
 * from MeterSong in any meter at 480 ticks per quarter, Chords turns position/name pairs into
 * hyphen records, and lvtest::Page reads the result back.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ImportFixture.h"
#include "chordimport/InsertChords.h"

namespace {

using lvtest::Track;

// A time signature, and the song positions of its measures and beats at 480 ticks per quarter.
struct Meter {
    // The denominator is held as a power of two, the same form TimeSig takes.
    int numerator, denominatorPower;
    // A whole note is 1920 ticks, so 6/8 gives 6 * 1920 / 8 = 1440.
    std::int32_t MeasureLength() const { return numerator * 1920 / (1 << denominatorPower); }
    std::int32_t At(int measure, int beat = 1) const
    {
        // Measure and beat are both 1-based, and a beat is 1920 / 2^power ticks. In 6/8, At(2, 2)
        // = 1440 + 240 = 1680.
        return (measure - 1) * MeasureLength() + (beat - 1) * (4 * 480 / (1 << denominatorPower));
    }
    std::string Name() const { return std::to_string(numerator) + "/" + std::to_string(1 << denominatorPower); }
};

// A song in that meter, `measures` long, with the given lyric events.
lv::Song MeterSong(const Meter& m, const std::vector<std::pair<std::uint32_t, std::string>>& lyrics,
                   std::uint32_t measures = 12)
{
    Track conductor;
    // Tempo and meter sit at tick 0, so the end delta is the whole song length.
    conductor.Tempo(0, 500000).TimeSig(0, m.numerator, m.denominatorPower).End(measures * m.MeasureLength());
    Track voice;
    // Lyric positions are absolute and turned into deltas, so they must be given in ascending
    // order.
    std::uint32_t last = 0;
    for (const auto& [pos, text] : lyrics) {
        voice.Lyric(pos - last, text);
        last = pos;
    }
    voice.End();
    return lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, voice}));
}

// A 4/4 song (a measure is 1920 ticks), 16 measures long.
lv::Song LyricsSong(const std::vector<std::pair<std::uint32_t, std::string>>& lyrics)
{
    // 16 measures * 1920 = 30720 ticks.
    return MeterSong({4, 2}, lyrics, 16);
}

std::vector<lv::THyphenArr> Chords(const std::vector<std::pair<std::int32_t, std::string>>& list)
{
    std::vector<lv::THyphenArr> out;
    for (const auto& [pos, name] : list) {
        lv::THyphenArr c;
        c.Chord = name;
        c.SongPosition = pos;
        c.Text = "yyyy";
        out.push_back(c);
    }
    return out;
}

// Text words for InsertImportedChords: a lyric line starting with one of them takes a chord inside
// the text line.
const std::vector<std::string> kWords = {"Intro", "Refrain"};

// Am7 takes three columns over "Hel" plus one blank, so G, which belongs to "lo" at column 3,
// moves to column 4. The lyric line is padded to the chord line's length of 11.
TEST(InsertChords, ChordStandsInTheColumnOfItsSyllableOrAfterTheChordBefore)
{
    lv::Song song = LyricsSong({{1920, "Hel"}, {2040, "lo "}, {2400, "world\r"}, {3840, "Good"},
                                {3960, "bye\r"}});
    lv::InsertImportedChords(song, Chords({{1920, "Am7"}, {2040, "G"}, {3840, "Dm7(b5)"}}), 0, kWords);
    // G cannot stand above "lo" (Am7 is longer than "Hel"): it follows after one blank.
    EXPECT_EQ(lvtest::Page(song), "Am7 G      \nHello world\nDm7(b5)\nGoodbye\n");
}

// Chinese, Japanese and Korean characters take two columns in a fixed-pitch view: the chord
// line counts columns, so G stands over the syllable it belongs to.
TEST(InsertChords, WideCharactersTakeTwoColumns)
{
    lv::Song song = LyricsSong({{1920, "\xE6\x84\x9B\xE3\x81\x97 "}, {2400, "\xE3\x81\xA6\r"},
                                {3840, "one "}, {4320, "more\r"}, {5760, "end\r"}});
    lv::InsertImportedChords(song, Chords({{1920, "C"}, {2400, "G"}}), 0, kWords);
    // "愛し " is five columns: G starts in column 6, over "て".
    EXPECT_EQ(lvtest::Page(song).substr(0, lvtest::Page(song).find('\n', 0)), "C    G ");
}

// "Dm7(b5)" needs eight columns with its blank, so "Love " grows to eight columns. The stored
// syllable text changes, not just the page.
TEST(InsertChords, WordIsWidenedWhereTheChordLineNeedsRoom)
{
    lv::Song song = LyricsSong({{1920, "Love "}, {2400, "me "}, {2880, "do\r"}, {3840, "so "},
                                {4320, "la\r"}});
    lv::InsertImportedChords(song, Chords({{1920, "Dm7(b5)"}, {2400, "G7"}}), 0, kWords);
    EXPECT_EQ(lvtest::Page(song), "Dm7(b5) G7   \nLove    me do\n     \nso la\n");
    EXPECT_EQ(song.HyphenArray[2].Text, "Love    ");
}

// The second insert produces the same page as the first rather than adding chord lines a second
// time, and RestoreHyphensFromBackup brings back the original lyrics.
TEST(InsertChords, ImportingTwiceGivesTheSameTextAndRestoreGivesTheLyricsBack)
{
    lv::Song song = LyricsSong({{1920, "One "}, {2400, "two\r"}, {3840, "three "}, {4320, "four\r"},
                                {5760, "five\r"}});
    const std::string lyrics = lvtest::Page(song);
    const auto chords = Chords({{1920, "C"}, {3840, "F"}, {5760, "G"}});
    lv::InsertImportedChords(song, chords, 0, kWords);
    const std::string once = lvtest::Page(song);
    lv::InsertImportedChords(song, chords, 0, kWords);
    EXPECT_EQ(lvtest::Page(song), once);
    EXPECT_NE(once, lyrics);
    lv::RestoreHyphensFromBackup(song);
    EXPECT_EQ(lvtest::Page(song), lyrics);
}

// After the insert, the array holds HyphenArrayElements entries plus one closing "\r" at
// MaxSongPosition, and the last counted entry also ends a line. Positions never decrease, each MTC
// agrees with SongPositionToMTC, and TextChanged is set.
TEST(InsertChords, ArrayKeepsItsShape)
{
    lv::Song song = LyricsSong({{1920, "One "}, {2400, "two\r"}, {3840, "three "}, {4320, "four\r"},
                                {5760, "five\r"}});
    lv::InsertImportedChords(song, Chords({{1920, "C"}, {3840, "F"}}), 0, kWords);
    const std::int32_t n = song.HyphenArrayElements;
    ASSERT_EQ(static_cast<std::int32_t>(song.HyphenArray.size()), n + 1);
    EXPECT_EQ(song.HyphenArray[n].Text, "\r");
    EXPECT_EQ(song.HyphenArray[n].SongPosition, song.MaxSongPosition);
    EXPECT_EQ(song.HyphenArray[n - 1].Text, "\r");
    for (std::int32_t i = 1; i < n; ++i)
        EXPECT_GE(song.HyphenArray[i].SongPosition, song.HyphenArray[i - 1].SongPosition) << i;
    for (std::int32_t i = 0; i < n; ++i)
        EXPECT_EQ(song.HyphenArray[i].MTC, lv::SongPositionToMTC(song, song.HyphenArray[i].SongPosition));
    EXPECT_TRUE(song.TextChanged);
}

TEST(InsertChords, EmptyLyricLineKeepsAnEmptyChordLineAboveIt)
{
    lv::Song song = LyricsSong({{1920, "One "}, {2400, "two\r"}, {3000, "\r"}, {3840, "three "},
                                {4320, "four\r"}});
    ASSERT_EQ(lvtest::Page(song), "One two\n\nthree four\n");
    lv::InsertImportedChords(song, Chords({{1920, "C"}, {3840, "F"}}), 0, kWords);
    // The empty lyric line at 3000 keeps its place with an empty chord line above it, so two blank
    // lines separate "One two" from the F line.
    EXPECT_EQ(lvtest::Page(song), "C      \nOne two\n\n\nF         \nthree four\n");
}

// Am at 1930 falls between "Hel" (1920) and "lo" (1960). With offset 0 it stands over "Hel". With
// offset 30, 1930 + 30 = 1960 reaches "lo", and Am moves to column 3.
TEST(InsertChords, OffsetPlacesAnEarlyChordOnItsOwnSyllable)
{
    lv::Song song = LyricsSong({{1920, "Hel"}, {1960, "lo\r"}, {3840, "one "}, {4320, "more\r"},
                                {5760, "end\r"}});
    const auto chords = Chords({{1930, "Am"}});
    lv::InsertImportedChords(song, chords, 0, kWords);
    EXPECT_EQ(lvtest::Page(song).substr(0, 11), "Am   \nHello");
    lv::InsertImportedChords(song, chords, 30, kWords);
    EXPECT_EQ(lvtest::Page(song).substr(0, 11), "   Am\nHello");
}

// The chords sit at 3840 (measure 3), 5760 and 6720 (measure 4, beats 1 and 3) and 7680 (measure
// 5). Each measure from 3 to 5 gets four "**** " syllables, one per beat. Dm7(b5) widens its first
// syllable to eight columns.
TEST(InsertChords, InstrumentalPassageGetsOnePlaceholderLinePerMeasure)
{
    // "two" ends a line in measure 2; the next line starts in measure 6. The chords in between
    // get "**** " syllables, one line per measure from measure 3.
    lv::Song song = LyricsSong({{1920, "One "}, {2400, "two\r"}, {9600, "three "}, {10080, "four\r"},
                                {13440, "five\r"}});
    lv::InsertImportedChords(
        song, Chords({{1920, "C"}, {3840, "F"}, {5760, "G"}, {6720, "Am"}, {7680, "Dm7(b5)"}, {9600, "C"}}),
        0, kWords);
    EXPECT_EQ(lvtest::Page(song), "C      \n"
                                  "One two\n"
                                  "F                   \n"
                                  "**** **** **** **** \n"
                                  "G         Am        \n"
                                  "**** **** **** **** \n"
                                  "Dm7(b5)                \n"
                                  "****    **** **** **** \n"
                                  "C         \n"
                                  "three four\n"
                                  "    \n"
                                  "five\n");
}

// A single chord in the pause gets a placeholder in front of "three four". Off beat 1, that
// placeholder is stars as long as the chord name, but at least four ("C" gives "****"). On beat 1,
// it is a "|" bar mark.
TEST(InsertChords, LoneChordInALongPauseGetsAPlaceholderSizedToIt)
{
    struct Case {
        std::int32_t position;
        const char* chord;
        const char* line; // chord line and lyric line of the second lyric line
    };
    const Case cases[] = {
        // Beat 3 of measure 4: stars as long as the chord.
        {6720, "Dm7(b5)", "\nDm7(b5)           \n******* three four\n"},
        {6720, "C", "\nC              \n**** three four\n"},
        // Beat 1 of measure 4: a bar mark.
        {5760, "Am", "\nAm           \n|  three four\n"},
    };
    for (const Case& c : cases) {
        lv::Song song = LyricsSong({{1920, "One "}, {2400, "two\r"}, {9600, "three "},
                                    {10080, "four\r"}, {13440, "five\r"}});
        lv::InsertImportedChords(song, Chords({{c.position, c.chord}}), 0, kWords);
        const std::string page = lvtest::Page(song);
        EXPECT_NE(page.find(c.line), std::string::npos) << c.chord << "\n" << page;
    }
}

// "Intro" is in kWords, so the Am7 at 6720 goes into that lyric line between "Intro" and "la la"
// instead of onto a chord line above it.
TEST(InsertChords, LineOfAChordTextWordTakesTheChordInTheText)
{
    lv::Song song = LyricsSong({{1920, "Song\r"}, {3840, "Intro "}, {11520, "la "}, {11640, "la\r"},
                                {13440, "end\r"}});
    lv::InsertImportedChords(song, Chords({{6720, "Am7"}}), 0, kWords);
    EXPECT_NE(lvtest::Page(song).find("\nIntro Am7 la la\n"), std::string::npos)
        << lvtest::Page(song);
}

// Numerator and denominator power for 4/4, 3/4, 6/8, 2/2, 5/4 and 12/8.
const Meter kMeters[] = {{4, 2}, {3, 2}, {6, 3}, {2, 1}, {5, 2}, {12, 3}};

// An instrumental passage becomes one placeholder line per measure with one "****" per beat of
// that meter.
TEST(InsertChords, MeterTableOfPlaceholderLines)
{
    for (const Meter& m : kMeters) {
        SCOPED_TRACE(m.Name());
        // The lyric line ends in measure 2 and the next starts in measure 7. The chords at
        // measures 3 to 5 fall in that gap.
        lv::Song song = MeterSong(m, {{m.At(2), "One "}, {m.At(2, 2), "two\r"}, {m.At(7), "three "},
                                      {m.At(7, 2), "four\r"}, {m.At(9), "five\r"}});
        lv::InsertImportedChords(song, Chords({{m.At(2), "C"}, {m.At(3), "F"}, {m.At(4), "G"}, {m.At(5), "Am"},
                                               {m.At(7), "C"}}),
                                 0, kWords);
        std::vector<int> starsPerLine;
        std::istringstream page(lvtest::Page(song));
        // Only lines made entirely of "****" words count; chord lines and lyric lines contain
        // other words.
        for (std::string line; std::getline(page, line);) {
            std::istringstream words(line);
            int stars = 0, others = 0;
            for (std::string w; words >> w;)
                (w == "****" ? stars : others) += 1;
            if (stars > 0 && others == 0)
                starsPerLine.push_back(stars);
        }
        // Measures 3 to 6: the passage starts at the measure after the syllable's.
        EXPECT_EQ(starsPerLine, std::vector<int>(4, m.numerator)) << lvtest::Page(song);
    }
}

// Bar marks from the lyrics ("|" on beat 1) that lie several measures apart get copies one
// measure after another, by the measure length of the meter.
TEST(InsertChords, MeterTableOfBarMarkCopies)
{
    for (const Meter& m : kMeters) {
        SCOPED_TRACE(m.Name());
        // The "|a " in measure 2 lies three measures before "|b " in measure 5.
        lv::Song song = MeterSong(m, {{m.At(2), "|a "}, {m.At(5), "|b "}, {m.At(5, 2), "c\r"},
                                      {m.At(8), "d "}, {m.At(8, 2), "e\r"}, {m.At(10), "f\r"}});
        lv::InsertImportedChords(song, Chords({{m.At(2), "C"}, {m.At(8), "G"}}), 0, kWords);
        std::vector<std::int32_t> copies;
        for (std::int32_t i = 0; i < song.HyphenArrayElements; ++i)
            if (song.HyphenArray[i].Text.rfind("|a", 0) == 0)
                copies.push_back(song.HyphenArray[i].SongPosition);
        // The copies fill each measure up to the next bar mark: measures 2, 3 and 4.
        EXPECT_EQ(copies, (std::vector<std::int32_t>{m.At(2), m.At(3), m.At(4)})) << lvtest::Page(song);
    }
}

TEST(InsertChords, NoSyllablesNoChordLines)
{
    Track conductor;
    // At 200 ticks the song has no syllables, so there is nothing to put chords above and the page
    // stays empty.
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(200);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor}));
    lv::InsertImportedChords(song, Chords({{0, "C"}}), 0, kWords);
    EXPECT_EQ(song.HyphenArrayElements, 0);
    EXPECT_EQ(lvtest::Page(song), "");
}

} // namespace
