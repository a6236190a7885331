#pragma once
// Songs for the performer's controls in the window tests: lyrics sung by one channel (the
// melody: one short note on every beat, a "la" on each, a line a measure) over chords held a whole measure on
// another channel. 4/4 at 120 bpm with 480 ticks a quarter: 500 ms a beat, 2000 ms a measure.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "MidiBytes.h"

namespace lvtest {

// A track from events at absolute ticks (same tick: in the order given).
inline Track TrackAt(std::vector<std::pair<std::uint32_t, std::vector<int>>> events, std::uint32_t end)
{
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Track t;
    std::uint32_t now = 0;
    for (const auto& [tick, bytes] : events) {
        AppendVlq(t.body, tick - now);
        for (int b : bytes)
            t.body.push_back(std::uint8_t(b));
        now = tick;
    }
    return t.End(std::max(end, now) - now);
}

struct SungSongShape {
    int MelodyChannel = 0; // 0-based
    int ChordChannel = 1;
    int Measures = 4;
    int MelodyProgram = 73; // Flute
    int ChordProgram = 48;  // Strings
};

inline Bytes SungSong(const SungSongShape& s = {})
{
    constexpr std::uint32_t beat = 480, measure = 4 * beat;
    const std::uint32_t end = std::uint32_t(s.Measures) * measure;
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(end);
    std::vector<std::pair<std::uint32_t, std::vector<int>>> lyrics, melody, chords;
    const int m = s.MelodyChannel, c = s.ChordChannel;
    melody.push_back({0, {0xC0 | m, s.MelodyProgram}});
    melody.push_back({0, {0xB0 | m, 7, 100}});
    chords.push_back({0, {0xC0 | c, s.ChordProgram}});
    chords.push_back({0, {0xB0 | c, 7, 100}});
    for (std::uint32_t t = 0; t < end; t += beat) {
        lyrics.push_back({t, {0xFF, 0x05, 3, 'l', 'a', ' '}});
        const int key = 60 + int(t / beat) % 5;
        melody.push_back({t, {0x90 | m, key, 100}});
        melody.push_back({t + beat / 2, {0x80 | m, key, 0}});
    }
    for (std::uint32_t t = 0; t < end; t += measure) {
        lyrics.push_back({t + measure - beat / 2, {0xFF, 0x05, 1, '\r'}}); // a line a measure
        for (int key : {48, 55, 64}) {
            chords.push_back({t, {0x90 | c, key, 80}});
            chords.push_back({t + measure - 20, {0x80 | c, key, 0}});
        }
    }
    return Smf(1, int(beat), {conductor, TrackAt(lyrics, end), TrackAt(melody, end), TrackAt(chords, end)});
}

} // namespace lvtest
