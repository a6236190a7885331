#pragma once
// The mixer's lights: which channels have a note sounding at a song time, from the song's own
// notes (as the melody search pairs them) once when it opens, so the lights ask nothing of the
// player.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "song/Song.h"

namespace lv {

class ChannelActivity {
public:
    // A light stays on this long at the least, so a short drum hit still shows between two
    // ticks of the display.
    static constexpr std::int32_t kMinLitMs = 80;

    ChannelActivity() = default;
    explicit ChannelActivity(const Song& song);

    // Channel `channel` (0-15) sounds a note at `timeMs` (ms of the song).
    bool Sounding(int channel, std::int32_t timeMs) const;
    // The channel has notes at all.
    bool HasNotes(int channel) const { return !spans_[std::size_t(channel)].empty(); }

private:
    // Per channel, the stretches of song time in which at least one of its notes sounds, merged
    // and in time order: [start, end) in ms.
    std::array<std::vector<std::pair<std::int32_t, std::int32_t>>, 16> spans_;
};

} // namespace lv
