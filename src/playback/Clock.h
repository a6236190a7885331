#pragma once
// Time lines of the playback layer, in nanoseconds. Every output has its own time line (the
// system's monotonic clock for a port that sends at once, the audio device's frames for the
// synthesizer, the JACK frame clock for JACK); the player reads the one of its output. Tests
// drive a virtual clock by hand, so a play step is deterministic.
//
// Threading: NowNs may be called from any thread; Set and Advance come from the test's thread.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace lv {

inline constexpr std::int64_t kNsPerMs = 1'000'000;

// The system's monotonic clock (CLOCK_MONOTONIC on Linux) in nanoseconds.
inline std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds on a time line that never goes back.
    virtual std::int64_t NowNs() const = 0;
    std::int64_t NowMs() const { return NowNs() / kNsPerMs; }
};

class MonotonicClock final : public Clock {
public:
    std::int64_t NowNs() const override { return MonotonicNs(); }
};

// A clock that only moves when the test says so.
class VirtualClock final : public Clock {
public:
    std::int64_t NowNs() const override { return now_.load(std::memory_order_relaxed); }
    void SetNs(std::int64_t ns) { now_.store(ns, std::memory_order_relaxed); }
    void Set(std::int64_t ms) { SetNs(ms * kNsPerMs); }
    void AdvanceNs(std::int64_t ns) { now_.fetch_add(ns, std::memory_order_relaxed); }
    void Advance(std::int64_t ms) { AdvanceNs(ms * kNsPerMs); }

private:
    std::atomic<std::int64_t> now_{0};
};

} // namespace lv
