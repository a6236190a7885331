// The synthesizer's route for `ports` and `play --port "SoundFont Synth"`.
#include "CliSynth.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "CliCommon.h"
#include "SoundFontSearch.h"
#ifdef LYRA_HAVE_SYNTH
#include "AudioOutput.h"
#include "MidiPlayer.h"
#include "PlayerThread.h"
#include "SoundFontSynth.h"
#include "SynthText.h"
#endif

namespace lvcli {
namespace {

// The folder of the running executable, read from the /proc/self/exe link; "." when the link
// cannot be read.
std::string ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

} // namespace

std::string ChooseSoundFont(const std::string& given)
{
    if (!given.empty())
        return given; // a named file is used or refused, never silently replaced
    // Candidates are the program's own data/soundfonts folder and the data folder's soundfonts;
    // empty when FindSoundFont finds no regular file among them.
    const auto candidates =
        lv::SoundFontCandidates({}, {ProgramFolder() + "/data/soundfonts", LYRA_DATA_DIR "/soundfonts"});
    return lv::FindSoundFont(candidates, &lv::IsRegularFile);
}

#ifdef LYRA_HAVE_SYNTH

bool SynthesizerAvailable()
{
    // Both a SoundFont and at least one audio device that opens on trial are needed.
    if (ChooseSoundFont({}).empty())
        return false;
    return !lv::BuildAudioDeviceList(lv::ListRawAudioDevices(), &lv::TrialOpen).empty();
}

extern std::atomic<bool> gInterrupted;
void ShowWhilePlaying(const lv::Song& song, const lv::TMidiPlayer& player, std::int32_t end);

int PlayToSynth(lv::Song& song, const SynthPlayOptions& o, lv::Language lang)
{
    const std::string soundFont = ChooseSoundFont(o.soundFont);
    if (soundFont.empty()) {
        std::cerr << "No SoundFont found.\n";
        return 2;
    }
    lv::SoundFontSynth synth(lang);
    std::string deviceName = o.audioDevice;
    bool replaced = false;
    // FindDevices may put another device into deviceName and report it through `replaced`.
    if (!synth.FindDevices(deviceName, replaced)) {
        std::cerr << "No audio output device found.\n";
        return 2;
    }
    // A replaced device is refused only when the user named one; an empty --audio-device accepts
    // whatever was chosen.
    if (!o.audioDevice.empty() && replaced) {
        std::cerr << "Unknown audio device: " << o.audioDevice << "\nAvailable audio devices:\n";
        for (const auto& d : synth.AudioOutDeviceList())
            std::cerr << "  " << d.Name << " (" << d.Driver << ")\n";
        return 2;
    }
    synth.SetReverb(o.reverb);
    synth.SetChorus(o.chorus);
    if (const std::string error = synth.SetupAudio(); !error.empty()) {
        std::cerr << error << '\n';
        return 2;
    }
    if (const std::string error = synth.LoadSoundFont(soundFont); !error.empty()) {
        std::cerr << error << '\n';
        return 2;
    }

    lv::MonotonicClock clock;
    lv::TMidiPlayer player(clock);
    player.SetSong(&song);
    player.SetEngine(&synth);
    player.VSTiEnabled = true;
    player.UseVSTi = true;
    // The synthesizer's audio buffer time, in milliseconds, becomes the player's latency for the
    // synthesizer.
    player.VSTiLatency = std::int32_t(synth.AudioBufferTime.load());
    player.Transposition = o.transpose;
    player.TempoPercent = o.tempo;
    synth.SetPlayer(&player);
    if (o.from > 0)
        player.MoveToPosition(o.from);
    // A negative `to` or one past the song plays to the end: to = -1 or 99999 on a song 5000 long
    // both give end = 5000.
    const std::int32_t end = o.to >= 0 ? std::min(o.to, song.SongLength) : song.SongLength;
    std::int64_t cpuNs = 0;
    {
        // The timer thread lives only in this block, so its CPU time is read before the block ends
        // and the thread goes.
        lv::PlayerThread timer(clock, [&player] { player.PlayerTimerTimer(); });
        std::cerr << "Playing to " << lv::kSynthDestinationName << " on " << deviceName << " at "
                  << synth.DeviceSampleRate << " Hz with " << soundFont << "; AudioBufferTime "
                  << synth.AudioBufferTime << " ms, AudioTotalLatencyTime " << synth.AudioTotalLatencyTime() << " ms\n";
        player.Play();
        ShowWhilePlaying(song, player, end);
        player.Stop(); // all sound off and all notes off; the tail follows
        // The release tail renders for 3.5 s after the stop; a second signal cuts it short.
        gInterrupted = false;
        while (!gInterrupted && (player.MidiPlayerFadeout || player.State != lv::kPlayerIdle))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The last rendered audio reaches the device before the stream goes.
        std::this_thread::sleep_for(std::chrono::milliseconds(synth.AudioTotalLatencyTime() + 50));
        cpuNs = timer.CpuTimeNs();
    }
    // Player and engine are detached from each other before the synthesizer shuts down.
    synth.SetPlayer(nullptr);
    player.SetEngine(nullptr);
    std::cerr << "Synthesizer: " << synth.CallbackCount << " audio buffers, " << synth.Underruns << " underruns, "
              << synth.DroppedFrames << " frames dropped, player thread CPU " << cpuNs / 1'000'000 << " ms\n";
    synth.Shutdown();
    return 0;
}

#endif

} // namespace lvcli
