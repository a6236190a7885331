#include "stage/CountIn.h"

#include <algorithm>

#include "song/MidiVocabulary.h"
#include "timebase/MusicalPosition.h"
#include "timebase/TimeMap.h"

namespace lv {
namespace {

// Ticks of the time signature's note value; a denominator that overflowed to 0 counts as a whole.
std::int32_t NoteValueTicks(const Song& song, const TTimeZone& z)
{
    const std::int32_t whole = 4 * std::int32_t(song.SourceTimeBase);
    return std::max(1, z.TS_Denominator == 0 ? whole : whole / z.TS_Denominator);
}

// 6/8, 9/8, 12/8: the beat a listener feels and a conductor gives is the dotted quarter; six
// eighths to the bar would be too quick to count along and would blur into the song's own
// eighth-note motion.
bool IsCompound(const TTimeZone& z) { return z.TS_Denominator >= 8 && z.TS_Numerator > 3 && z.TS_Numerator % 3 == 0; }

} // namespace

CountIn MakeCountIn(const Song& song, std::int32_t startMs, CountInLength length)
{
    CountIn out;
    if (song.TimeZone.empty() || song.SourceTimeBase == 0)
        return out;
    const std::int32_t startTick = std::max(0, TimeToSongPosition(song, startMs));
    const std::int32_t firstBeat = NoteValueTicks(song, *TimeZoneAt(song, startTick));
    const TTimeZone& z = *TimeZoneAt(song, startTick + firstBeat - 1);

    const bool compound = IsCompound(z);
    const std::int32_t pulseTicks = NoteValueTicks(song, z) * (compound ? 3 : 1);
    out.Numerator = z.TS_Numerator;
    out.Denominator = z.TS_Denominator;
    out.ClicksPerMeasure = std::max(1, compound ? z.TS_Numerator / 3 : z.TS_Numerator);
    const double pulseMs = double(pulseTicks) * double(z.TempoComp);
    const std::int32_t clicks = out.ClicksPerMeasure * static_cast<std::int32_t>(length);

    const std::uint8_t on = midi::Status(midi::kNoteOn, kCountInChannel);
    const std::uint8_t off = midi::Status(midi::kNoteOff, kCountInChannel);
    out.Events.reserve(std::size_t(clicks) * 2);
    for (std::int32_t i = 0; i < clicks; ++i) {
        const double at = i * pulseMs;
        const std::uint8_t velocity = i % out.ClicksPerMeasure == 0 ? kAccentVelocity : kClickVelocity;
        out.Events.push_back({RoundHalfEven(at), {on, kCountInKey, velocity}});
        out.Events.push_back({RoundHalfEven(at + pulseMs / 2), {off, kCountInKey, 0}});
    }
    out.LengthMs = RoundHalfEven(clicks * pulseMs);
    return out;
}

} // namespace lv
