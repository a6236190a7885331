#pragma once
// The one place where the library asks which channel carries the sung melody. The melody
// detection is built on its own; until it is connected here, the library records no melody
// channel (the column stays NULL) and everything else works without it.
#include <optional>

#include "song/Song.h"

namespace lv::library {

// 1-16, or nullopt when unknown. Called on a scan's worker threads with a freshly opened song.
std::optional<int> MelodyChannelOfSong(const Song& song);

} // namespace lv::library
