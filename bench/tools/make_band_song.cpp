// make_band_song OUT SECONDS: a dense 16-channel song for the synthesizer's render benchmark.
// Fifteen melodic channels, each with its own General MIDI program, play four-note chords and
// runs in sixteenth notes at 120 bpm with volume, pan and expression moves; channel 10 plays a
// drum pattern. Many voices sound at once, as in a full arrangement.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <string>

#include "DenseSong.h"

using lvbench::PutBE;
using lvbench::PutVlq;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_band_song OUT SECONDS\n";
        return 1;
    }
    const int seconds = std::atoi(argv[2]);
    const int sixteenths = seconds * 8; // 120 bpm: eight sixteenths a second
    const int tpq = 480, step = tpq / 4;
    const int programs[16] = {0, 4, 24, 32, 40, 42, 48, 56, 61, 65, 0, 71, 73, 80, 88, 89};
    std::string file = lvbench::HeaderAndConductor(17, tpq, 500000);
    for (int ch = 0; ch < 16; ++ch) {
        std::string t;
        const auto ev = [&t](std::uint32_t delta, std::initializer_list<int> bytes) {
            PutVlq(t, delta);
            for (int b : bytes)
                t += char(b);
        };
        if (ch != 9)
            ev(0, {0xC0 | ch, programs[ch]});
        ev(0, {0xB0 | ch, 10, (ch * 8) % 128});
        std::uint32_t pending = 0;
        for (int s = 0; s < sixteenths; ++s) {
            const int bar = s / 16;
            const int root = 48 + (bar * 5) % 12;
            if (ch == 9) {
                const int hit = s % 4 == 0 ? 36 : (s % 8 == 4 ? 38 : 42);
                ev(pending, {0x99, hit, 100});
                ev(step / 2, {0x89, hit, 0});
                pending = step - step / 2;
                continue;
            }
            // Chords on the even channels, runs on the odd ones; every note lasts a sixteenth
            // and the next begins as it ends, so the releases overlap.
            const int chord[4] = {0, 4, 7, 11};
            if (ch % 2 == 0) {
                for (int k = 0; k < 4; ++k)
                    ev(k == 0 ? pending : 0, {0x90 | ch, root + 12 * (ch % 3) + chord[k], 70 + (s % 5) * 5});
            } else {
                ev(pending, {0x90 | ch, root + 12 + chord[s % 4] + 12 * (s % 2), 90});
            }
            if (s % 4 == 0)
                ev(0, {0xB0 | ch, 11, 80 + (s * 3) % 48});
            const int notes = ch % 2 == 0 ? 4 : 1;
            for (int k = 0; k < notes; ++k) {
                const int key = ch % 2 == 0 ? root + 12 * (ch % 3) + chord[k] : root + 12 + chord[s % 4] + 12 * (s % 2);
                ev(k == 0 ? step : 0, {0x80 | ch, key, 0});
            }
            pending = 0;
        }
        ev(pending, {0xFF, 0x2F, 0x00});
        file += "MTrk";
        PutBE(file, std::uint32_t(t.size()), 4);
        file += t;
    }
    std::ofstream(argv[1], std::ios::binary) << file;
    return 0;
}
