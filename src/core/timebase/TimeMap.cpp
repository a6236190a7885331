/*
 * Builds a song's time map and answers lookups against it. BuildTimeMap runs four steps in order.
 * First, empty slots of the tempo and time-signature lists take the change before them. Next, the
 * two lists merge into segments, each with one tempo and one signature and with its start time and
 * measure, beat and ticks. Then each event gets its millisecond time from its segment, and the
 * closing segments get a time past the song length. The other functions read Song.TimeZone and
 * TimeZoneElements, so they need the map built first.
 */
#include "timebase/TimeMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lv {
namespace {

// A time signature of 0 beats or a denominator that overflowed to 0 would divide by zero;
// such a segment counts as one beat of a whole note's length.
std::int32_t SafeNumerator(std::uint8_t numerator) { return numerator == 0 ? 1 : numerator; }

// Ticks of the time signature's note value (a whole note where the denominator overflowed).
std::int32_t NoteValueLength(std::uint16_t timeBase, std::uint8_t denominator)
{
    // A whole note is four times the time base, so at 480 ticks a quarter, 4 gives 480 and 8 gives
    // 240. A denominator larger than the whole note is clamped to 1 tick.
    const std::int32_t whole = std::int32_t(timeBase) * 4;
    return std::max<std::int32_t>(1, denominator == 0 ? whole : whole / denominator);
}

// Measure, beat and ticks `delta` ticks after a segment start. The field types decide where
// values wrap, as the stored segment fields do.
template <class M, class B, class T>
void AdvancePosition(M& measure, B& beat, T& ticks, std::int64_t delta, std::uint16_t timeBase,
                     std::uint8_t numerator, std::uint8_t denominator, std::uint8_t carryDenominator)
{
    // Whole note values in delta become beats, and the rest is added to the start ticks. Example
    // with 480 ticks, 4/4, start 1.1.0 and delta 2500: 5 beats and 100 ticks give beat 5 % 4 + 1 =
    // 2 and measure 5 / 4 + 1 = 2, so 2.2.100.
    const std::int64_t p = NoteValueLength(timeBase, denominator);
    const std::int64_t num = SafeNumerator(numerator);
    const std::int64_t beats = delta / p;
    ticks = static_cast<T>(delta % p + ticks);
    beat = static_cast<B>(beats % num + beat);
    measure = static_cast<M>(beats / num + measure);
    // Ticks that reach a quarter note carry into beats, two at a time when the following segment
    // counts eighths. A beat may equal num; only a beat past it carries into the measure.
    while (ticks >= timeBase) {
        beat = static_cast<B>(beat + (carryDenominator == 8 ? 2 : 1));
        ticks = static_cast<T>(ticks - timeBase);
    }
    while (beat > num) {
        measure = static_cast<M>(measure + 1);
        beat = static_cast<B>(beat - num);
    }
}

// Milliseconds of a position within its segment. Added in double and rounded once more, so
// absurd tempos saturate instead of overflowing.
std::int32_t TimeInZone(const TTimeZone& z, std::int32_t songPos);

void WithTempo(TTimeZone& z, const TTempo& t, std::uint16_t timeBase)
{
    z.Tempo = t.Tempo;
    z.TempoLongInt = t.TempoLongInt;
    // Milliseconds per tick is microseconds per quarter over 1000 over ticks per quarter; 500000
    // at 480 gives about 1.0417. It is kept as a float, and every later time calculation
    // multiplies by that float.
    z.TempoComp = static_cast<float>(double(t.TempoLongInt) / 1000.0 / double(timeBase));
}

void WithTimeSign(TTimeZone& z, const TTimeSign& s)
{
    z.TS_Denominator = s.Denominator;
    z.TS_Numerator = s.Numerator;
}

} // namespace

std::int32_t RoundHalfEven(double value)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // NaN fails the self-comparison and yields 0. Infinities and values out of range clamp to the
    // int32 limits. With ties to even, 2.5 gives 2 and 3.5 gives 4.
    if (!(value == value))
        return 0;
    const double r = std::nearbyint(value); // the default rounding mode is to nearest, ties even
    return static_cast<std::int32_t>(std::clamp(r, lo, hi));
}

namespace {

std::int32_t TimeInZone(const TTimeZone& z, std::int32_t songPos)
{
    // Ticks since the segment start are taken in 64 bits and multiplied by milliseconds per tick,
    // then rounded. The segment's start time is added and the sum rounded again. Example: a start
    // time of 2000 and 960 ticks at about 1.0417 give 1000, then 3000.
    return RoundHalfEven(double(RoundHalfEven(double(std::int64_t(songPos) - z.SongPosition) *
                                              double(z.TempoComp))) + z.Time);
}

} // namespace

std::int32_t TickDigits(std::uint16_t timeBase)
{
    if (timeBase < 10)
        return 1;
    if (timeBase < 100)
        return 2;
    if (timeBase < 1000)
        return 3;
    if (timeBase < 10000)
        return 4;
    return 5;
}

namespace {

// A slot no event filled takes the change before it, placed just past the song's end.
template <class Slot>
void CarryForward(std::vector<Slot>& slots, std::int32_t pastEnd)
{
    // Slots run in order, so a run of empty slots copies the last filled one all the way down.
    // Slot 0 is left to the caller, which fills it first.
    for (std::size_t i = 1; i < slots.size(); ++i)
        if (slots[i].SongPosition == -1) {
            slots[i] = slots[i - 1];
            slots[i].SongPosition = pastEnd;
        }
}

} // namespace

void CompleteChangeLists(Song& song)
{
    auto& tempo = song.TempoArray;
    // An empty first slot becomes 120 at 500000 µs per quarter at position 0, so the carried slots
    // have a source.
    if (!tempo.empty() && tempo[0].SongPosition == -1) {
        tempo[0].SongPosition = 0;
        tempo[0].Tempo = 120;
        tempo[0].TempoLongInt = 500000;
    }
    // Carried slots sit at MaxSongPosition + 1, which the merge treats as past the end, so they
    // never open a segment.
    CarryForward(tempo, song.MaxSongPosition + 1);
    auto& sign = song.TimeSignature;
    if (!sign.empty() && sign[0].SongPosition == -1) {
        sign[0].SongPosition = 0;
        sign[0].Numerator = 4;
        sign[0].Denominator = 4;
    }
    CarryForward(sign, song.MaxSongPosition + 1);
}

void SetTimeZones(Song& song)
{
    const std::uint16_t tb = song.SourceTimeBase;
    const std::int32_t end = song.MaxSongPosition + 1;
    auto& tempo = song.TempoArray;
    auto& sign = song.TimeSignature;

    // Both lists must begin at position 0. The merge's first step then takes the equal-position
    // branch, so q - 1 and l - 1 are valid afterwards. Each insert raises its element count.
    if (tempo.empty() || tempo[0].SongPosition != 0) {
        TTempo first;
        first.SongPosition = 0;
        first.Tempo = 120;
        first.TempoLongInt = 500000;
        tempo.insert(tempo.begin(), first);
        ++song.TempoArrayElements;
    }
    song.CurrentTempo = tempo[0].Tempo;
    song.CurrentTimeZone = 0;
    if (sign.empty() || sign[0].SongPosition != 0) {
        TTimeSign first;
        first.SongPosition = 0;
        first.Numerator = 4;
        first.Denominator = 4;
        first.TicksInMClick = 24;
        first._32NotesInQNote = 8;
        sign.insert(sign.begin(), first);
        ++song.TimeSignElements;
    }
    song.MTB_Length = TickDigits(tb);

    // Merge the two change lists into segments. Both lists end with an entry past the song
    // end, so the indices below stay inside them.
    auto& zones = song.TimeZone;
    zones.assign(std::size_t(song.TempoArrayElements) + song.TimeSignElements, TTimeZone{});
    for (TTimeZone& z : zones)
        z.SongPosition = end;
    std::size_t q = 0, l = 0, k = 0;
    const auto tempoPos = [&](std::size_t i) { return i < tempo.size() ? tempo[i].SongPosition : end; };
    const auto signPos = [&](std::size_t i) { return i < sign.size() ? sign[i].SongPosition : end; };
    // The merge stops once both lists are past the song's end, or when only the two slots kept for
    // closing segments remain.
    while (!(tempoPos(q) > song.MaxSongPosition && signPos(l) > song.MaxSongPosition) &&
           k < zones.size() - 2) {
        TTimeZone& z = zones[k];
        // A change at the same position in both lists opens one segment with both. Otherwise the
        // earlier change opens a segment, and the other list's entry before its next one supplies
        // the rest.
        if (signPos(l) == tempoPos(q)) {
            z.SongPosition = tempoPos(q);
            WithTempo(z, tempo[q++], tb);
            WithTimeSign(z, sign[l++]);
        } else if (tempoPos(q) < signPos(l)) {
            z.SongPosition = tempoPos(q);
            WithTempo(z, tempo[q++], tb);
            WithTimeSign(z, sign[l - 1]);
        } else {
            z.SongPosition = signPos(l);
            WithTempo(z, tempo[q - 1], tb);
            WithTimeSign(z, sign[l++]);
        }
        ++k;
    }
    const std::size_t last = k - 1;
    // The count covers the k merged segments plus the first closing one, which is where
    // FindTimeZoneBy sends anything past the end. Two closing segments at the end position carry
    // on the last tempo and signature. Example: 3 merged segments give TimeZoneElements 4 and 5
    // entries.
    song.TimeZoneElements = static_cast<std::int32_t>(last + 2);
    zones.resize(last + 3);
    for (std::size_t c = last + 1; c <= last + 2; ++c) {
        zones[c] = TTimeZone{};
        zones[c].SongPosition = end;
        zones[c].Tempo = zones[c - 1].Tempo;
        zones[c].TempoComp = zones[c - 1].TempoComp;
        zones[c].TempoLongInt = zones[c - 1].TempoLongInt;
        zones[c].TS_Denominator = zones[c - 1].TS_Denominator;
        zones[c].TS_Numerator = zones[c - 1].TS_Numerator;
    }

    zones[0].Measure = 1;
    zones[0].Beat = 1;
    zones[0].Ticks = 0;
    zones[0].Time = 0;
    // Accumulating the sum term by term adds the same doubles in the same order as summing
    // from zero for every segment, so each rounded time is the same.
    double sum = 0.0;
    // Each segment's time adds the previous segment's length times its milliseconds per tick. Its
    // measure, beat and ticks advance from the previous start under the previous signature,
    // carrying by the new segment's denominator.
    for (std::size_t m = 1; m < zones.size(); ++m) {
        const TTimeZone& prev = zones[m - 1];
        TTimeZone& z = zones[m];
        const std::int64_t delta = std::int64_t(z.SongPosition) - prev.SongPosition;
        sum += double(delta) * double(prev.TempoComp);
        z.Time = RoundHalfEven(sum);
        z.Measure = prev.Measure;
        z.Beat = prev.Beat;
        z.Ticks = prev.Ticks;
        AdvancePosition(z.Measure, z.Beat, z.Ticks, delta, tb, prev.TS_Numerator,
                        prev.TS_Denominator, z.TS_Denominator);
    }

    // Measure of the song end: decides three or four measure digits.
    std::size_t j = 1;
    // j stops at the first segment starting at or after MaxSongPosition, or at the last one. The
    // end is then counted on from segment j - 1 in the 16- and 8-bit field types.
    while (j + 1 < zones.size() && zones[j].SongPosition < song.MaxSongPosition)
        ++j;
    std::uint16_t measure = zones[j - 1].Measure;
    std::uint8_t beat = zones[j - 1].Beat;
    std::uint16_t ticks = zones[j - 1].Ticks;
    AdvancePosition(measure, beat, ticks, std::int64_t(song.MaxSongPosition) - zones[j - 1].SongPosition,
                    tb, zones[j - 1].TS_Numerator, zones[j - 1].TS_Denominator, zones[j].TS_Denominator);
    song.MaxSongPositionMeasure = measure;
}

std::int32_t FindTimeZone(const Song& song, std::int32_t songPos)
{
    return FindTimeZoneBy(song, songPos, &TTimeZone::SongPosition);
}

std::int32_t SongPositionToTime(const Song& song, std::int32_t songPos)
{
    return TimeInZone(song.TimeZone[FindTimeZone(song, songPos)], songPos);
}

void SetTimePositions(Song& song)
{
    const std::int32_t elements = song.TimeZoneElements;
    std::int32_t longest = 0;
    for (TMyTrack& trk : song.MidiTrack) {
        // A track's events come in position order, so its segment only ever moves forward;
        // an event out of order falls back to the search.
        std::int32_t j = 0;
        std::int32_t previous = std::numeric_limits<std::int32_t>::min();
        bool first = true;
        for (TypMidiEvent& e : trk.Events) {
            // The first event of each track and any event at position 0 take time 0 without a
            // lookup.
            if (first || e.Position == 0) {
                e.TimePosition = 0;
            } else if (e.Position < previous || e.Position < 0) {
                e.TimePosition = SongPositionToTime(song, e.Position);
            } else {
                // j only moves forward and stops at the first closing segment, as FindTimeZone
                // does, so an ordered track costs one pass over the segments.
                while (j < elements - 1 && song.TimeZone[j + 1].SongPosition <= e.Position)
                    ++j;
                e.TimePosition = TimeInZone(song.TimeZone[j], e.Position);
            }
            previous = std::max(previous, e.Position);
            first = false;
            longest = std::max(longest, e.TimePosition);
        }
    }
    song.SongLength = longest;
}

void SetClosingSegmentTimes(Song& song)
{
    // Only the closing segments start at MaxSongPosition + 1. Their time becomes one past
    // SongLength, which SetTimePositions must have set first.
    for (TTimeZone& z : song.TimeZone)
        if (z.SongPosition == song.MaxSongPosition + 1)
            z.Time = RoundHalfEven(double(song.SongLength) + 1.0);
}

void BuildTimeMap(Song& song)
{
    CompleteChangeLists(song);
    SetTimeZones(song);
    song.CurrentTimeZone = 0;
    SetTimePositions(song);
    SetClosingSegmentTimes(song);
}

BBT SongPositionToBBT(const Song& song, std::int32_t songPos)
{
    const TTimeZone& z = song.TimeZone[FindTimeZone(song, songPos)];
    // A position before the segment start counts as its start. Ticks are 64-bit, so only measure
    // and beat wrap.
    const std::int64_t c = std::max<std::int64_t>(0, std::int64_t(songPos) - z.SongPosition);
    std::uint16_t measure = z.Measure;
    std::uint8_t beat = z.Beat;
    std::int64_t ticks = z.Ticks;
    AdvancePosition(measure, beat, ticks, c, song.SourceTimeBase, z.TS_Numerator, z.TS_Denominator,
                    z.TS_Denominator);
    return {measure, beat, ticks};
}

std::string SongPositionToMTC(const Song& song, std::int32_t songPos)
{
    const BBT bbt = SongPositionToBBT(song, songPos);

    // Formatted into one buffer: this runs once for every syllable of a song.
    char buf[64];
    char* out = buf;
    // Writes v in decimal with leading zeros up to width; wider numbers are not cut. Example:
    // measure 12, beat 3 and ticks 5 at 480 ticks a quarter give "012.03.005".
    const auto put = [&out](std::int64_t v, int width) {
        char digits[24];
        const auto res = std::to_chars(digits, digits + sizeof digits, v);
        for (int n = static_cast<int>(res.ptr - digits); n < width; ++n)
            *out++ = '0';
        out = std::copy(digits, res.ptr, out);
    };
    put(bbt.Measure, song.MaxSongPositionMeasure > 999 ? 4 : 3);
    *out++ = '.';
    put(bbt.Beat, 2);
    *out++ = '.';
    put(bbt.Ticks, TickDigits(song.SourceTimeBase));
    return std::string(buf, out);
}

std::int32_t FindTimeZoneOfMTC(const Song& song, std::int32_t measure, std::int32_t beat,
                               std::int32_t ticks)
{
    const auto before = [&](const TTimeZone& z) {
        if (measure != z.Measure)
            return measure < z.Measure;
        if (beat != z.Beat)
            return beat < z.Beat;
        return ticks < z.Ticks;
    };
    const std::int32_t segments =
        std::min<std::int32_t>(song.TimeZoneElements, static_cast<std::int32_t>(song.TimeZone.size()));
    // A linear scan in the order of measure, then beat, then ticks. k stays below the first
    // closing segment, so a place at or past its start gives -1.
    for (std::int32_t k = 0; k + 1 < segments; ++k)
        if (!before(song.TimeZone[k]) && before(song.TimeZone[k + 1]))
            return k;
    return -1;
}

std::optional<std::int64_t> BBTToSongPosition(const Song& song, std::int32_t measure,
                                              std::int32_t beat, std::int32_t ticks)
{
    const std::int32_t i = FindTimeZoneOfMTC(song, measure, beat, ticks);
    if (i < 0)
        return std::nullopt;
    const TTimeZone& z = song.TimeZone[i];
    // Beats from the segment start become ticks by whole-note length over the denominator,
    // multiplied first so eighths stay exact. Example: 480 ticks, 4/4 segment at position 0 and
    // 1.1.0, place 3.2.100: b = 9, r = 4320, result 4420.
    const std::int64_t b = beat + std::int64_t(measure - z.Measure) * SafeNumerator(z.TS_Numerator) - z.Beat;
    const std::int64_t whole = std::int64_t(song.SourceTimeBase) * 4;
    const std::int64_t r = z.TS_Denominator == 0 ? b * whole : (b * whole) / z.TS_Denominator;
    return r + z.SongPosition + ticks - z.Ticks;
}

std::int32_t MTCToSongPosition(const Song& song, std::int32_t measure, std::int32_t beat,
                               std::int32_t ticks)
{
    // Ticks may equal the time base, one full quarter. A measure or beat of zero or below is
    // rejected before any search.
    if (measure <= 0 || beat <= 0 || ticks < 0 || ticks > song.SourceTimeBase)
        return -1;
    const std::optional<std::int64_t> result = BBTToSongPosition(song, measure, beat, ticks);
    if (!result || *result < 0 || *result > song.MaxSongPosition)
        return -1;
    return static_cast<std::int32_t>(*result);
}

std::int32_t BeatPosition(const Song& song, std::int32_t measure, std::int32_t beat)
{
    return MTCToSongPosition(song, measure, beat, 0);
}

std::int32_t BeatsOfMeasure(const Song& song, std::int32_t measure)
{
    const std::int32_t i = FindTimeZoneOfMTC(song, measure, 1, 0);
    return i < 0 ? 0 : song.TimeZone[i].TS_Numerator;
}

const TTimeZone* TimeZoneAt(const Song& song, std::int32_t songPos)
{
    if (song.TimeZone.empty())
        return nullptr;
    const std::int32_t j = std::clamp<std::int32_t>(FindTimeZone(song, songPos), 0,
                                                    static_cast<std::int32_t>(song.TimeZone.size()) - 1);
    return &song.TimeZone[j];
}

std::int32_t BeatLength(const Song& song, std::int32_t songPos)
{
    const TTimeZone* z = TimeZoneAt(song, songPos);
    // A song without segments counts in quarters; 6/8 at 480 ticks gives 240.
    return !z || z->TS_Denominator == 4 ? song.SourceTimeBase : song.SourceTimeBase / 2;
}

std::int32_t MeasureLength(const Song& song, std::int32_t songPos)
{
    const TTimeZone* z = TimeZoneAt(song, songPos);
    if (!z)
        return 4 * song.SourceTimeBase;
    // Example: 6/8 at 480 ticks gives 6 × 240 = 1440; 4/4 gives 1920.
    return SafeNumerator(z->TS_Numerator) * NoteValueLength(song.SourceTimeBase, z->TS_Denominator);
}

std::int32_t TwoMeasuresLessBeat(const Song& song, std::int32_t songPos)
{
    // For 4/4 at 480 ticks: 2 × 1920 − 480 = 3360.
    return 2 * MeasureLength(song, songPos) - BeatLength(song, songPos);
}

} // namespace lv
