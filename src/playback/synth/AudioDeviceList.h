#pragma once
// The audio output devices the synthesizer can play on: the list with its display names and
// order, the choice by the saved name, the sample rate chosen for a device, and the buffer
// sizes that follow from the stream. Free of any audio library, so the rules are tested as
// tables; AudioOutput.h fills the list from RtAudio.
//
// Threading: GUI thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lv {

// One output device as the audio library reports it.
struct RawAudioDevice {
    std::string Name;
    std::string Driver;            // the back end it belongs to ("PulseAudio", "JACK", "ALSA" ...)
    int Api = 0;                   // the back end's number in the audio library
    unsigned ApiIndex = 0;         // the device's index within its back end
    unsigned OutputChannels = 0;
    std::vector<unsigned> SampleRates;
    unsigned CurrentRate = 0;      // the rate the device runs at now; 0 when the back end cannot tell
};

// One entry of the device list.
struct TAudioDevice {
    bool DefaultDev = false;       // kept for the record's shape; nothing sets it
    std::int32_t DeviceID = 0;     // 1, 2, ... in the order the library reported the devices
    std::string Driver;
    std::int32_t ErrorCode = 0;    // kept for the record's shape; nothing sets it
    bool InitOK = false;           // kept for the record's shape; nothing sets it
    std::string Name;              // the display name
    RawAudioDevice Raw;            // where the device is, for opening it
};

// "Port (Device)" becomes "Device - Port"; a device name starting with "k- " (k = 2 ... 9) moves
// the number behind it as " (k)". Names without a bracketed group at position 3 or later stay.
std::string ReshapeDeviceName(const std::string& name);

// At most this many devices are looked at.
inline constexpr std::size_t kMaxAudioDevices = 64;

// The list: every device with an output that `opens` (a trial open of the device; a device that
// fails is left out), numbered in the library's order. With two or more entries the names are
// reshaped and the list sorted by name ignoring case, then by the decimal DeviceID, then by
// the driver.
std::vector<TAudioDevice> BuildAudioDeviceList(const std::vector<RawAudioDevice>& devices,
                                               const std::function<bool(const RawAudioDevice&)>& opens);

// The entry named `audioOutDeviceName` (the last one when several match); when none matches, the
// first entry, whose name then replaces `audioOutDeviceName` and `nameReplaced` is set (the
// caller stores it). -1 for an empty list.
int ChooseAudioDevice(const std::vector<TAudioDevice>& list, std::string& audioOutDeviceName, bool& nameReplaced);

// The rate the synthesizer runs at on a device: the device's current rate when it has one;
// else its only rate; else 44100 when the range holds it, else 48000 when the range holds it,
// else 44100.
std::uint32_t ChooseDeviceSampleRate(std::uint32_t currentRate, std::uint32_t minRate, std::uint32_t maxRate);
std::uint32_t ChooseDeviceSampleRate(const RawAudioDevice& device);

// Milliseconds of `frames` at `rate`, rounded up.
std::uint32_t FramesToMs(std::uint64_t frames, std::uint32_t rate);

// The buffer of the push stream: the update period, plus the least the device needs at once,
// plus one millisecond.
inline std::uint32_t AudioBufferTimeFor(std::uint32_t updatePeriodMs, std::uint32_t minBufferMs)
{
    return updatePeriodMs + minBufferMs + 1;
}
// That buffer in bytes of stereo 32-bit float frames, whole frames only.
inline std::uint32_t AudioLatencyBytesFor(std::uint32_t bufferTimeMs, std::uint32_t rate)
{
    return std::uint32_t((std::uint64_t(bufferTimeMs) * rate / 125) / 8 * 8);
}

// The diagnostic text the options dialog shows as the hint of the audio device's label.
std::string AudioHintText(std::uint32_t minBufferMs, std::uint32_t latencyMs, std::uint32_t updatePeriodMs,
                          std::uint32_t bufferTimeMs, std::uint32_t sampleRate);

} // namespace lv
