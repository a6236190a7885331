/*
 * Moves each counted syllable by turning its ticks into milliseconds, subtracting the offset and
 * turning the result back into ticks, then restores their order and recomputes each MTC string.
 */
#include "lyrics/LyricsOffset.h"

#include <algorithm>
#include <limits>

#include "timebase/MusicalPosition.h"
#include "timebase/TimeMap.h"

namespace lv {

bool MoveSyllablesByOffset(Song& song, std::int32_t offsetMs)
{
    const std::int32_t n = song.HyphenArrayElements;
    if (offsetMs == 0 || n <= 0 || song.TimeZone.empty())
        return false;
    std::vector<THyphens>& h = song.HyphenArray;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int64_t t = SongPositionToTime(song, h[i].SongPosition);
        // The result is clamped at 0, so a syllable at 1500 ms with a 2000 ms offset lands at time
        // 0.
        const std::int64_t g = std::clamp<std::int64_t>(t - std::int64_t(offsetMs), 0, std::numeric_limits<std::int32_t>::max());
        h[i].SongPosition = TimeToSongPosition(song, static_cast<std::int32_t>(g));
    }
    if (h[0].SongPosition < kFirstSyllableFloor)
        h[0].SongPosition = kFirstSyllableFloor;
    // This runs after the floor, so a first syllable raised to 108 pushes a follower at 100 to
    // 112.
    for (std::int32_t i = 1; i < n; ++i)
        if (h[i - 1].SongPosition > h[i].SongPosition)
            h[i].SongPosition = h[i - 1].SongPosition + 4;
    for (std::int32_t i = 0; i < n; ++i)
        h[i].MTC = SongPositionToMTC(song, h[i].SongPosition);
    song.TextChanged = true;
    return true;
}

} // namespace lv
