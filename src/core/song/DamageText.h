#pragma once
// What a tolerant read left out of a damaged file, in words the user can read: one line per
// damage, tracks counted from 1 as the user counts them, byte offsets from the file's start.
#include <string>
#include <vector>

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

std::string DamageText(const SongDamage& damage, Language lang);

// DamageText of each of the song's damages, in the order they were found.
std::vector<std::string> DamageTexts(const Song& song, Language lang);

} // namespace lv
