#pragma once
// The count-in: one or two measures of clicks before the song starts playing (from its start or
// from a loop's A), in the meter and tempo the song begins in there. The clicks are the
// player's own messages; the song is never changed for them.
#include <array>
#include <cstdint>
#include <vector>

#include "song/Song.h"

namespace lv {

enum class CountInLength { OneMeasure = 1, TwoMeasures = 2 };

// A channel message due `TimeMs` after the count-in starts.
struct TimedMessage {
    std::int32_t TimeMs = 0;
    std::array<std::uint8_t, 3> Bytes{};
};

// The side stick of the General MIDI drum map on channel 10: a dry click every drum kit has.
inline constexpr std::uint8_t kCountInChannel = 9;
inline constexpr std::uint8_t kCountInKey = 37;
inline constexpr std::uint8_t kAccentVelocity = 120; // the first beat of each counted measure
inline constexpr std::uint8_t kClickVelocity = 75;

struct CountIn {
    std::vector<TimedMessage> Events; // note-on, note-off pairs in time order
    std::int32_t LengthMs = 0;        // the song's first event is due this long after the first click
    std::int32_t ClicksPerMeasure = 0;
    std::int32_t Numerator = 0;       // the meter counted in
    std::int32_t Denominator = 0;
};

// The clicks before the song plays from `startMs` (a time position of the song). The meter and
// tempo are those the song's first beat from there is played in: a change that falls within
// that beat counts, so a tempo placed a few ticks after the start is the tempo counted in.
// Compound meters (6/8, 9/8, 12/8) click their dotted quarters, every other meter each beat of
// its time signature. Each click lasts half the time to the next one.
CountIn MakeCountIn(const Song& song, std::int32_t startMs, CountInLength length);

} // namespace lv
