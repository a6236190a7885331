#pragma once
// The MTC listing: the syllable array as editable text, one line per syllable. Each line is the
// syllable's measure.beat.ticks string (fixed width), one space and the syllable in a visible
// notation: inner blanks as "_", hyphens as "=", a "-" after a syllable that continues its word,
// and a marker line for every line break.
//
// Threading: GUI thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "song/Song.h"

namespace lv {

// The listing's line for a line break.
inline constexpr std::string_view kNewLineMarker = "*****_Neue_Zeile_*****";

// Characters of the MTC part: 3 measure digits (4 in songs of 1000 measures or more), 2 beat
// digits, the time base's tick digits and the two dots. The text starts after one more blank.
std::size_t MtcWidth(const Song& song);

// The notation of one syllable (without its MTC part).
std::string MtcDisplayText(std::string_view text);

// A syllable that ends a text line needs no continuation mark: the "-" that ends the line before
// every marker line (from the second line on) goes, unless the line ends with "--".
void ShortenBeforeMarkers(std::vector<std::string>& lines);

// The listing of pieces 0 ... HyphenArrayElements - 1, with the shortening applied.
std::vector<std::string> BuildMtcListing(const Song& song);

// Where the caret goes when the listing is shown: at the end of the current syllable's text
// (before its trailing blank or continuation mark), its line a few lines below the top.
struct MtcCaret {
    std::int32_t Line = 0;
    std::int32_t Column = 0;           // code points from the line's start
    std::int32_t FirstVisibleLine = 0;
};
MtcCaret MtcCaretFor(const std::vector<std::string>& lines, std::int32_t currentHyphen);

} // namespace lv
