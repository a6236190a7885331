// The performer's controls in the player, on an output that queues ahead (so every change must
// also reach what was already queued): the mixer's mute, solo and faders, loops with the chase at
// their start, and the count-in's clicks.
#include <gtest/gtest.h>

#include <map>

#include "PlayerFixture.h"

namespace lvtest {
namespace {

constexpr std::int64_t kMs = lv::kNsPerMs;

using Rig = QueueRig;

// Channel 1: a note every 100 ms (60, 61, ...), 80 ms long, with its volume set to 100 at the start
// and to 50 at 1000 ms. Channel 2: a long note from 0 to 1900 ms. One tick is one millisecond.
Bytes TwoChannels()
{
    Track t0, t1;
    t0.Tempo(0, 500000).Ev(0, {0xB0, 7, 100});
    for (int i = 0; i < 20; ++i) {
        t0.Ev(i == 0 ? 0 : 20, {0x90, 60 + i, 100});
        if (i == 10)
            t0.Ev(0, {0xB0, 7, 50});
        t0.Ev(80, {0x80, 60 + i, 0});
    }
    t0.End(0);
    t1.Ev(0, {0x91, 40, 90}).Ev(1900, {0x81, 40, 0}).End(100);
    return Smf(1, 500, {t0, t1});
}

std::map<int, int> Sounding(const std::vector<Entry>& log)
{
    std::map<int, int> sounding; // channel * 128 + note
    for (const Entry& e : log) {
        const int kind = e.bytes[0] & 0xF0, ch = e.bytes[0] & 0x0F;
        if (kind == 0x90 && e.bytes[2] > 0)
            ++sounding[ch * 128 + e.bytes[1]];
        else if (kind == 0x80 || kind == 0x90)
            --sounding[ch * 128 + e.bytes[1]];
    }
    return sounding;
}

TEST(Mixer, AMuteReleasesTheSoundingNotesAndHoldsTheNextOnesBack)
{
    Rig rig(TwoChannels());
    ASSERT_TRUE(rig.player.Play());
    rig.Run(250); // note 62 sounds on channel 1, and the long note on channel 2; more are queued
    lv::MixerState mix{};
    mix[1].Mute = true;
    rig.player.SetMix(mix);
    rig.Run(500);
    const auto after = rig.OutFrom(250 * kMs);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0].bytes, (Msg{0x81, 40, 0})) << "the sounding note of the muted channel goes";
    EXPECT_EQ(after[1].bytes, (Msg{0xB1, 64, 0})) << "then its sustain pedal";
    for (const Entry& e : after)
        EXPECT_NE(e.bytes[0], 0x91) << "no note of the muted channel";
    EXPECT_FALSE(rig.OutFrom(300 * kMs).empty()) << "channel 1 plays on";

    mix[1].Mute = false;
    rig.player.SetMix(mix);
    rig.Run(1500);
    for (const auto& [note, count] : Sounding(rig.out.log))
        EXPECT_LE(count, 0) << "no note hangs: " << note;
}

TEST(Mixer, ASoloSilencesEveryOtherChannel)
{
    Rig rig(TwoChannels());
    lv::MixerState mix{};
    mix[1].Solo = true;
    EXPECT_FALSE(lv::Audible(mix, 0));
    EXPECT_TRUE(lv::Audible(mix, 1));
    mix[1].Mute = true;
    EXPECT_FALSE(lv::Audible(mix, 1)) << "a mute wins over a solo";
    mix[1].Mute = false;
    rig.player.SetMix(mix); // set before playing: it holds from the start
    ASSERT_TRUE(rig.player.Play());
    rig.Run(2500);
    for (const Entry& e : rig.out.log)
        EXPECT_NE(e.bytes[0] & 0xEF, 0x80) << "channel 1 is not heard";
    EXPECT_EQ(rig.out.log[1].bytes, (Msg{0x91, 40, 90}));
}

TEST(Mixer, AFaderScalesTheSongsOwnVolumeAsItChanges)
{
    Rig rig(TwoChannels());
    ASSERT_TRUE(rig.player.Play());
    rig.Run(300);
    lv::MixerState mix{};
    mix[0].Volume = 60;
    rig.player.SetMix(mix);
    rig.Run(2000);
    std::vector<int> volumes;
    for (const Entry& e : rig.out.log)
        if (e.bytes[0] == 0xB0 && e.bytes[1] == 7)
            volumes.push_back(e.bytes[2]);
    // The song's 100 as it was, then 60 % of it at once, then the song's own 50 as 30.
    EXPECT_EQ(volumes, (std::vector<int>{100, 60, 30}));
    EXPECT_EQ(lv::ScaledVolume(127, 100), 127);
    EXPECT_EQ(lv::ScaledVolume(127, 0), 0);
    EXPECT_EQ(lv::ScaledVolume(101, 50), 51) << "rounded to the nearest";
}

TEST(Mixer, TheMixLastsThroughStopsSeeksAndNewTempos)
{
    Rig rig(TwoChannels());
    lv::MixerState mix{};
    mix[1].Mute = true;
    mix[0].Volume = 50;
    rig.player.SetMix(mix);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(300);
    rig.player.SetTempoPercent(150);
    rig.player.Stop();
    rig.player.MoveToPosition(500);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(300);
    EXPECT_EQ(rig.player.Mix()[1].Mute, true);
    for (const Entry& e : rig.out.log) {
        EXPECT_NE(e.bytes[0], 0x91);
        if (e.bytes[0] == 0xB0 && e.bytes[1] == 7) {
            EXPECT_EQ(e.bytes[2], 50) << "the chase after the seek is under the fader too";
        }
    }
}

TEST(Loop, PlaysThePassageAgainWithItsChaseAndNothingAtOrAfterItsEnd)
{
    Rig rig(TwoChannels());
    // From 1050 to 1350: notes 71, 72 and 73 start inside; the volume at the loop's start is 50.
    rig.player.SetLoop(lv::PlayerLoop{1050, 1350, 3});
    rig.player.MoveToPosition(1050);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(1500);
    EXPECT_FALSE(rig.player.Snapshot().Playing) << "three passes, then the end at the loop's end";
    EXPECT_EQ(rig.player.LoopPasses(), 2) << "two jumps back";
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 1350);
    std::vector<int> starts;
    int chases = 0;
    for (const Entry& e : rig.out.log) {
        if (e.bytes[0] == 0x90)
            starts.push_back(e.bytes[1]);
        chases += e.bytes[0] == 0xC0;
    }
    EXPECT_EQ(starts, (std::vector<int>{71, 72, 73, 71, 72, 73, 71, 72, 73}));
    EXPECT_EQ(chases, 3) << "the chase at the start and at each jump";
    // Each pass lasts 300 ms on the output: the jumps fall on 300 and 600 ms.
    std::vector<std::int64_t> chaseAt;
    for (const Entry& e : rig.out.log)
        if (e.bytes[0] == 0xC0)
            chaseAt.push_back(e.dueNs / kMs);
    EXPECT_EQ(chaseAt, (std::vector<std::int64_t>{0, 300, 600}));
    // Note 73 would end after the loop's end: the jump releases it. (The last pass ends with the
    // stop messages.)
    std::vector<Entry> beforeLastJump;
    for (const Entry& e : rig.out.log)
        if (e.dueNs <= 600 * kMs)
            beforeLastJump.push_back(e);
    for (const auto& [note, count] : Sounding(beforeLastJump))
        EXPECT_LE(count, 0) << "no note hangs over a jump: " << note;
    EXPECT_EQ(Sounding(beforeLastJump)[73], 0);
}

TEST(Loop, AnEventAtTheLoopsEndIsNeverSent)
{
    Rig rig(TwoChannels());
    // Notes 71 and 72 start inside; note 73 starts exactly at the loop's end.
    rig.player.SetLoop(lv::PlayerLoop{1100, 1300, 2});
    rig.player.MoveToPosition(1100);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(1000);
    std::vector<int> starts;
    for (const Entry& e : rig.out.log)
        if (e.bytes[0] == 0x90)
            starts.push_back(e.bytes[1]);
    EXPECT_EQ(starts, (std::vector<int>{71, 72, 71, 72}));
}

TEST(Loop, AStopInsideAQueuedJumpUndoesIt)
{
    Rig rig(TwoChannels());
    rig.player.SetLoop(lv::PlayerLoop{1050, 1350, -1});
    rig.player.MoveToPosition(1050);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(250); // the jump at 300 ms is queued already (200 ms ahead)
    rig.player.SetTempoPercent(50);
    rig.Run(1000);
    // The jump was taken back and made again where the slower passage ends: at 250 ms the song
    // stood at 1300, and its last 50 ms take 100 ms at half tempo.
    std::vector<std::int64_t> chaseAt;
    for (const Entry& e : rig.out.log)
        if (e.bytes[0] == 0xC0)
            chaseAt.push_back(e.dueNs / kMs);
    ASSERT_GE(chaseAt.size(), 2u);
    EXPECT_EQ(chaseAt[0], 0);
    EXPECT_EQ(chaseAt[1], 350);
    // The passage was heard once before the jump: what the undone jump had queued of the second
    // pass does not come early.
    std::vector<int> firstPass;
    for (const Entry& e : rig.out.log)
        if (e.bytes[0] == 0x90 && e.dueNs < 350 * kMs)
            firstPass.push_back(e.bytes[1]);
    EXPECT_EQ(firstPass, (std::vector<int>{71, 72, 73}));
    rig.player.Stop();
    rig.Run(100);
    const auto all = MessagesOf(rig.out.log);
    ASSERT_GE(all.size(), 32u);
    EXPECT_EQ(std::vector<Msg>(all.end() - 32, all.end()), StopMessages()) << "nothing after the stop messages";
}

// A click on channel 10's side stick every quarter at 120 bpm, the song's first note after them.
TEST(CountIn, ClicksOneMeasureBeforeTheSongFromItsStart)
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 3, 2).Ev(0, {0x90, 60, 100}).Ev(500, {0x80, 60, 0}).End(0);
    Rig rig(Smf(0, 500, {t}));
    rig.player.SetCountIn(1);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(100);
    EXPECT_TRUE(rig.player.Snapshot().CountingIn);
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 0);
    rig.Run(2000);
    std::vector<std::pair<std::int64_t, Msg>> notes;
    for (const Entry& e : rig.out.log)
        if ((e.bytes[0] & 0xE0) == 0x80 && e.bytes[2] > 0)
            notes.push_back({e.dueNs / kMs, e.bytes});
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], (std::pair<std::int64_t, Msg>{0, {0x99, 37, 120}})) << "the measure's first beat accented";
    EXPECT_EQ(notes[1], (std::pair<std::int64_t, Msg>{500, {0x99, 37, 75}}));
    EXPECT_EQ(notes[2], (std::pair<std::int64_t, Msg>{1000, {0x99, 37, 75}}));
    EXPECT_EQ(notes[3], (std::pair<std::int64_t, Msg>{1500, {0x90, 60, 100}})) << "three beats of 3/4, then the song";

    // Not from the middle of the song.
    rig.player.Stop();
    rig.player.MoveToPosition(200);
    rig.out.log.clear();
    ASSERT_TRUE(rig.player.Play());
    EXPECT_FALSE(rig.player.Snapshot().CountingIn);
}

} // namespace
} // namespace lvtest
