/*
 * Builds piecewise-linear tempo segments from the song's time map once and answers nanosecond
 * times from them. Each segment's start is the running sum of the ones before, kept unrounded in
 * double, so no per-segment rounding accumulates.
 */
#include "ExactTime.h"

#include <algorithm>
#include <cmath>

namespace lv {

ExactTimeLine::ExactTimeLine(const Song& song)
{
    const std::uint16_t timeBase = song.SourceTimeBase ? song.SourceTimeBase : 480;
    // The segments before the closing ones; without a time map the song runs at 120 bpm.
    const std::int32_t real = std::max<std::int32_t>(song.TimeZoneElements - 1, 0);
    double start = 0;
    for (std::int32_t j = 0; j < real && std::size_t(j) < song.TimeZone.size(); ++j) {
        const TTimeZone& z = song.TimeZone[std::size_t(j)];
        if (!segments_.empty()) {
            const Segment& before = segments_.back();
            start += double(z.SongPosition - before.Position) * before.NsPerTick;
        }
        const double usPerQuarter = z.TempoLongInt > 0 ? double(z.TempoLongInt) : 500000.0;
        // NsPerTick is microseconds per quarter over ticks per quarter, times 1000: 500000
        // microseconds at 480 ticks gives about 1041666.7 ns per tick.
        segments_.push_back({z.SongPosition, start, usPerQuarter * 1000.0 / timeBase});
    }
    if (segments_.empty())
        segments_.push_back({0, 0, 500000.0 * 1000.0 / timeBase});
}

std::int64_t ExactTimeLine::NsOf(std::int32_t songPosition) const
{
    std::size_t hint = 0;
    // The last segment that starts at or before the position.
    const auto it = std::upper_bound(segments_.begin(), segments_.end(), songPosition,
                                     [](std::int32_t p, const Segment& s) { return p < s.Position; });
    hint = it == segments_.begin() ? 0 : std::size_t(it - segments_.begin()) - 1;
    return NsOf(songPosition, hint);
}

std::int64_t ExactTimeLine::NsOf(std::int32_t songPosition, std::size_t& hint) const
{
    if (songPosition <= 0 || segments_.empty())
        return 0;
    // A hint from past the segment list, or from a later segment because the position went back,
    // restarts the walk at the first segment.
    if (hint >= segments_.size() || segments_[hint].Position > songPosition)
        hint = 0;
    while (hint + 1 < segments_.size() && segments_[hint + 1].Position <= songPosition)
        ++hint;
    const Segment& s = segments_[hint];
    return std::llround(s.StartNs + double(songPosition - s.Position) * s.NsPerTick);
}

} // namespace lv
