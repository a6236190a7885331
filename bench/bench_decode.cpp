// Decoding and time stamping speed on generated dense songs.
#include <benchmark/benchmark.h>

#include <memory>

#include "DenseSong.h"
#include "song/MidiDecoder.h"
#include "song/PatchTables.h"
#include "song/TolerantRead.h"
#include "timebase/TimeMap.h"

namespace {

void DecodeAndStamp(benchmark::State& state)
{
    const std::string file = lvbench::DenseSong(static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / 10);
    const lv::PatchTables patches;
    for (auto _ : state) {
        lv::Song song;
        lv::DecodeMidiData(file, song, patches, {});
        lv::BuildTimeMap(song);
        benchmark::DoNotOptimize(song.SongLength);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
    state.SetLabel(std::to_string(file.size() / 1024) + " KiB");
}

// The decoder alone. Freeing the song is left out of the timing: it happens when the next
// file is opened, not while this one is read. `tolerant`: the read that would look for damage
// had the strict one failed (on a whole file it must cost nothing).
void DecodeOnly(benchmark::State& state, bool tolerant)
{
    const std::string file = lvbench::DenseSong(static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / 10);
    const lv::PatchTables patches;
    lv::DecodeOptions options;
    options.Tolerant = tolerant;
    for (auto _ : state) {
        auto song = std::make_unique<lv::Song>();
        lv::DecodeSong(file, *song, patches, options);
        benchmark::DoNotOptimize(song->MaxSongPosition);
        state.PauseTiming();
        song.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

} // namespace

// Sizes in tenths of a MiB: 0.5, 4 and 10 MiB.
BENCHMARK(DecodeAndStamp)->Arg(5)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeOnly, strict, false)->Arg(5)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeOnly, tolerant, true)->Arg(5)->Arg(40)->Unit(benchmark::kMillisecond);
