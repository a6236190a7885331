// The player on an output that places messages at their time (JACK, the synthesizer): messages
// are queued ahead with their exact due time, and whatever is still queued is taken back when
// the user stops, changes the tempo or the key, so nothing waits behind the look-ahead.
#include <gtest/gtest.h>

#include <map>

#include "PlayerFixture.h"

namespace lvtest {
namespace {

constexpr std::int64_t kMs = lv::kNsPerMs;

// A note every 100 ms on channel 1 (60, 61, ...), each 50 ms long, for two seconds.
Bytes Notes(int division = 500)
{
    Track t;
    t.Tempo(0, 500000);
    const int step = division / 5; // 100 ms
    for (int i = 0; i < 20; ++i)
        t.Ev(i == 0 ? 0 : step / 2, {0x90, 60 + i, 100}).Ev(step / 2, {0x80, 60 + i, 0});
    t.End(0);
    return Smf(0, division, {t});
}

std::vector<Msg> Notes(const std::vector<Entry>& log)
{
    std::vector<Msg> r;
    for (const Entry& e : log)
        if ((e.bytes[0] & 0xE0) == 0x80)
            r.push_back(e.bytes);
    return r;
}

TEST(LookAhead, MessagesAreQueuedAheadWithTheirExactTime)
{
    // 480 ticks a quarter at 120 bpm: 100 ms are 96 ticks, and a tick is 1.0416... ms.
    Track t;
    t.Tempo(0, 500000).Ev(96, {0x90, 60, 100}).Ev(1, {0x80, 60, 0}).Ev(95, {0x90, 62, 100}).End(0);
    QueueRig rig(Smf(0, 480, {t}), 250);
    rig.clock.Set(1000);
    ASSERT_TRUE(rig.player.Play());
    rig.player.Step();
    EXPECT_FALSE(rig.out.Empty()) << "queued before they are due";
    rig.out.Cycle(2000 * kMs);
    ASSERT_EQ(rig.out.log.size(), 3u);
    EXPECT_EQ(rig.out.log[0].dueNs, 1100 * kMs);
    EXPECT_EQ(rig.out.log[1].dueNs, 1100 * kMs + 1'041'667) << "to the nanosecond, not the millisecond";
    EXPECT_EQ(rig.out.log[2].dueNs, 1200 * kMs);
}

TEST(LookAhead, StopTakesBackWhatIsQueuedAndNothingFollowsTheStopMessages)
{
    QueueRig rig(Notes());
    ASSERT_TRUE(rig.player.Play());
    rig.Run(520);
    ASSERT_FALSE(rig.out.Empty()) << "200 ms are queued ahead";
    rig.player.Stop();
    rig.Run(1000);
    // Everything due up to the stop went out; then the stop messages, due at once; nothing after.
    const auto late = rig.OutFrom(520 * kMs);
    std::vector<Msg> tail;
    for (const Entry& e : late)
        tail.push_back(e.bytes);
    EXPECT_EQ(tail, StopMessages());
    for (const Entry& e : late)
        EXPECT_EQ(e.dueNs, 520 * kMs);
    EXPECT_EQ(Notes(rig.out.log).size(), 11u) << "the notes up to 500 ms with their offs";
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 520);
}

TEST(LookAhead, AStopBeforeTheFirstCycleSendsOnlyTheStopMessages)
{
    // A start in mid-song queues the chase and the first notes; the output has not run a cycle
    // yet when the user stops (the synthesizer's first block, JACK's next period).
    QueueRig rig(Notes());
    rig.player.MoveToPosition(300);
    ASSERT_TRUE(rig.player.Play());
    rig.player.Step();
    rig.player.Stop();
    rig.Run(1000);
    std::vector<Msg> all;
    for (const Entry& e : rig.out.log)
        all.push_back(e.bytes);
    EXPECT_EQ(all, StopMessages());
}

TEST(LookAhead, ATempoChangeRetimesWhatWasQueued)
{
    QueueRig rig(Notes());
    ASSERT_TRUE(rig.player.Play());
    rig.Run(250);
    rig.player.SetTempoPercent(200);
    rig.Run(1000);
    // Before the change the notes lie 100 ms apart; from 250 ms on, 50 ms: the note of song time
    // 300 is due at 250 + 50 / 2 = 275 ms.
    std::map<int, std::int64_t> onAt;
    for (const Entry& e : rig.out.log)
        if (e.bytes[0] == 0x90)
            onAt[e.bytes[1]] = e.dueNs;
    EXPECT_EQ(onAt[62], 200 * kMs);
    EXPECT_EQ(onAt[63], 275 * kMs);
    EXPECT_EQ(onAt[64], 325 * kMs);
    EXPECT_EQ(onAt.size(), 20u) << "nothing lost, nothing twice";
    std::size_t ons = 0;
    for (const Entry& e : rig.out.log)
        ons += e.bytes[0] == 0x90;
    EXPECT_EQ(ons, 20u);
}

TEST(LookAhead, AtEveryTempoTheOutputGetsTheEventsAtTheTimesItWillPlayThem)
{
    // What the synthesizer and JACK place by their due time: at 50 % a note of song time 500 ms is
    // due one second after the start, at 200 % a quarter of a second.
    for (const int tempo : {50, 100, 200}) {
        QueueRig rig(Notes());
        rig.player.SetTempoPercent(tempo);
        rig.clock.Set(1000);
        ASSERT_TRUE(rig.player.Play());
        rig.Run(5000);
        std::map<int, std::int64_t> onAt;
        for (const Entry& e : rig.out.log)
            if (e.bytes[0] == 0x90)
                onAt[e.bytes[1]] = e.dueNs;
        EXPECT_EQ(onAt[60], 1000 * kMs) << tempo;
        EXPECT_EQ(onAt[65], 1000 * kMs + 500 * kMs * 100 / tempo) << tempo;
        EXPECT_EQ(onAt[79], 1000 * kMs + 1900 * kMs * 100 / tempo) << tempo;
    }
}

TEST(LookAhead, AKeyChangeReachesQueuedNotesAndLeavesNoNoteHanging)
{
    QueueRig rig(Notes());
    ASSERT_TRUE(rig.player.Play());
    rig.Run(120); // the note at 100 sounds; the next ones are queued
    rig.player.SetTransposition(3);
    rig.Run(2500);
    // The sounding note is released and struck again a minor third up; the queued ones go out
    // at the new pitch; every note-on has its note-off.
    const auto after = rig.OutFrom(120 * kMs);
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0].bytes, (Msg{0x80, 61, 0}));
    EXPECT_EQ(after[1].bytes, (Msg{0x90, 64, 100}));
    std::map<int, int> sounding;
    for (const Entry& e : rig.out.log) {
        if (e.bytes[0] == 0x90)
            ++sounding[e.bytes[1]];
        else if (e.bytes[0] == 0x80)
            --sounding[e.bytes[1]];
    }
    for (const auto& [note, count] : sounding)
        EXPECT_EQ(count, 0) << "note " << note;
    EXPECT_EQ(rig.OutFrom(150 * kMs)[0].bytes, (Msg{0x80, 64, 0}));
    EXPECT_EQ(rig.OutFrom(200 * kMs)[0].bytes, (Msg{0x90, 65, 100}));
}

TEST(LookAhead, TheChaseTakenBackByAChangeGoesOutAgain)
{
    QueueRig rig(Notes());
    rig.player.MoveToPosition(1000);
    ASSERT_TRUE(rig.player.Play());
    rig.player.Step();
    rig.player.SetTempoPercent(150); // before the output ran a single cycle
    rig.Run(100);
    std::size_t chase = 0;
    for (const Entry& e : rig.out.log)
        chase += (e.bytes[0] & 0xF0) == 0xC0 || ((e.bytes[0] & 0xF0) == 0xB0 && e.bytes[1] != 120 && e.bytes[1] != 123);
    EXPECT_EQ(chase, 96u);
    EXPECT_EQ(rig.out.log.front().bytes, (Msg{0xC0, 0}));
}

TEST(LookAhead, AFullOutputLosesNothing)
{
    class Counting : public QueueRecorder {
    public:
        using QueueRecorder::QueueRecorder;
        bool Put(std::int64_t due, const std::uint8_t* b, std::size_t n, std::uint64_t tag) override
        {
            // Full after three notes; the stop messages always find room, as in the real queue,
            // which is empty once everything not yet out has been taken back.
            if (pending >= 3 && (b[0] & 0xE0) == 0x80)
                return false;
            if (!QueueRecorder::Put(due, b, n, tag))
                return false;
            ++pending;
            return true;
        }
        void TakeBack(const std::function<void(std::uint64_t)>& taken) override
        {
            QueueRecorder::TakeBack([&](std::uint64_t tag) {
                --pending;
                taken(tag);
            });
        }
        void Drain(std::int64_t endNs)
        {
            const std::size_t before = log.size();
            Cycle(endNs);
            pending -= int(log.size() - before);
        }
        int pending = 0;
    };
    auto doc = LoadSong(Notes());
    lv::VirtualClock clock;
    Counting out(clock, 500);
    lv::TMidiPlayer player;
    player.SetSong(&doc->GetSong());
    player.SetSink(&out);
    ASSERT_TRUE(player.Play());
    for (int ms = 0; ms <= 2200; ms += 5) {
        clock.Set(ms);
        player.Step();
        out.Drain((ms + 5) * kMs);
    }
    // A queue of three holds the song back, but every note arrives, and so do the stop messages.
    EXPECT_EQ(Notes(out.log).size(), 40u);
    EXPECT_EQ(MessagesOf(out.log).size(), 40u + 32u);
    for (std::size_t i = 1; i < out.log.size(); ++i)
        EXPECT_LE(out.log[i - 1].dueNs, out.log[i].dueNs) << "in time order";
}

} // namespace
} // namespace lvtest
