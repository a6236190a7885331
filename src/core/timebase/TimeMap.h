#pragma once
// The time map: tempo and time-signature segments, millisecond times of all events, and the
// measure.beat.ticks string form of song positions.
#include <cstdint>
#include <optional>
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

// A song position as numbers: measure and beat count from 1, ticks from 0. Measure and beat
// wrap as the segment fields they are counted from (16 and 8 bits).
struct BBT {
    std::int32_t Measure = 1;
    std::int32_t Beat = 1;
    std::int64_t Ticks = 0;
};
BBT SongPositionToBBT(const Song& song, std::int32_t songPos);

// The measure.beat.ticks string of a position: 3 measure digits (4 once the song reaches
// measure 1000), 2 beat digits and the time base's tick digits.
std::string SongPositionToMTC(const Song& song, std::int32_t songPos);

// Song position of measure.beat.ticks, counted within the segment that holds it, without any
// range check; nullopt when no segment before the closing one holds it.
std::optional<std::int64_t> BBTToSongPosition(const Song& song, std::int32_t measure,
                                              std::int32_t beat, std::int32_t ticks);

// The same for the editors and importers: -1 for a place outside 1.1.0 ... the song's end or
// with more ticks than a quarter note.
std::int32_t MTCToSongPosition(const Song& song, std::int32_t measure, std::int32_t beat,
                               std::int32_t ticks);

// Position of beat `beat` of measure `measure` (tick 0); -1 outside the song.
std::int32_t BeatPosition(const Song& song, std::int32_t measure, std::int32_t beat);

// Beats in a measure by the segment that holds its first beat; 0 when none does.
std::int32_t BeatsOfMeasure(const Song& song, std::int32_t measure);

// The segment that holds a position; nullptr for a song without a time map.
const TTimeZone* TimeZoneAt(const Song& song, std::int32_t songPos);

// The beat the chord importer counts in: a quarter note, or an eighth where the segment's
// time signature is not in quarters.
std::int32_t BeatLength(const Song& song, std::int32_t songPos);

// The length of a measure of the segment at a position: numerator times the note value
// (four quarter notes without a time map).
std::int32_t MeasureLength(const Song& song, std::int32_t songPos);

// Two measures less one beat at a position (both as above): a pause at least this long
// between two syllables is an instrumental passage.
std::int32_t TwoMeasuresLessBeat(const Song& song, std::int32_t songPos);

// Round to nearest, halves to even.
std::int32_t RoundHalfEven(double value);

} // namespace lv
