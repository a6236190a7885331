// The engine without a sound card: no device means the port path and no crash, and the start-up
// destination follows the synthesizer's success.
#include <gtest/gtest.h>

#include "PortList.h"
#include "SoundFontSynth.h"
#include "SynthText.h"

namespace lvtest {
namespace {

TEST(SynthEngine, NoAudioDeviceLeavesThePortPathAndNothingBreaks)
{
    lv::SoundFontSynth synth(lv::Language::English);
    std::string name = "Speakers";
    bool replaced = false;
    EXPECT_FALSE(synth.UseDevices({}, name, replaced)) << "no device: the synthesizer is off for this run";
    EXPECT_FALSE(synth.SetupAudio().empty());
    EXPECT_FALSE(synth.AudioPlaying);
    EXPECT_FALSE(synth.VSTiLoaded());
    // What the player would call on its route does nothing harmful.
    synth.SendMidiData(0x90, 60, 100);
    synth.PutNewData(352);
    synth.PrepareStart();
    EXPECT_EQ(synth.QueuedFrames(), 0u);
    EXPECT_TRUE(synth.SwitchAudioDevice(3).size() > 0);
    synth.Shutdown();
    synth.Shutdown();
}

TEST(SynthEngine, SavedAudioDeviceMissingTakesTheFirstAndReportsTheNewName)
{
    lv::SoundFontSynth synth(lv::Language::English);
    lv::TAudioDevice a, b;
    a.DeviceID = 2;
    a.Name = "default";
    b.DeviceID = 1;
    b.Name = "PulseAudio";
    std::string name = "USB Headset (gone)";
    bool replaced = false;
    ASSERT_TRUE(synth.UseDevices({a, b}, name, replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(name, "default");
    EXPECT_EQ(synth.AudioOutDeviceID, 2);
    name = "PulseAudio";
    ASSERT_TRUE(synth.UseDevices({a, b}, name, replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(synth.AudioOutDeviceID, 1);
}

TEST(SynthDestination, TheSynthesizerWinsWhenItLoadedElseTheFirstPort)
{
    const auto counting = [] {
        auto n = std::make_shared<std::uint32_t>(0);
        return lv::HandleRandom([n] { return (*n)++; });
    };
    auto ports = lv::BuildPortList({{"Gamma", "JACK", 0}, {"alpha", "JACK", 1}}, counting());
    auto withSynth = ports;
    lv::AppendSynthEntry(withSynth, lv::kSynthDestinationName, true, counting());
    ASSERT_EQ(withSynth.back().DeviceID, 100);
    EXPECT_TRUE(withSynth.back().VSTi);

    struct Case {
        const std::vector<lv::TDeviceList>* list;
        std::string saved;
        int index;
        std::string after;
    };
    const Case cases[] = {
        {&withSynth, "Gamma", 2, "SoundFont Synth"}, // enabled and loaded: always the synthesizer
        {&withSynth, "", 2, "SoundFont Synth"},
        {&ports, "Gamma", 0, "alpha"},               // enabled but failed: the first port in name order
        {&ports, "SoundFont Synth", 0, "alpha"},
    };
    for (const Case& c : cases) {
        std::string name = c.saved;
        EXPECT_EQ(lv::ChooseDestinationOnInstrumentPath(*c.list, lv::kSynthDestinationName, name), c.index) << c.saved;
        EXPECT_EQ(name, c.after) << c.saved;
    }
    std::string name = "SoundFont Synth";
    EXPECT_EQ(lv::ChooseDestinationOnInstrumentPath({}, lv::kSynthDestinationName, name), -1) << "nothing to play to";
    EXPECT_EQ(name, "");
    EXPECT_TRUE(lv::ShowNoMidiInterface(0, false));
    EXPECT_FALSE(lv::ShowNoMidiInterface(0, true));
}

} // namespace
} // namespace lvtest
