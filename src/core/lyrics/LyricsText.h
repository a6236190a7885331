#pragma once
// The text steps of opening a file, in their order: the syllable array or the beat grid, the
// line-synchronised test, writing the pieces into the lyrics track, the backup copy and the
// check for chord lines already in the lyrics.
#include <string_view>

#include "lyrics/ChordLines.h"
#include "lyrics/HyphenArray.h"
#include "lyrics/InsertLyrics.h"
#include "song/Song.h"
#include "util/Language.h"

namespace lv {

struct LyricsOpenResult {
    bool BeatGrid = false;
    bool LineSynchronised = false;
    bool LyricsTrackRebuilt = false; // the pieces were written into the lyrics track
    LyricsChordsCensus Census;
};

// Needs the time map. The page itself is PageText / PageDisplayText afterwards.
LyricsOpenResult OpenLyricsText(Song& song, std::string_view fileName, const ChordLineRules& rules,
                                Language lang = Language::English);

} // namespace lv
