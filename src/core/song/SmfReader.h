#pragma once
// The reading primitives of the Standard MIDI File decoder and its first pass over one event,
// shared by the strict read and the tolerant one that finds where a damaged file's tracks end.
// Every read is bounds-checked; every failure is an EMidiError with the user text.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "song/MidiDecoder.h"
#include "song/MidiError.h"

namespace lv::smf {

// Reading ran into the end of the data: the file (or the part of it being read) is cut short.
class ETruncated : public EMidiError {
public:
    using EMidiError::EMidiError;
};

class Reader {
public:
    Reader(std::string_view data, Language lang) : data_(data), lang_(lang) {}

    std::size_t Cursor() const { return cursor_; }
    void Seek(std::size_t pos) { cursor_ = pos; }
    std::size_t Size() const { return data_.size(); }

    std::uint8_t Byte()
    {
        if (cursor_ >= data_.size())
            Truncated();
        return static_cast<std::uint8_t>(data_[cursor_++]);
    }

    // Variable-length quantity: 7 bits a byte, any number of bytes; wraps like a 32-bit number.
    std::uint32_t Vlq()
    {
        std::uint32_t value = 0;
        std::uint8_t b;
        do {
            b = Byte();
            value = (value << 7) | (b & 0x7F);
        } while (b & 0x80);
        return value;
    }

    std::uint32_t Be32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return v;
    }

    std::uint16_t Be16()
    {
        const std::uint16_t hi = Byte();
        return static_cast<std::uint16_t>((hi << 8) | Byte());
    }

    bool Tag(const char* tag)
    {
        if (data_.size() - std::min(cursor_, data_.size()) < 4)
            Truncated();
        const bool ok = std::memcmp(data_.data() + cursor_, tag, 4) == 0;
        cursor_ += 4;
        return ok;
    }

    // Skips (or returns) `length` data bytes; a length past the end of the data is an error.
    std::string_view Take(std::uint32_t length)
    {
        if (length > data_.size() - std::min(cursor_, data_.size()))
            Truncated();
        std::string_view out = data_.substr(cursor_, length);
        cursor_ += length;
        return out;
    }

    [[noreturn]] void Truncated() const
    {
        throw ETruncated(Pick(lang_, "Fehler in der MidiDatei: unerwartetes Dateiende!",
                              "Error in midi file: unexpected end of file!"));
    }

private:
    std::string_view data_;
    std::size_t cursor_ = 0;
    Language lang_;
};

std::string StructureError(Language lang);

// A big-endian number of `width` bytes at `at`; the caller has checked that they are there.
inline std::uint32_t BigEndianAt(std::string_view data, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(data[at + i]);
    return v;
}

// Adds a delta time to a track's position; a song longer than the time map can hold is an error.
std::int32_t AddDelta(std::int64_t& position, std::uint32_t delta, Language lang);

// The state that runs through the events of one track chunk.
struct TrackState {
    std::uint8_t running = 0; // running status, 0 = none
    std::int64_t position = 0;
};

struct ScannedEvent {
    std::int32_t Position = 0;
    std::int16_t MetaType = -1;  // -1: no meta event
    std::uint32_t Length = 0;    // data length of a meta event
};

// Reads one event, delta time included, with the first pass's checks (running status, status
// bytes, meta types, end-of-track length). `checkValue1`: a channel message whose first data
// byte is above 127 is an error too (the second pass's check, done early).
ScannedEvent ScanEvent(Reader& r, TrackState& state, const DecodeOptions& opt, bool checkValue1);

} // namespace lv::smf
