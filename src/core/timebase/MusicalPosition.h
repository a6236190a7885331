#pragma once
// What the transport shows for a time in milliseconds: the segment, the song position in
// ticks, measure and beat ("12:03"), and the slider's time hint ("1:05.120").
#include <cstdint>
#include <string>

#include "song/Song.h"

namespace lv {

struct MusicalPosition {
    std::int32_t Segment = 0;           // the time-map segment that holds the time
    std::int32_t SongPositionTicks = 0;
    std::int32_t Measure = 1;
    std::int32_t Beat = 1;
    std::uint16_t Tempo = 0;            // the segment's tempo (the label's hint "Tempo: N")
};

// The segment of a time: the first i with Time(i) <= t < Time(i+1), else the first closing one.
std::int32_t FindTimeZoneOfTime(const Song& song, std::int32_t timeMs);

MusicalPosition MusicalPositionOfTime(const Song& song, std::int32_t timeMs);

// The song position of a time: the segment's start plus the time since it in ticks, rounded
// half to even.
std::int32_t TimeToSongPosition(const Song& song, std::int32_t timeMs);

// The same counted from a given segment (a time that an offset moved past the segment's end
// keeps that segment's tempo), and a duration in ticks at that segment's tempo.
std::int32_t TimeToSongPositionIn(const Song& song, std::int32_t segment, std::int32_t timeMs);
std::int32_t DurationInTicks(const Song& song, std::int32_t segment, std::int32_t ms);

// Measure and beat as the position label shows them: "12:03", "4:10".
std::string PositionLabelText(std::int32_t measure, std::int32_t beat);

// The hint of the position label: "Tempo: 120".
std::string TempoHintText(std::uint16_t tempo);

// The slider's time hint: "250 ms", "7.050 s", "1:05.120", "12:34.005".
std::string TimeHintText(std::int32_t timeMs);

} // namespace lv
