/*
 * Checks measure arithmetic over MeterChangeSong and a 95 bpm song: where each measure starts in
 * milliseconds, which measure a time lies in, and jumps of one measure forward or back. Times
 * outside the song clamp to measure 1 or the last measure, while measure numbers outside
 * 1..LastMeasure give no start time.
 */
#include <gtest/gtest.h>

#include "MeterChangeSong.h"
#include "timebase/MeasureJumps.h"

using namespace lv;
using namespace lvtest;

TEST(MeasureJumps, StartsAndMeasuresOfTimes)
{
    const auto song = MeterChangeSong();
    ASSERT_EQ(song->SongLength, 12000);
    EXPECT_EQ(LastMeasure(*song), 5);
    const std::vector<std::pair<std::int32_t, std::optional<std::int32_t>>> starts{
        {0, std::nullopt}, {1, 0}, {2, 2000}, {3, 4000}, {4, 7000}, {5, 10000}, {6, std::nullopt}};
    for (const auto& [measure, ms] : starts)
        EXPECT_EQ(MeasureStartTime(*song, measure), ms) << measure;
    // -10 ms clamps to measure 1 and 50000 ms to the last, measure 5.
    const std::vector<std::pair<std::int32_t, std::int32_t>> measures{
        {-10, 1}, {0, 1}, {1999, 1}, {2000, 2}, {3999, 2}, {4000, 3}, {6999, 3}, {7000, 4}, {11999, 5}, {50000, 5}};
    for (const auto& [ms, measure] : measures)
        EXPECT_EQ(MeasureOfTime(*song, ms), measure) << ms;
}

TEST(MeasureJumps, OneMeasureForwardAndBack)
{
    const auto song = MeterChangeSong();
    struct Case {
        std::int32_t from, forward, back;
    };
    // Back goes to the start of the preceding measure even from inside one: 4500 ms lies in
    // measure 3 and goes to 2000, while from measure 1 it stays at 0. Forward from within the last
    // measure (10000 onward) returns the same time, as no later measure exists.
    const std::vector<Case> cases{
        {0, 2000, 0},       {1000, 2000, 0},     {2000, 4000, 0},     {3500, 4000, 0},
        {4000, 7000, 2000}, {4500, 7000, 2000},  {7000, 10000, 4000}, {10000, 10000, 7000},
        {11000, 11000, 7000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasureForward(*song, c.from), c.forward) << c.from;
        EXPECT_EQ(MeasureBack(*song, c.from), c.back) << c.from;
    }
}

TEST(MeasureJumps, BarLinesBetweenMillisecondsBelongToTheirMeasure)
{
    // 95 beats per minute: no bar line falls on a whole millisecond, so ticks and milliseconds
    // round apart at every one of them.
    Track conductor;
    // 631579 µs per quarter is about 95 bpm; in 3/4 at 480 ticks per quarter a measure is 1440
    // ticks, so the note ending at 40 × 1440 gives 40 measures.
    conductor.Tempo(0, 631579).TimeSig(0, 3, 2).End();
    Track notes;
    notes.Ev(0, {0x90, 60, 100}).Ev(40 * 1440, {0x80, 60, 0}).End();
    const auto song = DecodeWithTimeMap(Smf(1, 480, {conductor, notes}));
    ASSERT_EQ(LastMeasure(*song), 40);
    for (std::int32_t m = 1; m <= 40; ++m) {
        const std::int32_t start = *MeasureStartTime(*song, m);
        EXPECT_EQ(MeasureOfTime(*song, start), m) << m;
        const MusicalPosition shown = MeasureAwarePosition(*song, start);
        EXPECT_EQ(shown.Measure, m) << m;
        EXPECT_EQ(shown.Beat, 1) << m;
        if (m > 1) {
            // One millisecond before a measure's start must fall in the previous measure, so
            // rounded start times may not land past their bar line.
            EXPECT_EQ(MeasureOfTime(*song, start - 1), m - 1) << m;
            EXPECT_EQ(MeasureBack(*song, start), *MeasureStartTime(*song, m - 1)) << m;
        }
        if (m < 40) {
            EXPECT_EQ(MeasureForward(*song, start), *MeasureStartTime(*song, m + 1)) << m;
        }
    }
}
