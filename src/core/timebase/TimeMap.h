#pragma once
// The time map: tempo and time-signature segments, millisecond times of all events, and the
// measure.beat.ticks string form of song positions.
#include <cstdint>
#include <string>

#include "song/Song.h"

namespace lv {

// Fills the slots of the tempo and time-signature arrays that no event filled.
void CompleteChangeLists(Song& song);
void SetTimeZones(Song& song);
void SetTimePositions(Song& song);
void SetClosingSegmentTimes(Song& song);

// The four steps above in order, as the open workflow runs them right after decoding.
void BuildTimeMap(Song& song);

// Index of the segment that holds a song position: the first j with
// start[j] <= pos < start[j+1], else TimeZoneElements - 1 (the first closing segment).
std::int32_t FindTimeZone(const Song& song, std::int32_t songPos);

// The same search by any non-decreasing field of the segments (Time for a time in ms).
template <class Field>
std::int32_t FindTimeZoneBy(const Song& song, std::int32_t value, Field TTimeZone::*field)
{
    const std::int32_t elements = song.TimeZoneElements;
    std::int32_t lo = 0, hi = elements; // first index in [0, elements) whose field exceeds value
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (value < song.TimeZone[mid].*field)
            hi = mid;
        else
            lo = mid + 1;
    }
    const std::int32_t j = lo - 1;
    return (j < 0 || j > elements - 2) ? elements - 1 : j;
}

// Milliseconds of a song position, from the segment that holds it (rounded half to even).
std::int32_t SongPositionToTime(const Song& song, std::int32_t songPos);

// Tick-digit count of a time base (1 below 10, 2 below 100, ... 5 otherwise).
std::int32_t TickDigits(std::uint16_t timeBase);

// Index of the segment that holds measure.beat.ticks: the first j, below the first closing
// segment, whose start triple is <= the triple < the next start triple; -1 when none does.
std::int32_t FindTimeZoneOfMTC(const Song& song, std::int32_t measure, std::int32_t beat,
                               std::int32_t ticks);

std::string SongPositionToMTC(const Song& song, std::int32_t songPos);
std::int32_t MTCToSongPosition(const Song& song, std::int32_t measure, std::int32_t beat,
                               std::int32_t ticks);

// Round to nearest, halves to even.
std::int32_t RoundHalfEven(double value);

} // namespace lv
