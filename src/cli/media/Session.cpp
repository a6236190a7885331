// The session and the synthesizer's route for `ports`, `play` and `render`.
#include "Session.h"

#include <filesystem>
#include <iostream>

#include "SoundFontSearch.h"
#include "SystemOutputs.h"
#ifdef LYRA_HAVE_SYNTH
#include "AudioOutput.h"
#include "SoundFontSynth.h"
#endif

namespace lvcli {

// Reads the /proc/self/exe link to find the running program's folder; when the link cannot be read
// it answers ".", the current folder.
std::string ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string ChooseSoundFont(const std::string& given)
{
    if (!given.empty())
        return given; // a named file is used or refused, never silently replaced
    // With no user-named file the search list gets no extra candidates, only the program's folder
    // for its data/soundfonts/ place.
    return lv::ChooseSoundFont({}, ProgramFolder());
}

std::unique_ptr<lv::PlaybackSession> MakeSession(lv::Language lang, std::int64_t lookAheadMs)
{
    lv::SessionOptions options;
    options.Lang = lang;
    options.LookAheadMs = lookAheadMs;
    auto session = std::make_unique<lv::PlaybackSession>(lv::MakeSystemOutputs(), options);
    // The ports are looked up here, so callers get a session whose outputs are already listed.
    session->FindPorts();
    return session;
}

#ifdef LYRA_HAVE_SYNTH

bool SynthesizerAvailable()
{
    if (ChooseSoundFont({}).empty())
        return false;
    // True only when both hold: a SoundFont exists and at least one raw audio device passes the
    // trial open.
    return !lv::BuildAudioDeviceList(lv::ListRawAudioDevices(), &lv::TrialOpen).empty();
}

int UseSynthesizer(lv::PlaybackSession& session, const SynthOptions& o)
{
    const std::string soundFont = ChooseSoundFont(o.soundFont);
    if (soundFont.empty()) {
        std::cerr << "No SoundFont found.\n";
        return 2;
    }
    lv::SoundFontSynth& synth = *session.EnableSynthesizer();
    std::string deviceName = o.audioDevice;
    bool replaced = false;
    // `replaced` comes back true when the requested device was not found and another one took its
    // place; `deviceName` then holds the one used.
    if (!synth.FindDevices(deviceName, replaced)) {
        std::cerr << "No audio output device found.\n";
        return 2;
    }
    // A replaced device only counts as an error when the user asked for one by name; an empty
    // request falls back to the first device silently.
    if (!o.audioDevice.empty() && replaced) {
        std::cerr << "Unknown audio device: " << o.audioDevice << "\nAvailable audio devices:\n";
        for (const auto& d : synth.AudioOutDeviceList())
            std::cerr << "  " << d.Name << " (" << d.Driver << ")\n";
        return 2;
    }
    synth.SetReverb(o.reverb);
    synth.SetChorus(o.chorus);
    // Each setup step reports failure as a non-empty message, so the audio is set up before the
    // SoundFont is loaded into it.
    if (const std::string error = synth.SetupAudio(); !error.empty()) {
        std::cerr << error << '\n';
        return 2;
    }
    if (const std::string error = synth.LoadSoundFont(soundFont); !error.empty()) {
        std::cerr << error << '\n';
        return 2;
    }
    std::string destination;
    // The call fills `destination` with the chosen name; whether the synthesizer was actually
    // taken is checked separately afterwards.
    session.ChooseStartDestinationWithSynthesizer(destination);
    if (!session.SynthesizerChosen()) {
        std::cerr << "The synthesizer cannot play.\n";
        return 2;
    }
    std::cerr << "Playing to " << destination << " on " << deviceName << " at " << synth.DeviceSampleRate
              << " Hz with " << soundFont << "; AudioBufferTime " << synth.AudioBufferTime
              << " ms, AudioTotalLatencyTime " << synth.AudioTotalLatencyTime() << " ms\n";
    return 0;
}

#endif

} // namespace lvcli
