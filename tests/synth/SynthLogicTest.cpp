// The synthesizer's rules that need no audio library: the device names and their order, the
// choice by saved name, the rate and buffer figures, the SoundFont search list, the error texts
// and the SoundFont's own name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <numeric>
#include <thread>

#include <unistd.h>

#include "AudioDeviceList.h"
#include "SoundFontSearch.h"
#include "SynthText.h"

namespace lvtest {
namespace {

using lv::RawAudioDevice;
using lv::TAudioDevice;

// Each case shows a raw name reshaped only when it ends in a closing bracket: the bracketed text
// becomes the device and the text before it the port, a leading "3- " inside the brackets turns
// into "(3)" after the device, and nested brackets stay with the device. Names without that shape
// stay as they are: "ab(c)" is reshaped, but a bracket at index 0 or 1, or one never closed,
// leaves the name untouched.
TEST(AudioDevices, NamesAreReshapedAsDeviceThenPort)
{
    struct Case {
        std::string raw, shown;
    };
    const Case cases[] = {
        {"Lautsprecher (RME Babyface)", "RME Babyface - Analog (1+2)"},
        {"SPDIF/ADAT (1+2) (RME Babyface)", "RME Babyface - ADAT (1+2)"},
        // The port is renamed by the inner text as it stands, before its number moves behind it.
        {"Lautsprecher (2- RME Babyface)", "RME Babyface (2) - Lautsprecher"},
        {"Speakers (Realtek High Definition Audio)", "Realtek High Definition Audio - Speakers"},
        {"Line 1/2 (3- Focusrite (USB))", "Focusrite (USB) (3) - Line 1/2"},
        {"No brackets at all", "No brackets at all"},
        {"(Bracket) at position 1", "(Bracket) at position 1"},
        {"a(Bracket at position 2)", "a(Bracket at position 2)"},
        {"ab(c)", "c - ab"},
        {"Open (never closed", "Open (never closed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::ReshapeDeviceName(c.raw), c.shown) << c.raw;
}

// Builds a raw device as the list builder sees it, with ALSA and two output channels unless told
// otherwise; a device with zero output channels is left out of the list, as "Mic only" shows
// below.
RawAudioDevice Dev(const std::string& name, const std::string& driver = "ALSA", unsigned channels = 2)
{
    RawAudioDevice d;
    d.Name = name;
    d.Driver = driver;
    d.OutputChannels = channels;
    return d;
}

// Collects the shown names in list order, so one comparison checks both which devices stayed and
// how they were sorted.
std::vector<std::string> Names(const std::vector<TAudioDevice>& list)
{
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.Name);
    return out;
}

// "Broken (USB)" fails the open check and "Mic only" has no output channels, so four of the six
// devices remain.
TEST(AudioDevices, ListLeavesOutDevicesThatDoNotOpenAndSortsByShownName)
{
    const auto opens = [](const RawAudioDevice& d) { return d.Name != "Broken (USB)"; };
    const auto list = lv::BuildAudioDeviceList(
        {Dev("Lautsprecher (RME Babyface)"), Dev("Broken (USB)"), Dev("system", "JACK"), Dev("Mic only", "ALSA", 0),
         Dev("SPDIF/ADAT (1+2) (RME Babyface)"), Dev("default")},
        opens);
    // "default" sorts before "RME Babyface", so the order is not plain byte order, which would put
    // capitals first.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"default", "RME Babyface - ADAT (1+2)",
                                                     "RME Babyface - Analog (1+2)", "system"}));
    // Numbered in the library's order, before sorting and leaving out.
    EXPECT_EQ(list[0].DeviceID, 6);
    // IDs count from 1 over the raw list: "default" is the sixth raw device and gets 6, and IDs 2
    // and 4 are the two that were left out.
    EXPECT_EQ(list[1].DeviceID, 5);
    EXPECT_EQ(list[2].DeviceID, 1);
    EXPECT_EQ(list[3].DeviceID, 3);
    EXPECT_EQ(list[3].Driver, "JACK");
}

// With only one device in the list, its raw name is shown without reshaping.
TEST(AudioDevices, ASingleDeviceKeepsItsName)
{
    const auto list = lv::BuildAudioDeviceList({Dev("Lautsprecher (RME Babyface)")}, [](const RawAudioDevice&) { return true; });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, "Lautsprecher (RME Babyface)");
}

// The list sorts to "a", "b", "b". An exact match returns its index and, for duplicates, the later
// one (index 2). With no match, including an empty name, index 0 is chosen, its name is written
// back and replaced is set.
TEST(AudioDevices, ChoiceBySavedNameElseTheFirstWhoseNameIsStored)
{
    const auto list = lv::BuildAudioDeviceList({Dev("b"), Dev("a"), Dev("b")}, [](const RawAudioDevice&) { return true; });
    struct Case {
        std::string saved;
        int index;
        std::string after;
        bool replaced;
    };
    const Case cases[] = {
        {"b", 2, "b", false}, // two of that name: the last
        {"a", 0, "a", false},
        {"Gone (USB)", 0, "a", true},
        {"", 0, "a", true},
    };
    for (const Case& c : cases) {
        std::string name = c.saved;
        bool replaced = false;
        EXPECT_EQ(lv::ChooseAudioDevice(list, name, replaced), c.index) << c.saved;
        EXPECT_EQ(name, c.after) << c.saved;
        EXPECT_EQ(replaced, c.replaced) << c.saved;
    }
    std::string name = "x";
    bool replaced = false;
    EXPECT_EQ(lv::ChooseAudioDevice({}, name, replaced), -1) << "no device: the port path";
    EXPECT_EQ(lv::BuildAudioDeviceList({}, [](const RawAudioDevice&) { return true; }).size(), 0u);
}

// Traced through the cases: a nonzero current rate wins; otherwise 44100 if the range holds it,
// else 48000 if it does, else the range's single rate when min equals max; otherwise 44100, which
// also covers a range of zero.
TEST(AudioDevices, RateChoice)
{
    struct Case {
        std::uint32_t current, min, max, rate;
    };
    const Case cases[] = {
        {0, 8000, 192000, 44100},  // a wide range and no current rate
        {0, 48000, 96000, 48000},
        {0, 32000, 32000, 32000},  // one rate only
        {0, 88200, 192000, 44100}, // neither in range
        {96000, 8000, 192000, 96000}, // the current rate wins
        {0, 0, 0, 44100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::ChooseDeviceSampleRate(c.current, c.min, c.max), c.rate) << c.min << "-" << c.max;
    RawAudioDevice jack = Dev("system", "JACK");
    jack.SampleRates = {48000};
    // The device overload picks from the listed rates: JACK offers only 48000, while PulseAudio
    // offers 44100 among others and gets it.
    EXPECT_EQ(lv::ChooseDeviceSampleRate(jack), 48000u);
    RawAudioDevice pulse = Dev("PulseAudio", "PulseAudio");
    pulse.SampleRates = {8000, 16000, 22050, 32000, 44100, 48000, 96000};
    EXPECT_EQ(lv::ChooseDeviceSampleRate(pulse), 44100u);
}

TEST(AudioDevices, BufferFigures)
{
    // A 10 ms update period and a 30 ms least buffer ask for 41 ms.
    EXPECT_EQ(lv::AudioBufferTimeFor(10, 30), 41u);
    // 41 ms at 44100 Hz is 1808.1 frames, kept as 1808 and counted at eight bytes each, giving
    // 14464; 45 ms at 48000 Hz is exactly 2160 frames, giving 17280.
    EXPECT_EQ(lv::AudioLatencyBytesFor(41, 44100), 14464u);
    EXPECT_EQ(lv::AudioLatencyBytesFor(41, 44100) / 8, 1808u);
    EXPECT_EQ(lv::AudioLatencyBytesFor(45, 48000), 17280u);
    // Frames become whole milliseconds rounded up: 1024 frames at 48000 Hz is 21.3 ms and gives
    // 22, while 480 frames is exactly 10.
    EXPECT_EQ(lv::FramesToMs(1024, 48000), 22u);
    EXPECT_EQ(lv::FramesToMs(512, 44100), 12u);
    EXPECT_EQ(lv::FramesToMs(480, 48000), 10u);
    // The hint lists its five figures separated by carriage returns, with no return after the
    // last.
    EXPECT_EQ(lv::AudioHintText(22, 21, 22, 45, 48000),
              "minbuf: 22\rAudioLatencyTime: 21\rAudioUpdatePeriod: 22\rAudioBufferTime: 45\rDeviceSampleRate: 48000");
}

TEST(SynthText, BackendErrorsAreFramedByLanguage)
{
    // The code is quoted after the language's word for error, and a detail is added after a colon
    // only when one is given; "OK" comes back unchanged.
    EXPECT_EQ(lv::BackendErrorText(lv::Language::German, "RtAudioError::DRIVER_ERROR"),
              "Fehler \"RtAudioError::DRIVER_ERROR\"");
    EXPECT_EQ(lv::BackendErrorText(lv::Language::English, "FLUID_FAILED", "Not a SoundFont"),
              "Error \"FLUID_FAILED\": Not a SoundFont");
    EXPECT_EQ(lv::BackendErrorText(lv::Language::English, "OK"), "OK");
    EXPECT_EQ(lv::LoadingSoundFontCaption(lv::Language::German), " SoundFont wird geladen ....");
    EXPECT_EQ(lv::LoadingSoundFontCaption(lv::Language::English), " ... loading SoundFont");
    EXPECT_EQ(lv::FileNotFoundText("/x.sf2"), "File not found: \"/x.sf2\"");
    EXPECT_EQ(lv::UseSynthesizerCaption(lv::Language::German), "SoundFont-Synthesizer verwenden");
    EXPECT_STREQ(lv::kSynthDestinationName, "SoundFont Synth");
}

// Makes one scratch folder per process id under the system temp folder; the destructor removes it
// together with everything written into it.
class TempDir {
public:
    TempDir() : path_(std::filesystem::temp_directory_path() / ("lvsf" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name, const std::string& bytes) const
    {
        const auto p = path_ / name;
        // The stream is a temporary, so it is closed and flushed at the end of this statement,
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST(SoundFontSearch, SettingThenFixedPlacesThenTheProgramsFolder)
{
    TempDir dir;
    dir.File("b.sf3", "x");
    dir.File("a.SF2", "x");
    dir.File("notes.txt", "x");
    // The order is the setting, then three fixed system paths, then each folder's files ending in
    // .sf2 or .sf3 in any case, sorted by name; the text file and the missing folder add nothing.
    const auto list = lv::SoundFontCandidates("/home/me/mine.sf2", {dir.Path(), "/no/such/folder"});
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], "/home/me/mine.sf2");
    EXPECT_EQ(list[1], "/usr/share/sounds/sf2/FluidR3_GM.sf2");
    EXPECT_EQ(list[2], "/usr/share/sounds/sf2/default-GM.sf2");
    EXPECT_EQ(list[3], "/usr/share/sounds/sf3/default-GM.sf3");
    EXPECT_EQ(list[4], dir.Path() + "/a.SF2");
    EXPECT_EQ(list[5], dir.Path() + "/b.sf3");
    EXPECT_EQ(lv::SoundFontCandidates("", {}).size(), 3u) << "an empty setting is no candidate";

    struct Case {
        std::vector<std::string> present;
        std::string found;
    };
    // FindSoundFont returns the first candidate in list order that the predicate accepts, or an
    // empty string when none does, so in the second case default-GM.sf2 wins because it comes
    // before the .sf3 in the list.
    const Case cases[] = {
        {{"/home/me/mine.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"}, "/home/me/mine.sf2"},
        {{"/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2"}, "/usr/share/sounds/sf2/default-GM.sf2"},
        {{dir.Path() + "/b.sf3"}, dir.Path() + "/b.sf3"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const auto exists = [&c](const std::string& p) {
            return std::find(c.present.begin(), c.present.end(), p) != c.present.end();
        };
        EXPECT_EQ(lv::FindSoundFont(list, exists), c.found);
    }
}

TEST(SoundFontSearch, NameFromTheInfoChunk)
{
    TempDir dir;
    // Writes the value low byte first, as RIFF sizes are stored.
    const auto le32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    // The name field is eight bytes with a trailing zero, which the reader drops; the sizes work
    // out as a 32-byte LIST body (4 + 12 + 16) and a 44-byte RIFF body.
    const std::string inam = "INAM" + le32(8) + std::string("Tiny GM\0", 8);
    const std::string ifil = "ifil" + le32(4) + std::string("\x02\x00\x01\x00", 4);
    const std::string info = "LIST" + le32(std::uint32_t(4 + ifil.size() + inam.size())) + "INFO" + ifil + inam;
    const std::string sf = "RIFF" + le32(std::uint32_t(4 + info.size())) + "sfbk" + info;
    EXPECT_EQ(lv::ReadSoundFontName(dir.File("tiny.sf2", sf)), "Tiny GM");
    EXPECT_EQ(lv::ReadSoundFontName(dir.File("text.sf2", "hello, this is no SoundFont")), std::nullopt);
    EXPECT_EQ(lv::ReadSoundFontName(dir.Path() + "/missing.sf2"), std::nullopt);
}

} // namespace
} // namespace lvtest
