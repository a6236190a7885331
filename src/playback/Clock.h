#pragma once
// The player's time source: monotonic milliseconds. The real clock reads CLOCK_MONOTONIC; tests
// drive a virtual clock by hand so a play step is deterministic.
//
// Threading: NowMs may be called from any thread. AlignToNow is called by Play (GUI thread)
// while the step mutex is held.
#include <atomic>
#include <cstdint>
#include <ctime>

namespace lv {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic time line; never decreases.
    virtual std::int64_t NowMs() const = 0;
    // Moves the millisecond boundaries onto the present instant, so that song time 0 starts
    // exactly when Play is pressed and the 1 ms ticks fall on the song's own milliseconds.
    // A virtual clock has nothing to align.
    virtual void AlignToNow() {}
};

// A clock that only moves when the test says so.
class VirtualClock final : public Clock {
public:
    std::int64_t NowMs() const override { return now_.load(std::memory_order_relaxed); }
    void Set(std::int64_t ms) { now_.store(ms, std::memory_order_relaxed); }
    void Advance(std::int64_t ms) { now_.fetch_add(ms, std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> now_{0};
};

inline std::int64_t MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// CLOCK_MONOTONIC in whole milliseconds counted from a movable origin.
class MonotonicClock final : public Clock {
public:
    MonotonicClock() : originNs_(MonotonicNs()) {}

    std::int64_t NowMs() const override
    {
        return (MonotonicNs() - originNs_.load(std::memory_order_acquire)) / 1'000'000;
    }

    // The origin only moves forward by less than a millisecond, so readings never go back.
    void AlignToNow() override
    {
        const std::int64_t now = MonotonicNs();
        const std::int64_t origin = originNs_.load(std::memory_order_relaxed);
        const std::int64_t wholeMs = (now - origin) / 1'000'000;
        originNs_.store(now - wholeMs * 1'000'000, std::memory_order_release);
    }

    // The CLOCK_MONOTONIC instant at which reading `ms` begins (timer deadlines, lateness).
    std::int64_t MsToNs(std::int64_t ms) const
    {
        return originNs_.load(std::memory_order_acquire) + ms * 1'000'000;
    }

private:
    std::atomic<std::int64_t> originNs_;
};

} // namespace lv
