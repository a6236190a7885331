// The player on an output that sends at once, driven by a virtual clock: what it sends, in which
// order, and when.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerFixture.h"

namespace lvtest {
namespace {

using lv::TMidiPlayer;
constexpr std::int64_t kMs = lv::kNsPerMs;

// 500 ticks per quarter at 500000 us per quarter: one tick is one millisecond.
constexpr int kDivision = 500;

struct PlayerRig {
    explicit PlayerRig(const Bytes& smf) : doc(LoadSong(smf))
    {
        player.SetSong(&doc->GetSong());
        player.SetSink(&sink);
    }
    lv::Song& song() { return doc->GetSong(); }
    void Run(std::int64_t ms, std::int64_t lateNs = 0) { driver.Run(ms, lateNs); }
    std::unique_ptr<lv::SongDocument> doc;
    lv::VirtualClock clock;
    RecordingSink sink{clock};
    TMidiPlayer player;
    Driver driver{player, clock};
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
        expected.push_back({std::uint8_t(0xC0 + ch), std::uint8_t(touched ? 5 : 0)});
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

    // The events before the seek are not sent again; the note comes at its time, not before.
    rig.Run(499);
    EXPECT_EQ(rig.sink.Messages().size(), 96u);
    rig.Run(1);
    ASSERT_EQ(rig.sink.Messages().size(), 97u);
    EXPECT_EQ(rig.sink.Messages().back(), (Msg{0x90, 60, 100}));
    EXPECT_EQ(rig.sink.Log().back().atNs, 500 * kMs);
}

TEST(MidiPlayer, PlayFromTheStartSendsNoChase)
{
    PlayerRig rig(ChaseSong());
    ASSERT_TRUE(rig.player.Play());
    EXPECT_TRUE(rig.sink.Messages().empty());
    rig.player.Step();
    const auto sent = rig.sink.Messages();
    ASSERT_EQ(sent.size(), 8u); // the song's own set-up, bank select and bend included
    EXPECT_EQ(sent[0], (Msg{0xC0, 5}));
}

TEST(MidiPlayer, EventsGoInTimeOrderAndAtTheSameTimeTrackByTrack)
{
    Track t0, t1;
    t0.Tempo(0, 500000).Ev(100, {0x90, 60, 100}).Ev(0, {0x90, 64, 100}).Ev(30, {0x80, 60, 0}).End(100);
    t1.Ev(100, {0xB1, 7, 50}).Ev(0, {0xC1, 3}).Ev(10, {0xB1, 10, 1}).End(100);
    PlayerRig rig(Smf(1, kDivision, {t0, t1}));
    ASSERT_TRUE(rig.player.Play());
    rig.clock.Advance(150); // one late step: everything due goes at once, still in time order
    rig.player.Step();
    EXPECT_EQ(rig.sink.Messages(), (std::vector<Msg>{{0x90, 60, 100},
                                                     {0x90, 64, 100},
                                                     {0xB1, 7, 50},
                                                     {0xC1, 3},
                                                     {0xB1, 10, 1},
                                                     {0x80, 60, 0}}));
}

TEST(MidiPlayer, SystemExclusiveGoesWholeAsStored)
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
    escape.Position = 20;
    lv::TypMidiEvent empty = escape;
    empty.Command = 0xF0;
    empty.DLength = 0;
    empty.Meta.clear();
    events.insert(events.end() - 1, {escape, empty});
    rig.player.SetSong(&rig.song()); // times the new events
    ASSERT_TRUE(rig.player.Play());
    rig.Run(30);
    // A port gets the escape with F7 in front (the synthesizer turns it into an F0 message).
    EXPECT_EQ(rig.sink.Messages(), (std::vector<Msg>{{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {0xF7, 0x01, 0x02}}));
}

TEST(MidiPlayer, StopPausesAndASecondStopRewinds)
{
    PlayerRig rig(ChaseSong());
    ASSERT_TRUE(rig.player.Play());
    rig.Run(1200);
    rig.sink.Clear();
    rig.player.Stop();
    EXPECT_EQ(rig.sink.Messages(), StopMessages());
    EXPECT_TRUE(rig.sink.Log().back().bytes.empty()) << "the port closes after the stop messages";
    const lv::PlayerSnapshot paused = rig.player.Snapshot();
    EXPECT_FALSE(paused.Playing);
    EXPECT_EQ(paused.TimePosition, 1200);
    EXPECT_GT(rig.song().MidiTrack[0].TrkPlayEvent, 0);
    EXPECT_FALSE(rig.player.Step()) << "a stopped player wants no step";

    rig.player.Stop();
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 0);
    EXPECT_EQ(rig.song().MidiTrack[0].TrkPlayEvent, 0);
    EXPECT_EQ(rig.sink.Messages(), StopMessages()) << "a stop while stopped sends nothing";
}

TEST(MidiPlayer, SeekBeyondTheEndIsIgnored)
{
    PlayerRig rig(ChaseSong());
    const std::int32_t end = rig.player.Snapshot().SongLength;
    ASSERT_EQ(end, 1500);
    rig.player.MoveToPosition(700);
    const auto cursor = rig.song().MidiTrack[0].TrkPlayEvent;
    rig.player.MoveToPosition(end + 1);
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 700);
    EXPECT_EQ(rig.song().MidiTrack[0].TrkPlayEvent, cursor);
    rig.player.MoveToPosition(end);
    EXPECT_EQ(rig.player.Snapshot().TimePosition, end);
}

// The last note-off lies on the song's last millisecond.
Bytes EndingSong()
{
    Track t;
    t.Tempo(0, 500000).Ev(0, {0x90, 60, 100}).Ev(1500, {0x80, 60, 0}).End(0);
    return Smf(0, kDivision, {t});
}

TEST(MidiPlayer, EndsByItselfAtTheSongsEndWithItsLastEvents)
{
    PlayerRig rig(EndingSong());
    int ended = 0;
    rig.player.SetOnEnded([&ended] { ++ended; });
    ASSERT_TRUE(rig.player.Play());
    rig.Run(1500);
    EXPECT_TRUE(rig.player.Snapshot().Playing);
    EXPECT_EQ(rig.sink.Messages().back(), (Msg{0x80, 60, 0})) << "the event at the song's length is sent";
    rig.Run(5);
    const lv::PlayerSnapshot s = rig.player.Snapshot();
    EXPECT_FALSE(s.Playing);
    EXPECT_EQ(s.Ends, 1u);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(s.TimePosition, 1500);
    const auto sent = rig.sink.Messages();
    EXPECT_EQ(std::vector<Msg>(sent.end() - 32, sent.end()), StopMessages());
    rig.Run(100);
    EXPECT_EQ(rig.sink.usedWhileClosed, 0);
    EXPECT_EQ(rig.sink.Messages().size(), sent.size()) << "nothing after the end";
}

TEST(MidiPlayer, AnEndPositionSendsNothingDueAtOrAfterIt)
{
    // Notes every 100 ms; the end lies on one of them, which must not sound.
    Track t;
    t.Tempo(0, 500000);
    for (int i = 0; i < 20; ++i)
        t.Ev(i == 0 ? 0 : 90, {0x90, 60 + i, 100}).Ev(10, {0x80, 60 + i, 0});
    t.End(0);
    for (const std::int64_t late : {std::int64_t(0), 7 * kMs}) {
        PlayerRig rig(Smf(0, kDivision, {t}));
        rig.player.MoveToPosition(1000);
        rig.player.SetEndPosition(1600);
        ASSERT_TRUE(rig.player.Play());
        rig.Run(2000, late);
        EXPECT_FALSE(rig.player.Snapshot().Playing) << late;
        std::vector<Msg> notes;
        for (const Entry& e : rig.sink.Log()) {
            if (e.bytes.size() == 3 && (e.bytes[0] & 0xE0) == 0x80) {
                notes.push_back(e.bytes);
                EXPECT_LT(e.dueNs, 600 * kMs) << "due at or after the end";
            }
        }
        // 1000 ... 1500 ms: six notes with their offs; the note at 1600 stays silent.
        ASSERT_EQ(notes.size(), 12u) << late;
        EXPECT_EQ(notes.front(), (Msg{0x90, 70, 100}));
        EXPECT_EQ(notes.back(), (Msg{0x80, 75, 0}));
        EXPECT_EQ(rig.player.Snapshot().TimePosition, 1600);
    }
}

TEST(MidiPlayer, ARefusedEventIsSentAgainAndNothingTwice)
{
    Track t0, t1;
    t0.Tempo(0, 500000).Ev(100, {0x90, 60, 1}).Ev(0, {0x90, 61, 1}).End(100);
    t1.Ev(100, {0x91, 62, 1}).Ev(0, {0x91, 63, 1}).Ev(50, {0x91, 64, 1}).End(50);
    PlayerRig rig(Smf(1, kDivision, {t0, t1}));
    rig.sink.Refuse({0x91, 63, 1}, 1);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(100);
    EXPECT_EQ(rig.sink.Messages().size(), 3u) << "the refused message holds back what follows it";
    rig.Run(60);
    EXPECT_EQ(rig.sink.Messages(),
              (std::vector<Msg>{{0x90, 60, 1}, {0x90, 61, 1}, {0x91, 62, 1}, {0x91, 63, 1}, {0x91, 64, 1}}));
    const auto log = rig.sink.Log();
    EXPECT_EQ(log[3].atNs, 101 * kMs) << "tried again a millisecond later";
}

// Records when each song event went out, against its due time.
struct DueProbe : lv::SendProbe {
    explicit DueProbe(const lv::Clock& c) : clock(c) {}
    void EventSent(std::int64_t dueNs) noexcept override { sends.push_back({clock.NowNs(), dueNs}); }
    const lv::Clock& clock;
    std::vector<std::pair<std::int64_t, std::int64_t>> sends;
};

TEST(MidiPlayer, NeverEarlyAndALateStepCatchesUp)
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
    for (const std::int64_t late : {std::int64_t(0), std::int64_t(300'000), 2 * kMs, 30 * kMs}) {
        PlayerRig rig(Smf(1, kDivision, {t0, t1}));
        DueProbe probe(rig.clock);
        rig.player.SetProbe(&probe);
        rig.clock.Set(12345);
        ASSERT_TRUE(rig.player.Play());
        rig.Run(1200, late);
        ASSERT_EQ(probe.sends.size(), 601u) << late;
        for (const auto& [at, due] : probe.sends) {
            ASSERT_GE(at, due) << "sent early";
            ASSERT_LE(at - due, late) << "held back longer than the step was late";
        }
    }
}

TEST(MidiPlayer, SleepsUntilTheNextEventInsteadOfTickingEveryMillisecond)
{
    // Four notes a second for two seconds: the player wakes for them, not a thousand times.
    Track t;
    t.Tempo(0, 500000);
    for (int i = 0; i < 8; ++i)
        t.Ev(i == 0 ? 0 : 240, {0x90, 60, 90}).Ev(10, {0x80, 60, 0});
    t.End(0);
    PlayerRig rig(Smf(0, kDivision, {t}));
    ASSERT_TRUE(rig.player.Play());
    rig.Run(3000);
    EXPECT_EQ(rig.sink.Messages().size(), 16u + 32u);
    EXPECT_LE(rig.driver.steps, 20) << "a step per event time and the end";
    rig.driver.steps = 0;
    rig.Run(3000);
    EXPECT_LE(rig.driver.steps, 1) << "a stopped player sleeps";
}

} // namespace
} // namespace lvtest
