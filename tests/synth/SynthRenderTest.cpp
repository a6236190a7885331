// Offline rendering through the real FluidSynth with the General MIDI SoundFont: notes sound at
// their song times across a tempo change, silence before the first note, a tail that lasts
// until the sound has died away, the drum kit on channel 10, and a program change that changes
// the sound.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>

#include "AudioFileWriter.h"
#include "FluidInstrument.h"
#include "MidiBytes.h"
#include "ScratchDir.h"
#include "OfflineRender.h"
#include "SoundFontSearch.h"
#include "SoundFontSynth.h"
#include "SynthText.h"
#include "TailGate.h"
#include "document/SongDocument.h"

namespace lvtest {
namespace {

std::string SoundFont()
{
    return lv::FindSoundFont(lv::SoundFontCandidates({}, {}), &lv::IsRegularFile);
}

#define REQUIRE_SOUNDFONT()                                                                     \
    if (SoundFont().empty())                                                                    \
    GTEST_SKIP() << "no General MIDI SoundFont installed (scripts/setup.sh installs fluid-soundfont-gm)"

class MemorySink : public lv::AudioSink {
public:
    bool Write(const float* frames, std::size_t count) override
    {
        samples.insert(samples.end(), frames, frames + count * 2);
        return true;
    }
    std::size_t Frames() const { return samples.size() / 2; }
    float Peak(std::size_t from, std::size_t to) const
    {
        float p = 0;
        for (std::size_t i = from * 2; i < std::min(to * 2, samples.size()); ++i)
            p = std::max(p, std::abs(samples[i]));
        return p;
    }
    std::vector<float> samples;
};

struct Rendered {
    MemorySink sink;
    lv::RenderStats stats;
    int rate = 44100;
};

Rendered Render(const Bytes& smf, int rate = 44100, bool reverb = false, lv::RenderRange range = {})
{
    Rendered r;
    r.rate = rate;
    lv::SongDocument doc;
    doc.OpenBytes("test.mid", AsString(smf));
    lv::SynthConfig config;
    config.SampleRate = rate;
    config.Reverb = reverb;
    config.Chorus = reverb;
    config.Offline = true;
    std::string error;
    auto instrument = lv::SoundFontSynth::PrepareInstrument(config, SoundFont(), lv::Language::English, error);
    EXPECT_TRUE(instrument) << error;
    if (instrument) {
        EXPECT_TRUE(lv::RenderSong(doc.GetSong(), *instrument, range, r.sink, r.stats));
    }
    return r;
}

// The first frame from `from` on whose level exceeds `threshold`.
std::size_t Onset(const MemorySink& s, std::size_t from, float threshold = 1e-4f)
{
    for (std::size_t f = from; f < s.Frames(); ++f)
        if (std::abs(s.samples[2 * f]) > threshold || std::abs(s.samples[2 * f + 1]) > threshold)
            return f;
    return s.Frames();
}

// Notes of 480 ticks per quarter at 120 bpm, and at 80 bpm from tick 3840 (4 s) on: eight short
// piano notes two beats apart, the first at 0.5 s. Song times in ms, exact.
constexpr int kNotes = 8;
double NoteTimeMs(int i)
{
    const int tick = 480 + 960 * i;
    return tick <= 3840 ? tick * 500.0 / 480.0 : 4000.0 + (tick - 3840) * 750.0 / 480.0;
}
Bytes TimedSong(int program = 0, int note = 60, int channel = 0)
{
    Track conductor;
    conductor.Tempo(0, 500000).Tempo(3840, 750000).End();
    Track t;
    t.Ev(0, {0xC0 | channel, program});
    std::uint32_t last = 0;
    for (int i = 0; i < kNotes; ++i) {
        const std::uint32_t tick = 480 + 960 * std::uint32_t(i);
        t.Ev(tick - last, {0x90 | channel, note, 100}).Ev(240, {0x80 | channel, note, 0});
        last = tick + 240;
    }
    t.End();
    return Smf(1, 480, {conductor, t});
}

TEST(OfflineRender, NotesSoundAtTheirSongTimesAcrossATempoChange)
{
    REQUIRE_SOUNDFONT();
    for (int rate : {44100, 48000}) {
        // The instrument's own attack, measured on the same note started exactly on frame 0.
        Track lone;
        lone.Ev(0, {0x90, 60, 100}).Ev(240, {0x80, 60, 0}).End(480);
        const Rendered reference = Render(Smf(0, 480, {lone}), rate);
        const double attackFrames = double(Onset(reference.sink, 0));
        ASSERT_LT(attackFrames, rate * 0.005) << "a piano speaks at once";

        const Rendered r = Render(TimedSong(), rate);
        double worst = 0;
        std::size_t searchFrom = 0;
        for (int i = 0; i < kNotes; ++i) {
            const double expectedMs = NoteTimeMs(i);
            const std::size_t onset = Onset(r.sink, searchFrom);
            const double ms = (double(onset) - attackFrames) * 1000.0 / rate;
            EXPECT_NEAR(ms, expectedMs, 1.5) << "note " << i << " at " << rate << " Hz";
            worst = std::max(worst, std::abs(ms - expectedMs));
            // The next note is looked for from shortly before its time, once this one has died away.
            if (i + 1 < kNotes) {
                searchFrom = std::size_t((NoteTimeMs(i + 1) - 100) * rate / 1000);
                EXPECT_LT(r.sink.Peak(searchFrom, std::size_t((NoteTimeMs(i + 1) - 20) * rate / 1000)), 1e-4f)
                    << "silence before note " << i + 1;
            }
        }
        // FluidSynth starts events on 64-frame blocks; the nearest block is half a block away
        // at most (0.73 ms at 44100 Hz, 0.67 ms at 48000 Hz).
        EXPECT_LE(r.stats.MaxPlacementErrorFrames, 32.0);
        std::printf("[ onsets at %d Hz: worst %.3f ms from the song time ]\n", rate, worst);
    }
}

// The tail after the song's end, in frames: it ends with 100 ms below -90 dBFS, right after the
// last frame that sounded (or at the 10 s cap).
std::size_t TailFrames(const Rendered& r)
{
    const std::size_t endFrame = std::size_t(std::llround(r.stats.EndMs * 44.1));
    EXPECT_GT(r.sink.Frames(), endFrame);
    return r.sink.Frames() - endFrame;
}

TEST(OfflineRender, SilentBeforeTheFirstNoteAndTheTailEndsOnceItHasDiedAway)
{
    REQUIRE_SOUNDFONT();
    const Rendered r = Render(TimedSong(), 44100, /*reverb=*/true);
    const double lastOffMs = NoteTimeMs(kNotes - 1) + 375.0; // a quarter beat at 80 bpm
    // The song ends with its last note-off; the file holds that and the tail.
    EXPECT_EQ(r.stats.EndMs, std::int32_t(std::lround(lastOffMs)));
    const std::size_t first = std::size_t(NoteTimeMs(0) * 44.1);
    // Below -120 dBFS: the reverb keeps a trace of DC against denormals, nothing a file can hold.
    EXPECT_LT(r.sink.Peak(0, first - 64), 1e-6f) << "nothing before the first note";
    EXPECT_GT(r.sink.Peak(first, first + 4410), 0.02f);
    const std::size_t end = std::size_t(lastOffMs * 44.1);
    EXPECT_GT(r.sink.Peak(end, end + 4410), 1e-3f) << "the release and the reverb ring on into the tail";

    const lv::TailGate gate(44100);
    const std::size_t frames = r.sink.Frames();
    EXPECT_GT(TailFrames(r), gate.QuietFrames());
    EXPECT_LT(r.sink.Peak(frames - 4410, frames), gate.Threshold()) << "100 ms below -90 dBFS at the end";
    EXPECT_GE(r.sink.Peak(frames - 4411, frames - 4410), gate.Threshold()) << "and no more than that";
}

TEST(OfflineRender, TheTailRingsAsLongAsTheSoundAndNoLongerThanTenSeconds)
{
    REQUIRE_SOUNDFONT();
    const lv::TailGate gate(44100);
    // A tubular bell let go at the end rings on for seconds: at 3.5 s, where a fixed tail cut
    // it, it is still well above -90 dBFS.
    Track bell;
    bell.Ev(0, {0xC0, 14}).Ev(0, {0x90, 48, 110}).Ev(960, {0x80, 48, 0}).End();
    const Rendered rung = Render(Smf(0, 480, {bell}), 44100, /*reverb=*/true);
    const std::size_t endFrame = std::size_t(std::llround(rung.stats.EndMs * 44.1));
    EXPECT_GT(rung.sink.Peak(endFrame + 3400 * 44, endFrame + 3500 * 44), 10 * gate.Threshold());
    EXPECT_GT(TailFrames(rung), std::size_t(3600 * 44));
    const std::size_t frames = rung.sink.Frames();
    EXPECT_LT(rung.sink.Peak(frames - 4410, frames), gate.Threshold());
    EXPECT_GE(rung.sink.Peak(frames - 4411, frames - 4410), gate.Threshold());

    // An organ held by the sostenuto pedal outlasts the end's release of the notes and the
    // sustain pedal: it is cut at 10 s.
    Track organ;
    organ.Ev(0, {0xC0, 16}).Ev(0, {0x90, 60, 100}).Ev(0, {0xB0, 66, 127}).Ev(960, {0x80, 60, 0}).End();
    const Rendered held = Render(Smf(0, 480, {organ}));
    EXPECT_EQ(TailFrames(held), gate.CapFrames());
    EXPECT_GT(held.sink.Peak(held.sink.Frames() - 4410, held.sink.Frames()), 0.01f) << "still sounding";
}

// The signal's RMS frequency over a stretch (from the energy of its first difference), a
// measure of how high its sound lies.
double RmsFrequency(const MemorySink& s, std::size_t from, std::size_t frames, int rate)
{
    double e = 0, d = 0;
    for (std::size_t f = from + 1; f < from + frames; ++f) {
        const double x = s.samples[2 * f], prev = s.samples[2 * f - 2];
        e += x * x;
        d += (x - prev) * (x - prev);
    }
    return e > 0 ? double(rate) / (2 * M_PI) * std::sqrt(d / e) : 0.0;
}

TEST(OfflineRender, ChannelTenPlaysTheDrumKit)
{
    REQUIRE_SOUNDFONT();
    // Keys 36 and 42 are a low C and F sharp on a piano, but the bass drum and the closed hi-hat
    // in the drum kit: far apart in pitch only there.
    const auto height = [](int key, int channel) {
        const Rendered r = Render(TimedSong(0, key, channel));
        const std::size_t at = Onset(r.sink, 0);
        EXPECT_GT(r.sink.Peak(at, at + 4410), 0.01f) << key << " on channel " << channel + 1;
        return RmsFrequency(r.sink, at, 4410, 44100);
    };
    const double kick = height(36, 9), hat = height(42, 9);
    const double low = height(36, 0), high = height(42, 0);
    EXPECT_GT(hat, 4 * kick) << "hi-hat " << hat << " Hz, bass drum " << kick << " Hz";
    EXPECT_GT(hat, 3000.0);
    EXPECT_LT(high, 2.5 * low) << "piano " << high << " Hz and " << low << " Hz";
}

// The levels of the first eight harmonics of middle C, relative to the strongest.
std::vector<double> HarmonicProfile(const MemorySink& s, std::size_t from, int rate)
{
    constexpr double kC4 = 261.6256;
    const std::size_t n = std::size_t(rate / 5); // 200 ms
    std::vector<double> levels;
    for (int h = 1; h <= 8; ++h) {
        std::complex<double> acc = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n));
            acc += w * double(s.samples[2 * (from + i)]) * std::polar(1.0, -2 * M_PI * h * kC4 * double(i) / rate);
        }
        levels.push_back(std::abs(acc));
    }
    const double top = *std::max_element(levels.begin(), levels.end());
    for (double& l : levels)
        l = 20 * std::log10(std::max(l / top, 1e-6));
    return levels;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        d += std::abs(a[i] - b[i]);
    return d / double(a.size());
}

TEST(OfflineRender, AProgramChangeInMidSongChangesTheSound)
{
    REQUIRE_SOUNDFONT();
    // Middle C on the piano at 0.5 s and 1.5 s; then the flute from 2.25 s on.
    Track t;
    t.Ev(0, {0xC0, 0}).Ev(480, {0x90, 60, 100}).Ev(480, {0x80, 60, 0}).Ev(480, {0x90, 60, 100}).Ev(480, {0x80, 60, 0});
    t.Ev(240, {0xC0, 73}).Ev(240, {0x90, 60, 100}).Ev(480, {0x80, 60, 0}).End(480);
    Track conductor;
    conductor.Tempo(0, 500000).End();
    const Rendered r = Render(Smf(1, 480, {conductor, t}));
    const auto start = [&](double ms) { return std::size_t(ms * 44.1) + 2205; }; // 50 ms into the note
    const auto piano1 = HarmonicProfile(r.sink, start(500), 44100);
    const auto piano2 = HarmonicProfile(r.sink, start(1500), 44100);
    const auto flute = HarmonicProfile(r.sink, start(2500), 44100);
    EXPECT_LT(Distance(piano1, piano2), 1.0) << "the same sound twice";
    EXPECT_GT(Distance(piano1, flute), 6.0) << "another sound after the program change";
}

TEST(OfflineRender, FromStartsWithTheChaseStateAndWritesAWav)
{
    REQUIRE_SOUNDFONT();
    // The flute is chosen at 0 s; rendering from 2 s must still sound the flute, not the piano.
    Track t;
    t.Ev(0, {0xC0, 73}).Ev(1920, {0x90, 60, 100}).Ev(480, {0x80, 60, 0}).End(480);
    Track conductor;
    conductor.Tempo(0, 500000).End();
    const Bytes song = Smf(1, 480, {conductor, t});
    const Rendered whole = Render(song);
    const Rendered part = Render(song, 44100, false, {1500, -1});
    EXPECT_EQ(part.sink.Frames(), whole.sink.Frames() - std::size_t(1500 * 44.1));
    const auto a = HarmonicProfile(whole.sink, std::size_t(2050 * 44.1), 44100);
    const auto b = HarmonicProfile(part.sink, std::size_t(550 * 44.1), 44100);
    EXPECT_LT(Distance(a, b), 1.0);

    // Through libsndfile into a file, read back.
    const lvtest::ScratchDir scratch;
    const std::string path = scratch.File("render.wav");
    lv::AudioFileWriter writer;
    ASSERT_TRUE(writer.Open(path, 44100)) << writer.Error();
    ASSERT_TRUE(writer.Write(whole.sink.samples.data(), whole.sink.Frames()));
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    const auto size = std::filesystem::file_size(path);
    EXPECT_GE(size, whole.sink.Frames() * 4) << "16-bit stereo";
    EXPECT_LT(size, whole.sink.Frames() * 4 + 256) << "and a header";
    EXPECT_EQ(lv::AudioFileWriter::FormatForPath("x.mp3"), 0);
    EXPECT_NE(lv::AudioFileWriter::FormatForPath("x.FLAC"), 0);
}

TEST(AudioFileWriter, SixteenBitFilesRoundToTheNearestStepAndClip)
{
    // Below -90 dBFS (a step is -90.3 dBFS) a sample is at most one step from silence, on
    // either side; loud ones are clipped.
    const std::vector<float> frames = {-3.1e-5f, 3.1e-5f, -1e-6f, 1e-6f, 0.5f, -0.5f, 1.5f, -1.5f};
    const lvtest::ScratchDir scratch;
    const std::string path = scratch.File("rounding.wav");
    lv::AudioFileWriter writer;
    ASSERT_TRUE(writer.Open(path, 44100)) << writer.Error();
    ASSERT_TRUE(writer.Write(frames.data(), frames.size() / 2));
    ASSERT_TRUE(writer.Commit()) << writer.Error();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    ASSERT_GE(bytes.size(), data + 8 + frames.size() * 2);
    std::vector<int> samples;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t at = data + 8 + 2 * i; // little-endian 16 bits
        samples.push_back(std::int16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8)));
    }
    EXPECT_EQ(samples, (std::vector<int>{-1, 1, 0, 0, 16384, -16384, 32767, -32768}));
}

TEST(SoundFontErrors, MissingOrNotASoundFontGivesAClearMessage)
{
    const lvtest::ScratchDir scratch;
    const std::string missing = scratch.File("no-such-soundfont.sf2");
    const std::string text = scratch.File("not-a-soundfont.sf2");
    std::ofstream(text) << "This is a text file, not a SoundFont.\n";
    std::string error;
    lv::SynthConfig config;
    EXPECT_FALSE(lv::SoundFontSynth::PrepareInstrument(config, missing, lv::Language::English, error));
    EXPECT_EQ(error, "File not found: \"" + missing + "\"");
    EXPECT_FALSE(lv::SoundFontSynth::PrepareInstrument(config, text, lv::Language::German, error));
    EXPECT_EQ(error, "Keine SoundFont-Datei: \"" + text + "\"");
    EXPECT_FALSE(lv::SoundFontSynth::PrepareInstrument(config, text, lv::Language::English, error));
    EXPECT_EQ(error, "Not a SoundFont file: \"" + text + "\"");
    std::filesystem::remove(text);

    // An engine whose SoundFont failed is not loaded: the player's route stays closed.
    lv::SoundFontSynth synth(lv::Language::English);
    EXPECT_FALSE(synth.LoadSoundFont(missing).empty());
    EXPECT_FALSE(synth.VSTiLoaded());
}

} // namespace
} // namespace lvtest
