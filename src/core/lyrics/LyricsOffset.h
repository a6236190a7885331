#pragma once
// Moving every syllable of the song in time by the lyrics offset the user tried: a positive
// offset brings the lyrics earlier. Each syllable goes to time with the tempo at its old place
// and back to ticks with the tempo at its new place, so the move holds across tempo changes.
#include <cstdint>

#include "song/Song.h"

namespace lv {

// The first syllable never moves before this position, so the page keeps its first line.
inline constexpr std::int32_t kFirstSyllableFloor = 108;

// Moves the syllables (positions and MTC strings) and returns true; does nothing and returns
// false for an offset of 0 or a song without syllables. Syllables that would pass their
// predecessor are placed 4 ticks after it. The caller writes the syllables back into the lyrics
// track afterwards (SongDocument::ApplyLyricsOffset does both).
bool MoveSyllablesByOffset(Song& song, std::int32_t offsetMs);

} // namespace lv
