/*
 * Checks FindSyllableHighlight, which maps a tick to the piece being sung, its line on the page,
 * the first line the view shows, and how many characters of that line are sung up to that piece.
 * Page builds a hyphen array by hand. The parameterised table then walks tick by tick through it,
 * and each case is named after its tick.
 */
#include <gtest/gtest.h>

#include "lyrics/SyllableHighlight.h"

namespace {

const std::string CR = "\r";

// A page of seven lines (line 2 blank, line 6 with non-ASCII letters), one piece per 100 ticks
// from tick 100, closed by the spare entry at 2000.
lv::Song Page()
{
    const std::vector<std::string> texts = {"Hel", "lo ", "world", CR, "sing ", "a", "long", CR, CR,
                                            "three", CR, "four", CR, "five", CR, "sechs ", "Grüße", CR};
    lv::Song song;
    std::int32_t at = 100;
    for (const std::string& t : texts) {
        lv::THyphens h;
        h.Text = t;
        h.SongPosition = at;
        song.HyphenArray.push_back(h);
        at += 100;
    }
    // The count is taken before the closing break is pushed, so the entry at 2000 lies past the
    // counted pieces.
    song.HyphenArrayElements = static_cast<std::int32_t>(song.HyphenArray.size());
    lv::THyphens closing;
    closing.Text = CR;
    closing.SongPosition = 2000;
    song.HyphenArray.push_back(closing);
    return song;
}

struct Case {
    const char* what;
    std::int32_t ticks;
    lv::SyllableHighlight expected;
};

// Lets gtest print a failing case by its description instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SyllableHighlightTable : public ::testing::TestWithParam<Case> {};

TEST_P(SyllableHighlightTable, SelectsTheLineThroughTheCurrentSyllable)
{
    const Case& c = GetParam();
    const auto got = lv::FindSyllableHighlight(Page(), c.ticks);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->CurrentHyphen, c.expected.CurrentHyphen);
    EXPECT_EQ(got->Line, c.expected.Line);
    EXPECT_EQ(got->FirstVisibleLine, c.expected.FirstVisibleLine);
    EXPECT_EQ(got->Length, c.expected.Length);
}

INSTANTIATE_TEST_SUITE_P(
    Page, SyllableHighlightTable,
    ::testing::Values(
        Case{"before the first syllable nothing is selected", 99, {-1, 0, 0, 0}},
        Case{"the first syllable alone", 100, {-1, 0, 0, 3}},
        Case{"still the first syllable", 199, {-1, 0, 0, 3}},
        Case{"the second syllable adds to the first", 200, {1, 0, 0, 6}},
        Case{"the end of the first line", 399, {2, 0, 0, 11}},
        Case{"on the line break the line stays selected", 400, {3, 0, 0, 11}},
        Case{"a new line starts with its first syllable", 500, {4, 1, 0, 5}},
        Case{"the second line's last syllable", 799, {6, 1, 0, 10}},
        Case{"a blank line keeps the line before it", 900, {8, 1, 0, 10}},
        Case{"the line after a blank line", 1000, {9, 3, 0, 5}},
        Case{"line 5 still shows the top line", 1400, {13, 5, 0, 4}},
        Case{"a line below line 5 scrolls the view", 1600, {15, 6, 1, 6}},
        Case{"lengths count characters, not bytes", 1700, {16, 6, 1, 11}},
        Case{"the last piece", 1800, {17, 6, 1, 11}},
        Case{"past the end the last piece stays", 50000, {17, 6, 1, 11}}),
    [](const ::testing::TestParamInfo<Case>& info) { return "at_" + std::to_string(info.param.ticks); });

TEST(SyllableHighlight, NoSyllablesNoHighlight)
{
    EXPECT_FALSE(lv::FindSyllableHighlight(lv::Song{}, 0).has_value());
}

TEST(SyllableHighlight, PageStartingWithALineBreakSelectsNothingOnIt)
{
    lv::Song song = Page();
    song.HyphenArray[0].Text = CR; // the page opens with an empty line
    // At 150 the current piece is the opening break, so nothing of the empty line is counted.
    const auto onBreak = lv::FindSyllableHighlight(song, 150);
    ASSERT_TRUE(onBreak);
    EXPECT_EQ(onBreak->Length, 0);
    const auto next = lv::FindSyllableHighlight(song, 200);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Line, 1);
    EXPECT_EQ(next->Length, 3); // "lo "
}

} // namespace
