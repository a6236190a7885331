#pragma once
// The one MIDI output interface: the RtMidi port, the software synthesizer, the null sink of the
// timing run and the recording sink of the tests all implement it.
//
// Threading: the player calls PutShort/PutLong on its timer thread inside the play step, and on
// the GUI thread in Play and Stop, always with its step mutex held, so a sink never sees two
// callers at once. Open and Close come from Play and Stop under the same mutex.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "song/MidiVocabulary.h"

namespace lv {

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
    // Harmless when closed.
    virtual void Close() noexcept = 0;
    // One channel message; throws MidiSinkError when closed or refused.
    virtual void PutShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // One system-exclusive message (the sink copies what it keeps); throws MidiSinkError.
    virtual void PutLong(const std::uint8_t* bytes, std::size_t length) = 0;
};

// Takes everything and sends nothing: for measuring the player rather than a port.
class NullMidiSink final : public MidiSink {
public:
    bool Open() override { return true; }
    void Close() noexcept override {}
    void PutShort(std::uint8_t, std::uint8_t, std::uint8_t) override {}
    void PutLong(const std::uint8_t*, std::size_t) override {}
};

// Number of bytes of a channel message with this status byte (1 for anything else).
inline std::size_t ShortMessageLength(std::uint8_t status)
{
    if (status < midi::kNoteOff || status >= midi::kSysEx)
        return 1;
    return midi::HasTwoDataBytes(status) ? 3 : 2;
}

} // namespace lv
