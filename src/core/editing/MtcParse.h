#pragma once
// Ending the MTC editor: the listing is read back into a new syllable array. Lines that were
// emptied go, runs of marker lines are cut to two, every line's text loses its notation and its
// measure.beat.ticks part becomes a position; positions that went backwards are put 4 ticks after
// their predecessor.
//
// Threading: GUI thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

enum class MtcEndStatus {
    Done,        // the song holds the new syllable array
    TooFewLines, // fewer than 3 lines: the editor stays on, nothing changed
    BadLine,     // a line's position cannot be read: the editor stays on, nothing changed
};

struct MtcEndResult {
    MtcEndStatus Status = MtcEndStatus::Done;
    std::int32_t LineNumber = 0; // BadLine: 1-based line of the listing as the user sees it
    std::string LineText;        // BadLine: that line
};

// The text part of a listing line read back: notation undone, a trailing blank for a syllable
// that ends its word, apostrophe-like marks made apostrophes. A marker yields "\r".
std::string ParseMtcText(std::string textPart);

// Parses the listing and, when every line reads, replaces the song's syllable array (ended by a
// line break and the closing entry at MaxSongPosition) and sets TextChanged. A syllable keeps its
// UndoSongPosition when it stays at its index and position. Writing the lyrics track is the
// caller's step.
MtcEndResult EndMtcListing(Song& song, const std::vector<std::string>& lines);

// The message for a BadLine result ("\r" separates its lines).
std::string MtcBadLineMessage(const MtcEndResult& result, Language lang);

} // namespace lv
