#pragma once
// A loop written as text, "A-B": both ends are song times in milliseconds ("15000-32000") or
// measures ("m5-m9", the last measure played whole, so the loop ends where measure 10
// starts); the two forms may be mixed. The range is in the song's milliseconds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

// [StartMs, EndMs): the player jumps back to StartMs, and nothing due at or after EndMs sounds.
struct LoopRange {
    std::int32_t StartMs = 0;
    std::int32_t EndMs = 0;
};

enum class LoopRangeError {
    None,
    BadText,          // not "A-B" of milliseconds or measures
    EndNotAfterStart, // B <= A
    BeyondSong,       // a measure after the last one, or a time after the song's end
};

struct LoopRangeResult {
    std::optional<LoopRange> Range;
    LoopRangeError Error = LoopRangeError::None;
    std::string Message; // the user's text for the error, in the run's language
};

// A measure range that runs past the song's end (its last measure is longer than what is left
// of the song) ends with the song, where the player stops anyway.
LoopRangeResult ParseLoopRange(const Song& song, std::string_view text, Language lang);

} // namespace lv
