#pragma once
// Measures as places to go: where a measure starts in milliseconds, which measure a time lies
// in, one measure forward or back. For the jump-to-measure dialog, the bar keys and the loop
// range of the command line. Every answer is a time the player can move to.
#include <cstdint>
#include <optional>

#include "song/Song.h"
#include "timebase/MusicalPosition.h"

namespace lv {

// The song's last measure: the one that holds its last tick (measure 1 for an empty song).
std::int32_t LastMeasure(const Song& song);

// Song position of a measure's first beat, from the time-map segment in force there; a measure
// after the song's end continues the last segment's meter.
std::int64_t MeasureStartPosition(const Song& song, std::int32_t measure);

// Time position of a measure's first beat; nullopt for a measure before 1 or after LastMeasure.
std::optional<std::int32_t> MeasureStartTime(const Song& song, std::int32_t measure);

// The measure a time position lies in, 1 ... LastMeasure: the last measure whose start time is
// at or before it (so a time taken from MeasureStartTime is in that measure, whatever rounding
// the way from milliseconds to ticks takes).
std::int32_t MeasureOfTime(const Song& song, std::int32_t timeMs);

// The start of the measure after (before) the one that holds the time. From the middle of
// measure 5 one step back goes to measure 4, so a key pressed twice while playing never sticks
// at the bar line just passed. In the last measure forward stays at the time; in the first
// back goes to the song's start.
std::int32_t MeasureForward(const Song& song, std::int32_t timeMs);
std::int32_t MeasureBack(const Song& song, std::int32_t timeMs);

// Measure and beat of a time as the display counts them, but a measure's start time counts as
// its first beat: in whole milliseconds it may lie a fraction before the measure's first tick,
// where the beat count still says the beat before. A jump to a measure shows its first beat.
MusicalPosition MeasureAwarePosition(const Song& song, std::int32_t timeMs);

} // namespace lv
