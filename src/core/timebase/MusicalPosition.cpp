/*
 * Reads the time map's segments to turn a time in milliseconds into what the transport shows. The
 * segment comes from a binary search on segment start times, and ticks, measure and beat are
 * counted on from that segment's start. The text functions only format numbers.
 */
#include "timebase/MusicalPosition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "timebase/TimeMap.h"

namespace lv {

std::int32_t FindTimeZoneOfTime(const Song& song, std::int32_t timeMs)
{
    return FindTimeZoneBy(song, timeMs, &TTimeZone::Time);
}

namespace {

std::int32_t TicksInSegment(const TTimeZone& z, std::int32_t timeMs)
{
    const double since = double(timeMs) - z.Time;
    // TempoComp is milliseconds per tick. At 500000 µs a quarter and 480 ticks a quarter it is
    // about 1.0417, so 1000 ms adds 960 ticks. A tempo of zero adds nothing instead of being
    // divided by.
    return z.SongPosition + (z.TempoComp > 0 ? RoundHalfEven(since / z.TempoComp) : 0);
}

} // namespace

std::int32_t TimeToSongPositionIn(const Song& song, std::int32_t segment, std::int32_t timeMs)
{
    return TicksInSegment(song.TimeZone[std::size_t(segment)], timeMs);
}

std::int32_t DurationInTicks(const Song& song, std::int32_t segment, std::int32_t ms)
{
    const float msPerTick = song.TimeZone[std::size_t(segment)].TempoComp;
    return msPerTick > 0 ? RoundHalfEven(ms / double(msPerTick)) : 0;
}

std::int32_t TimeToSongPosition(const Song& song, std::int32_t timeMs)
{
    return TicksInSegment(song.TimeZone[FindTimeZoneOfTime(song, timeMs)], timeMs);
}

MusicalPosition MusicalPositionOfTime(const Song& song, std::int32_t timeMs)
{
    MusicalPosition out;
    out.Segment = FindTimeZoneOfTime(song, timeMs);
    const TTimeZone& z = song.TimeZone[out.Segment];
    out.Tempo = z.Tempo;
    const double since = double(timeMs) - z.Time;
    out.SongPositionTicks = TicksInSegment(z, timeMs);

    // Beats since the segment start, in single precision as the display always counted them.
    const float den = z.TS_Denominator == 0 ? 1.0f : float(z.TS_Denominator);
    // Ticks of one counted beat, halved for eighth-note signatures and never below 1, so the
    // division below is never by zero.
    const float q = std::max(1, z.TS_Denominator == 8 ? song.SourceTimeBase / 2 : int(song.SourceTimeBase));
    const float usPerBeat = std::max(1.0f, float(z.TempoLongInt) * 4.0f / den);
    // At 4/4 and 500000 µs with 0 start ticks, 1500 ms gives x = 3, so beat 3 % 4 + 1 = 4 in the
    // start measure, shown as "1:04".
    const float x = float(z.Ticks) / q + float(since) * 1000.0f / usPerBeat;
    const std::int64_t num = z.TS_Numerator == 0 ? 1 : z.TS_Numerator;
    const std::int64_t whole = static_cast<std::int64_t>(std::trunc(std::max(0.0f, x)));
    std::int64_t beat = whole % num + z.Beat;
    std::int64_t measure = z.Measure + static_cast<std::int64_t>(std::trunc(std::max(0.0f, x) / float(num)));
    // A start beat of 4 in 4/4 plus one beat gives 5, which carries into beat 1 of the next
    // measure.
    if (beat > num) {
        measure += beat / num;
        beat %= num;
    }
    out.Measure = static_cast<std::int32_t>(measure);
    out.Beat = static_cast<std::int32_t>(beat);
    return out;
}

std::string PositionLabelText(std::int32_t measure, std::int32_t beat)
{
    return std::to_string(measure) + (beat <= 9 ? ":0" : ":") + std::to_string(beat);
}

std::string TempoHintText(std::uint16_t tempo)
{
    return "Tempo: " + std::to_string(tempo);
}

std::string TimeHintText(std::int32_t timeMs)
{
    // Negative times show as "0 ms"; 65120 splits into 1 minute, 5 seconds and 120 ms.
    const std::int32_t p = std::max(0, timeMs);
    const std::int32_t minutes = p / 60000, seconds = (p % 60000) / 1000, ms = p % 1000;
    char buf[48];
    if (minutes > 0)
        std::snprintf(buf, sizeof buf, "%d:%02d.%03d", minutes, seconds, ms);
    else if (seconds > 0)
        std::snprintf(buf, sizeof buf, "%d.%03d s", seconds, ms);
    else
        std::snprintf(buf, sizeof buf, "%d ms", ms);
    return buf;
}

} // namespace lv
