#pragma once
// The edit-chords mode's working copy of the syllable array. Every chord line and every empty
// line of the page is tied to the line of the text view that shows it; lyric lines are shown in
// brackets and never read back. Ending the mode takes the tied lines' new texts from the view.
//
// Threading: GUI thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "lyrics/ChordLines.h"
#include "song/Song.h"

namespace lv {

struct EditChordsCopy {
    // The working copy: HyphenEditArrayElements counted entries and one spare. ChordLineIdx is
    // the 0-based view line whose text replaces the entry's Text at the end, or -1.
    std::vector<THyphens> HyphenEditArray;
    std::int32_t HyphenEditArrayElements = 0;
    // The view's lines: " " + text for chord lines and empty lines, "[" + text + "]" otherwise.
    std::vector<std::string> ViewLines;
};

// Builds the working copy and its view lines from the song's syllable array. Two neighbouring
// line breaks (and a line break at the very start) get a blank entry " " between them, 4 ticks
// before the second, so that every empty line holds a piece the user can type chords into.
EditChordsCopy BeginEditChords(const Song& song, const ChordLineRules& rules);

// Writes the view's lines back: each tied entry gets its view line without the first character
// (an empty text when the line is missing); a tied line's other pieces are dropped, so a chord
// line made of several pieces is not written twice. The copy then replaces the syllable array,
// ended by a line break and the closing entry at MaxSongPosition. Sets TextChanged.
void EndEditChords(Song& song, const EditChordsCopy& copy, const std::vector<std::string>& viewLines);

} // namespace lv
