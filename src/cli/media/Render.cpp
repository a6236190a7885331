// render: the song through the software synthesizer into an audio file, faster than real time.
#ifdef LYRA_HAVE_RENDER
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "AudioFileWriter.h"
#include "CliMedia.h"
#include "MediaCalls.h"
#include "Session.h"
#include "OfflineRender.h"
#include "SoundFontSynth.h"
#include "stage/NoteTranspose.h"

namespace lvcli {
namespace {

// The signal that asked the rendering to stop, 0 while none did.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int sig) { gStopSignal = sig; }

// While it lives, Ctrl+C, a kill or a closed terminal stop the rendering instead of the
// process, so the half-written file is removed on the way out.
class StopSignals {
public:
    StopSignals()
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            previous_[i] = std::signal(kSignals[i], OnStopSignal);
    }
    ~StopSignals()
    {
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            std::signal(kSignals[i], previous_[i]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<void (*)(int), 3> previous_{};
};

// The file writer, refusing further audio once a stop signal came.
class StoppableSink final : public lv::AudioSink {
public:
    explicit StoppableSink(lv::AudioFileWriter& writer) : writer_(writer) {}
    bool Write(const float* frames, std::size_t count) override
    {
        return gStopSignal == 0 && writer_.Write(frames, count);
    }

private:
    lv::AudioFileWriter& writer_;
};

// A bar of 40 cells and the percentage, redrawn in place on the terminal.
class ProgressBar {
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    void Show(double share)
    {
        const int percent = int(share * 100.0 + 0.5);
        if (!shown_ || percent == last_)
            return;
        last_ = percent;
        const int cells = percent * 40 / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(std::size_t(cells), '#').c_str(),
                     std::string(std::size_t(40 - cells), ' ').c_str(), percent);
        std::fflush(stderr);
    }
    void Done()
    {
        if (shown_ && last_ >= 0)
            std::fputc('\n', stderr);
    }

private:
    bool shown_;
    int last_ = -1;
};

int Render(lv::Song& song, const std::string& out, const std::string& soundFontGiven, int rate,
           const lv::RenderRange& range, bool reverb, bool chorus, lv::Language lang)
{
    const std::string soundFont = ChooseSoundFont(soundFontGiven);
    if (soundFont.empty()) {
        std::cerr << "No SoundFont found.\n";
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    lv::SynthConfig config;
    config.SampleRate = rate;
    config.Reverb = reverb;
    config.Chorus = chorus;
    config.Offline = true;
    std::string error;
    auto instrument = lv::SoundFontSynth::PrepareInstrument(config, soundFont, lang, error);
    if (!instrument) {
        std::cerr << error << '\n';
        return 2;
    }
    lv::RenderStats stats;
    {
        const StopSignals stopSignals;
        lv::AudioFileWriter writer; // removes its unfinished file unless committed
        if (!writer.Open(out, rate)) {
            std::cerr << writer.Error() << '\n';
            return 2;
        }
        ProgressBar bar(::isatty(STDERR_FILENO) == 1);
        StoppableSink sink(writer);
        const auto progress = [&bar](double share) { bar.Show(share); };
        const bool ok = lv::RenderSong(song, *instrument, range, sink, stats, progress);
        bar.Done();
        if (gStopSignal != 0)
            std::fprintf(stderr, "%s: interrupted, nothing written\n", out.c_str());
        else if (!ok || !writer.Commit()) {
            std::cerr << writer.Error() << '\n';
            return 2;
        }
    }
    if (const int sig = gStopSignal; sig != 0) {
        // The unfinished file is gone and an old one untouched: end the way the signal asked, so
        // a shell sees the interruption.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return 128 + sig;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double audio = double(stats.Frames) / rate;
    std::fprintf(stderr, "%s: %.1f s of audio at %d Hz in %.2f s (%.0fx real time), %llu events, placed within %.0f frames\n",
                 out.c_str(), audio, rate, seconds, seconds > 0 ? audio / seconds : 0.0,
                 static_cast<unsigned long long>(stats.Events), stats.MaxPlacementErrorFrames);
    return 0;
}

} // namespace

int RenderCommand(const CliContext& ctx, const RenderOptions& o)
{
    auto doc = OpenDocument(ctx, o.file);
    // The synthesizer hears the notes as the player would send them; the rendering is of a copy.
    lv::Song song = doc->GetSong();
    lv::TransposeSongNotes(song, o.stage.transpose);
    const lv::RenderRange range{o.from, o.to, o.stage.tempo, o.mute.Muted(doc->GetSong())};
    return Render(song, o.out, o.soundFont, o.rate, range, !o.noReverb, !o.noChorus, ctx.Lang());
}

} // namespace lvcli
#endif
