// The playback session: its destinations come from the output system in list order, the saved
// name chooses the output, and what plays goes to the chosen one only.
#include <gtest/gtest.h>

#include <map>

#include "PlaybackSession.h"
#include "PlayerFixture.h"

namespace lvtest {
namespace {

// The session's output for a port, passing everything on to a recorder the test keeps (the
// session lets go of an output when another is chosen).
class Forward : public lv::MidiSink {
public:
    explicit Forward(RecordingSink& to) : to_(to) {}
    bool Open() override { return to_.Open(); }
    void Close() noexcept override { to_.Close(); }
    std::int64_t NowNs() const override { return to_.NowNs(); }
    bool Put(std::int64_t due, const std::uint8_t* b, std::size_t n, std::uint64_t tag) override
    {
        return to_.Put(due, b, n, tag);
    }

private:
    // This is a reference and does not own the recorder: the recorder lives in the rig's made map,
    // which must outlive every Forward the session still holds.
    RecordingSink& to_;
};

// Ports by name, each recorded in a sink of the test's.
class FakeOutputs : public lv::OutputSystem {
public:
    FakeOutputs(const lv::Clock& clock, std::vector<lv::RawPort> ports,
                std::map<std::string, std::unique_ptr<RecordingSink>>& made)
        : clock_(clock), ports_(std::move(ports)), made_(made)
    {
    }
    // Returns a copy in the order the rig was given. The expected indices in the first test show
    // the session listing destinations by name regardless of case: Alpha 0, beta 1, Gamma 2.
    std::vector<lv::RawPort> ListPorts() override { return ports_; }
    std::unique_ptr<lv::MidiSink> MakePort(const lv::TDeviceList& entry) override
    {
        // operator[] adds an empty entry for a new name, so each name gets one recorder. If a port
        // is opened again, it logs into the same recorder, which the test reads afterwards as
        // made["One"].
        auto& sink = made_[entry.Name];
        if (!sink)
            sink = std::make_unique<RecordingSink>(clock_);
        return std::make_unique<Forward>(*sink);
    }

private:
    const lv::Clock& clock_;
    std::vector<lv::RawPort> ports_;
    std::map<std::string, std::unique_ptr<RecordingSink>>& made_;
};

// Division 500 at 500000 us per quarter makes one tick one millisecond, so the note-off comes at
// 100 ms.
Bytes OneNote()
{
    Track t;
    t.Tempo(0, 500000).Ev(0, {0x90, 60, 100}).Ev(100, {0x80, 60, 0}).End(0);
    return Smf(0, 500, {t});
}

struct SessionRig {
    explicit SessionRig(std::vector<lv::RawPort> ports)
        : doc(LoadSong(OneNote())), session(std::make_unique<FakeOutputs>(clock, std::move(ports), made), Options())
    {
        session.FindPorts();
        session.SetSong(&doc->GetSong());
    }
    static lv::SessionOptions Options()
    {
        lv::SessionOptions o;
        // With no player thread, playback moves only when the test calls Step, after advancing the
        // virtual clock.
        o.Threaded = false;
        return o;
    }
    lv::VirtualClock clock;
    std::map<std::string, std::unique_ptr<RecordingSink>> made;
    std::unique_ptr<lv::SongDocument> doc; // outlives the session that plays it
    lv::PlaybackSession session;
};

TEST(PlaybackSession, TheSavedNameChoosesThePortElseTheFirstInNameOrder)
{
    struct Case {
        std::string saved;
        int index;
        std::string after;
    };
    // The cases are: a saved name that exists keeps it; a vanished name or an empty one falls back
    // to index 0 and rewrites the name to "Alpha".
    for (const Case& c : {Case{"beta", 1, "beta"}, Case{"gone", 0, "Alpha"}, Case{"", 0, "Alpha"}}) {
        SessionRig rig({{"Gamma", "ALSA", 0}, {"beta", "JACK", 0}, {"Alpha", "ALSA", 1}});
        std::string name = c.saved;
        // The name is an in-out argument: it comes back as the chosen port's name.
        EXPECT_EQ(rig.session.ChooseStartDestination(name), c.index) << c.saved;
        EXPECT_EQ(name, c.after);
        EXPECT_EQ(rig.session.CurrentDestination(), c.index);
        EXPECT_FALSE(rig.session.SynthesizerChosen());
    }
    SessionRig none({});
    std::string name = "Alpha";
    // With no ports the result is -1 and the name is cleared.
    EXPECT_EQ(none.session.ChooseStartDestination(name), -1);
    EXPECT_EQ(name, "");
    EXPECT_FALSE(none.session.Play()) << "nothing to play to";
}

TEST(PlaybackSession, PlaysToTheChosenPortOnlyAndAChangeStopsFirst)
{
    SessionRig rig({{"One", "ALSA", 0}, {"Two", "ALSA", 1}});
    ASSERT_TRUE(rig.session.ChooseDestination(0));
    ASSERT_TRUE(rig.session.Play());
    rig.session.Step();
    // At time 0 a Step reaches only the note-on, and only the chosen port hears it.
    EXPECT_EQ(rig.made["One"]->Messages(), (std::vector<Msg>{{0x90, 60, 100}}));
    ASSERT_TRUE(rig.session.ChooseDestination(1));
    EXPECT_FALSE(rig.session.Snapshot().Playing) << "the old port was stopped";
    // This is the one note-on followed by the 32 messages that stopping sends to the old port.
    EXPECT_EQ(rig.made["One"]->Messages().size(), 1u + 32u) << "with its stop messages";
    // With two ports, index 2 is refused, and the current choice stays 1.
    EXPECT_FALSE(rig.session.ChooseDestination(2));
    EXPECT_EQ(rig.session.CurrentDestination(), 1);
    ASSERT_TRUE(rig.session.Play());
    // One hundred milliseconds reach the note-off. Two receives only that message, so playback
    // resumed where it stopped and did not replay the note-on.
    rig.clock.Advance(100);
    rig.session.Step();
    EXPECT_EQ(rig.made["Two"]->Messages(), (std::vector<Msg>{{0x80, 60, 0}}));
}

TEST(PlaybackSession, WithoutASynthesizerTheStartFallsBackToThePorts)
{
    SessionRig rig({{"Port", "ALSA", 0}});
    std::string name = "SoundFont Synth";
    // The saved name is the synthesizer's, and with no synthesizer available the choice falls back
    // to port 0. Destinations still lists just that port.
    EXPECT_EQ(rig.session.ChooseStartDestinationWithSynthesizer(name), 0);
    EXPECT_EQ(name, "Port");
    EXPECT_EQ(rig.session.Destinations().size(), 1u);
}

} // namespace
} // namespace lvtest
