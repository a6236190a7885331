#include <gtest/gtest.h>

#include "DecodeHelpers.h"
#include "lyrics/HyphenArray.h"
#include "lyrics/LyricsOffset.h"

namespace {

using lvtest::Track;

// 480 ticks per quarter: 120 bpm (1.0417 ms per tick) to tick 1920 (2000 ms), then 60 bpm
// (2.0833 ms per tick). The syllables are lyric events at the given ticks.
lv::Song SongWithSyllables(const std::vector<std::uint32_t>& ticks)
{
    Track conductor;
    conductor.Tempo(0, 500000).Tempo(1920, 1000000).End(7680);
    Track voice;
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        voice.Lyric(ticks[i] - last, "s" + std::to_string(i) + " ");
        last = ticks[i];
    }
    voice.End();
    auto song = lvtest::DecodeWithTimeMap(lvtest::Smf(1, 480, {conductor, voice}));
    lv::BuildHyphenArray(*song);
    return std::move(*song);
}

// The syllables' positions (the line break that closes the page moves too, but is not listed).
std::vector<std::int32_t> Positions(const lv::Song& song)
{
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < song.HyphenArrayElements; ++i)
        if (song.HyphenArray[i].Text != "\r")
            out.push_back(song.HyphenArray[i].SongPosition);
    return out;
}

TEST(LyricsOffset, MovesEverySyllableByTimeAcrossTempoChanges)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> ticks;
        std::int32_t offsetMs;
        std::vector<std::int32_t> moved;
    };
    const Case cases[] = {
        // 1000 ms -> 1200 ms; 1900 ms -> 2100 ms lands after the tempo change (1920 + 100 ms
        // at 2.0833 ms per tick); 3000 ms -> 3200 ms.
        {"later, across the change", {960, 1824, 2400, 2880, 3360}, -200, {1152, 1968, 2496, 2976, 3456}},
        // 2100 ms back to 1900 ms: out of the slow segment into the fast one.
        {"earlier, across the change", {1968, 2400, 2880, 3360, 3840}, 200, {1824, 2304, 2784, 3264, 3744}},
        // 300 ms less 500 is before the start: the first syllable goes to 108 ticks, the second
        // would pass it and follows 4 ticks after.
        {"before the start", {288, 384, 960, 1440, 1920}, 500, {108, 112, 480, 960, 1440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Song song = SongWithSyllables(c.ticks);
        ASSERT_EQ(Positions(song), std::vector<std::int32_t>(c.ticks.begin(), c.ticks.end()));
        EXPECT_TRUE(lv::MoveSyllablesByOffset(song, c.offsetMs));
        EXPECT_EQ(Positions(song), c.moved);
        for (std::int32_t i = 0; i < song.HyphenArrayElements; ++i)
            EXPECT_EQ(song.HyphenArray[i].MTC, lv::SongPositionToMTC(song, song.HyphenArray[i].SongPosition));
        EXPECT_TRUE(song.TextChanged);
    }
}

TEST(LyricsOffset, SyllablesThatMeetOnOneTickStayTogether)
{
    // 3840 ticks per quarter at 240 bpm: 4 ticks are a quarter of a millisecond, so the first two
    // syllables share their millisecond and, moved 100 ms later, their tick. Sharing a position
    // is not passing it: neither is pushed 4 ticks on.
    Track conductor;
    conductor.Tempo(0, 250000).End(38400);
    Track voice;
    voice.Lyric(3840, "a").Lyric(4, "b ").Lyric(3836, "c ").Lyric(3840, "d ").Lyric(3840, "e");
    voice.End();
    auto song = lvtest::DecodeWithTimeMap(lvtest::Smf(1, 3840, {conductor, voice}));
    lv::BuildHyphenArray(*song);
    ASSERT_EQ(Positions(*song), (std::vector<std::int32_t>{3840, 3844, 7680, 11520, 15360}));
    EXPECT_TRUE(lv::MoveSyllablesByOffset(*song, -100));
    EXPECT_EQ(Positions(*song), (std::vector<std::int32_t>{5376, 5376, 9216, 13056, 16896}));
}

TEST(LyricsOffset, ZeroOffsetChangesNothing)
{
    lv::Song song = SongWithSyllables({960, 1824, 2400, 2880, 3360});
    EXPECT_FALSE(lv::MoveSyllablesByOffset(song, 0));
    EXPECT_EQ(Positions(song), (std::vector<std::int32_t>{960, 1824, 2400, 2880, 3360}));
    EXPECT_FALSE(song.TextChanged);
}

} // namespace
