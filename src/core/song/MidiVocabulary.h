#pragma once
// The words of the MIDI file format that the program speaks: status bytes, meta types and
// controllers by name, the tests every reader of an event list asks, and the builders for
// events made by the program itself (lyrics, demo songs). Reading or writing code that needs a
// status byte or a meta type takes it from here.
#include <cstdint>
#include <string>
#include <utility>

#include "song/Song.h"

namespace lv::midi {

// Status bytes: channel messages carry their channel in the low four bits.
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kPolyPressure = 0xA0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchBend = 0xE0;
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEscape = 0xF7;
constexpr std::uint8_t kMeta = 0xFF;

// Meta event types.
constexpr std::uint8_t kMetaText = 0x01;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaLyric = 0x05;
constexpr std::uint8_t kMetaCuePoint = 0x07;
constexpr std::uint8_t kMetaPort = 0x21;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;
constexpr std::uint8_t kMetaKeySignature = 0x59;
constexpr std::uint8_t kMetaSequencerSpecific = 0x7F;

// Controllers.
constexpr std::uint8_t kCtrlBankSelectMsb = 0;
constexpr std::uint8_t kCtrlVolume = 7;
constexpr std::uint8_t kCtrlPan = 10;
constexpr std::uint8_t kCtrlExpression = 11;
constexpr std::uint8_t kCtrlBankSelectLsb = 32;
constexpr std::uint8_t kCtrlSustain = 64;
constexpr std::uint8_t kCtrlReverb = 91;
constexpr std::uint8_t kCtrlChorus = 93;
constexpr std::uint8_t kCtrlAllSoundOff = 120;
constexpr std::uint8_t kCtrlAllNotesOff = 123;

// TypMidiEvent::DType.
constexpr std::uint8_t kChannelEvent = 1;
constexpr std::uint8_t kMetaOrSysExEvent = 2;

constexpr std::uint8_t Kind(std::uint8_t status) { return status & 0xF0; }
constexpr std::uint8_t ChannelOf(std::uint8_t status) { return status & 0x0F; }
constexpr std::uint8_t Status(std::uint8_t kind, int channel)
{
    return static_cast<std::uint8_t>(kind | (channel & 0x0F));
}

// Program change and channel pressure carry one data byte, every other channel message two.
constexpr bool HasTwoDataBytes(std::uint8_t status)
{
    return Kind(status) != kProgramChange && Kind(status) != kChannelPressure;
}

inline bool IsChannelEvent(const TypMidiEvent& e)
{
    return e.DType == kChannelEvent && e.Command >= 0x80 && e.Command < kSysEx;
}
inline bool IsChannelEvent(const TypMidiEvent& e, std::uint8_t kind, int channel)
{
    return e.DType == kChannelEvent && e.Command == Status(kind, channel);
}
inline bool IsMeta(const TypMidiEvent& e, std::uint8_t type)
{
    return e.Command == kMeta && e.DType == kMetaOrSysExEvent && e.MType == type;
}
inline bool IsLyric(const TypMidiEvent& e) { return IsMeta(e, kMetaLyric); }
inline bool IsEndOfTrack(const TypMidiEvent& e) { return IsMeta(e, kMetaEndOfTrack); }

// A meta event as the reader stores it (raw data bytes, never converted).
inline TypMidiEvent MakeMetaEvent(std::int32_t position, std::uint8_t type, std::string data)
{
    TypMidiEvent e;
    e.Command = kMeta;
    e.DType = kMetaOrSysExEvent;
    e.MType = type;
    e.DLength = static_cast<std::int32_t>(data.size());
    e.Meta = std::move(data);
    e.Position = position;
    return e;
}

// A channel message as the reader stores it; DLength counts the status byte.
inline TypMidiEvent MakeChannelEvent(std::int32_t position, std::uint8_t status, std::uint8_t d1,
                                     std::uint8_t d2 = 0)
{
    TypMidiEvent e;
    e.Command = status;
    e.DType = kChannelEvent;
    e.MType = -1;
    e.DLength = HasTwoDataBytes(status) ? 3 : 2;
    e.Value = e.ValueOrg = {d1, d2};
    e.Position = position;
    return e;
}

} // namespace lv::midi
