#pragma once
// The notes of a song channel by channel, and where each channel starts notes: the raw material
// of the melody search, which compares the channels' note onsets with the sung syllables.
#include <array>
#include <cstdint>
#include <vector>

#include "song/Song.h"

namespace lv {

struct NoteSpan {
    std::int32_t Start = 0; // song positions in ticks
    std::int32_t End = 0;
    std::uint8_t Key = 0;
};

// Every note of the file tracks (not the lyrics track), channel by channel in start order. A
// note-on pairs with the first later note-off of its key on its channel; one never ended lasts
// to the song's end.
std::array<std::vector<NoteSpan>, 16> NotesByChannel(const Song& song);

// Notes of one channel that start together, as a player strikes them.
struct Onset {
    std::int32_t Tick = 0;
    std::uint8_t TopKey = 0; // the highest key struck: the tune of a voice with a harmony below
    bool Alone = false;      // one note struck while no other note of the channel still sounds
};

// The onsets of one channel's notes (in start order). Notes starting within `spread` ticks of
// a group's first note belong to it; an earlier note that ends no more than `legato` ticks
// after a new note starts does not count as still sounding (a singer's notes touch).
std::vector<Onset> OnsetsOf(const std::vector<NoteSpan>& notes, std::int32_t spread, std::int32_t legato);

} // namespace lv
