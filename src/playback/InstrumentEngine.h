#pragma once
// What the player needs of the built-in software synthesizer: it takes MIDI messages, renders
// audio in slices the player asks for every millisecond, and keeps the counters of how far it
// has rendered. The synthesizer engine implements it; tests use a fake.
//
// Threading: SendMidiData, SendSysex and PutNewData are called on the player's timer thread
// (and SendMidiData on the GUI thread in Play and Stop), always under the player's step mutex.
// The counters are written only there as well; the audio thread reads none of them.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace lv {

class InstrumentEngine {
public:
    virtual ~InstrumentEngine() = default;

    // The instrument is loaded and connected.
    virtual bool VSTiLoaded() const = 0;
    virtual void SendMidiData(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    virtual void SendSysex(const std::uint8_t* bytes, std::size_t length) = 0;
    // Renders this many bytes of stereo 32-bit float audio into the output queue.
    virtual void PutNewData(int bytesToPut) = 0;
    // Playback buffer length plus device latency, in milliseconds: decides how many mixed
    // buffers the start waits for.
    virtual std::uint32_t AudioTotalLatencyTime() const = 0;
    // Before a start: throw away what the mixer still holds and empty the output queue.
    virtual void PrepareStart() {}

    // Frames per second the instrument renders at (the audio device's rate): sizes the slices.
    std::atomic<std::uint32_t> DeviceSampleRate{44100};
    // Song time up to which audio has been rendered.
    std::atomic<std::int32_t> VSTiLastPutTime{0};
    // Clock at the start of a fade-out, and milliseconds since.
    std::atomic<std::int64_t> VSTiStartCounter{0};
    std::atomic<std::int64_t> VSTiTimeCounter{0};
};

// Bytes of the 1 ms slice ending at millisecond m (m >= 1) at `rate` frames per second: the
// frames up to m * rate / 1000 less those up to the millisecond before, so the remainder of
// rate / 1000 is carried from slice to slice and every second holds exactly `rate` frames.
// At 44100 Hz that is nine slices of 44 frames and one of 45 in every 10 ms.
inline int SliceBytes(std::int64_t m, std::uint32_t rate)
{
    return int((m * rate) / 1000 - ((m - 1) * rate) / 1000) * 8;
}
inline int SliceBytes(std::int64_t m) { return SliceBytes(m, 44100); }

} // namespace lv
