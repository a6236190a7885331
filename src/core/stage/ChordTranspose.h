#pragma once
// Chord names, chord lines and the key moved by semitones, spelled the way the new key writes
// its notes: the root and a slash bass move, the rest of the name stays.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/ChordLines.h"

namespace lv {

// How accidentals are written after a transposition: '#' sharps, 'b' flats, '-' let each
// chord's own root decide (as in C major, whose scale has no accidentals to follow).
struct ChordSpelling {
    char Preference = '-';
    bool UseGermanChords = false;
};

// The key name moved by semitones, written as the key table writes it ("F" +2 -> "G",
// "Am" +1 -> "Bbm"); nullopt for names that are no key ("-", "o").
std::optional<std::string> TransposeKeyName(std::string_view key, int semitones);

// The flat/sharp preference of a key of the table ('-' for C major, A minor and non-keys).
char KeySpellingPreference(std::string_view key);

// The key name of a key-signature event's two bytes (sf, mi).
std::optional<std::string> KeyNameOfSignature(int sf, int mi);

// Every name a key signature can give, majors first, each group in alphabetical order.
std::vector<std::string> KeyNamesOfSignatures();

// One chord name moved: "F/A" -1 -> "E/G#". Names without a readable root stay as they are.
// German names are read ("H", "B" for B flat) and written when the spelling asks for them.
std::string TransposeChordName(std::string_view name, int semitones, const ChordSpelling& spelling);

// A text line whose chord tokens move; everything that is not a chord stays. Each word keeps its
// column; when a name grows, the words after it on the line move right only as far as needed to
// keep one blank between words. Columns count characters, not bytes.
std::string TransposeChordLine(std::string_view line, int semitones, const ChordSpelling& spelling,
                               const ChordLineRules& rules);

// A tone byte of an XF chord event (high nibble the accidental, 3 natural; low nibble the letter,
// 1 C ... 7 B) moved and spelled with flats or sharps. Other bytes (no bass) stay.
std::uint8_t TransposeXfTone(std::uint8_t tone, int semitones, bool flats);

} // namespace lv
