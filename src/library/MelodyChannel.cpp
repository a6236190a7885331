#include "library/MelodyChannel.h"

namespace lv::library {

std::optional<int> MelodyChannelOfSong(const Song&)
{
    // Melody detection connects here.
    return std::nullopt;
}

} // namespace lv::library
