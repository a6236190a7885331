#pragma once
// Chords from the song's XF chord events, and the XF chord-event data of a chord name.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chordimport/ChordImportTypes.h"
#include "chords/Keys.h"
#include "song/Song.h"

namespace lv {

// A song offers its XF chords for import from this many chords on (and only when they come
// from one track).
inline constexpr std::int32_t kMinXFChords = 6;

bool XFChordsAvailable(const Song& song);

using XFChordBytes = std::array<std::uint8_t, 7>;

// The 7 data bytes of an XF chord meta event (43 7B 01 root type bass basstype) for a chord
// name; nullopt when the name does not start with a note letter. Both parts are respelled first
// (SpellChord). `nameIsGerman` says the name is already in German spelling ("B" B flat, "H" B),
// as printed names are; German roots are turned back into note letters before encoding.
std::optional<XFChordBytes> ChordToXF(std::string_view name, const SpellOptions& spell,
                                      bool nameIsGerman = false);

struct XFPreparation {
    std::vector<TChordsArrayRec> XFChordsArray;
    std::int32_t XFChordsOffset = 0;
    bool SharpPresent = false;
    bool PlaceholdersAdded = false; // the song had no syllables: one "xxxxx " per chord
};

// Offsets of the XF chords near a quarter-note boundary that falls on beat 1 of a measure, and
// their average (negative for chords that come late, positive for early ones).
std::int32_t EstimateXFOffset(const Song& song, std::vector<TChordsArrayRec>& xfChords);

// The XF chords as the dialog lists them. A song without syllables gets a placeholder syllable
// per chord (and its backup), so the chords have something to stand above.
XFPreparation PrepareXFChordsArray(Song& song);

// The chord list the insertion writes: every XF chord respelled. Empty when the song has no
// backed-up syllables (then nothing is imported).
std::vector<THyphenArr> XFChordsToInsert(const Song& song, const std::vector<TChordsArrayRec>& xf,
                                         const SpellOptions& spell);

} // namespace lv
