#pragma once
// Songs described by what a library reads of them (names, words, key, tempo) and built as bytes:
// a conductor track and a melody track with one note under every word.
#include <string>
#include <vector>

#include "MidiBytes.h"

namespace lvtest {

constexpr int kTicks = 480;

struct SongSpec {
    std::string TrackName;          // of the first track; empty: none
    std::vector<std::string> Words; // one lyric event each, a quarter apart; "\r" ends a line
    std::vector<std::string> Texts; // text events in the first track (karaoke or XF information)
    int KeySf = 99;                 // key signature sharps (negative: flats); 99: none
    bool Minor = false;
    std::uint32_t UsPerQuarter = 500000;
};

// A format 1 song: the conductor track (name, texts, tempo, 4/4, key) and a melody track that
// plays a note under every word on channel 1. A page needs five words at least; fewer give the
// beat grid.
inline std::string SongBytes(const SongSpec& s)
{
    Track conductor;
    if (!s.TrackName.empty())
        conductor.Meta(0, 0x03, s.TrackName);
    for (const std::string& t : s.Texts)
        conductor.Meta(0, 0x01, t);
    conductor.Tempo(0, s.UsPerQuarter).TimeSig(0, 4, 2);
    if (s.KeySf != 99)
        conductor.Meta(0, 0x59, std::string{char(s.KeySf), char(s.Minor ? 1 : 0)});
    conductor.End();
    Track melody;
    for (std::size_t i = 0; i < s.Words.size(); ++i)
        melody.Ev(0, {0x90, 60, 100}).Lyric(0, s.Words[i]).Ev(kTicks, {0x80, 60, 0});
    melody.End(kTicks);
    return AsString(Smf(1, kTicks, {conductor, melody}));
}

// The words of a line as lyric events, the last one ending the line.
inline std::vector<std::string> Line(const std::vector<std::string>& words)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out.push_back(words[i] + (i + 1 == words.size() ? "\r" : " "));
    return out;
}

// Lines of words as lyric events, line after line.
inline std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> lines)
{
    std::vector<std::string> out;
    for (const auto& line : lines) {
        const std::vector<std::string> words = Line(line);
        out.insert(out.end(), words.begin(), words.end());
    }
    return out;
}

} // namespace lvtest
