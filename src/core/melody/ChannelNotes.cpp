#include "melody/ChannelNotes.h"

#include <algorithm>

#include "song/MidiVocabulary.h"

namespace lv {

std::array<std::vector<NoteSpan>, 16> NotesByChannel(const Song& song)
{
    struct KeyEvent {
        std::int32_t Tick;
        bool On;
        std::uint8_t Channel;
        std::uint8_t Key;
    };
    std::vector<KeyEvent> events;
    const std::size_t fileTracks = song.MidiTrack.empty() ? 0 : song.MidiTrack.size() - 1;
    for (std::size_t t = 0; t < fileTracks; ++t)
        for (const TypMidiEvent& e : song.MidiTrack[t].Events) {
            if (!midi::IsChannelEvent(e))
                continue;
            const std::uint8_t kind = midi::Kind(e.Command);
            // The reader stores a note-on of velocity 0 as a note-off already.
            if (kind == midi::kNoteOn || kind == midi::kNoteOff)
                events.push_back({e.Position, kind == midi::kNoteOn, midi::ChannelOf(e.Command), e.Value[0]});
        }
    // Across tracks in time order. A note-off ends the oldest sounding note of its key, so a
    // note-off and the next note-on of the key at one tick pair the same in either order.
    std::stable_sort(events.begin(), events.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.Tick < b.Tick; });

    std::array<std::vector<NoteSpan>, 16> notes;
    // Indices of a key's notes still waiting for their note-off, oldest first (rarely more
    // than one, so a vector serves as the queue).
    std::vector<std::vector<std::size_t>> open(16 * 128);
    for (const KeyEvent& e : events) {
        std::vector<NoteSpan>& list = notes[e.Channel];
        std::vector<std::size_t>& waiting = open[std::size_t(e.Channel) * 128 + (e.Key & 0x7F)];
        if (e.On) {
            waiting.push_back(list.size());
            list.push_back({e.Tick, song.MaxSongPosition, e.Key});
        } else if (!waiting.empty()) {
            list[waiting.front()].End = e.Tick;
            waiting.erase(waiting.begin());
        }
    }
    return notes;
}

std::vector<Onset> OnsetsOf(const std::vector<NoteSpan>& notes, std::int32_t spread, std::int32_t legato)
{
    std::vector<Onset> onsets;
    std::int64_t soundingUntil = INT64_MIN; // the latest end of the notes before the group
    for (std::size_t i = 0; i < notes.size();) {
        const std::int32_t tick = notes[i].Start;
        std::size_t j = i;
        std::uint8_t top = 0;
        std::int64_t groupEnd = INT64_MIN;
        while (j < notes.size() && std::int64_t(notes[j].Start) - tick <= spread) {
            top = std::max(top, notes[j].Key);
            groupEnd = std::max<std::int64_t>(groupEnd, notes[j].End);
            ++j;
        }
        const bool alone = j - i == 1 && soundingUntil <= std::int64_t(tick) + legato;
        onsets.push_back({tick, top, alone});
        soundingUntil = std::max(soundingUntil, groupEnd);
        i = j;
    }
    return onsets;
}

} // namespace lv
