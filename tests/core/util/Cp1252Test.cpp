#include <gtest/gtest.h>

#include "util/Cp1252.h"

using namespace lv;

TEST(Cp1252, ConvertsBothWaysIncludingTheC1Block)
{
    struct Case {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"abc", "abc"},
        {"\xE4\xF6\xFC\xDF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},          // äöüß
        {"\x80", "\xE2\x82\xAC"},                                          // euro sign
        {"\x92", "\xE2\x80\x99"},                                          // right single quote
        {"\x82", "\xE2\x80\x9A"},                                          // low single quote
        {"\x81", "\xC2\x81"},                                              // undefined byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes);
    }
}

TEST(Cp1252, UnrepresentableAndMalformedBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCp1252("\xE4\xBD\xA0"), "?");      // a CJK character
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");            // cut sequence at the end
    EXPECT_EQ(Utf8ToCp1252("\xFF" "b"), "?b");
}

TEST(Cp1252, CountsCodePoints)
{
    EXPECT_EQ(Utf8Length("G\xC3\xA4nse"), 5u);
    EXPECT_EQ(Utf8Offset("G\xC3\xA4nse", 2), 3u);
    EXPECT_EQ(Utf8Offset("ab", 9), 2u);
}

TEST(Cp1252, DisplayWidthCountsColumnsOfAFixedPitchView)
{
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"Hello", 5},
        {"Gr\u00FC\u00DFe", 5},              // Latin letters: one column each
        {"Y\u00EAu em", 6},                  // precomposed Vietnamese
        {"e\u0301", 1},                      // a combining accent takes none
        {"\u611B\u3057\u3066", 6},          // kanji and kana: two each
        {"\uC0AC\uB791", 4},                 // hangul syllables
        {"\uFF21\uFF22", 4},                 // full-width Latin
        {"\uFF71", 1},                       // half-width katakana
        {"A\u4E2D B", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lv::Utf8DisplayWidth(c.text), c.width) << c.text;
}
