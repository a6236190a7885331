/*
 * Assembles Standard MIDI File bytes by hand. Track collects delta-timed channel and meta events
 * into a body, and Smf wraps the bodies in an MThd header and one MTrk chunk each, with big-endian
 * lengths. Delta times and meta lengths use the variable-length quantity encoding. Nothing here
 * checks that the events are valid MIDI, so tests can also build malformed input.
 */
#pragma once
// Builds Standard MIDI File bytes inside a test, so the bytes that matter stay visible.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace lvtest {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
}

inline void AppendBE(Bytes& out, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Worked example: 200 is 1*128 + 72, so tmp gets 0x48 and then 0x81, and they are written in
// reverse as 81 48; zero gives the single byte 00. Five bytes of seven bits each cover any 32-bit
// value.
inline void AppendVlq(Bytes& out, std::uint32_t value)
{
    std::uint8_t tmp[5];
    int n = 0;
    // The lowest seven bits go first into tmp and get no continuation bit, because after the
    // reversal they become the last byte written.
    tmp[n++] = value & 0x7F;
    while (value >>= 7)
        tmp[n++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
    while (n)
        out.push_back(tmp[--n]);
}

// Track body builder: t.Ev(delta, {bytes...}), t.Meta(delta, type, "data"), t.Lyric(...).
struct Track {
    Bytes body;
    Track& Ev(std::uint32_t delta, std::initializer_list<int> bytes)
    {
        AppendVlq(body, delta);
        Append(body, bytes);
        return *this;
    }
    Track& Meta(std::uint32_t delta, int type, const std::string& data)
    {
        AppendVlq(body, delta);
        Append(body, {0xFF, type});
        AppendVlq(body, static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        return *this;
    }
    Track& Lyric(std::uint32_t delta, const std::string& text) { return Meta(delta, 0x05, text); }
    Track& Tempo(std::uint32_t delta, std::uint32_t usPerQuarter)
    {
        // The tempo is three bytes, high byte first; 500000 is 0x07A120, giving 07 A1 20.
        return Meta(delta, 0x51, std::string{char(usPerQuarter >> 16), char(usPerQuarter >> 8),
                                             char(usPerQuarter)});
    }
    Track& TimeSig(std::uint32_t delta, int num, int denPow, int clocks = 24, int n32 = 8)
    {
        return Meta(delta, 0x58, std::string{char(num), char(denPow), char(clocks), char(n32)});
    }
    // End-of-track is written through Ev rather than Meta, because its fixed bytes FF 2F 00
    // already include the zero length.
    Track& End(std::uint32_t delta = 0) { return Ev(delta, {0xFF, 0x2F, 0x00}); }
};

inline Bytes Smf(int format, int division, const std::vector<Track>& tracks)
{
    Bytes out;
    // The header chunk's length is always 6: format, track count and division, each two bytes.
    Append(out, {'M', 'T', 'h', 'd', 0, 0, 0, 6});
    AppendBE(out, static_cast<std::uint32_t>(format), 2);
    AppendBE(out, static_cast<std::uint32_t>(tracks.size()), 2);
    AppendBE(out, static_cast<std::uint32_t>(division), 2);
    for (const Track& t : tracks) {
        Append(out, {'M', 'T', 'r', 'k'});
        // Each chunk's length counts only the track body, not the eight bytes of its MTrk tag and
        // length.
        AppendBE(out, static_cast<std::uint32_t>(t.body.size()), 4);
        out.insert(out.end(), t.body.begin(), t.body.end());
    }
    return out;
}

// Passes the same bytes as a std::string, the form DecodeMidiData takes.
inline std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

} // namespace lvtest
