#pragma once
// Song positions as exact nanoseconds. The events keep their millisecond times (rounded, as the
// display and the seek rules use them); an output that places events to the audio frame needs
// the unrounded time, with the tempo segments' lengths summed without rounding.
#include <cstdint>
#include <vector>

#include "song/Song.h"

namespace lv {

class ExactTimeLine {
public:
    ExactTimeLine() = default;
    explicit ExactTimeLine(const Song& song);

    // Nanoseconds from the song's start to a song position (positions before 0 count as 0).
    std::int64_t NsOf(std::int32_t songPosition) const;

    // The same for positions that only grow (a track's events): `hint` keeps the segment between
    // calls, so a whole track is timed in one pass.
    std::int64_t NsOf(std::int32_t songPosition, std::size_t& hint) const;

private:
    struct Segment {
        std::int32_t Position = 0;
        double StartNs = 0;
        double NsPerTick = 0;
    };
    std::vector<Segment> segments_;
};

} // namespace lv
