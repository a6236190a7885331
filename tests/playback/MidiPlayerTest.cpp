// The player driven by a virtual clock: what it sends, in which order, and when.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerFixture.h"

namespace lvtest {
namespace {

using lv::TMidiPlayer;

// 500 ticks per quarter at 500000 us per quarter: one tick is one millisecond.
constexpr int kDivision = 500;

struct PlayerRig {
    explicit PlayerRig(const Bytes& smf) : doc(LoadSong(smf)), player(clock)
    {
        player.SetSong(&doc->GetSong());
        player.SetSink(&sink);
    }
    lv::Song& song() { return doc->GetSong(); }
    std::unique_ptr<lv::SongDocument> doc;
    lv::VirtualClock clock;
    RecordingSink sink{clock};
    TMidiPlayer player;
};

// Channel 1 set up at 0 (with bank and bend that are recorded but never chased), a note at 1000.
Bytes ChaseSong()
{
    Track t;
    t.Tempo(0, 500000)
        .Ev(0, {0xC0, 5})
        .Ev(0, {0xB0, 7, 90})
        .Ev(0, {0xB0, 10, 20})
        .Ev(0, {0xB0, 11, 70})
        .Ev(0, {0xB0, 91, 10})
        .Ev(0, {0xB0, 93, 30})
        .Ev(0, {0xB0, 0, 3})
        .Ev(0, {0xE0, 0x11, 0x22})
        .Ev(1000, {0x90, 60, 100})
        .End(500);
    return Smf(0, kDivision, {t});
}

TEST(MidiPlayer, PlayAfterSeekChasesAllSixteenChannelsFirst)
{
    PlayerRig rig(ChaseSong());
    rig.player.MoveToPosition(500);
    ASSERT_TRUE(rig.player.Play());

    std::vector<Msg> expected;
    for (int ch = 0; ch < 16; ++ch) {
        // Channel 1 as the song left it; every other channel at the reset values.
        const bool touched = ch == 0;
        const auto cc = std::uint8_t(0xB0 + ch);
        expected.push_back({std::uint8_t(0xC0 + ch), std::uint8_t(touched ? 5 : 0), 0});
        expected.push_back({cc, 7, std::uint8_t(touched ? 90 : 100)});
        expected.push_back({cc, 10, std::uint8_t(touched ? 20 : 64)});
        expected.push_back({cc, 11, std::uint8_t(touched ? 70 : 127)});
        expected.push_back({cc, 91, std::uint8_t(touched ? 10 : 40)});
        expected.push_back({cc, 93, std::uint8_t(touched ? 30 : 0)});
    }
    EXPECT_EQ(rig.sink.Messages(), expected);
    const auto chase = rig.player.ChasedData();
    EXPECT_EQ(chase[0][lv::kChaseBankMsb], 3);
    EXPECT_EQ(chase[0][lv::kChaseBendLsb], 0x11);
    EXPECT_EQ(chase[0][lv::kChaseBendMsb], 0x22);
    EXPECT_EQ(chase[1][lv::kChaseBankMsb], 255);

    // The events before the seek are not sent again; the note comes at its time.
    RunFor(rig.player, rig.clock, 499);
    EXPECT_EQ(rig.sink.Messages().size(), 96u);
    RunFor(rig.player, rig.clock, 1);
    ASSERT_EQ(rig.sink.Messages().size(), 97u);
    EXPECT_EQ(rig.sink.Messages().back(), (Msg{0x90, 60, 100}));
}

TEST(MidiPlayer, PlayFromTheStartSendsNoChase)
{
    PlayerRig rig(ChaseSong());
    ASSERT_TRUE(rig.player.Play());
    EXPECT_TRUE(rig.sink.Messages().empty());
    rig.player.PlayerTimerTimer();
    const auto sent = rig.sink.Messages();
    ASSERT_EQ(sent.size(), 8u); // the song's own set-up, bank select and bend included
    EXPECT_EQ(sent[0], (Msg{0xC0, 5, 0}));
}

TEST(MidiPlayer, EventsAtTheSameTimeGoTrackByTrack)
{
    Track t0, t1;
    t0.Tempo(0, 500000).Ev(100, {0x90, 60, 100}).Ev(0, {0x90, 64, 100}).End(100);
    t1.Ev(100, {0xB1, 7, 50}).Ev(0, {0xC1, 3}).End(100);
    PlayerRig rig(Smf(1, kDivision, {t0, t1}));
    ASSERT_TRUE(rig.player.Play());
    rig.clock.Advance(150); // one late tick: everything due goes in one step
    rig.player.PlayerTimerTimer();
    EXPECT_EQ(rig.sink.Messages(),
              (std::vector<Msg>{{0x90, 60, 100}, {0x90, 64, 100}, {0xB1, 7, 50}, {0xC1, 3, 0}}));
}

TEST(MidiPlayer, SystemExclusiveGoesWhole)
{
    Track t;
    t.Tempo(0, 500000).Ev(10, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}).Lyric(0, "la").End(100);
    PlayerRig rig(Smf(0, kDivision, {t}));
    // An escaped F7 event and an empty one, as an edited song may hold them.
    auto& events = rig.song().MidiTrack[0].Events;
    lv::TypMidiEvent escape;
    escape.Command = 0xF7;
    escape.DLength = 2;
    escape.Meta = "\x01\x02";
    escape.TimePosition = 20;
    lv::TypMidiEvent empty = escape;
    empty.Command = 0xF0;
    empty.DLength = 0;
    empty.Meta.clear();
    events.insert(events.end() - 1, {escape, empty});
    rig.player.SetSong(&rig.song()); // sizes the buffer for the new event

    struct Case {
        bool useVSTi;
        std::vector<Msg> expected;
    };
    const Case cases[] = {
        {false, {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {0xF7, 0x01, 0x02}}},
        {true, {{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {0xF0, 0x01, 0x02}}},
    };
    for (const Case& c : cases) {
        FakeEngine engine;
        rig.sink.Clear();
        rig.player.Stop();
        rig.player.SetEngine(&engine);
        rig.player.UseVSTi = c.useVSTi;
        rig.player.State = lv::kPlayerReady; // the synthesizer's start hand-off is tested apart
        ASSERT_TRUE(rig.player.Play());
        RunFor(rig.player, rig.clock, 30);
        EXPECT_EQ(c.useVSTi ? engine.sent : rig.sink.Messages(), c.expected) << c.useVSTi;
        rig.player.Stop();
    }
}

TEST(MidiPlayer, StopPausesAndASecondStopRewinds)
{
    PlayerRig rig(ChaseSong());
    ASSERT_TRUE(rig.player.Play());
    RunFor(rig.player, rig.clock, 1200);
    rig.sink.Clear();
    rig.player.Stop();
    EXPECT_EQ(rig.sink.Messages(), StopMessages());
    EXPECT_TRUE(rig.sink.Log().back().bytes.empty()) << "the port closes after the stop messages";
    EXPECT_FALSE(rig.player.Playing);
    EXPECT_EQ(rig.player.TimePosition, 1200);
    EXPECT_EQ(rig.player.State, lv::kPlayerIdle);
    const auto cursor = rig.song().MidiTrack[0].TrkPlayEvent;
    EXPECT_GT(cursor, 0);

    rig.player.Stop();
    EXPECT_EQ(rig.player.TimePosition, 0);
    EXPECT_EQ(rig.song().MidiTrack[0].TrkPlayEvent, 0);
    EXPECT_EQ(rig.sink.Messages(), StopMessages()) << "a stop while stopped sends nothing";
}

TEST(MidiPlayer, SeekBeyondTheEndIsIgnored)
{
    PlayerRig rig(ChaseSong());
    const std::int32_t end = rig.player.SongLength;
    ASSERT_EQ(end, 1500);
    rig.player.MoveToPosition(700);
    const auto cursor = rig.song().MidiTrack[0].TrkPlayEvent;
    rig.player.MoveToPosition(end + 1);
    EXPECT_EQ(rig.player.TimePosition, 700);
    EXPECT_EQ(rig.song().MidiTrack[0].TrkPlayEvent, cursor);
    rig.player.MoveToPosition(end);
    EXPECT_EQ(rig.player.TimePosition, end);
}

TEST(MidiPlayer, StopsByItselfThreeSecondsAfterTheEnd)
{
    PlayerRig rig(ChaseSong());
    ASSERT_TRUE(rig.player.Play());
    RunFor(rig.player, rig.clock, 1500 + 3000);
    EXPECT_TRUE(rig.player.Playing);
    rig.sink.Clear();
    RunFor(rig.player, rig.clock, 1);
    EXPECT_FALSE(rig.player.Playing);
    EXPECT_EQ(rig.player.State, lv::kPlayerIdle);
    EXPECT_EQ(rig.sink.Messages(), StopMessages());
    RunFor(rig.player, rig.clock, 100);
    EXPECT_EQ(rig.sink.Messages(), StopMessages()) << "nothing after the automatic stop";
    EXPECT_EQ(rig.sink.usedWhileClosed, 0);
}

TEST(MidiPlayer, ARefusedEventIsSentAgainWithItsTrack)
{
    Track t0, t1;
    t0.Tempo(0, 500000).Ev(100, {0x90, 60, 1}).Ev(0, {0x90, 61, 1}).End(100);
    t1.Ev(100, {0x91, 62, 1}).Ev(0, {0x91, 63, 1}).Ev(50, {0x91, 64, 1}).End(50);
    PlayerRig rig(Smf(1, kDivision, {t0, t1}));
    rig.sink.Refuse({0x91, 63, 1}, 1);
    ASSERT_TRUE(rig.player.Play());
    RunFor(rig.player, rig.clock, 100);
    EXPECT_EQ(rig.player.State, lv::kPlayerReady);
    RunFor(rig.player, rig.clock, 60);
    // Track 2 goes again from its old cursor; track 1 is not repeated; nothing is lost.
    EXPECT_EQ(rig.sink.Messages(), (std::vector<Msg>{{0x90, 60, 1}, {0x90, 61, 1}, {0x91, 62, 1},
                                                     {0x91, 62, 1}, {0x91, 63, 1}, {0x91, 64, 1}}));
}

// Records when each song event went out, against its due time.
struct DueProbe : lv::SendProbe {
    explicit DueProbe(const lv::Clock& c) : clock(c) {}
    void EventSent(std::int32_t dueMs) noexcept override { sends.push_back({clock.NowMs(), dueMs}); }
    const lv::Clock& clock;
    std::vector<std::pair<std::int64_t, std::int32_t>> sends;
};

TEST(MidiPlayer, NeverEarlyAndLateTicksCatchUp)
{
    Track t0, t1;
    t0.Tempo(0, 500000);
    t1.Ev(0, {0xC1, 1});
    for (int i = 0; i < 300; ++i) {
        t0.Ev(i % 3 == 0 ? 1 : 2, {0x90, 60 + i % 12, 90});
        t1.Ev(i % 5 == 0 ? 0 : 3, {0xB1, 7, i % 128});
    }
    t0.End(10);
    t1.End(10);
    PlayerRig rig(Smf(1, kDivision, {t0, t1}));
    DueProbe probe(rig.clock);
    rig.player.SetProbe(&probe);
    rig.clock.Set(12345);
    ASSERT_TRUE(rig.player.Play());
    const std::int64_t start = rig.player.StartTime;
    // Irregular ticks: on time, a little late, badly late.
    const int steps[] = {1, 1, 2, 1, 7, 1, 1, 30, 1, 3};
    std::vector<std::int64_t> ticks{start - 1}; // before the first tick
    for (int i = 0; rig.player.TimePosition <= rig.player.SongLength; ++i) {
        rig.clock.Advance(steps[i % 10]);
        rig.player.PlayerTimerTimer();
        ticks.push_back(rig.clock.NowMs());
    }
    ASSERT_EQ(probe.sends.size(), 601u);
    for (const auto& [at, due] : probe.sends) {
        ASSERT_GE(at - start, due) << "sent early";
        // ... and not held back: the tick before was still too early for it.
        const auto tick = std::lower_bound(ticks.begin(), ticks.end(), at);
        ASSERT_NE(tick, ticks.begin());
        EXPECT_LT(*(tick - 1) - start, due);
    }
}

} // namespace
} // namespace lvtest
