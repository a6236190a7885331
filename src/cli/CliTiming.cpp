#include "CliTiming.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "MidiPlayer.h"
#include "PlayerThread.h"

namespace lvcli {
namespace {

// Lateness of each song event against its due instant, on CLOCK_MONOTONIC in nanoseconds. The
// due instant counts from the exact instant Play started the song (the clock's millisecond
// boundaries are moved onto it), so the start's rounding does not hide or add lateness.
class LatenessProbe final : public lv::SendProbe {
public:
    LatenessProbe(const lv::MonotonicClock& clock, const lv::TMidiPlayer& player, std::size_t capacity)
        : clock_(clock), player_(player)
    {
        lateNs.reserve(capacity);
    }
    void EventSent(std::int32_t dueMs) noexcept override
    {
        const std::int64_t now = lv::MonotonicNs();
        if (lateNs.size() < lateNs.capacity())
            lateNs.push_back(now - clock_.MsToNs(player_.StartTime.load() + dueMs));
    }
    std::vector<std::int64_t> lateNs;

private:
    const lv::MonotonicClock& clock_;
    const lv::TMidiPlayer& player_;
};

nlohmann::ordered_json Percentiles(std::vector<std::int64_t> ns)
{
    if (ns.empty())
        return {{"p50Ms", nullptr}, {"p99Ms", nullptr}, {"maxMs", nullptr}};
    std::sort(ns.begin(), ns.end());
    auto at = [&ns](double q) { return double(ns[std::size_t(q * double(ns.size() - 1))]) / 1e6; };
    return {{"p50Ms", at(0.50)}, {"p99Ms", at(0.99)}, {"maxMs", double(ns.back()) / 1e6}};
}

std::size_t SendableEvents(const lv::Song& song)
{
    std::size_t n = 0;
    for (const lv::TMyTrack& trk : song.MidiTrack)
        for (const lv::TypMidiEvent& e : trk.Events)
            n += e.Command < 0xF0 || ((e.Command == 0xF0 || e.Command == 0xF7) && e.DLength > 0);
    return n;
}

} // namespace

nlohmann::ordered_json RunTiming(lv::Song& song, std::int32_t from, std::int32_t to)
{
    const std::int32_t end = to >= 0 ? std::min(to, song.SongLength) : song.SongLength;
    lv::MonotonicClock clock;
    lv::NullMidiSink sink;
    lv::TMidiPlayer player(clock);
    player.SetSong(&song);
    player.SetSink(&sink);
    LatenessProbe probe(clock, player, SendableEvents(song));
    player.SetProbe(&probe);
    player.MoveToPosition(from);

    // The reference: the same priority, nothing to do but wake at absolute 1 ms deadlines.
    std::atomic<bool> quit{false};
    std::vector<std::int64_t> referenceNs;
    referenceNs.reserve(std::size_t(std::max(end - from, 0)) + 10000);
    std::int64_t referenceCpuNs = 0, referenceWallNs = 0;
    std::thread reference([&] {
        lv::RequestRealTimePriority();
        const std::int64_t cpuStart = lv::ThisThreadCpuNs();
        std::int64_t deadline = lv::MonotonicNs();
        const std::int64_t wallStart = deadline;
        while (!quit.load(std::memory_order_relaxed)) {
            deadline += 1'000'000;
            timespec ts{deadline / 1'000'000'000, long(deadline % 1'000'000'000)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
            }
            if (referenceNs.size() < referenceNs.capacity())
                referenceNs.push_back(lv::MonotonicNs() - deadline);
        }
        referenceCpuNs = lv::ThisThreadCpuNs() - cpuStart;
        referenceWallNs = lv::MonotonicNs() - wallStart;
    });

    bool realTime = false;
    double cpuPercent = 0;
    {
        lv::PlayerThread timer(clock, [&player] { player.PlayerTimerTimer(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let both threads settle
        const std::int64_t cpuBefore = timer.CpuTimeNs();
        const std::int64_t wallBefore = lv::MonotonicNs();
        player.Play();
        while (player.Playing && player.TimePosition < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The stop messages are not song events: the probe is detached before them.
        const std::int64_t cpuUsed = timer.CpuTimeNs() - cpuBefore;
        const std::int64_t wall = lv::MonotonicNs() - wallBefore;
        player.SetProbe(nullptr);
        player.Stop();
        realTime = timer.RealTime();
        cpuPercent = wall > 0 ? 100.0 * double(cpuUsed) / double(wall) : 0.0;
    }
    quit = true;
    reference.join();

    const nlohmann::ordered_json measured = Percentiles(probe.lateNs);
    nlohmann::ordered_json out;
    out["events"] = probe.lateNs.size();
    out["p50Ms"] = measured["p50Ms"];
    out["p99Ms"] = measured["p99Ms"];
    out["maxMs"] = measured["maxMs"];
    out["cpuPercent"] = cpuPercent;
    nlohmann::ordered_json ref = Percentiles(referenceNs);
    // What merely waking every millisecond costs on this machine, for comparison.
    ref["cpuPercent"] = referenceWallNs > 0 ? 100.0 * double(referenceCpuNs) / double(referenceWallNs) : 0.0;
    out["reference"] = ref;
    out["realTime"] = realTime;
    return out;
}

} // namespace lvcli
