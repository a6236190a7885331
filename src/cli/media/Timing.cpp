/*
 * Plays a song through a real PlaybackSession whose only port is a null sink, while a probe
 * records how late each event leaves against its due instant on the monotonic clock. Beside it a
 * reference thread sleeps to absolute 1 ms deadlines and records how late it wakes. After playback
 * stops, the reference thread is told to quit and is joined, and both sets of samples become
 * percentile summaries in one JSON object with CPU shares. Both sample vectors are reserved up
 * front and only filled below capacity, so measuring never allocates.
 */
#include "Timing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "PlaybackSession.h"
#include "PlayerThread.h"
#include "ThreadPriority.h"
#include "stage/PlayTempo.h"

namespace lvcli {
namespace {

// Lateness of each song event against its due instant on the monotonic clock, which is the null
// output's time line.
class LatenessProbe final : public lv::SendProbe {
public:
    // The capacity is fixed here; samples beyond it are dropped rather than growing the vector
    // inside the send path.
    explicit LatenessProbe(std::size_t capacity) { lateNs.reserve(capacity); }
    void EventSent(std::int64_t dueNs) noexcept override
    {
        const std::int64_t now = lv::MonotonicNs();
        if (lateNs.size() < lateNs.capacity())
            lateNs.push_back(now - dueNs);
    }
    std::vector<std::int64_t> lateNs;
};

// The one output of the timing run.
class NullOutputs final : public lv::OutputSystem {
public:
    // A single port at index 0, which the timing run selects with ChooseDestination(0).
    std::vector<lv::RawPort> ListPorts() override { return {{"null", "none", 0}}; }
    std::unique_ptr<lv::MidiSink> MakePort(const lv::TDeviceList&) override { return std::make_unique<lv::NullMidiSink>(); }
};

nlohmann::ordered_json Percentiles(std::vector<std::int64_t> ns)
{
    if (ns.empty())
        return {{"p50Ms", nullptr}, {"p99Ms", nullptr}, {"maxMs", nullptr}};
    std::sort(ns.begin(), ns.end());
    // The index truncates q·(n−1): with 101 samples, p50 is index 50 and p99 index 99; nanoseconds
    // become milliseconds.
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

nlohmann::ordered_json RunTiming(lv::Song& song, std::int32_t from, std::int32_t to, int transpose, int tempo)
{
    // A negative `to` means the song's end; any other value is clamped to the song length.
    const std::int32_t end = to >= 0 ? std::min(to, song.SongLength) : song.SongLength;
    LatenessProbe probe(SendableEvents(song));
    lv::PlaybackSession session(std::make_unique<NullOutputs>(), {});
    session.FindPorts();
    session.ChooseDestination(0);
    session.SetSong(&song);
    session.SetTransposition(transpose);
    session.SetTempoPercent(tempo);
    session.SetProbe(&probe);
    session.MoveToPosition(from);
    session.SetEndPosition(to);

    // The reference: the same priority, nothing to do but wake at absolute 1 ms deadlines.
    std::atomic<bool> quit{false};
    std::vector<std::int64_t> referenceNs;
    // Sized from the range's play time at the tempo, with a negative result clamped to 0, plus
    // 10000 spare slots.
    referenceNs.reserve(std::size_t(std::max<std::int64_t>(lv::PlayTimeOfSongTime(end - from, tempo), 0)) + 10000);
    std::int64_t referenceCpuNs = 0, referenceWallNs = 0;
    std::thread reference([&] {
        lv::RequestRealTimePriority();
        const std::int64_t cpuStart = lv::ThisThreadCpuNs();
        std::int64_t deadline = lv::MonotonicNs();
        const std::int64_t wallStart = deadline;
        while (!quit.load(std::memory_order_relaxed)) {
            // Deadlines advance by whole milliseconds from the start rather than from each wake,
            // so late wakes do not push later deadlines back.
            deadline += lv::kNsPerMs;
            std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(deadline)));
            if (referenceNs.size() < referenceNs.capacity())
                referenceNs.push_back(lv::MonotonicNs() - deadline);
        }
        referenceCpuNs = lv::ThisThreadCpuNs() - cpuStart;
        referenceWallNs = lv::MonotonicNs() - wallStart;
    });

    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let both threads settle
    lv::PlayerThread& thread = *session.Thread();
    const std::int64_t cpuBefore = thread.CpuTimeNs();
    const std::int64_t wallBefore = lv::MonotonicNs();
    session.Play();
    // Polls every 5 ms until the player reports it has stopped.
    while (session.Snapshot().Playing)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::int64_t cpuUsed = thread.CpuTimeNs() - cpuBefore;
    const std::int64_t wall = lv::MonotonicNs() - wallBefore;
    const bool realTime = thread.RealTime();
    const double cpuPercent = wall > 0 ? 100.0 * double(cpuUsed) / double(wall) : 0.0;
    // The reference thread writes its samples and times, so they are read only after join.
    quit = true;
    reference.join();

    const nlohmann::ordered_json measured = Percentiles(probe.lateNs);
    nlohmann::ordered_json out;
    out["events"] = probe.lateNs.size();
    out["p50Ms"] = measured["p50Ms"];
    out["p99Ms"] = measured["p99Ms"];
    out["maxMs"] = measured["maxMs"];
    out["cpuPercent"] = cpuPercent;
    out["playedMs"] = double(wall) / 1e6; // real time from Play to the end: the song's time at the tempo
    nlohmann::ordered_json ref = Percentiles(referenceNs);
    // What merely waking every millisecond costs on this machine, for comparison.
    ref["cpuPercent"] = referenceWallNs > 0 ? 100.0 * double(referenceCpuNs) / double(referenceWallNs) : 0.0;
    out["reference"] = ref;
    out["realTime"] = realTime;
    return out;
}

} // namespace lvcli
