#pragma once
// `play --timing`: the song through the real player thread into an output that sends nothing
// and only measures how late each event went out, beside a reference thread that only sleeps to
// 1 ms deadlines.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "song/Song.h"

namespace lvcli {

// Plays song time [from, to) (to < 0: to the end) at the transposition and tempo given and returns
// {events, p50Ms, p99Ms, maxMs, cpuPercent, playedMs, reference: {p50Ms, p99Ms, maxMs, cpuPercent},
// realTime}.
nlohmann::ordered_json RunTiming(lv::Song& song, std::int32_t from, std::int32_t to, int transpose, int tempo);

} // namespace lvcli
