// The synthesizer route: the start waits for the mixer, audio is rendered one millisecond at a
// time, long stalls are skipped, and a stop leaves a 3.5 s tail.
#include <gtest/gtest.h>

#include <numeric>

#include "PlayerFixture.h"

namespace lvtest {
namespace {

// The player takes the clock in its constructor, so clock has to stay declared above player.
struct InstrumentRig {
    InstrumentRig() : doc(LoadSong(Song())), player(clock)
    {
        player.SetSong(&doc->GetSong());
        player.SetEngine(&engine);
        player.VSTiEnabled = true;
        player.UseVSTi = true;
    }
    static Bytes Song()
    {
        Track t;
        // 500 ticks a quarter at 500 000 µs make one tick a millisecond: the note sounds at 0 and
        // the song lasts five seconds.
        t.Tempo(0, 500000).Ev(0, {0x90, 60, 100}).End(5000);
        return Smf(0, 500, {t});
    }
    std::unique_ptr<lv::SongDocument> doc;
    lv::VirtualClock clock;
    FakeEngine engine;
    lv::TMidiPlayer player;
};

TEST(InstrumentRoute, StartWaitsForTheMixedBuffers)
{
    struct Case {
        std::uint32_t latency;
        int buffers;
    };
    // A latency of 99 lets the song start after one mixed block, 100 only after a second; until
    // the last block nothing reaches the engine.
    for (const Case c : {Case{99, 1}, Case{100, 2}}) {
        InstrumentRig rig;
        rig.engine.latency = c.latency;
        ASSERT_TRUE(rig.player.Play());
        for (int b = 0; b < c.buffers; ++b) {
            RunFor(rig.player, rig.clock, 5);
            EXPECT_TRUE(rig.engine.sent.empty()) << c.latency;
            rig.player.OnAudioBlockMixed();
        }
        RunFor(rig.player, rig.clock, 1);
        EXPECT_EQ(rig.engine.sent, (std::vector<Msg>{{0x90, 60, 100}})) << c.latency;
        EXPECT_EQ(rig.player.TimePosition, 1) << "the song starts at the hand-off";
    }
}

TEST(InstrumentRoute, RendersEachMissingMillisecondUnlessTheGapIsLong)
{
    InstrumentRig rig;
    ASSERT_TRUE(rig.player.Play());
    rig.player.OnAudioBlockMixed();
    // Slices are counted in bytes: 44 frames × 2 channels × 4 bytes = 352, and 45 frames give 360.
    RunFor(rig.player, rig.clock, 10);
    // 441 frames of stereo float per 10 ms: nine slices of 44 frames and one of 45.
    EXPECT_EQ(rig.engine.slices, (std::vector<int>{352, 352, 352, 352, 352, 352, 352, 352, 352, 360}));

    struct Case {
        int stall;
        std::size_t slices;
    };
    // A stall under 100 ms renders one slice per missing millisecond, 100 ms or more renders none,
    // and in every case the engine's last put time catches up with the song position.
    for (const Case c : {Case{1, 1}, Case{99, 99}, Case{100, 0}, Case{250, 0}, Case{2, 2}}) {
        rig.engine.slices.clear();
        rig.clock.Advance(c.stall);
        rig.player.PlayerTimerTimer();
        EXPECT_EQ(rig.engine.slices.size(), c.slices) << c.stall;
        EXPECT_EQ(rig.engine.VSTiLastPutTime, rig.player.TimePosition) << c.stall;
    }
}

TEST(InstrumentRoute, StopRendersATailOfThreeAndAHalfSeconds)
{
    InstrumentRig rig;
    ASSERT_TRUE(rig.player.Play());
    rig.player.OnAudioBlockMixed();
    RunFor(rig.player, rig.clock, 20);
    rig.player.Stop();
    EXPECT_TRUE(rig.player.MidiPlayerFadeout);
    rig.engine.slices.clear();
    RunFor(rig.player, rig.clock, 1); // the step turns into the fade
    EXPECT_EQ(rig.player.State, lv::kPlayerFading);
    RunFor(rig.player, rig.clock, 3600);
    EXPECT_EQ(rig.player.State, lv::kPlayerIdle);
    EXPECT_FALSE(rig.player.MidiPlayerFadeout);
    // One slice per millisecond of the fade; the first ten again add up to 441 frames of 8 bytes.
    EXPECT_EQ(rig.engine.slices.size(), 3499u);
    EXPECT_EQ(std::accumulate(rig.engine.slices.begin(), rig.engine.slices.begin() + 10, 0), 441 * 8);
}

} // namespace
} // namespace lvtest
