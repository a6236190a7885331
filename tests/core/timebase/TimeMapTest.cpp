/*
 * Checks the time map that DecodeWithTimeMap builds in TimeZone: segments starting at tempo and
 * time-signature changes, each with its tick position, millisecond time, measure, beat, ticks past
 * the beat and tempo, closed by two segments past the song's last tick. The other tests convert
 * through that map: ticks to milliseconds, ticks to measure.beat.ticks text and back, BBT, and the
 * beat and measure lengths of a meter. They also cover rounding, saturation at the 32-bit limit
 * and degenerate signatures.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DecodeHelpers.h"
#include "song/MidiError.h"

using namespace lv;
using namespace lvtest;

namespace {

// A one-track song of `length` ticks with the given conductor events before the end.
std::unique_ptr<Song> SongWith(Track conductor, std::uint32_t endDelta, int tb = 480)
{
    // endDelta counts from the last conductor event, so the note-on that ends the song lies at the
    // sum of all deltas.
    conductor.Ev(endDelta, {0x90, 60, 1}).End();
    return DecodeWithTimeMap(Smf(0, tb, {conductor}));
}

} // namespace

TEST(TimeMap, NoChangesGiveOneSegmentAndTwoClosingOnes)
{
    Track t;
    // 4800 ticks at the default 120 bpm are ten 500 ms beats, so the song is 5000 ms long; the
    // closing segments start one tick and one millisecond later, at 4801 and 5001.
    auto song = SongWith(t, 4800);
    ASSERT_EQ(song->TimeZoneElements, 2);
    ASSERT_EQ(song->TimeZone.size(), 3u);
    const auto& z = song->TimeZone;
    EXPECT_EQ(z[0].SongPosition, 0);
    EXPECT_EQ(z[0].Tempo, 120);
    EXPECT_EQ(z[0].TempoLongInt, 500000);
    EXPECT_EQ(z[0].TS_Numerator, 4);
    EXPECT_EQ(z[0].TS_Denominator, 4);
    // 500 ms per quarter over 480 ticks gives the milliseconds per tick.
    EXPECT_FLOAT_EQ(z[0].TempoComp, 500.0f / 480.0f);
    EXPECT_EQ(z[1].SongPosition, 4801);
    EXPECT_EQ(z[2].SongPosition, 4801);
    EXPECT_EQ(song->SongLength, 5000);
    EXPECT_EQ(z[1].Time, 5001);
    EXPECT_EQ(z[2].Time, 5001);
    EXPECT_EQ(song->MidiTrack[0].Events.back().TimePosition, 5000);
    EXPECT_EQ(song->CurrentTempo, 120);
    EXPECT_EQ(song->MTB_Length, 3);
}

TEST(TimeMap, TempoChangeStartsASegmentWithItsTimeAndMeasure)
{
    Track t;
    t.Tempo(0, 500000).Tempo(1920, 600000); // 120 bpm, then 100 bpm (1.25 ms per tick)
    // 1920 ticks at 120 bpm are one 4/4 measure and 2000 ms. Tick 2400 is 480 ticks into the new
    // segment, 600 ms past 2000; the note at 2920 is 1000 ticks in, 1250 ms later, at 3250.
    auto song = SongWith(t, 1000);
    const auto& z = song->TimeZone;
    EXPECT_EQ(z[1].SongPosition, 1920);
    EXPECT_EQ(z[1].Measure, 2);
    EXPECT_EQ(z[1].Beat, 1);
    EXPECT_EQ(z[1].Ticks, 0);
    EXPECT_EQ(z[1].Time, 2000);
    EXPECT_EQ(z[1].Tempo, 100);
    EXPECT_EQ(SongPositionToTime(*song, 2400), 2600);
    EXPECT_EQ(song->MidiTrack[0].Events[3].Position, 2920);
    EXPECT_EQ(song->MidiTrack[0].Events[3].TimePosition, 3250);
}

// An event's time is the segment's rounded start plus its own rounded offset. At 1.25 ms per
// tick an offset of 2 ticks is exactly 2.5 ms: it rounds to 2 on its own, so after a segment
// starting at an odd 125 ms the event lands at 127, not at 128 as one rounding of the sum
// (or rounding halves up) would give.
TEST(TimeMap, EventTimeRoundsItsOffsetWithinTheSegmentHalvesToEven)
{
    Track t;
    t.Tempo(0, 500000).Tempo(120, 600000); // 125 ms to the second segment, then 1.25 ms per tick
    t.Ev(2, {0x90, 60, 1}).Ev(4, {0x90, 61, 1}).Ev(2, {0x90, 62, 1});
    auto song = SongWith(t, 100);
    ASSERT_EQ(song->TimeZone[1].Time, 125);
    const struct {
        std::int32_t position, time;
    } cases[] = {{122, 127}, {126, 133}, {128, 135}};
    const auto& ev = song->MidiTrack[0].Events;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const auto it = std::find_if(ev.begin(), ev.end(), [&](const TypMidiEvent& e) {
            return e.Position == c.position;
        });
        ASSERT_NE(it, ev.end());
        EXPECT_EQ(it->TimePosition, c.time);
        EXPECT_EQ(SongPositionToTime(*song, c.position), c.time);
    }
}

TEST(TimeMap, MissingTempoAtZeroIsInsertedAt120)
{
    Track t;
    // With the only change at 960, a 120 bpm segment is inserted at tick 0; 960 ticks at that
    // tempo take 1000 ms, and 400000 µs per quarter reads as 150 bpm.
    t.Tempo(960, 400000);
    auto song = SongWith(t, 960);
    const auto& z = song->TimeZone;
    EXPECT_EQ(z[0].Tempo, 120);
    EXPECT_EQ(z[1].SongPosition, 960);
    EXPECT_EQ(z[1].Tempo, 150);
    EXPECT_EQ(z[1].Time, 1000);
    EXPECT_EQ(song->TempoArrayElements, 3);
}

TEST(TimeMap, TimeSignatureBetweenTempoChangesKeepsTheEarlierTempo)
{
    Track t;
    // The segment opened by the signature keeps the 600000 µs tempo (100 bpm) until the tempo
    // change 1920 ticks later.
    t.Tempo(0, 600000).TimeSig(1920, 3, 2).Tempo(1920, 400000); // signature 1920, tempo 3840
    auto song = SongWith(t, 100);
    const auto& z = song->TimeZone;
    ASSERT_GE(song->TimeZoneElements, 4);
    EXPECT_EQ(z[1].SongPosition, 1920);
    EXPECT_EQ(z[1].Tempo, 100);
    EXPECT_EQ(z[1].TS_Numerator, 3);
    EXPECT_EQ(z[2].SongPosition, 3840);
    EXPECT_EQ(z[2].Tempo, 150);
    EXPECT_EQ(z[2].Measure, 2 + 1); // 1920 ticks of 3/4 is one measure and one beat
    EXPECT_EQ(z[2].Beat, 2);
}

TEST(TimeMap, TempoAndSignatureAtOneTickMakeOneSegment)
{
    Track t;
    // The second signature and tempo both fall at tick 960, so they share one segment that holds
    // both values.
    t.TimeSig(0, 4, 2).Tempo(0, 500000).TimeSig(960, 3, 2).Tempo(0, 400000);
    auto song = SongWith(t, 100);
    EXPECT_EQ(song->TimeZoneElements, 3); // two real segments and two closing ones
    EXPECT_EQ(song->TimeZone[1].SongPosition, 960);
    EXPECT_EQ(song->TimeZone[1].Tempo, 150);
    EXPECT_EQ(song->TimeZone[1].TS_Numerator, 3);
}

TEST(TimeMap, SixEightBeatsAreEighthNotes)
{
    Track t;
    // The signatures fall at 720 and 1440 ticks; a 6/8 beat is an eighth of 240 ticks, so 720 is
    // beat 4 of measure 1 and 1440 starts measure 2.
    t.TimeSig(0, 6, 3).TimeSig(720, 6, 3).TimeSig(720, 6, 3);
    auto song = SongWith(t, 100);
    const auto& z = song->TimeZone;
    EXPECT_EQ(z[1].Measure, 1);
    EXPECT_EQ(z[1].Beat, 4);
    EXPECT_EQ(z[1].Ticks, 0);
    EXPECT_EQ(z[2].Measure, 2);
    EXPECT_EQ(z[2].Beat, 1);
}

TEST(TimeMap, MeasureOfTheSongEnd)
{
    Track t;
    auto song = SongWith(t, 1920 * 1000); // ends on the first beat of measure 1001
    EXPECT_EQ(song->MaxSongPositionMeasure, 1001);
    // With 1001 measures the measure field grows to four digits, against three in the shorter
    // songs below.
    EXPECT_EQ(SongPositionToMTC(*song, 0), "0001.01.000");
}

TEST(PositionConversion, SongPositionToMtcTable)
{
    Track four;
    auto song = SongWith(four, 4000);
    Track six;
    six.TimeSig(0, 6, 3);
    auto songSix = SongWith(six, 4000);
    Track small;
    // At 96 ticks per quarter the expected text has a two-digit ticks field.
    auto song96 = SongWith(small, 400, 96);

    struct Case {
        const Song* song;
        std::int32_t pos;
        const char* mtc;
    } cases[] = {
        {song.get(), 0, "001.01.000"},    {song.get(), 480, "001.02.000"},
        {song.get(), 1920, "002.01.000"}, {song.get(), 2000, "002.01.080"},
        {songSix.get(), 1440, "002.01.000"}, {songSix.get(), 240, "001.02.000"},
        {song96.get(), 0, "001.01.00"},
        // After the song end the first closing segment converts (from its own start).
        {song.get(), 9000, "005.03.360"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SongPositionToMTC(*c.song, c.pos), c.mtc) << c.pos;
}

TEST(PositionConversion, TickCarryCountsQuarterNotes)
{
    Track t;
    auto song = SongWith(t, 4000);
    // The 100 ticks carried by the segment add to the 400 counted from its start: 500 ticks is
    // beat 2 plus 20.
    song->TimeZone[0].Ticks = 100; // a segment that starts 100 ticks past its beat
    EXPECT_EQ(SongPositionToMTC(*song, 400), "001.02.020");

    Track six;
    six.TimeSig(0, 6, 3);
    auto songSix = SongWith(six, 4000);
    // 200 carried plus 100 is 300 ticks, still beat 1, because the carry is counted against a
    // quarter (480) even though a 6/8 beat is 240.
    songSix->TimeZone[0].Ticks = 200;
    EXPECT_EQ(SongPositionToMTC(*songSix, 100), "001.01.300");
}

// Invalid input gives -1: ticks above 480, measure or beat 0, negative ticks, or a measure
// starting past the song's 4000 ticks, such as measure 4 at 5760. Beat 3 with 20 ticks is 2 × 480
// + 20 = 980.
TEST(PositionConversion, MtcToSongPositionTable)
{
    Track t;
    auto song = SongWith(t, 4000);
    struct Case {
        int m, b, t, pos;
    } cases[] = {
        {2, 1, 0, 1920}, {2, 1, 480, 2400}, {2, 1, 481, -1}, {0, 1, 0, -1},
        {1, 0, 0, -1},   {1, 1, -1, -1},    {1, 3, 20, 980},
        {3, 1, 0, 3840}, {4, 1, 0, -1}, // beyond the song end
    };
    for (const auto& c : cases)
        EXPECT_EQ(MTCToSongPosition(*song, c.m, c.b, c.t), c.pos) << c.m << "." << c.b << "." << c.t;
}

TEST(PositionConversion, RoundTripOnTheBeatGrid)
{
    Track t;
    // 4/4 up to tick 1920, 3/4 from there, 6/8 from 3360 and a new tempo at 4320, so the 240-tick
    // grid crosses segments with different beat lengths.
    t.Tempo(0, 500000).TimeSig(1920, 3, 2).TimeSig(1440, 6, 3).Tempo(960, 700000);
    auto song = SongWith(t, 4000);
    for (std::int32_t pos = 0; pos <= song->MaxSongPosition; pos += 240) {
        const std::string mtc = SongPositionToMTC(*song, pos);
        // Reads the three-digit measure, the two-digit beat and the ticks back out of the text.
        const int m = std::stoi(mtc.substr(0, 3)), b = std::stoi(mtc.substr(4, 2)),
                  k = std::stoi(mtc.substr(7));
        EXPECT_EQ(MTCToSongPosition(*song, m, b, k), pos) << mtc;
    }
}

TEST(TimeMap, RoundsHalvesToEven)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    // Values beyond the 32-bit range saturate at its maximum.
    EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<std::int32_t>::max());
}

TEST(TimeMap, DegenerateSignaturesDoNotDivideByZero)
{
    Track t;
    t.TimeSig(0, 0, 9); // no beats, denominator overflowing to 0
    auto song = SongWith(t, 4000);
    // Conversion must still return text instead of dividing by the zero numerator or denominator.
    EXPECT_FALSE(SongPositionToMTC(*song, 3000).empty());
    EXPECT_GE(song->MaxSongPositionMeasure, 1);
}

TEST(TimeMap, TimesSaturateAtTheTopOfTheTickRange)
{
    Track t;
    // 0x7FFFFF00 ticks at 96 per quarter would take far more milliseconds than 32 bits hold, so
    // the length and the last segment's time stop at the maximum.
    t.Ev(0x7FFFFF00u, {0x90, 60, 1}).End();
    auto song = DecodeWithTimeMap(Smf(0, 96, {t}));
    EXPECT_EQ(song->MaxSongPosition, 0x7FFFFF00);
    EXPECT_EQ(song->SongLength, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(song->TimeZone.back().Time, std::numeric_limits<std::int32_t>::max());
}

TEST(TimeMap, PositionsPastTheLimitAreAReadingError)
{
    Track t;
    // The second delta carries the position to 0x80000000, past the largest signed 32-bit tick, so
    // decoding throws.
    t.Ev(0x7FFFFF00u, {0x90, 60, 1}).Ev(0x100, {0x80, 60, 1}).End();
    EXPECT_THROW(Decode(Smf(0, 96, {t})), EMidiError);
}

TEST(TimeMap, EveryEventIsStampedWithTheTimeOfItsSegment)
{
    Track conductor;
    Track notes;
    for (int i = 0; i < 40; ++i) {
        // Forty tempo changes at irregular deltas, with a signature on every fifth, so the notes
        // fall across many segments of different tempos and meters.
        conductor.Tempo(i == 0 ? 0 : 500 + i * 7, 300000 + 13000 * i);
        if (i % 5 == 0)
            conductor.TimeSig(0, 3 + i % 4, 2 + i % 2);
    }
    conductor.End();
    for (int i = 0; i < 400; ++i)
        notes.Ev(i % 3 == 0 ? 0 : 97, {0x90, 60, 1});
    notes.End();
    auto song = DecodeWithTimeMap(Smf(1, 384, {conductor, notes}));
    ASSERT_GT(song->TimeZoneElements, 40);
    for (const auto& trk : song->MidiTrack)
        for (std::size_t i = 1; i < trk.Events.size(); ++i) {
            const auto& e = trk.Events[i];
            if (e.Position != 0) {
                EXPECT_EQ(e.TimePosition, SongPositionToTime(*song, e.Position)) << e.Position;
            }
        }
}

// The lengths the chord importer counts in, for the meters songs really use. The beat is a
// quarter, or an eighth where the signature is not in quarters; a measure is the numerator
// times the note value; two measures less a beat marks an instrumental pause.
TEST(PositionConversion, MeterTable)
{
    struct Case {
        int numerator, denominatorPower;
        std::int32_t beat, measure, twoMeasuresLessBeat, secondBeatOfMeasure2;
        const char* mtcOfMeasure3;
    };
    const Case cases[] = {
        {4, 2, 480, 1920, 3360, 2400, "003.01.000"}, // 7 quarter notes
        {3, 2, 480, 1440, 2400, 1920, "003.01.000"}, // 5
        {6, 3, 240, 1440, 2640, 1680, "003.01.000"}, // 5 1/2
        {2, 1, 240, 1920, 3600, 2880, "003.01.000"}, // 7 1/2
        {5, 2, 480, 2400, 4320, 2880, "003.01.000"}, // 9
        {12, 3, 240, 2880, 5520, 3120, "003.01.000"}, // 11 1/2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(1 << c.denominatorPower));
        Track t;
        t.Tempo(0, 500000).TimeSig(0, c.numerator, c.denominatorPower);
        // Eight measures leave room for measure 3 and the positions tested beyond it.
        auto song = SongWith(t, 8 * c.measure);
        EXPECT_EQ(BeatLength(*song, 100), c.beat);
        EXPECT_EQ(MeasureLength(*song, 100), c.measure);
        EXPECT_EQ(TwoMeasuresLessBeat(*song, 100), c.twoMeasuresLessBeat);
        EXPECT_EQ(BeatsOfMeasure(*song, 2), c.numerator);
        // BeatPosition steps by the signature's note value rather than by BeatLength: in 2/2, beat
        // 2 of measure 2 is a half note (960) past 1920, while the counted beat is 240.
        EXPECT_EQ(BeatPosition(*song, 2, 2), c.secondBeatOfMeasure2);
        EXPECT_EQ(SongPositionToMTC(*song, 2 * c.measure), c.mtcOfMeasure3);
        // Measure 3's start plus one signature beat plus 7 ticks; in 4/4 that is 3840 + 480 + 7.
        const BBT bbt = SongPositionToBBT(*song, 2 * c.measure + c.secondBeatOfMeasure2 - c.measure + 7);
        EXPECT_EQ(bbt.Measure, 3);
        EXPECT_EQ(bbt.Beat, 2);
        EXPECT_EQ(bbt.Ticks, 7);
    }
}
