#pragma once
// What the stage view shows at a moment of the song: the line being sung with the chord line
// above it, how much of it is sung, and the next lyric lines with their chords. Built from the
// page's lines and the highlight (line and sung characters) the window already follows.
//
// Threading: any; plain values in, plain values out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lyrics/ChordLines.h"

namespace lv {

struct StageLine {
    std::string Chords; // the chord line above the lyric line; empty when it has none
    std::string Lyrics;
    bool operator==(const StageLine&) const = default;
};

struct StageFrame {
    StageLine Current;
    std::int32_t SungChars = 0;  // characters (code points) of Current.Lyrics already sung
    std::vector<StageLine> Next; // the lyric lines that follow, at most as many as asked for
    bool operator==(const StageFrame&) const = default;
};

// The lines the stage view shows below the current one.
inline constexpr std::size_t kStageNextLines = 2;

// The frame for page line `line` with `sungChars` characters of it sung (counted from the line's
// start, as the highlight counts them). A chord line directly above a lyric line goes with it.
// When `line` is blank or a chord line, the line to come is the current one, nothing of it sung.
// For the next lines blank lines are skipped, and a chord line with no lyric line under it (an
// instrumental bar) is a next line of its own, with empty lyrics. The indentation a lyric line
// shares with its chord line is dropped (the columns stay aligned), and the sung characters are
// counted without it; blanks at the ends of lines are dropped. A line outside the page gives an
// empty frame.
StageFrame MakeStageFrame(const std::vector<std::string>& pageLines, std::int32_t line, std::int32_t sungChars,
                          const ChordLineRules& rules, std::size_t nextLines = kStageNextLines);

} // namespace lv
