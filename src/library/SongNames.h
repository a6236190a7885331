#pragma once
// Title and artist of a song, from what the file says about itself, best source first: the
// karaoke "@T" lines, the XF information ("XFln:", "XFhd:"), the name of the first track; the
// title falls back to the file name.
#include <string>
#include <string_view>
#include <vector>

#include "song/Song.h"

namespace lv::library {

struct SongNames {
    std::string Title;
    std::string Artist;
};

// `fileStem` is the file name without folder and extension, already readable text. Text bytes
// of the file are read in the song's lyric encoding unless they are valid UTF-8.
SongNames NamesOfSong(const Song& song, std::string_view fileStem);

// The fields of an XF information text ("XFhd:" or "XFln:" and fields split at ':'); empty when
// the text has another prefix.
std::vector<std::string> XfInfoFields(std::string_view text, std::string_view prefix);

} // namespace lv::library
