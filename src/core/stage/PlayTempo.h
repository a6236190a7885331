#pragma once
// The playing tempo in percent of the song's own: 50 % plays a minute of song in two minutes.
// The song keeps its own times (events, syllables, the chase walk); only the clock that walks
// them runs faster or slower, and what the user sees of time is scaled back.
#include <algorithm>
#include <cstdint>

namespace lv {

inline constexpr int kMinTempoPercent = 50;
inline constexpr int kMaxTempoPercent = 200;
inline constexpr int kTempoStepPercent = 5;

constexpr int ClampTempoPercent(int percent) { return std::clamp(percent, kMinTempoPercent, kMaxTempoPercent); }

// Song time reached after `playMs` of playing at `percent`.
constexpr std::int64_t SongTimeOfPlayTime(std::int64_t playMs, int percent)
{
    return playMs * ClampTempoPercent(percent) / 100;
}

// Playing time (what the position display shows) of a song time at `percent`.
constexpr std::int64_t PlayTimeOfSongTime(std::int64_t songMs, int percent)
{
    return songMs * 100 / ClampTempoPercent(percent);
}

// The beats per minute heard of a song tempo played at `percent`, rounded.
constexpr int PlayedBpm(int songBpm, int percent) { return (songBpm * ClampTempoPercent(percent) + 50) / 100; }

} // namespace lv
