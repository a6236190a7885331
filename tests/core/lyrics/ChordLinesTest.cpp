/*
 * Checks the chord-line rules that decide whether a page line holds only chords. Single tokens are
 * classified as neutral, chord or non-chord under standard or German naming, and lines are counted
 * token by token. A chord-text word such as Intro disqualifies a plain chord line. A census over a
 * whole page decides whether chords are present and stand above their lyrics, and the same rules
 * are then run on lines assembled from a song's hyphen array.
 */
#include <gtest/gtest.h>

#include "lyrics/ChordLines.h"
#include "lyrics/HyphenArray.h"

namespace {

lv::ChordLineRules Standard() { return lv::DefaultChordLineRules(); }

// Differs from Standard() only in the naming flag, so each token can be judged under both namings
// side by side.
lv::ChordLineRules German()
{
    lv::ChordLineRules r = lv::DefaultChordLineRules();
    r.UseGermanChords = true;
    return r;
}

TEST(ChordLines, DefaultChordTextWords)
{
    // These are the chord-text words that Standard() and German() judge against, in this order.
    EXPECT_EQ(lv::DefaultChordTextWords(),
              (std::vector<std::string>{"Einleitung", "Intro", "Instrumental", "Refrain", "Solo"}));
}

TEST(ChordLines, BlankLines)
{
    EXPECT_TRUE(lv::isBlankLine(""));
    EXPECT_TRUE(lv::isBlankLine("    "));
    // Only the plain blank counts as empty space here, so a tab makes the line non-blank.
    EXPECT_FALSE(lv::isBlankLine(" \t "));
    EXPECT_FALSE(lv::isBlankLine(" x "));
}

TEST(ChordLines, CheckChordToken)
{
    struct Case {
        const char* token;
        int standard;
        int german;
    };
    // CheckChordToken has three answers: 0 for neutral tokens such as "/", "-", "cc" and
    // chord-text words, 1 for a chord, and -1 for a word that is no chord. "H7" and "Bb" swap
    // answers between the two namings. A slash chord fails when either side is invalid. Lowercase
    // "refrain" is -1 because chord-text words match case.
    const Case cases[] = {
        {"/", 0, 0},     {"-", 0, 0},       {"cc", 0, 0},     {"Refrain", 0, 0},
        {"C", 1, 1},     {"Xyz", -1, -1},   {"C/E", 1, 1},    {"Cm/9", 1, 1}, // read as C9
        {"Cm/X", -1, -1}, {"/E", -1, -1},   {"X/C", -1, -1},  {"H7", -1, 1},
        {"Bb", 1, -1},   {"B", 1, 1},       {"Am7/G", 1, 1},  {"refrain", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lv::CheckChordToken(c.token, Standard()), c.standard) << c.token;
        EXPECT_EQ(lv::CheckChordToken(c.token, German()), c.german) << c.token;
    }
}

TEST(ChordLines, CountChordTokens)
{
    struct Case {
        const char* line;
        int count;
    };
    // A line's count is its number of chord tokens, but a single -1 token drops it to 0. Neutral
    // tokens neither count nor spoil, so "- / cc C" gives 1 and "- -" gives 0.
    const Case cases[] = {
        {"C  G  Am  F", 4},
        {"", 0},
        {"     ", 0},
        {"C G Hello", 0},          // one word that is no chord spoils the line
        {"| C | G :|| Am", 3},     // bar lines and repeat signs separate chords
        {"|:C G:|| Am", 3},
        {"C:", 0},                 // a colon not followed by "||" belongs to the word
        {"Intro: C G", 0},
        {"Intro C G", 2},          // chord-text words count as nothing
        {"- / cc C", 1},
        {"C/E G", 2},
        {"Csus4|G7", 2},
        {"F\u00B07 Bb", 2},
        {"- -", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::CountChordTokens(c.line, Standard()), c.count) << c.line;
    // H7 is no chord under standard names, so the whole line counts 0; with German names both
    // tokens count.
    EXPECT_EQ(lv::CountChordTokens("H7 E", Standard()), 0);
    EXPECT_EQ(lv::CountChordTokens("H7 E", German()), 2);
}

TEST(ChordLines, ChordTextAndChordLine)
{
    const lv::ChordLineRules r = Standard();
    // Matching is by substring, so "Soloist" contains "Solo", but it is case-sensitive, so "intro"
    // does not contain "Intro".
    EXPECT_FALSE(lv::ContainsChordText("   ", r));
    EXPECT_TRUE(lv::ContainsChordText("the Intro part", r));
    EXPECT_TRUE(lv::ContainsChordText("Soloist", r));
    EXPECT_FALSE(lv::ContainsChordText("intro", r)); // case matters

    EXPECT_TRUE(lv::IsChordLine("C  G  Am  F", r));
    // IsChordLine needs at least one chord and no chord-text word. "-" and "/" alone have no
    // chord, and "Intro C G" fails on its word.
    EXPECT_FALSE(lv::IsChordLine("-", r));
    EXPECT_FALSE(lv::IsChordLine("/", r));
    EXPECT_FALSE(lv::IsChordLine("Intro C G", r)); // has chords but also a chord-text word
    EXPECT_FALSE(lv::IsChordLine("Solo", r));

    // An empty word (a missing settings entry) must not turn every line into a chord-text line.
    lv::ChordLineRules withEmpty{false, {"", "Intro"}};
    EXPECT_FALSE(lv::ContainsChordText("C G", withEmpty));
    // With the empty word ignored, only Intro can disqualify a line, so "C G" stays a chord line
    // and C stays a chord.
    EXPECT_TRUE(lv::IsChordLine("C G", withEmpty));
    EXPECT_EQ(lv::CheckChordToken("C", withEmpty), 1);
}

TEST(ChordLines, LyricsChordLine)
{
    const lv::ChordLineRules r = Standard();
    struct Case {
        const char* line;
        bool chordLine;
    };
    // Unlike IsChordLine, this test accepts labelled lines such as "Intro: C G". The trailing
    // comments give the reason for each case. "IntroG -x" fails where "IntroG -" passes, because
    // "-x" is not a neutral token.
    const Case cases[] = {
        {"C  G  Am  F", true},
        {"Intro: C G", true},        // after deleting the first word
        {"Refrain: Am F", true},
        {"Hello my friend", false},
        {"Oh C G", false},           // first blank within the first three characters
        {"Intro C G", false},        // chord tokens, but a chord-text word in the line
        {"IntroG -", true},          // nothing after the blank; the line begins with "Intro"
        {"IntroG -x", false},
        {"-", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::IsLyricsChordLine(c.line, r), c.chordLine) << c.line;
}

TEST(ChordLines, CensusPresentAndNormal)
{
    const lv::ChordLineRules r = Standard();
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool present;
        bool normal;
    };
    // LyricsFirst shows that chords present below their lyrics are found, but the layout does not
    // count as normal. Short and empty lines between a chord line and its lyric do not spoil the
    // normal pattern.
    const std::vector<Case> cases = {
        {"ChordsAboveLyrics", {"C  G", "Hello my friend", "Am   F", "Goodbye my love"}, true, true},
        {"LyricsFirst", {"Hello my friend", "C G", "Goodbye my love", "Am F"}, true, false},
        {"NoChords", {"Hello my friend", "Goodbye my love"}, false, false},
        {"LabelledChordLine", {"IntroC -", "la la la", "  C G  ", "la la"}, true, true},
        {"ShortEvenLinePasses", {"C G", "Hello my friend", "Oh", "Goodbye my love", "Am"}, true, true},
        {"EmptyLinesPass", {"C G", "Hello my friend", "", "", "F", "bye"}, true, true},
        {"NoLines", {}, false, false},
    };
    for (const Case& c : cases) {
        const lv::LyricsChordsCensus census = lv::CensusLyricsChords(c.lines, r);
        EXPECT_EQ(census.LyricsChordsPresent, c.present) << c.name;
        EXPECT_EQ(census.LyricsChordsNormal, c.normal) << c.name;
    }
}

TEST(ChordLines, CensusNeedsMoreThanATenthOfTheLines)
{
    const lv::ChordLineRules r = Standard();
    // Worked threshold: one chord line in nine is about 11 percent, above a tenth. Adding a tenth
    // line makes it exactly 10 percent, which is not more than a tenth.
    std::vector<std::string> lines(9, "la la la");
    lines[0] = "C G";
    EXPECT_TRUE(lv::CensusLyricsChords(lines, r).LyricsChordsPresent); // 1 of 9
    lines.push_back("la la la");
    EXPECT_FALSE(lv::CensusLyricsChords(lines, r).LyricsChordsPresent); // 1 of 10
}

TEST(ChordLines, PageLinesAndCensusFromTheSong)
{
    lv::Song song;
    // Pieces join into lines at each lone "\r" entry. "\t C " and "G" form the first line, "Hel"
    // and "lo world" the second, and two breaks in a row give an empty line.
    const std::vector<std::string> texts = {"\t C ", "G", "\r", "Hel", "lo world", "\r", "\r", "Am F", "\r"};
    for (const std::string& t : texts) {
        lv::THyphens h;
        h.Text = t;
        song.HyphenArray.push_back(h);
    }
    // A default entry follows the counted pieces, as the closing entry does in built arrays.
    // HyphenArrayElements counts only the nine texts.
    song.HyphenArray.push_back(lv::THyphens{});
    song.HyphenArrayElements = static_cast<std::int32_t>(texts.size());
    EXPECT_EQ(lv::PageLines(song), (std::vector<std::string>{"\t C G", "Hello world", "", "Am F"}));
    const lv::LyricsChordsCensus census = lv::CensusLyricsChords(song, Standard());
    EXPECT_TRUE(census.LyricsChordsPresent);
    EXPECT_TRUE(census.LyricsChordsNormal);

    // Text after the last break is a line of its own.
    song.HyphenArray[8].Text = "Dm";
    // Replacing the final break with "Dm" leaves no break after "Am F", so the two join into one
    // last line.
    EXPECT_EQ(lv::PageLines(song).back(), "Am FDm");
    // Tabs, blanks, control bytes and the return are stripped at both ends, while the inner blank
    // stays.
    EXPECT_EQ(lv::TrimLine("\t \x01 C G \r"), "C G");
}

} // namespace
