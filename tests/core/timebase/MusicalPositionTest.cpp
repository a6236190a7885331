/*
 * Checks TimeHintText, which writes milliseconds as plain ms below one second, as seconds with
 * three decimals below a minute and as minutes:seconds beyond. Also checks MusicalPositionOfTime,
 * whose measure and beat PositionLabelText writes as measure:two-digit beat.
 */
#include <gtest/gtest.h>

#include "DecodeHelpers.h"
#include "timebase/MusicalPosition.h"

using namespace lv;
using namespace lvtest;

TEST(TimeHint, Table)
{
    struct Case {
        std::int32_t ms;
        const char* text;
    } cases[] = {
        {0, "0 ms"},         {250, "250 ms"},       {999, "999 ms"},         {1000, "1.000 s"},
        {7050, "7.050 s"},   {59999, "59.999 s"},   {60000, "1:00.000"},     {65120, "1:05.120"},
        {605000, "10:05.000"}, {754005, "12:34.005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeHintText(c.ms), c.text) << c.ms;
}

TEST(MusicalPosition, LabelsInFourFourAndTwelveEight)
{
    Track four;
    four.Ev(1920 * 20, {0x90, 60, 1}).End();
    auto song = DecodeWithTimeMap(Smf(0, 480, {four})); // 120 bpm: a beat is 500 ms

    auto at = [](const Song& s, std::int32_t ms) {
        const MusicalPosition p = MusicalPositionOfTime(s, ms);
        return PositionLabelText(p.Measure, p.Beat);
    };
    EXPECT_EQ(at(*song, 0), "1:01");
    // 47 beats of 500 ms are eleven full measures and three beats, so measure 12, beat 4.
    EXPECT_EQ(at(*song, (11 * 4 + 3) * 500), "12:04");
    // 1000 ms is two beats of 480 ticks.
    EXPECT_EQ(MusicalPositionOfTime(*song, 1000).SongPositionTicks, 960);
    EXPECT_EQ(MusicalPositionOfTime(*song, 1000).Tempo, 120);

    Track twelve;
    twelve.TimeSig(0, 12, 3).Ev(1920 * 20, {0x90, 60, 1}).End();
    auto song12 = DecodeWithTimeMap(Smf(0, 480, {twelve})); // an eighth is 250 ms
    // 33 eighths of 250 ms are two measures of twelve and nine more: measure 3, beat 10.
    EXPECT_EQ(at(*song12, (2 * 12 + 9) * 250), "3:10");
}

TEST(MusicalPosition, SegmentStartingOnBeatThree)
{
    Track t;
    // The second tempo lies at 4 × 1920 + 960 ticks, two beats into measure 5, so its segment
    // starts on beat 3.
    t.Tempo(0, 500000).Tempo(1920 * 4 + 960, 500000).Ev(1920 * 4, {0x90, 60, 1}).End();
    auto song = DecodeWithTimeMap(Smf(0, 480, {t}));
    ASSERT_EQ(song->TimeZone[1].Measure, 5);
    ASSERT_EQ(song->TimeZone[1].Beat, 3);
    // 1000 ms is two more beats, carrying past beat 4 into measure 6, beat 1.
    const MusicalPosition p = MusicalPositionOfTime(*song, song->TimeZone[1].Time + 1000);
    EXPECT_EQ(p.Segment, 1);
    EXPECT_EQ(PositionLabelText(p.Measure, p.Beat), "6:01");
}
