// The player's step: with nothing due (it only works out when to wake) and one millisecond of a
// dense song (16 channels, about 2000 events per second) handed to an output that takes it at once.
#include <benchmark/benchmark.h>

#include "MidiPlayer.h"
#include "document/SongDocument.h"
#include "tools/DenseTimedSong.h"

namespace {

// The null output on a clock the benchmark moves.
class VirtualNullSink final : public lv::MidiSink {
public:
    explicit VirtualNullSink(const lv::Clock& clock) : clock_(clock) {}
    bool Open() override { return true; }
    void Close() noexcept override {}
    std::int64_t NowNs() const override { return clock_.NowNs(); }
    bool Put(std::int64_t, const std::uint8_t*, std::size_t, std::uint64_t) override { return true; }

private:
    const lv::Clock& clock_;
};

struct Rig {
    Rig()
    {
        doc.OpenBytes("dense.mid", lvbench::DenseTimedSong(60));
        player.SetSong(&doc.GetSong());
        player.SetSink(&sink);
    }
    lv::SongDocument doc;
    lv::VirtualClock clock;
    VirtualNullSink sink{clock};
    lv::TMidiPlayer player;
};

void BM_StepNothingDue(benchmark::State& state)
{
    Rig rig;
    rig.player.Play();
    rig.player.Step(); // sends what is due at 0; the next events lie ahead
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.player.Step()); // the clock stands still: nothing is due
}
BENCHMARK(BM_StepNothingDue);

void BM_StepDenseSong(benchmark::State& state)
{
    Rig rig;
    rig.player.Play();
    std::int64_t ms = 0;
    for (auto _ : state) {
        rig.clock.Advance(1);
        rig.player.Step();
        if (!rig.player.Snapshot().Playing) { // wrap around at the end
            state.PauseTiming();
            rig.player.Stop();
            rig.player.Play();
            state.ResumeTiming();
        }
        ++ms;
    }
    state.counters["ms/s"] = benchmark::Counter(double(ms), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepDenseSong);

} // namespace
