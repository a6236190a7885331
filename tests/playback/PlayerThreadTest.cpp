// The player's thread sleeps until there is work: no timer runs while nothing plays, and while a
// song plays it wakes for the events, not every millisecond.
#include <gtest/gtest.h>

#include <thread>

#include "PlayerFixture.h"
#include "PlayerThread.h"

namespace lvtest {
namespace {

TEST(PlayerThread, SleepsWhileStoppedAndWakesOnlyForTheEventsWhilePlaying)
{
    // Ten notes a second for half a second.
    Track t;
    t.Tempo(0, 500000);
    for (int i = 0; i < 5; ++i)
        t.Ev(i == 0 ? 0 : 90, {0x90, 60, 90}).Ev(10, {0x80, 60, 0});
    t.End(0);
    auto doc = LoadSong(Smf(0, 500, {t}));
    lv::MonotonicClock clock;
    RecordingSink sink(clock);
    lv::TMidiPlayer player;
    player.SetSong(&doc->GetSong());
    player.SetSink(&sink);
    lv::PlayerThread thread(player);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(thread.Steps(), 3u) << "a stopped player arms no timer";

    const std::uint64_t before = thread.Steps();
    ASSERT_TRUE(player.Play());
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(player.Snapshot().Playing) << "the song has ended by itself";
    EXPECT_EQ(sink.Messages().size(), 10u + 32u);
    // Ten event times, the end, and a few for the commands: far fewer than the 700 milliseconds.
    EXPECT_LE(thread.Steps() - before, 30u);
}

} // namespace
} // namespace lvtest
