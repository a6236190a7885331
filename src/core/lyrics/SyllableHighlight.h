#pragma once
// Which part of the page is "being sung" at a song position: the current line from its start
// through the current syllable, and the first line the view should show so that the current
// line stays five lines below the top. The window only applies the result to its text view.
//
// Threading: GUI thread (it reads the syllable array, which only the GUI thread changes).
#include <cstdint>
#include <optional>

#include "song/Song.h"

namespace lv {

struct SyllableHighlight {
    std::int32_t CurrentHyphen = -1;   // the current syllable; -1 before the second one starts
    std::int32_t Line = 0;             // the page line that holds it (a line break piece ends a line)
    std::int32_t FirstVisibleLine = 0; // Line - 5, not below 0
    std::int32_t Length = 0;           // characters (code points) selected from the line's start
};

// Lines the current line stays below the top of the view.
inline constexpr std::int32_t kHighlightLinesAbove = 5;

// The highlight for a song position in ticks; nullopt when the song has no syllables.
std::optional<SyllableHighlight> FindSyllableHighlight(const Song& song, std::int32_t positionTicks);

} // namespace lv
