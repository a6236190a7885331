#pragma once
// The one MIDI output interface: the RtMidi port, our JACK MIDI port, the software synthesizer,
// the null sink of the timing run and the recording sinks of the tests all implement it.
//
// Every message carries its due time on the output's own time line (NowNs). An output that can
// place a message at its time (JACK, the synthesizer) asks for it ahead of time (LookAheadNs) and
// queues it; one that cannot sends it at once, and the player hands it over when it is due. What
// is queued and not yet out can be taken back, so the look-ahead never delays what the user does.
//
// Threading: the player calls Open, Close, Put and TakeBack with its step mutex held (on the
// player's thread, or on the GUI thread inside Play, Stop and the other commands), so a sink never
// sees two callers at once. NowNs, LookAheadNs, StartDelayNs and OutputLatencyNs may be called from
// any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "Clock.h"
#include "song/MidiVocabulary.h"

namespace lv {

// How far ahead an output that places messages at their time gets them unless the user sets
// another look-ahead: the worst pauses of a thread on the virtual machines we measured reach
// 100-200 ms, and a message queued this early still arrives on time.
inline constexpr std::int64_t kDefaultLookAheadMs = 250;

// An output failure; what() is the text the user sees when nobody catches it.
class MidiSinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The output component's own texts.
namespace SinkText {
inline constexpr const char* ShortNotOpen = "(Short Msg) Device not opened.";
inline constexpr const char* ShortInvalidHandle = "(Short Msg) The specified device handle is invalid.";
inline constexpr const char* ShortBusy = "(Short Msg) The hardware is busy with other data.";
inline constexpr const char* ShortNoStatus =
    "(Short Msg) The application sent a message without a status byte to a stream handle.";
inline constexpr const char* LongNotOpen = "(Long Msg) Device not opened.";
inline constexpr const char* LongInvalidHandle = "(Long Msg) The specified device handle is invalid.";
inline constexpr const char* LongInvalidPointer = "(Long Msg) The specified pointer or structure is invalid.";
inline constexpr const char* LongNotPrepared =
    "(Long Msg) The buffer pointed to by lpMidiOutHdr has not been prepared.";
inline constexpr const char* LongBusy = "(Long Msg) The hardware is busy with other data.";
inline constexpr const char* PrepInvalidHandle = "(Prep Header) The specified device handle is invalid.";
inline constexpr const char* PrepNoMemory = "(Prep Header) The system is unable to allocate or lock memory.";
inline constexpr const char* PrepInvalidAddress =
    "(Prep Header) The specified address is invalid or the given stream buffer is greater than 64K.";
inline constexpr const char* ChangeWhileOpen = "Change to DeviceID while device was open";
inline constexpr const char* InvalidDeviceId = "Invalid device ID";
inline constexpr const char* ErrorOutOfRange = "Specified error number is out of range";
} // namespace SinkText

class MidiSink {
public:
    virtual ~MidiSink() = default;

    // True when the output is open afterwards (also when it already was); never throws.
    virtual bool Open() = 0;
    // Closes once everything put so far has reached the output (waiting a bounded time for it);
    // harmless when closed.
    virtual void Close() noexcept = 0;

    // Now on the output's time line, in nanoseconds.
    virtual std::int64_t NowNs() const = 0;
    // How long before its due time a message should be handed over; 0: when it is due.
    virtual std::int64_t LookAheadNs() const { return 0; }
    // A start places song time 0 this long after the moment of Play, so its first messages can
    // still be placed exactly.
    virtual std::int64_t StartDelayNs() const { return 0; }
    // From a message's due time until it is heard (the synthesizer's buffer): the position the
    // user sees follows the ear.
    virtual std::int64_t OutputLatencyNs() const { return 0; }

    // One message (a channel message of its 1 to 3 bytes, or a whole system-exclusive message)
    // due at `dueNs`. `tag` comes back if the message is taken back. A sink that sends at once
    // throws MidiSinkError when the output refuses; a queuing sink returns false when it is full
    // (the player tries again later) and never throws.
    virtual bool Put(std::int64_t dueNs, const std::uint8_t* bytes, std::size_t length, std::uint64_t tag) = 0;

    // Takes back every message that has not reached the output yet, newest first, telling the
    // tag of each. A sink that sends at once has nothing to take back.
    virtual void TakeBack(const std::function<void(std::uint64_t tag)>& taken) { (void)taken; }
};

// Takes everything and sends nothing: for measuring the player rather than a port.
class NullMidiSink final : public MidiSink {
public:
    bool Open() override { return true; }
    void Close() noexcept override {}
    std::int64_t NowNs() const override { return MonotonicNs(); }
    bool Put(std::int64_t, const std::uint8_t*, std::size_t, std::uint64_t) override { return true; }
};

// Number of bytes of a channel message with this status byte (1 for anything else).
inline std::size_t ShortMessageLength(std::uint8_t status)
{
    if (status < midi::kNoteOff || status >= midi::kSysEx)
        return 1;
    return midi::HasTwoDataBytes(status) ? 3 : 2;
}

} // namespace lv
