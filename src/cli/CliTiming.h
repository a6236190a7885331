#pragma once
// `play --timing`: the song through the real timer thread into a sink that only measures how
// late each event went out, beside a reference thread that only sleeps to 1 ms deadlines.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "song/Song.h"

namespace lvcli {

// Plays song time [from, to) (to < 0: to the end) and returns
// {events, p50Ms, p99Ms, maxMs, cpuPercent, reference: {p50Ms, p99Ms, maxMs}, realTime}.
nlohmann::ordered_json RunTiming(lv::Song& song, std::int32_t from, std::int32_t to);

} // namespace lvcli
