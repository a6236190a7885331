#pragma once
// Keys and spelling of imported chords: the table of the twelve major keys with their relative
// minors, finding the key from the chords detected over a song, writing the song's key signature,
// and respelling chord names with flats, sharps or German names (B flat "B", B "H").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chords/ChordTypes.h"
#include "song/Song.h"

namespace lv {

struct TTonleiter {
    std::string ChordMaj;   // major key name
    std::string ChordMin;   // relative minor key name
    std::string Matrix;     // the scale's pitch classes, 12 x "0"/"1", position 1 = C
    std::string Notes;      // the scale's note names
    char ScaleType = '-';   // '-' no accidentals, '#' sharps, 'b' flats
    std::string Swaps;      // "-" in every row
};

// The key table, twelve rows from C major round the circle of fifths.
const std::array<TTonleiter, 12>& Tonleitern();

// Reduces a chord name to its root with a minor mark ("Cm7" -> "Cm", "Eb7" -> "Eb",
// "CM7" -> "C"). Names whose first three characters end in "m" without an accidental before it
// name no root we know: nullopt (the last-chord fallback turns them into "-").
std::optional<std::string> ReduceChordName(std::string_view name);

// Sets KeySignature, KeySignType and ScalePattern from a list of (reduced) chord names: the key
// whose scale is exactly the set of the chords' notes, major when fewer than two names are minor.
void KeyFromChords(const std::vector<std::string>& names, KeyState& key);

// The key from the per-measure chord list, in three passes over the analysed measure range
// (first beats, all beats, beats weighted by length), with the last-chord fallback. Fills
// KeySignLastChord from the last beat with a chord in the range.
KeyState DetectKey(const std::vector<TMeasureRec>& measures);

// The measures DetectKey looks at, 1-based and inclusive; empty when first > last.
struct MeasureRange {
    std::int32_t First = 1;
    std::int32_t Last = 0;
};
MeasureRange KeyMeasureRange(std::int32_t measureCount);

// sf (sharps positive, flats negative) and mi (1 minor) of a key name; nullopt for names that
// are not keys of the table ("-", "o", "Abm" ...).
std::optional<std::pair<std::int8_t, std::uint8_t>> KeySignatureBytes(std::string_view keyName);

// Writes sf and mi into the song's key-signature event (the file's first one, or the
// placeholder at the start of track 0). Only for key names of the table; returns whether it
// wrote.
bool WriteKeySignature(Song& song, std::string_view keyName);

// The spelling boxes after key detection: flats for a flat key, sharps for a sharp key,
// unchanged otherwise.
void PresetSpelling(char keySignType, bool& flat, bool& sharp);

struct SpellOptions {
    bool Flat = true;            // the "b" box
    bool UseGermanChords = false;
};

// Respells the root of a chord name with flats or sharps (the slash bass keeps its spelling)
// and, with German names, writes B flat as "B" and B as "H" in root and bass.
std::string SpellChord(std::string_view name, const SpellOptions& options);

} // namespace lv
