#pragma once
// Songs for the dialog tests, built from bytes: one with lyrics, XF chords and the same chords
// played as three-note chords on MIDI channel 2.
#include <string>

#include "MidiBytes.h"

namespace lvtest {

// An XF chord meta event: root, type, bass root, bass type.
inline Track& XFChordEvent(Track& t, std::uint32_t delta, int root, int type)
{
    return t.Meta(delta, 0x7F, std::string{0x43, 0x7B, 0x01, char(root), char(type), 0x7F, 0x7F});
}

// 4/4, 480 ticks per quarter, 120 bpm. The lyric lines "Hello world" (measures 2 and 3) and
// "sing along" (measure 4); the chords C G Am F C G change every half measure from
// measure 2 on. The XF chords come 10 ticks early, as many style files have them; channel 2
// (a piano) plays the same chords on time; `chordChannel` moves those notes to another channel.
// `bankMsb` and `bankLsb` (when not -1) select a bank for `program` on that channel first.
inline Bytes ChordSong(int chordChannel = 1, int bankMsb = -1, int bankLsb = -1, int program = 0)
{
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2);
    // C, G, Am, F, C, G at 1910, 2870, ... (every 960 ticks)
    const int roots[] = {0x31, 0x35, 0x36, 0x34, 0x31, 0x35};
    const int types[] = {0x00, 0x00, 0x08, 0x00, 0x00, 0x00};
    std::uint32_t at = 0;
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t position = 1910 + 960 * i;
        XFChordEvent(conductor, position - at, roots[i], types[i]);
        at = position;
    }
    conductor.End(7680 - at);

    Track lyrics;
    lyrics.Lyric(1920, "Hel").Lyric(960, "lo ").Lyric(960, "world").Lyric(1820, "\r");
    lyrics.Lyric(100, "sing ").Lyric(960, "a").Lyric(480, "long").Lyric(400, "\r");
    lyrics.End(80);

    // The chords as notes: C, G, Am, F, C, G, each half a measure long.
    const int notes[6][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
    const int c = chordChannel;
    Track piano;
    if (bankMsb >= 0)
        piano.Ev(0, {0xB0 | c, 0, bankMsb}).Ev(0, {0xB0 | c, 32, bankLsb});
    piano.Ev(0, {0xC0 | c, program});
    std::uint32_t delta = 1920;
    for (const auto& chord : notes) {
        piano.Ev(delta, {0x90 | c, chord[0], 90}).Ev(0, {0x90 | c, chord[1], 90}).Ev(0, {0x90 | c, chord[2], 90});
        piano.Ev(950, {0x80 | c, chord[0], 0}).Ev(0, {0x80 | c, chord[1], 0}).Ev(0, {0x80 | c, chord[2], 0});
        delta = 10;
    }
    piano.End(0);
    return Smf(1, 480, {conductor, lyrics, piano});
}

// The same lyrics over C, G, Am, F, C, G played as arpeggios on channel 1 (eighths, each let
// go before the next): no three notes ever sound together.
inline Bytes ArpeggioSong()
{
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(7680);
    Track lyrics;
    lyrics.Lyric(1920, "Hel").Lyric(960, "lo ").Lyric(960, "world").Lyric(1820, "\r");
    lyrics.Lyric(100, "sing ").Lyric(960, "a").Lyric(480, "long").Lyric(400, "\r");
    lyrics.End(80);
    const int chords[6][3] = {{48, 52, 55}, {43, 47, 50}, {45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50}};
    Track notes;
    std::uint32_t at = 0;
    for (int c = 0; c < 8; ++c) { // two measures of silence, then the six chords a half measure each
        for (int e = 0; e < 4; ++e) {
            if (c < 2) {
                continue;
            }
            const int pitch = chords[c - 2][e % 3] + (e == 3 ? 12 : 0);
            const std::uint32_t start = 1920 + std::uint32_t(c - 2) * 960 + std::uint32_t(e) * 240;
            notes.Ev(start - at, {0x90, pitch, 90}).Ev(220, {0x80, pitch, 0});
            at = start + 220;
        }
    }
    notes.End(7680 - at);
    return Smf(1, 480, {conductor, notes, lyrics});
}

} // namespace lvtest

