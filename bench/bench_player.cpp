// The player's tick: with nothing due (one clock read and one comparison per track) and a step
// on a dense song (16 channels, about 2000 events per second).
#include <benchmark/benchmark.h>

#include "MidiPlayer.h"
#include "document/SongDocument.h"
#include "tools/DenseTimedSong.h"

namespace {

struct Rig {
    Rig() : player(clock)
    {
        doc.OpenBytes("dense.mid", lvbench::DenseTimedSong(60));
        player.SetSong(&doc.GetSong());
        player.SetSink(&sink);
    }
    lv::SongDocument doc;
    lv::VirtualClock clock;
    lv::NullMidiSink sink;
    lv::TMidiPlayer player;
};

void BM_TickNothingDue(benchmark::State& state)
{
    Rig rig;
    rig.player.Play();
    rig.player.PlayerTimerTimer(); // sends what is due at 0; the next events lie ahead
    for (auto _ : state)
        rig.player.PlayerTimerTimer(); // the clock stands still: nothing is due
}
BENCHMARK(BM_TickNothingDue);

void BM_StepDenseSong(benchmark::State& state)
{
    Rig rig;
    rig.player.Play();
    std::int64_t events = 0;
    for (auto _ : state) {
        rig.clock.Advance(1);
        rig.player.PlayerTimerTimer();
        if (!rig.player.Playing) { // wrap around at the end
            state.PauseTiming();
            rig.player.Stop();
            rig.player.Play();
            state.ResumeTiming();
        }
        ++events;
    }
    state.counters["ms/s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepDenseSong);

} // namespace
