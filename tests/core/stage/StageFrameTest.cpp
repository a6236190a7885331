/*
 * Checks MakeStageFrame, which turns a page position (a line index and a count of sung characters)
 * into the current line paired with the chord line above it, the sung count adjusted to the shown
 * text, and the following lines in the same pairing. kPage mixes a section word, chord lines,
 * lyrics, a lone chord bar and blank lines. The cases show which line becomes current when the
 * index lands on a chord line or a blank line, and that indexes off the page give an empty frame.
 */
#include <gtest/gtest.h>

#include "stage/StageFrame.h"

using namespace lv;

namespace {

const std::vector<std::string> kPage{
    "Verse 1",             // 0: a section word alone is no chord line
    "  C        G   ",     // 1: blanks at the end only take room
    "  Hello my world",    // 2
    "",                    // 3
    "Am      F",           // 4
    "sing along",          // 5
    "C  G  C",             // 6: an instrumental bar, no lyrics under it
    "",                    // 7
    "und tschüss",         // 8
};

} // namespace

TEST(StageFrame, CurrentLineWithItsChordsAndTheNextLines)
{
    struct Case {
        const char* what;
        std::int32_t line;
        std::int32_t sung;
        StageFrame expected;
    };
    // In the first case both lines share a two-space indent, which is dropped: 7 sung characters
    // less those 2 gives 5, and the chord line's trailing blanks go too.
    const std::vector<Case> cases{
        {"indent shared with the chord line is dropped, sung counted without it", 2, 7,
         {{"C        G", "Hello my world"}, 5, {{"Am      F", "sing along"}, {"C  G  C", ""}}}},
        {"before the first syllable", 2, 0,
         {{"C        G", "Hello my world"}, 0, {{"Am      F", "sing along"}, {"C  G  C", ""}}}},
        {"blank line skipped; a lone chord line is a next line", 5, 4,
         {{"Am      F", "sing along"}, 4, {{"C  G  C", ""}, {"", "und tschüss"}}}},
        {"the last line has no next lines and no chord line above a blank", 8, 3,
         {{"", "und tschüss"}, 3, {}}},
        {"a line with no chord line above", 0, 0,
         {{"", "Verse 1"}, 0, {{"C        G", "Hello my world"}, {"Am      F", "sing along"}}}},
        {"on a chord line: the lyric line under it, nothing sung", 1, 4,
         {{"C        G", "Hello my world"}, 0, {{"Am      F", "sing along"}, {"C  G  C", ""}}}},
        {"on a blank line: the line to come", 3, 0,
         {{"Am      F", "sing along"}, 0, {{"C  G  C", ""}, {"", "und tschüss"}}}},
        {"outside the page", 9, 3, {}},
        {"before the page", -1, 0, {}},
    };
    // Without a fifth argument two next lines are returned, as the last test also shows.
    for (const Case& c : cases)
        EXPECT_EQ(MakeStageFrame(kPage, c.line, c.sung, DefaultChordLineRules()), c.expected) << c.what;
}

TEST(StageFrame, ChordLineIndentedLessThanTheLyricsKeepsItsColumns)
{
    // The chord line has no indent, so the shared indent is zero: both lines keep their columns
    // and the sung count stays 6.
    const std::vector<std::string> page{"F   C", "    la la"};
    const StageFrame frame = MakeStageFrame(page, 1, 6, DefaultChordLineRules());
    EXPECT_EQ(frame.Current.Chords, "F   C");
    EXPECT_EQ(frame.Current.Lyrics, "    la la");
    EXPECT_EQ(frame.SungChars, 6);
}

TEST(StageFrame, AsManyNextLinesAsAsked)
{
    const std::vector<std::string> page{"one", "two", "three", "four"};
    EXPECT_EQ(MakeStageFrame(page, 0, 0, DefaultChordLineRules(), 3).Next.size(), 3u);
    EXPECT_EQ(MakeStageFrame(page, 0, 0, DefaultChordLineRules()).Next.size(), 2u);
}
