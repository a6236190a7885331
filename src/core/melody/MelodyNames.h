#pragma once
// Track names that say a track carries the sung melody ("Melody", "Vocal", "Canto", ...). Many
// files name nothing, or name the tracks in ways no list foresees, so the melody search takes
// a name as a hint only; the notes decide.
#include <array>
#include <string_view>

#include "song/Song.h"

namespace lv {

// A whole word of the name (any case) is one of the melody words of the languages karaoke
// files come in.
bool IsMelodyTrackName(std::string_view name);

// Channels (0-based) that a melody-named file track plays: the channel of most of its notes.
std::array<bool, 16> MelodyNamedChannels(const Song& song);

} // namespace lv
