#pragma once
// The vocabulary of chord names typed in text: 3264 names in two columns of equal length, the
// standard spelling and the German one (B for B flat, H for B). Used to decide whether a word of
// a text line is a chord. The table is constant for the whole run and built on first use.
//
// Threading: the first call builds the table under the language's static-init guard; after that
// every function is read-only and safe from any thread.
#include <cstdint>
#include <string_view>

namespace lv {

enum class ChordColumn { Standard, German };

inline constexpr int kChordNameCount = 3264;
inline constexpr int kChordSuffixCount = 136;

// Entry `index` (0 ... 3263) of a column; empty outside that range.
std::string_view ChordNameAt(ChordColumn column, int index);

// The first entry of the column equal to `name` (case-sensitive), or -1. Answers exactly like a
// search from entry 0 upwards, through a hash table.
int ChordNameIndex(ChordColumn column, std::string_view name);

inline bool IsChordName(ChordColumn column, std::string_view name)
{
    return ChordNameIndex(column, name) >= 0;
}

} // namespace lv
