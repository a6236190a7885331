#pragma once
// The chord vocabulary: two source tables of voicings written with the root C, and the lookup
// table that holds every voicing in all twelve roots with its printable name and XF codes.
//
// A pattern is a string of "0" and "1": position i (from 1) stands for i - 1 semitones above the
// pattern's first position. Inside the program a 48-character pattern is also kept as a 48-bit
// mask, bit i - 1 for position i.
//
// The table is built once (ChordsRecTable) and read-only afterwards; reading it from several
// threads is safe.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

// One row of a source table.
struct T_StringChords {
    std::string_view Name;  // chord name with root C: "C", "Cm7", "CM7(#11)", ...
    std::uint8_t Code;      // chord-type code (XF numbering, 34 for the types XF lacks)
    std::uint8_t Bass;      // 0 none; 1 ... 11: the bass lies this many semitones below the root
    std::string_view Value; // voicing row: 24 or more characters; bass row: 12 characters
};

inline constexpr std::size_t kStringChordsRows = 1034;    // 512 voicing rows, 522 bass rows
inline constexpr std::size_t kStringChordsAddRows = 127;  // 70 voicing rows, 57 bass rows
inline constexpr std::size_t kChordPatterns = 7666;       // patterns with root C
inline constexpr std::size_t kChordsRecRows = 12 * kChordPatterns;

std::span<const T_StringChords> StringChords();
std::span<const T_StringChords> StringChordsAdd();

// One row of the lookup table.
struct T_ChordsRec {
    std::uint8_t Bass = 0;      // copied from the source row
    std::uint8_t ChordRoot = 0; // XF root code: high nibble accidental (2 flat, 3 natural), low nibble letter
    std::uint8_t ChordType = 0; // copied from the source row's Code
    std::string Name;           // printable name with the real root, for example "Ebm7"
    std::string Topology;       // the pattern, always 48 characters
};

// A pattern with root C, before it is written in the twelve roots.
struct ChordPattern {
    std::string_view Name;
    std::uint8_t Code = 0;
    std::uint8_t Bass = 0;
    std::uint64_t Mask = 0; // 48 bits
};

// The lookup table with an index on the topology that keeps the first-match order.
class ChordTable {
public:
    std::vector<T_ChordsRec> ChordsRec;
    std::int32_t ChordsRecCount = 0;

    // Index of the first row whose topology equals the pattern, -1 none.
    std::int32_t Find(std::uint64_t mask) const;
    // The same for a pattern of "0"/"1"; -1 when it is not exactly 48 such characters.
    std::int32_t Find(std::string_view pattern) const;

    // The topology of a row as a mask.
    std::uint64_t Mask(std::int32_t row) const { return masks_[static_cast<std::size_t>(row)]; }

    // Index of the first row whose name equals `name` and whose topology sounds more than two
    // notes, -1 none (sharp spellings and unknown names have none).
    std::int32_t FirstRowOfName(std::string_view name) const;

private:
    friend ChordTable BuildChordsRec();
    struct Slot {
        std::uint64_t Key; // mask; 0 = empty (every pattern sounds at least one note)
        std::int32_t Row;
    };
    std::vector<Slot> slots_;
    std::uint64_t slotMask_ = 0;
    std::vector<std::uint64_t> masks_;
    std::vector<std::pair<std::string_view, std::int32_t>> firstPatternOfSuffix_;
};

// XF root code and flat root name of the root r semitones above C (0 ... 11).
std::uint8_t RootCode(int r);
std::string_view RootName(int r);

// The patterns with root C in table order: the main table group by group (voicing rows, spread
// voicings, bass rows under the spread voicings), then the supplementary table (voicing rows, bass
// rows under the group's leading row).
std::vector<ChordPattern> BuildChordPatterns();

// The spread voicings of a head pattern (its first 12 characters count), in table order, as
// 24-bit masks; empty when the head has fewer than three or more than six tones.
std::vector<std::uint64_t> SpreadVoicings(std::string_view head);

// Builds the lookup table: every pattern in the twelve roots, row 12 p + r for pattern p and root r.
ChordTable BuildChordsRec();

// The process-wide table, built on first use (the program's start calls it before any window).
const ChordTable& ChordsRecTable();

// Pattern text and mask of the given length (positions beyond the mask are "0").
std::string MaskToPattern(std::uint64_t mask, std::size_t length = 48);
// Mask of a "0"/"1" pattern of at most 64 characters; false for other characters or lengths.
bool PatternToMask(std::string_view pattern, std::uint64_t& mask);

} // namespace lv
