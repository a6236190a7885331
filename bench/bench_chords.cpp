// Speed of the chord vocabulary: building the lookup table at start-up, and the recogniser over
// a million random chords of three to six notes.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "chords/ChordRecogniser.h"
#include "chords/ChordTables.h"

namespace {

constexpr std::size_t kChords = 1'000'000;

// Three to six different notes, the lowest between C2 and C5, the others within two octaves
// above it: the spread of chords that keyboard and guitar parts play.
std::vector<std::pair<std::uint64_t, std::uint64_t>> RandomChords(std::size_t count)
{
    std::mt19937_64 rng(1234567);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    out.reserve(count);
    while (out.size() < count) {
        const int notes = 3 + static_cast<int>(rng() % 4);
        const int low = 36 + static_cast<int>(rng() % 37);
        std::uint64_t lo = 0, hi = 0;
        int placed = 0;
        auto set = [&](int n) {
            std::uint64_t& w = n < 64 ? lo : hi;
            const std::uint64_t bit = std::uint64_t(1) << (n & 63);
            if (!(w & bit)) {
                w |= bit;
                ++placed;
            }
        };
        set(low);
        while (placed < notes)
            set(low + 1 + static_cast<int>(rng() % 24));
        out.emplace_back(lo, hi);
    }
    return out;
}

std::string TopologyOf(std::uint64_t lo, std::uint64_t hi)
{
    std::string t(128, '0');
    for (int n = 0; n < 128; ++n)
        if (((n < 64 ? lo : hi) >> (n & 63)) & 1)
            t[static_cast<std::size_t>(n)] = '1';
    return t;
}

void BM_BuildChordsRec(benchmark::State& state)
{
    for (auto _ : state) {
        lv::ChordTable table = lv::BuildChordsRec();
        benchmark::DoNotOptimize(table.ChordsRecCount);
    }
}
BENCHMARK(BM_BuildChordsRec)->Unit(benchmark::kMillisecond);

// The recogniser as its callers use it: a TChord with a 128-character topology in, the name,
// codes and the 48-character pattern out.
void BM_FindChord(benchmark::State& state)
{
    const lv::ChordTable& table = lv::ChordsRecTable();
    static const auto chords = RandomChords(kChords);
    std::vector<lv::TChord> input(chords.size());
    for (std::size_t i = 0; i < chords.size(); ++i)
        input[i].Topology = TopologyOf(chords[i].first, chords[i].second);
    std::string pattern;
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (lv::TChord& c : input) {
            lv::FindChord(c, pattern, table);
            found += c.Found();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.counters["found%"] = 100.0 * static_cast<double>(found) / static_cast<double>(input.size());
}
BENCHMARK(BM_FindChord)->Unit(benchmark::kMillisecond);

// The same chords on note masks, as the channel analysis calls it.
void BM_FindChordNotes(benchmark::State& state)
{
    const lv::ChordTable& table = lv::ChordsRecTable();
    static const auto chords = RandomChords(kChords);
    for (auto _ : state) {
        std::size_t found = 0;
        for (const auto& [lo, hi] : chords)
            found += lv::FindChordNotes(lo, hi, table).Row >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chords.size()));
}
BENCHMARK(BM_FindChordNotes)->Unit(benchmark::kMillisecond);

} // namespace
