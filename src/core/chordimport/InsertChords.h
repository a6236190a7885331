#pragma once
// Writing imported chords into the page: every chord goes above the syllable nearest to it, and
// the syllable array is rebuilt so that chord lines and lyric lines alternate, chord line first.
// Instrumental passages get placeholder syllables ("**** " per beat, or one placeholder per
// chord) so their chords have something to stand above.
#include <cstdint>
#include <string>
#include <vector>

#include "chordimport/ChordImportTypes.h"
#include "song/Song.h"

namespace lv {

// Restores the syllable array from its backup (the lyrics without imported chords).
void RestoreHyphensFromBackup(Song& song);

// Starts from the backed-up syllables and writes the chords in: `offset` is the ticks the chords
// come early (positive) or late (negative); `chordTextWords` are the section words after which a
// line takes chord names in the text itself. Sets TextChanged.
void InsertImportedChords(Song& song, const std::vector<THyphenArr>& chords, std::int32_t offset,
                          const std::vector<std::string>& chordTextWords);

} // namespace lv
