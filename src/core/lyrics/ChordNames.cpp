/*
 * Builds two chord-name tables, standard and German spelling, each combining every root with every
 * suffix, and answers lookups from index to name and from name to index. Index i takes root i % 12
 * and suffix (i / 12) % kChordSuffixCount; the first 12 * kChordSuffixCount entries use flat roots
 * and the second half sharp roots. The German column names roots 10 and 11 "B" and "H" in both
 * halves. Both columns are built once, on the first lookup, and a name lookup answers with the
 * lowest index that carries the name.
 */
#include "lyrics/ChordNames.h"

#include <array>
#include <string>
#include <unordered_map>

namespace lv {
namespace {

// Every spelling of a chord type that people type above lyrics; the degree sign is U+00B0.
constexpr std::array<std::string_view, kChordSuffixCount> kSuffixes = {
    "", "+", "+5", "+5/7", "+5(7)", "+7", "+9", "-", "-5", "-5/7", "-5(7)", "-7", "-9",
    "\u00B0", "\u00B07", "\u00B0j7", "13", "1+2+5", "1+5", "1+8", "2", "4", "47", "4/7",
    "4(7)", "5", "5+", "5-", "(b5)", "6", "69", "6/9", "6(9)", "7", "79", "7(9)", "7/9",
    "7/9/#11", "7/9/13", "7/9/b13", "7/b9", "7(b9)", "7/b9/#11", "7/b9/13", "7/b9/b13", "7/#9",
    "7(#9)", "7/#9/#11", "7/#9/b13", "7#11", "7(#11)", "7/#11", "7/13", "7(13)", "7/13/sus4",
    "7/b13", "7(b13)", "7\u00B0", "7+", "7+5", "7b5", "7(b5)", "7aug", "7sus4", "7/sus4", "9",
    "9+", "9-", "0", "07", "add9", "aug", "aug7", "dim", "dim7", "j", "j7", "j9", "m", "m-5",
    "m5-7", "m6", "m6/9", "m6(9)", "m7", "m7+", "m7-5", "m7b5", "m7(b5)", "m7/b5", "m7/9",
    "m7(9)", "m7/9/11", "m7/11", "m7_11", "m7(11)", "m9", "m(9)", "m_add9", "m_add11", "m_maj7",
    "m_maj7/9", "mM7", "mM7b5", "mM7(b5)", "mM7_9", "mM7(9)", "msus4", "maj", "maj7", "maj7/9",
    "maj7(9)", "maj7/9/13", "maj7/#5", "maj7/#11", "maj7/13", "maj7(13)", "maj7+5", "maj7+11",
    "maj9", "mj7", "mj9", "sus2", "sus4", "M", "M6", "M6(9)", "M7", "M7b5", "M7/9", "M7(9)",
    "M7#11", "M7(#11)", "M7aug", "M9", "M(9)"};

constexpr std::array<std::string_view, 12> kFlatRoots = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                         "Gb", "G",  "Ab", "A",  "Bb", "B"};
constexpr std::array<std::string_view, 12> kSharpRoots = {"C",  "C#", "D",  "D#", "E",  "F",
                                                          "F#", "G",  "G#", "A",  "A#", "B"};

static_assert(kChordNameCount == 12 * 2 * kChordSuffixCount);

struct Column {
    std::array<std::string, kChordNameCount> names;
    // The keys view the strings in names, so they depend on names staying in place and unchanged
    // after Fill.
    std::unordered_map<std::string_view, int> firstIndex; // keys point into `names`
};

std::string_view RootOf(int index, bool german)
{
    // For example, index 13 gives r = 1 and s = 1, so "Db" with suffix "+"; index 12 *
    // kChordSuffixCount + 1 falls in the sharp half and gives "C#" with the empty suffix.
    const int r = index % 12;
    const int s = index / 12;
    if (german && r == 10)
        return "B";
    if (german && r == 11)
        return "H";
    return s < kChordSuffixCount ? kFlatRoots[r] : kSharpRoots[r];
}

struct Table {
    Column standard;
    Column german;

    Table()
    {
        Fill(standard, false);
        Fill(german, true);
    }

    static void Fill(Column& col, bool german)
    {
        // Reserving for every index is enough, as duplicates only lower the number of distinct
        // keys.
        col.firstIndex.reserve(kChordNameCount);
        for (int i = 0; i < kChordNameCount; ++i) {
            const std::string_view suffix = kSuffixes[(i / 12) % kChordSuffixCount];
            col.names[i] = std::string(RootOf(i, german)).append(suffix);
        }
        // Names repeat (the natural roots appear in both halves); the first entry answers.
        for (int i = 0; i < kChordNameCount; ++i)
            col.firstIndex.try_emplace(col.names[i], i);
    }
};

const Table& GetTable()
{
    // The tables are built on the first call and then shared by every lookup in both columns.
    static const Table table;
    return table;
}

const Column& ColumnOf(ChordColumn column)
{
    const Table& t = GetTable();
    return column == ChordColumn::German ? t.german : t.standard;
}

} // namespace

std::string_view ChordNameAt(ChordColumn column, int index)
{
    // An index outside the table gives an empty view rather than a name.
    if (index < 0 || index >= kChordNameCount)
        return {};
    return ColumnOf(column).names[index];
}

int ChordNameIndex(ChordColumn column, std::string_view name)
{
    const Column& col = ColumnOf(column);
    const auto it = col.firstIndex.find(name);
    // The match is exact and case-sensitive; an unknown name gives -1.
    return it == col.firstIndex.end() ? -1 : it->second;
}

} // namespace lv
