// Stop against a step running on the real player thread: once Stop has begun nothing may follow
// its channel-mode messages, and the port is never used after it closed.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "PlayerFixture.h"
#include "PlayerThread.h"

namespace lvtest {
namespace {

// Four tracks with an event every millisecond, so a step is nearly always sending.
Bytes BusySong()
{
    std::vector<Track> tracks(4);
    tracks[0].Tempo(0, 500000);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 3000; ++i)
            tracks[t].Ev(i == 0 ? 0 : 1, {0x90 + t, 40 + i % 40, 1 + i % 100});
        tracks[t].End(1);
    }
    return Smf(1, 500, tracks);
}

TEST(StopRace, NothingFollowsTheStopMessagesAndNothingUsesAClosedPort)
{
    auto doc = LoadSong(BusySong());
    lv::MonotonicClock clock;
    RecordingSink sink(clock);
    lv::TMidiPlayer player;
    player.SetSong(&doc->GetSong());
    player.SetSink(&sink);
    sink.putDelayUs = 100; // a step of four events then lasts about half of its millisecond
    lv::PlayerThread thread(player);

    std::mt19937 random(7);
    const auto stopMessages = StopMessages();
    for (int round = 0; round < 60; ++round) {
        player.Stop(); // rewind
        player.MoveToPosition(1 + std::int32_t(random() % 2000)); // not 0: the chase shows the play began
        sink.Clear();
        ASSERT_TRUE(player.Play());
        // Stop a song that is sending: wait for its first events after the chase, then stop at a
        // random moment of the next two milliseconds.
        const auto waitUntil = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (sink.Log().size() <= 96 && std::chrono::steady_clock::now() < waitUntil)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        ASSERT_GT(sink.Log().size(), 96u) << "round " << round << ": the song never began to send";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        player.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(3)); // room for a stray step

        const auto log = sink.Log();
        ASSERT_GE(log.size(), 96u + stopMessages.size() + 1);
        // The log ends with exactly the stop messages and the close.
        ASSERT_TRUE(log.back().bytes.empty()) << "round " << round;
        std::vector<Msg> tail;
        for (std::size_t i = log.size() - 1 - stopMessages.size(); i + 1 < log.size(); ++i)
            tail.push_back(log[i].bytes);
        ASSERT_EQ(tail, stopMessages) << "round " << round;
    }
    EXPECT_EQ(sink.usedWhileClosed, 0);
}

} // namespace
} // namespace lvtest
