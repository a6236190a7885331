// The synthesizer as an output, without a sound card: its blocks are run by the test as the
// audio callback would run them. Messages sound from their due frame, a message taken back never
// sounds, the tail renders until the sound has died away and then the stream idles, and with no
// device nothing breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PortList.h"
#include "SoundFontSearch.h"
#include "SoundFontSynth.h"
#include "SynthText.h"

namespace lvtest {
namespace {

std::string SoundFont() { return lv::FindSoundFont(lv::SoundFontCandidates({}, {}), &lv::IsRegularFile); }

#define REQUIRE_SOUNDFONT()                                                                     \
    if (SoundFont().empty())                                                                    \
    GTEST_SKIP() << "no General MIDI SoundFont installed (scripts/setup.sh installs fluid-soundfont-gm)"

constexpr unsigned kBlock = 512;
constexpr std::int64_t kRate = 44100;

// A synthesizer with the General MIDI SoundFont at 44.1 kHz and no stream: the test is its device.
struct Bench {
    Bench()
    {
        lv::SynthConfig config;
        config.SampleRate = double(kRate);
        config.Reverb = false;
        config.Chorus = false;
        std::string error;
        auto instrument = lv::SoundFontSynth::PrepareInstrument(config, SoundFont(), lv::Language::English, error);
        EXPECT_TRUE(instrument) << error;
        synth.SetReverb(false);
        synth.SetChorus(false);
        synth.InstallInstrument(std::move(instrument));
    }
    // The device's time line: frames are nanoseconds at this rate.
    static std::int64_t Ns(std::int64_t frames) { return frames * 1'000'000'000 / kRate; }
    void Put(std::int64_t frame, std::vector<std::uint8_t> bytes)
    {
        ASSERT_TRUE(synth.Put(Ns(frame) + 1, bytes.data(), bytes.size(), 0));
    }
    // Runs `blocks` blocks and keeps what they rendered.
    void Run(int blocks)
    {
        std::vector<float> block(kBlock * 2);
        for (int i = 0; i < blocks; ++i) {
            synth.Process(block.data(), kBlock);
            out.insert(out.end(), block.begin(), block.end());
        }
    }
    float Peak(std::size_t fromFrame, std::size_t toFrame) const
    {
        float p = 0;
        for (std::size_t i = fromFrame * 2; i < std::min(toFrame * 2, out.size()); ++i)
            p = std::max(p, std::fabs(out[i]));
        return p;
    }
    lv::SoundFontSynth synth{lv::Language::English};
    std::vector<float> out;
};

TEST(SynthOutput, AMessageSoundsFromItsDueFrame)
{
    REQUIRE_SOUNDFONT();
    Bench b;
    // Due in the middle of the third block: the instrument's own blocks are 64 frames.
    b.Put(1300, {0x90, 60, 110});
    b.Put(20000, {0x80, 60, 0});
    b.Run(10);
    EXPECT_EQ(b.Peak(0, 1280), 0.0f) << "nothing before the note is due";
    EXPECT_GT(b.Peak(1300 + 64, 4000), 0.01f);
    EXPECT_EQ(b.synth.LateMessages, 0u);
}

TEST(SynthOutput, WhatIsTakenBackNeverSounds)
{
    REQUIRE_SOUNDFONT();
    Bench b;
    // A start queues the chase and the first notes; a stop takes them back before the first
    // block and leaves only the stop messages.
    b.Put(0, {0xC0, 0});
    b.Put(600, {0x90, 64, 100});
    b.Put(700, {0x90, 67, 100});
    int taken = 0;
    b.synth.TakeBack([&taken](std::uint64_t) { ++taken; });
    EXPECT_EQ(taken, 3);
    for (int ch = 0; ch < 16; ++ch) {
        b.Put(0, {std::uint8_t(0xB0 + ch), 120, 0});
        b.Put(0, {std::uint8_t(0xB0 + ch), 123, 0});
    }
    b.Run(20);
    EXPECT_EQ(b.Peak(0, 20 * kBlock), 0.0f);
}

TEST(SynthOutput, TheTailRingsOutThenTheStreamIdlesUntilTheNextMessage)
{
    REQUIRE_SOUNDFONT();
    Bench b;
    b.Put(0, {0x90, 48, 120});
    b.Put(kRate / 2, {0x80, 48, 0}); // half a second of a piano note, then its release
    b.Run(1);
    EXPECT_TRUE(b.synth.Rendering());
    b.Run(int(5 * kRate / kBlock));
    EXPECT_FALSE(b.synth.Rendering()) << "the release has died away";
    const std::uint64_t rendered = b.synth.RenderedBlocks;
    // The release was rendered until it fell below the silence level, for 100 ms in a row.
    const std::size_t idleFrom = std::size_t(rendered) * kBlock;
    EXPECT_GT(idleFrom, std::size_t(kRate / 2 + kRate / 10));
    EXPECT_LT(b.Peak(idleFrom - std::size_t(kRate / 10), idleFrom), 3.2e-5f);
    EXPECT_GT(b.Peak(std::size_t(kRate / 2), std::size_t(kRate / 2) + kBlock), 0.001f) << "the release sounds";
    b.Run(20);
    EXPECT_EQ(b.synth.RenderedBlocks, rendered) << "idle: silence without rendering";
    EXPECT_EQ(b.Peak(idleFrom, b.out.size() / 2), 0.0f);

    const std::int64_t now = std::int64_t(b.out.size() / 2);
    b.Put(now, {0x90, 60, 100});
    b.Run(2);
    EXPECT_TRUE(b.synth.Rendering());
    EXPECT_GT(b.Peak(std::size_t(now), std::size_t(now) + 2 * kBlock), 0.01f);
}

TEST(SynthOutput, NoAudioDeviceLeavesThePortPathAndNothingBreaks)
{
    lv::SoundFontSynth synth(lv::Language::English);
    std::string name = "Speakers";
    bool replaced = false;
    EXPECT_FALSE(synth.UseDevices({}, name, replaced)) << "no device: the synthesizer is off for this run";
    EXPECT_FALSE(synth.SetupAudio().empty());
    EXPECT_FALSE(synth.AudioPlaying);
    EXPECT_FALSE(synth.VSTiLoaded());
    EXPECT_FALSE(synth.Open()) << "Play does not start on it";
    const std::uint8_t note[3] = {0x90, 60, 100};
    EXPECT_TRUE(synth.Put(0, note, 3, 0));
    std::vector<float> block(128, 1.0f);
    synth.Process(block.data(), 64);
    EXPECT_EQ(*std::max_element(block.begin(), block.end()), 0.0f) << "silence without an instrument";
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
