// The player transposing and changing tempo while it plays, on an output that sends at once,
// driven by a virtual clock.
#include <gtest/gtest.h>

#include <map>

#include "PlayerFixture.h"

namespace lvtest {
namespace {

// One tick is one millisecond (500 ticks per quarter at 500000 us per quarter).
constexpr int kDivision = 500;

struct Rig {
    explicit Rig(const Bytes& smf) : doc(LoadSong(smf))
    {
        player.SetSong(&doc->GetSong());
        player.SetSink(&sink);
    }
    void Run(std::int64_t ms) { driver.Run(ms); }
    std::unique_ptr<lv::SongDocument> doc;
    lv::VirtualClock clock;
    RecordingSink sink{clock};
    lv::TMidiPlayer player;
    Driver driver{player, clock};
};

// A piano note, a drum and a very high note from 0 to 1000 ms, then a piano note at 1000-1200.
Bytes ThreeNotes()
{
    Track t;
    t.Tempo(0, 500000)
        .Ev(0, {0x90, 60, 100}).Ev(0, {0x99, 36, 90}).Ev(0, {0x90, 125, 80})
        .Ev(0, {0xA0, 60, 50})
        .Ev(1000, {0x80, 60, 0}).Ev(0, {0x89, 36, 0}).Ev(0, {0x80, 125, 0})
        .Ev(0, {0x90, 64, 70}).Ev(200, {0x80, 64, 0})
        .End(300);
    return Smf(0, kDivision, {t});
}

std::vector<Msg> NoteMessages(const RecordingSink& sink)
{
    std::vector<Msg> out;
    for (const Msg& m : sink.Messages())
        if (m.size() == 3 && (m[0] & 0xF0) != 0xB0)
            out.push_back(m);
    return out;
}

} // namespace

TEST(PlayerTranspose, NotesMoveDrumsStayAndAChangeRestrikes)
{
    Rig rig(ThreeNotes());
    rig.player.SetTransposition(5);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(500);
    // 125 + 5 leaves the range: dropped, not wrapped.
    EXPECT_EQ(NoteMessages(rig.sink), (std::vector<Msg>{{0x90, 65, 100}, {0x99, 36, 90}, {0xA0, 65, 50}}));

    rig.sink.Clear();
    rig.player.SetTransposition(-2);
    rig.Run(600);
    // The sounding piano note is released and struck again at the new pitch; the drum rings on;
    // every note-off reaches a pitch that sounds, the dropped note's off goes nowhere.
    EXPECT_EQ(NoteMessages(rig.sink),
              (std::vector<Msg>{{0x80, 65, 0}, {0x90, 58, 100}, {0x80, 58, 0}, {0x89, 36, 0}, {0x90, 62, 70}}));
    rig.player.Stop();
}

TEST(PlayerTranspose, NoNoteHangsWhateverTheChanges)
{
    Rig rig(ThreeNotes());
    ASSERT_TRUE(rig.player.Play());
    for (int t : {3, -12, 12, 0, 7}) {
        rig.player.SetTransposition(t);
        rig.Run(150);
    }
    rig.Run(600);
    std::map<std::pair<int, int>, int> sounding;
    for (const Msg& m : NoteMessages(rig.sink)) {
        const int kind = m[0] & 0xF0;
        if (kind == 0x90 && m[2] > 0)
            ++sounding[{m[0] & 0x0F, m[1]}];
        else if (kind == 0x80 || kind == 0x90)
            --sounding[{m[0] & 0x0F, m[1]}];
    }
    for (const auto& [note, count] : sounding)
        EXPECT_LE(count, 0) << "channel " << note.first << " note " << note.second;
    rig.player.Stop();
}

TEST(PlayerTempo, SongTimeRunsAtTheTempoAndDoesNotJumpOnAChange)
{
    Rig rig(ThreeNotes());
    rig.player.SetTempoPercent(50);
    ASSERT_TRUE(rig.player.Play());
    rig.Run(1000);
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 500);
    rig.player.SetTempoPercent(200);
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 500); // the old pace up to now, the new one on
    rig.sink.Clear();
    rig.Run(249);
    EXPECT_TRUE(NoteMessages(rig.sink).empty()); // song time 998
    rig.Run(1);
    EXPECT_EQ(rig.player.Snapshot().TimePosition, 1000);
    EXPECT_FALSE(NoteMessages(rig.sink).empty());
    rig.player.Stop();
}

} // namespace lvtest
