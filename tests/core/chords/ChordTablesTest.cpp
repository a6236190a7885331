/*
 * Checks the tables behind the chord recogniser at three levels: the written source tables of
 * voicing and bass rows, the pattern list built from them, and the 48-position lookup table that
 * repeats each pattern in twelve roots. SplitGroups cuts a source table into groups, and
 * CheckGroups matches them by position against the expected shapes listed in table order. Later
 * tests rebuild the expected pattern order from those groups and SpreadVoicings and compare it
 * with BuildChordPatterns. Then they check the lookup rows, the index, the first-row-by-name
 * search, and that concurrent first use of the shared table gives one complete build.
 */
#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "chords/ChordRecogniser.h"
#include "chords/ChordTables.h"
#include "chords/KeysTableLookup.h"

using namespace lv;

namespace {

// One expected group: the name and code every row of the group must carry, its counts of voicing
// rows and bass rows, and the first 12 characters of its first row.
struct GroupShape {
    const char* name;
    int code;
    int voicings;
    int bassRows;
    const char* head; // nullptr: not checked (supplementary table)
};

// The groups of the main table in table order: name, code, voicing rows, bass rows, head pattern.
const GroupShape kMainGroups[] = {
    {"C", 0, 20, 21, "100010010000"},        {"C6", 1, 1, 23, "100000010100"},
    {"C6", 1, 1, 0, "100010010100"},         {"CM7", 2, 17, 19, "100010000001"},
    {"CM7", 2, 8, 7, "100010010001"},        {"CM7(#11)", 3, 12, 9, "100010110001"},
    {"CM7(#11)", 3, 13, 8, "101010100001"},  {"CM7(#11)", 3, 6, 0, "101010110001"},
    {"C9", 4, 9, 6, "101010010000"},         {"CM7(9)", 5, 8, 6, "101010000001"},
    {"CM7(9)", 5, 14, 10, "101010010001"},   {"C6(9)", 6, 3, 0, "101010000100"},
    {"Caug", 7, 1, 0, "100010001000"},       {"C6(9)", 6, 1, 0, "101010010100"},
    {"Cm", 8, 9, 9, "100100000000"},         {"Cm6", 9, 1, 3, "100100000100"},
    {"Cm6", 9, 1, 0, "100100010100"},        {"Cm7", 10, 9, 16, "100100000010"},
    {"Cm7", 10, 5, 1, "100100010010"},       {"Cm7(b5)", 11, 4, 3, "100100100010"},
    {"Cm(9)", 12, 8, 6, "101100010000"},     {"Cm7(9)", 13, 8, 6, "101100000010"},
    {"Cm7(9)", 13, 15, 10, "101100010010"},  {"Cm7(11)", 14, 5, 3, "100101010000"},
    {"Cm7(11)", 14, 8, 6, "101101010000"},   {"Cm7(11)", 14, 8, 6, "100101010010"},
    {"Cm7(11)", 14, 6, 0, "101101010010"},   {"CmM7", 15, 14, 20, "100100000001"},
    {"CmM7", 15, 8, 6, "100100010001"},      {"CmM7(9)", 16, 8, 6, "101100000001"},
    {"CmM7(9)", 16, 15, 10, "101100010001"}, {"Cdim", 17, 3, 15, "100100100000"},
    {"Cdim7", 18, 1, 0, "100100100100"},     {"C7", 19, 13, 12, "100010000010"},
    {"C7", 19, 18, 19, "100000010010"},      {"C7", 19, 8, 6, "100010010010"},
    {"C7", 19, 10, 0, "000000000010"},       {"C7sus4", 20, 4, 6, "100001010010"},
    {"C7(9)", 22, 4, 24, "000010000010"},    {"C7(9)", 22, 8, 8, "101010000010"},
    {"C7(9)", 22, 15, 10, "101010010010"},   {"C7(#11)", 23, 15, 10, "100010110010"},
    {"C7(#11)", 23, 15, 10, "101010100010"}, {"C7(#11)", 23, 6, 0, "101010110010"},
    {"C7(13)", 24, 4, 27, "100010000110"},   {"C7(13)", 24, 15, 10, "100010010110"},
    {"C7(b5)", 21, 2, 1, "100010100010"},    {"C7(b9)", 25, 8, 7, "110010000010"},
    {"C7(b9)", 25, 15, 10, "110010010010"},  {"C7(b13)", 26, 15, 10, "100010011010"},
    {"C7(#9)", 27, 9, 7, "100110000010"},    {"C7(#9)", 27, 15, 10, "100110010010"},
    {"CM7aug", 28, 27, 26, "100000001001"},  {"CM7aug", 28, 8, 6, "100010001001"},
    {"C7aug", 29, 8, 6, "100010001010"},     {"Csus4", 32, 1, 15, "100001010000"},
    {"Csus2", 33, 1, 17, "101000010000"},    {"C(b5)", 34, 2, 18, "100010100000"},
    {"CM7(b5)", 34, 8, 6, "100010100001"},   {"CmM7(b5)", 34, 8, 6, "100100100001"},
};

// The supplementary table's groups, also in table order. A name may appear as two neighbouring
// groups, such as CM7 here, because SplitGroups starts a new group after every run of bass rows.
const GroupShape kAddGroups[] = {
    {"C", 0, 18, 0, nullptr},      {"CM7", 2, 7, 17, nullptr},    {"CM7", 2, 7, 17, nullptr},
    {"C9", 4, 4, 3, nullptr},      {"C9", 4, 4, 0, nullptr},      {"CM7(9)", 5, 8, 0, nullptr},
    {"Cm7", 10, 3, 0, nullptr},    {"Cm7(9)", 13, 2, 20, nullptr}, {"Cm7(11)", 14, 2, 0, nullptr},
    {"C7", 19, 4, 0, nullptr},     {"C7(13)", 24, 11, 0, nullptr},
};

// Half-open row ranges in a table: [first, voicingEnd) holds the voicing rows and [voicingEnd,
// end) the bass rows after them.
struct Group {
    std::size_t first, voicingEnd, end;
};

// Splits a table into consecutive groups that cover every row once. A voicing run ends at the
// first row shorter than 24 characters or at a name change. Every short row after it, whatever its
// name, becomes a bass row. A name change with no short row in between leaves a group with zero
// bass rows, like the second C6 group. Each pass takes at least one row, so the loop always ends.
std::vector<Group> SplitGroups(std::span<const T_StringChords> table)
{
    std::vector<Group> groups;
    std::size_t i = 0;
    while (i < table.size()) {
        const std::size_t first = i;
        while (i < table.size() && table[i].Value.size() >= 24 && table[i].Name == table[first].Name)
            ++i;
        const std::size_t voicingEnd = i;
        // Bass rows are taken by length alone; CheckGroups is what checks that they carry the
        // group's name and code.
        while (i < table.size() && table[i].Value.size() < 24)
            ++i;
        groups.push_back({first, voicingEnd, i});
    }
    return groups;
}

// Group count is asserted first because shapes are paired with groups by index; a missing or extra
// group would shift every later comparison.
void CheckGroups(std::span<const T_StringChords> table, std::span<const GroupShape> shapes)
{
    const std::vector<Group> groups = SplitGroups(table);
    ASSERT_EQ(groups.size(), shapes.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g + 1) + " " + shapes[g].name);
        const Group& gr = groups[g];
        EXPECT_EQ(gr.voicingEnd - gr.first, std::size_t(shapes[g].voicings));
        EXPECT_EQ(gr.end - gr.voicingEnd, std::size_t(shapes[g].bassRows));
        // Name and code are checked on bass rows too, not only on voicing rows.
        for (std::size_t i = gr.first; i < gr.end; ++i) {
            EXPECT_EQ(table[i].Name, shapes[g].name);
            EXPECT_EQ(table[i].Code, shapes[g].code);
        }
        if (shapes[g].head) {
            EXPECT_EQ(table[gr.first].Value.substr(0, 12), shapes[g].head);
        }
        for (std::size_t i = gr.voicingEnd; i < gr.end; ++i) {
            // A bass row: 12 characters whose lowest note lies Bass semitones below the root.
            ASSERT_EQ(table[i].Value.size(), 12u);
            ASSERT_NE(table[i].Bass, 0);
            // Worked case: a bass row with Bass 5 must have its first '1' at index 7, as in
            // "000000010000", G five semitones below the root C that would follow at index 12.
            EXPECT_EQ(table[i].Value.find('1'), std::size_t(12 - table[i].Bass)) << table[i].Value;
        }
    }
}

// One set bit per sounding position, so the bit count is the number of notes.
int Notes(std::uint64_t mask) { return std::popcount(mask); }

} // namespace

// Rows of exactly 12 characters are bass rows and all other rows are voicings. The two counts
// therefore add up to the whole table. Main-table voicings must all be 24 characters.
// Supplementary voicings may be 24, 25 or 27, and every supplementary row may hold only '0' and
// '1'.
TEST(ChordTables, SourceTablesHaveTheGroupsAndRowCounts)
{
    ASSERT_EQ(StringChords().size(), kStringChordsRows);
    ASSERT_EQ(StringChordsAdd().size(), kStringChordsAddRows);
    CheckGroups(StringChords(), kMainGroups);
    CheckGroups(StringChordsAdd(), kAddGroups);

    int voicings = 0, bass = 0;
    for (const T_StringChords& row : StringChords()) {
        if (row.Value.size() == 12) {
            ++bass;
        } else {
            ++voicings;
            EXPECT_EQ(row.Value.size(), 24u) << row.Name << " " << row.Value;
        }
    }
    EXPECT_EQ(voicings, 512);
    EXPECT_EQ(bass, 522);
    voicings = bass = 0;
    for (const T_StringChords& row : StringChordsAdd()) {
        if (row.Value.size() == 12) {
            ++bass;
        } else {
            ++voicings;
            const std::size_t n = row.Value.size();
            EXPECT_TRUE(n == 24 || n == 25 || n == 27) << row.Value;
        }
        EXPECT_EQ(row.Value.find_first_not_of("01"), std::string_view::npos);
    }
    EXPECT_EQ(voicings, 70);
    EXPECT_EQ(bass, 57);
}

// The first 41 rows of the main table are the C group: its 20 voicing rows, then its 21 bass rows.
// In each voicing, Bass gives how far the lowest note lies below the root at index 12. Row 7,
// "000000010000100000010000", starts at index 7 and so has Bass 5.
TEST(ChordTables, TheModelGroupIsKeptAsWritten)
{
    const char* voicings[] = {
        "100010010000000000000000", "100010000000100000000000", "100010000000000010000000",
        "100000000000100010000000", "000010000000100000010000", "000010010000100000000000",
        "000000010000100010000000", "000000010000100000010000", "000000110000100010000000",
        "000001010000100010000000", "000010010000100010000000", "000010010000100000010000",
        "000010000000100010000000", "000100010000100010000000", "001100010000100010000000",
        "011100010000100010000000", "011000010000100010000000", "000110010000100000000000",
        "001110010000100000000000", "011010010000100000000000"};
    const int voicingBass[] = {0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8, 8, 8, 9, 10, 11, 11, 9, 10, 11};
    const char* bassRows[] = {"000000000011", "000000001100", "000000010000", "000000100000",
                              "000001000000", "000010000000", "000100000000", "001100000000",
                              "011000000000", "000000110000", "000001010000", "000010010000",
                              "000100010000", "001100010000", "011000010000", "000110000000",
                              "001110000000", "011010000000", "000110010000", "001110010000",
                              "011010010000"};
    const int bassBass[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 6, 7, 8, 9, 10, 11, 9, 10, 11, 9, 10, 11};
    const auto table = StringChords();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(table[i].Value, voicings[i]);
        EXPECT_EQ(table[i].Bass, voicingBass[i]);
    }
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(table[20 + i].Value, bassRows[i]);
        EXPECT_EQ(table[20 + i].Bass, bassBass[i]);
    }
}

TEST(ChordTables, SpreadVoicingsOfThreeToSixTones)
{
    // C major: C E G | -; C G | E; C E | G; C | E G; then the same with the root an octave up.
    const std::vector<std::uint64_t> major = SpreadVoicings("100010010000");
    // Each expected string has a '|' after the first octave for readability; it is erased before
    // comparing. The first four keep C low and move each subset of E and G up an octave, and the
    // last four repeat them with C an octave up too.
    const char* expected[] = {"100010010000|000000000000", "100000010000|000010000000",
                              "100010000000|000000010000", "100000000000|000010010000",
                              "100010010000|100000000000", "100000010000|100010000000",
                              "100010000000|100000010000", "100000000000|100010010000"};
    ASSERT_EQ(major.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        std::string text = expected[i];
        text.erase(12, 1);
        EXPECT_EQ(MaskToPattern(major[i], 24), text) << i;
    }
    // Counts by number of tones: three give 8, four give 16, five give 17, six give 33, and fewer
    // than three or more than six give none.
    EXPECT_EQ(SpreadVoicings("100010010001").size(), 16u); // four tones
    EXPECT_EQ(SpreadVoicings("101010010001").size(), 17u); // five: the close position with the root doubled
    EXPECT_EQ(SpreadVoicings("101010110001").size(), 33u); // six
    EXPECT_TRUE(SpreadVoicings("000010000010").empty());   // two tones
    EXPECT_TRUE(SpreadVoicings("000000000010").empty());   // one tone
    EXPECT_TRUE(SpreadVoicings("111111100000").empty());   // seven tones

    const std::vector<std::uint64_t> five = SpreadVoicings("101010010001");
    // The extra five-tone spread is the first one with bit 12 added, the root one octave up.
    EXPECT_EQ(five.back(), five.front() | (std::uint64_t(1) << 12));
}

// Rebuilds the expected pattern order group by group. First come the written voicing rows with
// their own Bass. Then come the spreads of the group's first 12 characters, with Bass 0 and the
// group's name. Last, each bass row is combined with every spread. Supplementary groups add their
// voicing rows, then each bass row under the group's first row. The walk must end exactly at the
// last pattern.
TEST(ChordTables, PatternListCountsSpreadsAndBassRows)
{
    const std::vector<ChordPattern> patterns = BuildChordPatterns();
    ASSERT_EQ(patterns.size(), kChordPatterns);

    // Walk the groups and check where every pattern comes from.
    const auto table = StringChords();
    std::size_t p = 0;
    for (const Group& g : SplitGroups(table)) {
        const T_StringChords& leading = table[g.first];
        // Spreads come from the head's first 12 characters only, so one group shares one set of
        // spreads.
        const std::vector<std::uint64_t> spread = SpreadVoicings(leading.Value.substr(0, 12));
        for (std::size_t i = g.first; i < g.voicingEnd; ++i, ++p) {
            std::uint64_t mask = 0;
            PatternToMask(table[i].Value, mask);
            ASSERT_EQ(patterns[p].Mask, mask);
            ASSERT_EQ(patterns[p].Bass, table[i].Bass);
        }
        for (std::uint64_t s : spread) {
            ASSERT_EQ(patterns[p].Mask, s);
            ASSERT_EQ(patterns[p].Bass, 0);
            ASSERT_EQ(patterns[p++].Name, leading.Name);
        }
        for (std::size_t i = g.voicingEnd; i < g.end; ++i) {
            std::uint64_t bass = 0;
            PatternToMask(table[i].Value, bass);
            for (std::uint64_t s : spread) {
                // The bass row fills positions 0–11 and the spread is shifted up 12, so the
                // spread's root sits one octave above the start of the bass row.
                ASSERT_EQ(patterns[p].Mask, bass | (s << 12));
                ASSERT_EQ(patterns[p++].Bass, table[i].Bass);
            }
        }
    }
    // The supplementary table: voicing rows, then bass rows under the leading row.
    const auto add = StringChordsAdd();
    for (const Group& g : SplitGroups(add)) {
        std::uint64_t leading = 0;
        PatternToMask(add[g.first].Value, leading);
        for (std::size_t i = g.first; i < g.voicingEnd; ++i, ++p) {
            std::uint64_t mask = 0;
            PatternToMask(add[i].Value, mask);
            ASSERT_EQ(patterns[p].Mask, mask);
        }
        for (std::size_t i = g.voicingEnd; i < g.end; ++i, ++p) {
            std::uint64_t bass = 0;
            PatternToMask(add[i].Value, bass);
            // In the supplementary table, bass rows sit under the whole leading voicing row, not
            // under its spreads, so each adds one pattern.
            ASSERT_EQ(patterns[p].Mask, bass | (leading << 12));
            ASSERT_EQ(patterns[p].Bass, add[i].Bass);
        }
    }
    EXPECT_EQ(p, patterns.size());
}

TEST(ChordTables, TwoToneHeadGetsNoSpreadsAndItsBassRowsAddNothing)
{
    // The rootless C7(9) group: its four voicing rows are followed at once by the next group.
    const std::vector<ChordPattern> patterns = BuildChordPatterns();
    const auto table = StringChords();
    std::size_t p = 0;
    for (const Group& g : SplitGroups(table)) {
        const T_StringChords& leading = table[g.first];
        const std::size_t spread = SpreadVoicings(leading.Value.substr(0, 12)).size();
        // The two-tone head gives no spreads. Its 24 bass rows then each combine with zero spreads
        // and add no patterns.
        if (leading.Value.substr(0, 12) == "000010000010") {
            EXPECT_EQ(spread, 0u);
            EXPECT_EQ(g.end - g.voicingEnd, 24u);
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ(patterns[p + i].Name, "C7(9)");
            EXPECT_EQ(patterns[p + 4].Mask & 0xFFF, 0b010000010101u); // next group: C D E Bb
            return;
        }
        // Skips a group in the same order as the pattern list: voicings, spreads, then one pattern
        // per spread for each bass row.
        p += (g.voicingEnd - g.first) + spread + (g.end - g.voicingEnd) * spread;
    }
    FAIL() << "rootless group not found";
}

TEST(ChordTables, FourToneHeadBassRowAddsSixteenPatterns)
{
    // The full CM7 group (C E G B): 8 voicing rows, 16 spreads, 7 bass rows of 16 each.
    const auto table = StringChords();
    for (const Group& g : SplitGroups(table)) {
        if (table[g.first].Value.substr(0, 12) != "100010010001")
            continue;
        EXPECT_EQ(SpreadVoicings("100010010001").size(), 16u);
        // With 16 spreads, the 7 bass rows give 112 patterns after the 8 voicings and 16 spreads,
        // 136 in all for this group.
        EXPECT_EQ(g.end - g.voicingEnd, 7u);
        return;
    }
    FAIL();
}

TEST(ChordTables, LookupTableHasEveryPatternInTwelveRoots)
{
    const ChordTable& t = ChordsRecTable();
    // The loop below reads row 12·p + r, so the twelve roots of each pattern lie side by side in
    // pattern order.
    ASSERT_EQ(t.ChordsRecCount, 91992);
    ASSERT_EQ(t.ChordsRec.size(), kChordsRecRows);

    // Row 0: C E G in close position.
    const T_ChordsRec& c = t.ChordsRec[0];
    EXPECT_EQ(c.Name, "C");
    EXPECT_EQ(c.ChordRoot, 0x31);
    EXPECT_EQ(c.ChordType, 0);
    EXPECT_EQ(c.Bass, 0);
    EXPECT_EQ(c.Topology, "100010010000" + std::string(36, '0'));

    // The same shape with root A is moved up nine places; G flat is never F sharp.
    EXPECT_EQ(t.ChordsRec[9].Name, "A");
    EXPECT_EQ(t.ChordsRec[9].ChordRoot, 0x36);
    EXPECT_EQ(t.ChordsRec[9].Topology, std::string(9, '0') + "100010010000" + std::string(27, '0'));
    EXPECT_EQ(t.ChordsRec[6].Name, "Gb");
    EXPECT_EQ(t.ChordsRec[6].ChordRoot, 0x25);

    const std::vector<ChordPattern> patterns = BuildChordPatterns();
    const char* roots[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // Root codes in the order C to B, with every black key spelled as a flat. Sharp spellings
    // never appear.
    const int codes[] = {0x31, 0x22, 0x32, 0x23, 0x33, 0x34, 0x25, 0x35, 0x26, 0x36, 0x27, 0x37};
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        for (int r = 0; r < 12; ++r) {
            const T_ChordsRec& row = t.ChordsRec[12 * p + r];
            // substr(1) drops the leading "C" of the pattern's name and puts the root's name in
            // front.
            ASSERT_EQ(row.Name, roots[r] + std::string(patterns[p].Name.substr(1)));
            ASSERT_EQ(row.ChordRoot, codes[r]);
            ASSERT_EQ(row.ChordType, patterns[p].Code);
            ASSERT_EQ(row.Bass, patterns[p].Bass);
            ASSERT_EQ(row.Topology.size(), 48u);
            // Moving to root r adds r leading zeros and shortens the pattern to 48 − r places. For
            // root A (r = 9), C E G becomes nine zeros, then "100010010000", then 27 zeros.
            ASSERT_EQ(row.Topology, std::string(r, '0') + MaskToPattern(patterns[p].Mask, 48 - r));
            // No pattern reaches beyond 37 positions, so moving it never loses a note.
            ASSERT_EQ(Notes(t.Mask(12 * p + r)), Notes(patterns[p].Mask)) << row.Name;
        }
    }
}

TEST(ChordTables, IndexFindsTheFirstRowOfEveryTopology)
{
    const ChordTable& t = ChordsRecTable();
    std::unordered_map<std::uint64_t, std::int32_t> first;
    // try_emplace keeps the first index seen for each mask, so the map holds the lowest row of
    // every topology.
    for (std::int32_t i = 0; i < t.ChordsRecCount; ++i)
        first.try_emplace(t.Mask(i), i);
    for (const auto& [mask, row] : first)
        ASSERT_EQ(t.Find(mask), row);
    EXPECT_EQ(t.Find(t.ChordsRec[0].Topology), 0);
    // An all-zero mask or pattern never maps to a row. The string form also rejects wrong lengths
    // and characters other than '0' and '1'.
    EXPECT_EQ(t.Find(std::uint64_t(0)), -1);
    EXPECT_EQ(t.Find(std::string(48, '0')), -1);
    EXPECT_EQ(t.Find("100010010000"), -1);                       // not 48 characters
    EXPECT_EQ(t.Find("10001001000x" + std::string(36, '0')), -1); // not a pattern
    EXPECT_EQ(t.Find("111111111111" + std::string(36, '0')), -1); // no such chord
}

TEST(ChordTables, SameShapeUnderTwoNamesKeepsTheLowerIndex)
{
    // C E G A is C6 in close position and also Am7 with C lowest: C6 comes first.
    const ChordTable& t = ChordsRecTable();
    // Find returns the lowest row, so when two names share a shape, the earlier pattern wins the
    // recogniser's answer.
    const std::int32_t row = t.Find("100010010100" + std::string(36, '0'));
    ASSERT_GE(row, 0);
    EXPECT_EQ(t.ChordsRec[row].Name, "C6");
    // Every row found by the index has no earlier row with the same topology.
    for (std::int32_t i = 0; i < row; ++i)
        ASSERT_NE(t.ChordsRec[i].Topology, t.ChordsRec[row].Topology);
}

TEST(ChordTables, EveryWrittenVoicingNamesItselfInAllRoots)
{
    // A voicing row is only worth its line when the recogniser reaches it: its notes, played in
    // any root, must come back with the row's name. C E | E is the one exception (the model
    // group's): its top E doubles the E below, and the recogniser drops such a doubling.
    const ChordTable& t = ChordsRecTable();
    auto check = [&](std::span<const T_StringChords> table) {
        for (const T_StringChords& row : table) {
            // Bass rows are skipped because they are not voicings of their own.
            if (row.Value.size() < 24 || row.Value == "100010000000000010000000")
                continue;
            for (int r = 0; r < 12; ++r) {
                TChord chord;
                chord.Topology.assign(128, '0');
                for (std::size_t i = 0; i < row.Value.size(); ++i)
                    if (row.Value[i] == '1')
                        chord.Topology[36 + r + i] = '1';
                std::string pattern;
                // The table is passed explicitly here, so FindChord searches this table.
                FindChord(chord, pattern, t);
                ASSERT_EQ(chord.Name, std::string(RootName(r)) + std::string(row.Name.substr(1)))
                    << row.Value << " root " << r;
                ASSERT_EQ(chord.Bass, row.Bass) << row.Value << " root " << r;
            }
        }
    };
    check(StringChords());
    check(StringChordsAdd());
}

TEST(ChordTables, WrittenVoicingRowsAreDistinct)
{
    std::set<std::string_view> seen;
    // Only voicing rows must be unique across both tables; bass rows are not collected.
    for (auto table : {StringChords(), StringChordsAdd()})
        for (const T_StringChords& row : table)
            if (row.Value.size() >= 24) {
                EXPECT_TRUE(seen.insert(row.Value).second) << row.Value;
            }
}

TEST(ChordTables, FirstRowOfANameForTheKeyDetection)
{
    const ChordTable& t = ChordsRecTable();
    EXPECT_EQ(t.FirstRowOfName("C"), 0);
    // The row found must carry the name, hold more than two notes, and have no earlier row with
    // that name and more than two notes. Rows with one or two notes are passed over.
    for (const char* name : {"Ebm7", "Db", "Bbm", "GM7(#11)", "AbmM7(b5)", "B7(b13)", "Gsus2"}) {
        const std::int32_t row = t.FirstRowOfName(name);
        ASSERT_GE(row, 0) << name;
        EXPECT_EQ(t.ChordsRec[row].Name, name);
        EXPECT_GT(Notes(t.Mask(row)), 2);
        for (std::int32_t i = 0; i < row; ++i)
            ASSERT_FALSE(t.ChordsRec[i].Name == name && Notes(t.Mask(i)) > 2) << name;
    }
    // Sharp spellings, Cb, H, an empty name, an unknown suffix and an unknown letter all give −1.
    for (const char* name : {"C#", "F#m", "Cb", "H7", "", "Cmaj7", "X"})
        EXPECT_EQ(t.FirstRowOfName(name), -1) << name;

    // Returns the topology of the same row FirstRowOfName finds, or nullptr when the name is
    // unknown.
    const std::string* topology = FirstTableTopologyOfName("Am");
    ASSERT_NE(topology, nullptr);
    EXPECT_EQ(*topology, t.ChordsRec[t.FirstRowOfName("Am")].Topology);
    EXPECT_EQ(FirstTableTopologyOfName("A#m"), nullptr);
}

// ctest runs each test in a process of its own, so here the first use comes from several
// threads at once: they must all get one complete table, the same as a fresh build.
TEST(ChordTables, ProcessWideTableIsBuiltOnceAndComplete)
{
    std::vector<const ChordTable*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &ChordsRecTable(); });
    for (std::thread& t : threads)
        t.join();
    // All threads must get back the same object, not separate builds.
    for (const ChordTable* t : seen)
        EXPECT_EQ(t, seen[0]);

    // A separate build is compared row by row, by name and topology. The name search must agree
    // with it too, so the shared table is complete after the concurrent first use.
    const ChordTable fresh = BuildChordsRec();
    const ChordTable& shared = *seen[0];
    ASSERT_EQ(shared.ChordsRecCount, fresh.ChordsRecCount);
    ASSERT_EQ(shared.ChordsRec.size(), fresh.ChordsRec.size());
    for (std::size_t r = 0; r < fresh.ChordsRec.size(); ++r) {
        ASSERT_EQ(shared.ChordsRec[r].Name, fresh.ChordsRec[r].Name) << r;
        ASSERT_EQ(shared.ChordsRec[r].Topology, fresh.ChordsRec[r].Topology) << r;
    }
    for (const char* name : {"C", "Am7", "F#m7(b5)"})
        EXPECT_EQ(shared.FirstRowOfName(name), fresh.FirstRowOfName(name)) << name;
}
