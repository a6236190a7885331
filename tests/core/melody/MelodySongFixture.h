#pragma once
// Small songs for the melody search, opened through the program's open workflow: a sung rhythm,
// the parts that play it or play around it, and the syllables of the lyrics placed on it.
// Time base 480, 4/4 at 120 beats per minute.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "MidiBytes.h"
#include "core/chordimport/ImportFixture.h"

namespace lvtest {

constexpr std::uint32_t kTb = 480;
constexpr std::uint32_t kMeasure = 4 * kTb;

struct NoteAt {
    std::uint32_t start;
    std::uint32_t end;
    int key;
};

struct Part {
    int channel = 0; // 0-based
    std::vector<NoteAt> notes;
    std::string name;                // a track name, when not empty
    std::vector<std::vector<int>> setup; // channel messages at tick 0 (bank select ...)
};

// A sung rhythm over `measures` measures from `first`: quarter, two eighths, a half note.
inline std::vector<std::uint32_t> SungRhythm(int first, int measures)
{
    std::vector<std::uint32_t> onsets;
    for (int m = first; m < first + measures; ++m)
        for (std::uint32_t t : {0u, kTb, kTb * 3 / 2, 2 * kTb})
            onsets.push_back(std::uint32_t(m) * kMeasure + t);
    return onsets;
}

// One note per onset, held until just before the next (the last one for a half note).
inline Part Voice(int channel, const std::vector<std::uint32_t>& onsets, int low = 60)
{
    Part p{channel, {}, {}, {}};
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const std::uint32_t end = i + 1 < onsets.size() && onsets[i + 1] - onsets[i] <= kMeasure
                                      ? onsets[i + 1] - 10
                                      : onsets[i] + 2 * kTb;
        p.notes.push_back({onsets[i], end, low + int(i * 5 % 12)});
    }
    return p;
}

// A three-note chord struck on every onset.
inline Part ChordsOn(int channel, const std::vector<std::uint32_t>& onsets)
{
    Part p{channel, {}, {}, {}};
    for (std::uint32_t t : onsets)
        for (int k : {60, 64, 67})
            p.notes.push_back({t, t + kTb / 2, k});
    return p;
}

// Chords held for whole measures, and a bass on every beat: the usual accompaniment.
inline std::vector<Part> Band(int chordChannel, int bassChannel, int measures)
{
    Part chords{chordChannel, {}, {}, {}}, bass{bassChannel, {}, {}, {}};
    for (int m = 0; m < measures; ++m) {
        for (int k : {48, 55, 64, 67})
            chords.notes.push_back({std::uint32_t(m) * kMeasure, std::uint32_t(m + 1) * kMeasure - 10, k});
        for (std::uint32_t b = 0; b < 4; ++b)
            bass.notes.push_back({std::uint32_t(m) * kMeasure + b * kTb, std::uint32_t(m) * kMeasure + (b + 1) * kTb - 20, 36});
    }
    return {chords, bass};
}

// Syllables on the onsets, each moved by the next of the given offsets in turn.
inline std::vector<std::uint32_t> Syllables(const std::vector<std::uint32_t>& onsets, std::vector<int> offsets = {0})
{
    std::vector<std::uint32_t> at;
    for (std::size_t i = 0; i < onsets.size(); ++i)
        at.push_back(std::uint32_t(std::max<int>(0, int(onsets[i]) + offsets[i % offsets.size()])));
    return at;
}

inline Track PartTrack(const Part& p)
{
    std::vector<Note> notes;
    for (const NoteAt& n : p.notes)
        notes.push_back({p.channel, n.key, n.start, n.end});
    Track t;
    if (!p.name.empty())
        t.Meta(0, 0x03, p.name);
    const Track body = NotesTrack(std::move(notes), p.setup);
    t.body.insert(t.body.end(), body.body.begin(), body.body.end());
    return t;
}

// The song opened as the program opens it: a conductor track, a lyrics track, one track a part.
inline lv::Song MelodySong(const std::vector<Part>& parts, const std::vector<std::uint32_t>& syllables)
{
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End();
    Track lyrics;
    std::uint32_t last = 0;
    std::vector<std::uint32_t> sorted = syllables;
    std::sort(sorted.begin(), sorted.end());
    for (std::uint32_t t : sorted) {
        lyrics.Lyric(t - last, "la ");
        last = t;
    }
    lyrics.End();
    std::vector<Track> tracks{conductor, lyrics};
    for (const Part& p : parts)
        tracks.push_back(PartTrack(p));
    return OpenSong(Smf(1, int(kTb), tracks), "melody.mid");
}

} // namespace lvtest
