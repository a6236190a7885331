#pragma once
// The built-in software synthesizer as a MIDI output: a FluidSynth instrument rendered by the
// audio device's own callback. The player queues messages with their due time on the device's
// frame clock ahead of time; each callback renders its block and applies every message due in it
// at its frame, so the device's clock decides and a late player thread changes nothing within the
// look-ahead. After the last message the callback renders on until the sound has died away (the
// stop tail, TailGate.h), then lets the stream idle: it plays silence without rendering.
//
//   player:        Put (queue, ahead of time) / TakeBack
//   audio thread:  callback: messages due in the block -> instrument at their frame -> device
//
// Threading:
// - GUI thread (or the command line's main thread): start-up (devices, SetupAudio), installing an
//   instrument, switching the device, gain, reverb, chorus, Shutdown, destruction.
// - The player (under its step mutex): Open, Close, Put, TakeBack.
// - Audio thread: the callback only. It reads the take-back queue, takes a new instrument or new
//   settings through atomics, and never locks, allocates or waits.
// - NowNs and the figures: any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AudioDeviceList.h"
#include "AudioOutput.h"
#include "FluidInstrument.h"
#include "QueuingSink.h"
#include "TailGate.h"
#include "util/Language.h"

namespace lv {

class SoundFontSynth final : public QueuingSink {
public:
    explicit SoundFontSynth(Language lang);
    ~SoundFontSynth() override;
    SoundFontSynth(const SoundFontSynth&) = delete;
    SoundFontSynth& operator=(const SoundFontSynth&) = delete;

    // -- start-up
    // Lists the devices (each one opened on trial) and chooses the one named
    // `audioOutDeviceName`, else the first, whose name then replaces it (`nameReplaced`).
    // False when there is no device at all.
    bool FindDevices(std::string& audioOutDeviceName, bool& nameReplaced);
    // The same with a given list (tests, and a list already made).
    bool UseDevices(std::vector<TAudioDevice> devices, std::string& audioOutDeviceName, bool& nameReplaced);
    const std::vector<TAudioDevice>& AudioOutDeviceList() const { return devices_; }
    std::int32_t AudioOutDeviceID = 0;

    // Opens the chosen device and starts its stream. Empty on success, else the message. Sets
    // AudioPlaying.
    std::string SetupAudio();
    // A ready instrument with the SoundFont loaded (any thread: it touches nothing of the
    // engine). On failure `error` holds the message and the result is empty.
    static std::unique_ptr<FluidInstrument> PrepareInstrument(const SynthConfig& config, const std::string& soundFont,
                                                              Language lang, std::string& error);
    // Puts a prepared instrument into use at the next block (the old one's channel state carries
    // over).
    void InstallInstrument(std::unique_ptr<FluidInstrument> instrument);
    // PrepareInstrument + InstallInstrument at the device's rate with the current settings.
    std::string LoadSoundFont(const std::string& path);

    // Rebuilds the stream on another device of the list and releases the old one. Empty on
    // success.
    std::string SwitchAudioDevice(std::int32_t newAudioDeviceID);

    void SetGain(double gain);
    void SetReverb(bool on);
    void SetChorus(bool on);
    SynthConfig Config() const;
    std::string SoundFontPath() const;

    // Ends in the order the program needs at exit: the stream stops and closes (no callback runs
    // any more), then the instruments go. The owner has stopped the player before.
    void Shutdown();

    // The instrument is in use (or waiting for the next block) and the device plays.
    bool VSTiLoaded() const { return loaded_.load(std::memory_order_acquire); }

    // -- the player's output
    bool Open() override { return VSTiLoaded() && AudioPlaying.load(); }
    // The stop tail rings out by itself; nothing closes.
    void Close() noexcept override {}
    // The frames the callback has rendered, with the time since its last block, in nanoseconds.
    std::int64_t NowNs() const override;
    // Two blocks: the first messages of a start reach the block they are due in.
    std::int64_t StartDelayNs() const override;
    // The device plays a block this long after it was rendered.
    std::int64_t OutputLatencyNs() const override;

    // -- figures of the open device
    std::atomic<bool> AudioPlaying{false};
    std::atomic<std::uint32_t> AudioBufferTime{0};
    std::atomic<std::uint32_t> DeviceSampleRate{44100};
    std::uint32_t AudioLatencyTime = 0;
    std::uint32_t AudioUpdatePeriod = 0;
    std::uint32_t AudioMinBuffer = 0;
    std::uint32_t AudioLatencyBytes = 0;
    std::uint32_t AudioLatencySamples = 0;
    std::uint32_t AudioTotalLatencyTime() const { return AudioBufferTime + AudioLatencyTime; }
    std::string AudioHintString;

    // -- counters for the curious (benchmarks, tests)
    std::atomic<std::uint64_t> CallbackCount{0};
    std::atomic<std::uint64_t> RenderedBlocks{0}; // blocks the instrument rendered (not idle)
    std::atomic<std::uint64_t> LateMessages{0};   // messages that came after the block they were due in
    // The callback renders (a message came, or the sound has not died away yet).
    bool Rendering() const { return rendering_.load(std::memory_order_relaxed); }

    // The audio callback's work for one block: the stream calls it on its thread; a test without
    // a sound card calls it directly, as the stream would.
    void Process(float* out, unsigned frames);


private:
    static void Fill(float* out, unsigned frames, void* user);
    void TakeNewInstrument();
    void ApplySettings(FluidInstrument& instrument);
    std::int64_t FramesToNs(std::int64_t frames) const;
    std::int64_t NsToFrames(std::int64_t ns) const;
    // With no stream running, the instrument may be swapped directly.
    void StopStream();

    Language lang_;
    std::vector<TAudioDevice> devices_;
    std::unique_ptr<AudioOutput> output_;

    // The instrument the callback renders; a new one waits in `pending_` for the next block; the
    // one it replaced waits in `retired_` until the GUI thread frees it.
    std::atomic<FluidInstrument*> instrument_{nullptr};
    std::atomic<FluidInstrument*> pending_{nullptr};
    std::atomic<FluidInstrument*> retired_{nullptr};
    std::atomic<bool> loaded_{false};
    std::atomic<bool> streamRunning_{false};

    // Settings: written by the GUI, applied by the callback when `settingsChanged_` moves.
    std::atomic<double> gain_{1.0};
    std::atomic<bool> reverb_{true};
    std::atomic<bool> chorus_{true};
    std::atomic<std::uint32_t> settingsChanged_{0};
    std::uint32_t settingsApplied_ = 0; // audio thread only
    std::string soundFontPath_;         // GUI thread only

    // The device's frame clock: frames rendered before the current block and the monotonic time
    // its callback began, published together (a sequence lock: odd while being written).
    std::atomic<std::uint32_t> clockSeq_{0};
    std::atomic<std::int64_t> blockStartFrames_{0};
    std::atomic<std::int64_t> blockStartMonoNs_{0};
    std::atomic<std::uint32_t> blockFrames_{512};
    std::int64_t framesDone_ = 0; // audio thread only

    // The stop tail: after the last message the stream renders until the gate closes (the sound
    // has died away, or the longest tail has passed), then idles. The gate is the audio thread's
    // (made anew only while no stream runs).
    std::atomic<bool> rendering_{false};
    TailGate tail_{44100};
};

} // namespace lv
