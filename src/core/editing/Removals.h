#pragma once
// The two clean-up commands of the text: removing every chord line (and every empty line), and
// removing punctuation from every syllable. Both write an MTC listing with what is to go left
// out or filtered; ending the MTC editor on it builds the new syllable array.
//
// Threading: GUI thread only.
#include <string>
#include <string_view>
#include <vector>

#include "song/Song.h"

namespace lv {

// A syllable that stands alone on its line is a chord line when each of its words (separated by
// blanks, ":" and "|") is "/", "-", a chord name of the standard spelling, or X/Y with X a chord
// name and Y, or X's first letter followed by Y, a chord name. Section words do not pass.
bool IsRemovableChordLine(std::string_view text);

// Whether the punctuation removal keeps a character.
bool IsKeptCharacter(char32_t cp);

// The text with every character the punctuation removal does not keep taken out.
std::string WithoutPunctuation(std::string_view text);

// The listing without chord lines and empty lines: a syllable alone on its line that is blank or
// a chord line is left out together with its line break; texts are listed without the editor's
// notation, with "-" after a syllable that continues its word.
std::vector<std::string> BuildChordRemovalListing(const Song& song);

// The listing with every syllable filtered by WithoutPunctuation; a syllable left empty is
// listed without text, so ending the editor drops it.
std::vector<std::string> BuildPunctuationRemovalListing(const Song& song);

} // namespace lv
