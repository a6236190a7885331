/*
 * Turns each channel's notes into merged millisecond stretches once, so that Sounding answers a
 * time query with one binary search per channel.
 */
#include "melody/ChannelActivity.h"

#include <algorithm>

#include "melody/ChannelNotes.h"
#include "timebase/TimeMap.h"

namespace lv {

ChannelActivity::ChannelActivity(const Song& song)
{
    const std::array<std::vector<NoteSpan>, 16> notes = NotesByChannel(song);
    for (std::size_t ch = 0; ch < 16; ++ch) {
        auto& merged = spans_[ch];
        for (const NoteSpan& note : notes[ch]) { // in start order
            const std::int32_t start = SongPositionToTime(song, note.Start);
            // The end lies at least kMinLitMs after the start, so a note of zero length still
            // lights.
            const std::int32_t end = std::max(SongPositionToTime(song, note.End), start + kMinLitMs);
            // A note starting at or before the current stretch's end joins it, which keeps the
            // stretches disjoint and sorted; e.g. [0,100) followed by a note at 100-250 gives
            // [0,250).
            if (!merged.empty() && start <= merged.back().second)
                merged.back().second = std::max(merged.back().second, end);
            else
                merged.push_back({start, end});
        }
    }
}

bool ChannelActivity::Sounding(int channel, std::int32_t timeMs) const
{
    if (channel < 0 || channel >= 16)
        return false;
    const auto& spans = spans_[std::size_t(channel)];
    // The last stretch that starts at or before the time.
    auto after = std::upper_bound(spans.begin(), spans.end(), timeMs,
                                  [](std::int32_t t, const auto& span) { return t < span.first; });
    return after != spans.begin() && timeMs < std::prev(after)->second;
}

} // namespace lv
