#pragma once
// A generated dense song for the speed measurements: 16 tracks of notes, controllers and
// pitch bends (partly under running status), a conductor track with tempo changes, and one
// lyric per quarter note in the melody track.
#include <cstdint>
#include <string>
#include <vector>

namespace lvbench {

inline void PutVlq(std::string& out, std::uint32_t v)
{
    char tmp[5];
    int n = 0;
    tmp[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7)
        tmp[n++] = static_cast<char>((v & 0x7F) | 0x80);
    while (n)
        out += tmp[--n];
}

inline void PutBE(std::string& out, std::uint32_t v, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A format 1 header for `tracks` tracks, and a first track with one tempo (microseconds per
// quarter) and nothing else.
inline std::string HeaderAndConductor(int tracks, int ticksPerQuarter, std::uint32_t usPerQuarter)
{
    std::string file = "MThd";
    PutBE(file, 6, 4);
    PutBE(file, 1, 2);
    PutBE(file, std::uint32_t(tracks), 2);
    PutBE(file, std::uint32_t(ticksPerQuarter), 2);
    std::string conductor;
    PutVlq(conductor, 0);
    conductor += "\xFF\x51\x03";
    PutBE(conductor, usPerQuarter, 3);
    PutVlq(conductor, 0);
    conductor += std::string("\xFF\x2F\x00", 3);
    file += "MTrk";
    PutBE(file, std::uint32_t(conductor.size()), 4);
    file += conductor;
    return file;
}

// About `targetBytes` bytes in all.
inline std::string DenseSong(std::size_t targetBytes)
{
    const int tracks = 16;
    const std::size_t perTrack = targetBytes / tracks;
    std::string file = "MThd";
    PutBE(file, 6, 4);
    PutBE(file, 1, 2);
    PutBE(file, tracks, 2);
    PutBE(file, 480, 2);
    std::uint32_t seed = 12345;
    auto rnd = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int t = 0; t < tracks; ++t) {
        std::string body;
        const int ch = t % 16;
        std::uint32_t tick = 0;
        int beat = 0;
        while (body.size() < perTrack) {
            if (t == 0) {
                PutVlq(body, 1920);
                body += "\xFF\x51\x03";
                PutBE(body, 400000 + (rnd() % 200000), 3);
                tick += 1920;
                continue;
            }
            const int note = 36 + static_cast<int>(rnd() % 48);
            PutVlq(body, 0);
            body += static_cast<char>(0x90 | ch);
            body += static_cast<char>(note);
            body += static_cast<char>(64 + rnd() % 60);
            if (t == 1) { // the melody carries the lyrics
                static const char* syllables[] = {"A", "ma", "zing ", "grace\r", "how ", "sweet"};
                const std::string s = syllables[beat % 6];
                body += '\0';
                body += "\xFF\x05";
                PutVlq(body, static_cast<std::uint32_t>(s.size()));
                body += s;
            }
            PutVlq(body, 60);
            body += static_cast<char>(0xB0 | ch);
            body += '\x07';
            body += static_cast<char>(rnd() % 128);
            PutVlq(body, 60); // running status: another controller
            body += '\x0A';
            body += static_cast<char>(rnd() % 128);
            PutVlq(body, 60);
            body += static_cast<char>(0xE0 | ch);
            body += static_cast<char>(rnd() % 128);
            body += static_cast<char>(rnd() % 128);
            PutVlq(body, 60);
            body += static_cast<char>(0x90 | ch);
            body += static_cast<char>(note);
            body += '\0';
            tick += 240;
            ++beat;
        }
        body += '\0';
        body += "\xFF\x2F";
        body += '\0';
        file += "MTrk";
        PutBE(file, static_cast<std::uint32_t>(body.size()), 4);
        file += body;
    }
    return file;
}

} // namespace lvbench
