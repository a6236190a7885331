#pragma once
// The built-in software synthesizer as the player's instrument: a FluidSynth instrument that
// renders 1 ms slices on the player's thread into the push stream (a single-producer,
// single-consumer ring), and an RtAudio output stream whose callback drains that ring onto the
// audio device and hands the start of playing over to the player.
//
//   player thread:  SendMidiData / SendSysex -> instrument;  PutNewData -> render -> ring
//   audio thread:   callback: ring -> device buffer (silence on underrun) -> OnAudioBlockMixed
//
// Threading:
// - GUI thread: the start-up steps (devices, SetupAudio, installing an instrument), switching the
//   device, gain, reverb, chorus, Shutdown, destruction.
// - Player's thread, or the GUI thread inside Play and Stop (always under the player's step
//   mutex, which makes them one producer): SendMidiData, SendSysex, PutNewData, PrepareStart.
// - Audio thread: the callback only. It pops the ring and calls the player's OnAudioBlockMixed;
//   it never locks, allocates or waits.
// The instrument is guarded by one mutex that the player's calls and the GUI's instrument calls
// take; the GUI holds it only for a swap or a setting, so the player's thread never waits long.
// Neither the callback nor the slice rendering allocates: the ring and the render buffer are
// made by SetupAudio.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AudioDeviceList.h"
#include "AudioOutput.h"
#include "FluidInstrument.h"
#include "InstrumentEngine.h"
#include "SpscRing.h"
#include "util/Language.h"

namespace lv {

class TMidiPlayer;

class SoundFontSynth final : public InstrumentEngine {
public:
    explicit SoundFontSynth(Language lang);
    ~SoundFontSynth() override;
    SoundFontSynth(const SoundFontSynth&) = delete;
    SoundFontSynth& operator=(const SoundFontSynth&) = delete;

    // -- start-up (GUI thread)
    // Lists the devices (each one opened on trial) and chooses the one named
    // `audioOutDeviceName`, else the first, whose name then replaces it (`nameReplaced`).
    // False when there is no device at all.
    bool FindDevices(std::string& audioOutDeviceName, bool& nameReplaced);
    // The same with a given list (tests, and a list already made).
    bool UseDevices(std::vector<TAudioDevice> devices, std::string& audioOutDeviceName, bool& nameReplaced);
    const std::vector<TAudioDevice>& AudioOutDeviceList() const { return devices_; }
    std::int32_t AudioOutDeviceID = 0;

    // Opens the chosen device and builds the chain: stream, push stream primed with silence,
    // running. Empty on success, else the message. Sets AudioPlaying.
    std::string SetupAudio();
    // A ready instrument at the device's rate with the SoundFont loaded (any thread: it touches
    // nothing of the engine). On failure `error` holds the message and the result is empty.
    static std::unique_ptr<FluidInstrument> PrepareInstrument(const SynthConfig& config, const std::string& soundFont,
                                                              Language lang, std::string& error);
    // Puts a prepared instrument into use (the old one's channel state carries over).
    void InstallInstrument(std::unique_ptr<FluidInstrument> instrument);
    // PrepareInstrument + InstallInstrument at the device's rate with the current settings.
    std::string LoadSoundFont(const std::string& path);

    // Rebuilds the chain on another device of the list and releases the old one. Empty on success.
    std::string SwitchAudioDevice(std::int32_t newAudioDeviceID);

    // The player whose start the callback hands over (nullptr: none).
    void SetPlayer(TMidiPlayer* player) { player_.store(player, std::memory_order_release); }

    void SetGain(double gain);
    void SetReverb(bool on);
    void SetChorus(bool on);
    SynthConfig Config() const;
    std::string SoundFontPath() const;

    // Ends in the order the program needs at exit: the instrument first, then the stream stops
    // and closes, then the push stream goes. The owner has stopped the player before.
    void Shutdown();

    // -- the player's instrument interface
    bool VSTiLoaded() const override { return loaded_.load(std::memory_order_acquire); }
    void SendMidiData(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    void SendSysex(const std::uint8_t* bytes, std::size_t length) override;
    void PutNewData(int bytesToPut) override;
    std::uint32_t AudioTotalLatencyTime() const override { return audioTotalLatencyTime_.load(); }
    void PrepareStart() override;

    // -- figures of the open device
    std::atomic<bool> AudioPlaying{false};
    std::atomic<std::uint32_t> AudioBufferTime{0};
    std::uint32_t AudioLatencyTime = 0;
    std::uint32_t AudioUpdatePeriod = 0;
    std::uint32_t AudioMinBuffer = 0;
    std::uint32_t AudioLatencyBytes = 0;
    std::uint32_t AudioLatencySamples = 0;
    std::string AudioHintString;

    // -- counters for the curious (benchmarks, tests)
    std::atomic<std::uint64_t> Underruns{0};      // callbacks that found less than a buffer
    std::atomic<std::uint64_t> DroppedFrames{0};  // rendered frames that did not fit the ring
    std::atomic<std::uint64_t> CallbackCount{0};
    std::size_t QueuedFrames() const;

    // Most frames one slice may hold (a slice is 1 ms; the player never asks for more).
    static constexpr std::size_t kMaxSliceFrames = 4096;

private:
    static void Fill(float* out, unsigned frames, void* user);
    void DiscardOneSecond();

    Language lang_;
    std::vector<TAudioDevice> devices_;
    SynthConfig config_;

    mutable std::mutex instrumentMutex_;
    std::unique_ptr<FluidInstrument> instrument_;
    std::atomic<bool> loaded_{false};

    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<SpscRing> ring_;
    std::unique_ptr<float[]> slice_; // the render buffer, kMaxSliceFrames stereo frames
    std::atomic<std::uint32_t> audioTotalLatencyTime_{0};
    std::atomic<TMidiPlayer*> player_{nullptr};
};

} // namespace lv
