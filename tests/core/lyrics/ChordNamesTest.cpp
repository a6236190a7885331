/*
 * Checks the chord-name table: rows of twelve roots, one row per suffix, in a standard and a
 * German column, with a flat-named half followed by a sharp-named half. ChordNameAt reads an entry
 * by index and gives an empty name outside 0 to 3263. ChordNameIndex returns the first index
 * holding a name, or -1.
 */
#include <gtest/gtest.h>

#include <string>

#include "lyrics/ChordNames.h"

namespace {

using lv::ChordColumn;

TEST(ChordNames, EntriesByIndex)
{
    struct Entry {
        ChordColumn column;
        int index;
        const char* name;
    };
    // Worked indexes: 13 * 12 + 3 is suffix row 13 on root 3. 1632 = 136 * 12 restarts at C for
    // the sharp half, whose root 1 is C#. 3263 is the last entry in either column.
    const Entry entries[] = {
        {ChordColumn::Standard, 0, "C"},      {ChordColumn::German, 0, "C"},
        {ChordColumn::Standard, 1, "Db"},     {ChordColumn::Standard, 10, "Bb"},
        {ChordColumn::German, 10, "B"},       {ChordColumn::Standard, 11, "B"},
        {ChordColumn::German, 11, "H"},       {ChordColumn::Standard, 12, "C+"},
        {ChordColumn::Standard, 13 * 12 + 3, "Eb\u00B0"},
        {ChordColumn::Standard, 1631, "BM(9)"}, {ChordColumn::Standard, 1632, "C"},
        {ChordColumn::Standard, 1633, "C#"},  {ChordColumn::Standard, 1642, "A#"},
        {ChordColumn::German, 1642, "B"},     {ChordColumn::German, 1643, "H"},
        {ChordColumn::Standard, 3263, "BM(9)"}, {ChordColumn::German, 3263, "HM(9)"},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(lv::ChordNameAt(e.column, e.index), e.name) << e.index;
    EXPECT_EQ(lv::ChordNameAt(ChordColumn::Standard, -1), "");
    EXPECT_EQ(lv::ChordNameAt(ChordColumn::Standard, 3264), "");
}

TEST(ChordNames, EverySuffixIsPresentOncePerRoot)
{
    // Suffix 0 is the plain root; any other empty suffix would mean a lost table row.
    for (int s = 1; s < lv::kChordSuffixCount; ++s)
        EXPECT_NE(lv::ChordNameAt(ChordColumn::Standard, s * 12), "C") << s;
    // Index 1631 ends the flat half with BM(9), so 135 * 12 is the first root of the last suffix
    // row.
    EXPECT_EQ(lv::ChordNameAt(ChordColumn::Standard, 135 * 12), "CM(9)");
}

TEST(ChordNames, LookupAnswersLikeASearchFromEntryZero)
{
    // The brute-force scan from entry 0 defines the expected answer. A name that appears twice,
    // such as C at 0 and at 1632, must therefore be found at its earlier index.
    for (ChordColumn column : {ChordColumn::Standard, ChordColumn::German}) {
        for (int i = 0; i < lv::kChordNameCount; ++i) {
            const std::string_view name = lv::ChordNameAt(column, i);
            int first = 0;
            while (lv::ChordNameAt(column, first) != name)
                ++first;
            ASSERT_EQ(lv::ChordNameIndex(column, name), first) << name;
        }
    }
}

TEST(ChordNames, Membership)
{
    struct Case {
        const char* name;
        int standard; // first index, -1 when absent
        int german;
    };
    // Sharp names exist only past the flat half, at 136 * 12 plus their row and root. German "B"
    // names root 10, where the standard column has Bb.
    const Case cases[] = {
        {"C", 0, 0},
        {"B", 11, 10},          // B is B flat in German
        {"H", -1, 11},
        {"Hm7", -1, 84 * 12 + 11},
        {"A#m7", 136 * 12 + 84 * 12 + 10, -1},   // only in the sharp half
        {"Bbm7", 84 * 12 + 10, -1},              // only in the flat half
        {"cm7", -1, -1},        // case matters
        {"C7/9", 36 * 12, 36 * 12},
        {"C/E", -1, -1},        // slash chords are split by the caller
        {"F\u00B07", 14 * 12 + 5, 14 * 12 + 5},
        {"Gm_add11", 99 * 12 + 7, 99 * 12 + 7},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lv::ChordNameIndex(ChordColumn::Standard, c.name), c.standard) << c.name;
        EXPECT_EQ(lv::ChordNameIndex(ChordColumn::German, c.name), c.german) << c.name;
    }
}

} // namespace
