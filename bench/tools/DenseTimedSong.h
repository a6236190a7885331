#pragma once
// A dense song for the player's measurements: 16 channels, each with a note on, a controller
// and a note off every 24 ms, which makes 2000 events per second, for `seconds` seconds.
// 500 ticks per quarter at 120 bpm: one tick is one millisecond.
#include <cstdint>
#include <string>

#include "../DenseSong.h"

namespace lvbench {

inline std::string DenseTimedSong(int seconds)
{
    const int channels = 16;
    std::string file = HeaderAndConductor(channels + 1, 500, 500000);
    for (int ch = 0; ch < channels; ++ch) {
        std::string body;
        PutVlq(body, std::uint32_t(ch * 3 % 24)); // spread the channels over the 24 ms
        for (int t = 0; t < seconds * 1000 / 24; ++t) {
            const int note = 40 + (t * 7 + ch * 3) % 40;
            body += char(0x90 | ch);
            body += char(note);
            body += char(80);
            PutVlq(body, 3);
            body += char(0xB0 | ch);
            body += char(11);
            body += char(t % 128);
            PutVlq(body, 4);
            body += char(0x80 | ch);
            body += char(note);
            body += char(0);
            PutVlq(body, 17);
        }
        body += std::string("\xFF\x2F\x00", 3);
        file += "MTrk";
        PutBE(file, std::uint32_t(body.size()), 4);
        file += body;
    }
    return file;
}

} // namespace lvbench
