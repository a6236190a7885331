#pragma once
// The page's chord lines shown in the transposed key. The syllable pieces of chord lines are
// rewritten in place, so the page and its highlight offsets stay one text; each rewritten piece
// remembers its original so a new transposition starts again from the song's own chords.
#include <cstdint>
#include <string>
#include <vector>

#include "stage/ChordTranspose.h"
#include "song/Song.h"

namespace lv {

struct TransposedPiece {
    std::int32_t Index = 0;
    std::string Original;
    std::string Written;
};

// Rewrites the chord lines of the page (imported chords and the file's own). A chord line made
// of one piece keeps its columns as a whole; one made of several pieces (a chord per syllable)
// is rewritten piece by piece, so every piece keeps its timing.
std::vector<TransposedPiece> TransposePageChords(Song& song, int semitones, const ChordSpelling& spelling,
                                                 const ChordLineRules& rules);

// Puts the originals back into pieces that still hold what the transposition wrote; a piece the
// user edited since keeps the edit.
void RestorePageChords(Song& song, const std::vector<TransposedPiece>& pieces);

} // namespace lv
