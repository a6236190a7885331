#pragma once
// Writing the syllable array back into the lyrics track: its lyric events are replaced by the
// pieces (line breaks included) in position order, in the song's lyrics encoding.
//
// Threading: GUI thread; the caller makes sure no play step walks the lyrics track meanwhile
// and re-seats the player's cursor afterwards (SongDocument does both through its
// TrackListGuard).

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

// Does nothing when HyphenArrayElements <= 0. Keeps the track's other events (placeholder,
// name, end of track) and its counter (number of lyric events + 2). The end-of-track event
// moves to MaxSongPosition if it lies earlier. Pieces with empty text are skipped. Sets
// TextChanged to false and returns true when it rebuilt the track. Allocation failure throws
// EMidiError.
bool InsertLyrics(Song& song, Language lang = Language::English);

} // namespace lv
