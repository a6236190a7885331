/*
 * Converts between measures and millisecond times through the song's time map.
 * MeasureStartPosition finds a measure's first tick from the segment in force, and StartTime turns
 * it into milliseconds. MeasureOfTime, the jump functions and MeasureAwarePosition all decide by
 * those start times, so a time they return maps back to the same measure. Without a usable time
 * map, measures collapse to measure 1 at position 0.
 */
#include "timebase/MeasureJumps.h"

#include <algorithm>

#include "timebase/MusicalPosition.h"
#include "timebase/TimeMap.h"

namespace lv {
namespace {

std::int64_t StartTime(const Song& song, std::int32_t measure)
{
    const std::int64_t pos = MeasureStartPosition(song, measure);
    return SongPositionToTime(song, static_cast<std::int32_t>(std::clamp<std::int64_t>(pos, 0, INT32_MAX)));
}

bool HasTimeMap(const Song& song) { return song.TimeZoneElements >= 2 && song.SourceTimeBase > 0; }

} // namespace

std::int32_t LastMeasure(const Song& song)
{
    if (!HasTimeMap(song))
        return 1;
    // MaxSongPosition - 1 is the last tick the song holds; an empty song (position 0) reads tick
    // 0.
    return std::max<std::int32_t>(1, SongPositionToBBT(song, std::max(0, song.MaxSongPosition - 1)).Measure);
}

std::int64_t MeasureStartPosition(const Song& song, std::int32_t measure)
{
    if (!HasTimeMap(song))
        return 0;
    // The last real segment whose start (measure, beat, ticks) is not after beat 1 of the measure.
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= song.TimeZoneElements - 2; ++i) {
        const TTimeZone& z = song.TimeZone[std::size_t(i)];
        if (z.Measure < measure || (z.Measure == measure && z.Beat <= 1 && z.Ticks == 0))
            k = i;
        else
            break;
    }
    const TTimeZone& z = song.TimeZone[std::size_t(k)];
    const std::int64_t numerator = z.TS_Numerator == 0 ? 1 : z.TS_Numerator;
    const std::int64_t whole = 4 * std::int64_t(song.SourceTimeBase);
    // Example: a 4/4 segment starting at measure 3, beat 1, tick 0 with 480 ticks per quarter
    // gives, for measure 5, beats = 1 + 2 * 4 - 1 = 8, and 8 * 1920 / 4 = 3840 ticks after the
    // segment's start.
    const std::int64_t beats = 1 + (std::int64_t(measure) - z.Measure) * numerator - z.Beat;
    const std::int64_t ticks = z.TS_Denominator == 0 ? beats * whole : beats * whole / z.TS_Denominator;
    return z.SongPosition + ticks - z.Ticks;
}

std::optional<std::int32_t> MeasureStartTime(const Song& song, std::int32_t measure)
{
    if (measure < 1 || measure > LastMeasure(song))
        return std::nullopt;
    return static_cast<std::int32_t>(StartTime(song, measure));
}

std::int32_t MeasureOfTime(const Song& song, std::int32_t timeMs)
{
    if (!HasTimeMap(song))
        return 1;
    const std::int32_t last = LastMeasure(song);
    const std::int32_t tick = std::max(0, TimeToSongPosition(song, timeMs));
    // The tick estimate can be one measure off near a bar line; the two loops move it to the last
    // measure whose start time is not after timeMs.
    std::int32_t m = std::clamp<std::int32_t>(SongPositionToBBT(song, tick).Measure, 1, last);
    // Ticks and milliseconds round apart; the start times decide.
    while (m > 1 && StartTime(song, m) > timeMs)
        --m;
    while (m < last && StartTime(song, m + 1) <= timeMs)
        ++m;
    return m;
}

std::int32_t MeasureForward(const Song& song, std::int32_t timeMs)
{
    const std::int32_t m = MeasureOfTime(song, timeMs);
    return m < LastMeasure(song) ? *MeasureStartTime(song, m + 1) : timeMs;
}

std::int32_t MeasureBack(const Song& song, std::int32_t timeMs)
{
    const std::int32_t m = std::max(MeasureOfTime(song, timeMs) - 1, 1);
    return *MeasureStartTime(song, m);
}

MusicalPosition MeasureAwarePosition(const Song& song, std::int32_t timeMs)
{
    MusicalPosition position = MusicalPositionOfTime(song, timeMs);
    const std::int32_t measure = MeasureOfTime(song, timeMs);
    if (MeasureStartTime(song, measure) == timeMs) {
        position.Measure = measure;
        position.Beat = 1;
    }
    return position;
}

} // namespace lv
