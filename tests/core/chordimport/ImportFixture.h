#pragma once
// Songs for the chord import tests, opened from MIDI bytes through the program's open workflow.
#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "MidiBytes.h"
#include "lyrics/ChordLines.h"
#include "document/OpenWorkflow.h"
#include "lyrics/HyphenArray.h"
#include "song/PatchTables.h"
#include "song/Song.h"
#include "timebase/TimeMap.h"

namespace lvtest {

inline lv::Song OpenSong(const Bytes& bytes, const std::string& name = "song.mid")
{
    static const lv::PatchTables patches;
    return std::move(*lv::OpenSongBytes(name, AsString(bytes), patches).song);
}

// The page as the text view shows it.
inline std::string Page(const lv::Song& song) { return lv::PageDisplayText(song); }

// An XF chord meta event: root, type, bass root, bass type.
inline Track& XFChord(Track& t, std::uint32_t delta, int root, int type, int bass = 0x7F,
                      int bassType = 0x7F)
{
    return t.Meta(delta, 0x7F, std::string{0x43, 0x7B, 0x01, char(root), char(type), char(bass),
                                           char(bassType)});
}

} // namespace lvtest

namespace lvtest {

struct Note {
    int channel;       // 0 ... 15
    int note;
    std::uint32_t start;
    std::uint32_t end; // note-off tick
};

// A track of the given notes (note-offs before note-ons at one tick), after optional leading
// events at tick 0 such as program changes.
inline Track NotesTrack(std::vector<Note> notes, const std::vector<std::vector<int>>& atStart = {},
                        std::uint32_t endTick = 0)
{
    struct Ev {
        std::uint32_t tick;
        int order; // offs first
        std::vector<int> bytes;
    };
    std::vector<Ev> evs;
    for (const Note& n : notes) {
        evs.push_back({n.start, 1, {0x90 | n.channel, n.note, 100}});
        evs.push_back({n.end, 0, {0x80 | n.channel, n.note, 0}});
    }
    std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Track t;
    for (const std::vector<int>& bytes : atStart) {
        AppendVlq(t.body, 0);
        for (int b : bytes)
            t.body.push_back(static_cast<std::uint8_t>(b));
    }
    std::uint32_t last = 0;
    for (const Ev& e : evs) {
        AppendVlq(t.body, e.tick - last);
        for (int b : e.bytes)
            t.body.push_back(static_cast<std::uint8_t>(b));
        last = e.tick;
    }
    t.End(endTick > last ? endTick - last : 0);
    return t;
}

// Three-note chord on a channel.
inline void AddChord(std::vector<Note>& notes, int channel, std::initializer_list<int> pitches,
                     std::uint32_t start, std::uint32_t end)
{
    for (int p : pitches)
        notes.push_back({channel, p, start, end});
}

} // namespace lvtest
