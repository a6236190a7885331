#pragma once
// The audio device side over RtAudio: the devices of every back end this platform has
// (PulseAudio, JACK and ALSA on Linux; WASAPI and DirectSound on Windows), a trial open for the
// device list, and one running float stereo output stream whose callback the engine fills.
//
// Threading: everything here on the GUI thread, except the fill function, which RtAudio calls on
// its own audio thread once per buffer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AudioDeviceList.h"
#include "util/Language.h"

class RtAudio;

namespace lv {

// Every output device of every back end, in the back ends' order, each back end's devices in
// its own order. A back end that cannot start (no server, no sound card) gives none.
std::vector<RawAudioDevice> ListRawAudioDevices();

// Whether an output stream opens on the device (it is closed again at once).
bool TrialOpen(const RawAudioDevice& device);

// The figures of an open stream.
struct AudioStreamInfo {
    std::uint32_t SampleRate = 0;
    std::uint32_t BlockFrames = 0;   // frames per callback
    std::uint32_t LatencyFrames = 0; // what the back end reports beyond the blocks; 0 when it cannot tell
};

class AudioOutput {
public:
    // Called on the audio thread with the buffer to fill (interleaved stereo). Must not block or
    // allocate.
    using FillFunction = void (*)(float* out, unsigned frames, void* user);

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens a stream on the device at `rate`, asking for `blockFrames` per callback (the back end
    // may choose another). An empty result means success, else the back end's error text.
    // `clientName` names our client where the back end shows one (JACK).
    std::string Open(const RawAudioDevice& device, std::uint32_t rate, std::uint32_t blockFrames, FillFunction fill,
                     void* user, const std::string& clientName, Language lang);
    // Starts the open stream; empty on success, else the error text.
    std::string Start(Language lang);
    // Stops and closes; errors are ignored.
    void Stop() noexcept;
    void Close() noexcept;
    bool IsOpen() const;
    const AudioStreamInfo& Info() const { return info_; }

    // What the stream's callback calls (kept here so its address outlives the stream).
    struct Target {
        FillFunction fill = nullptr;
        void* user = nullptr;
    };

private:
    std::unique_ptr<RtAudio> rt_;
    Target target_;
    AudioStreamInfo info_;
};

// The back end's blocks we ask for: about 10 ms.
inline constexpr std::uint32_t kRequestedBlockFrames = 512;

} // namespace lv
