#pragma once
// The player's 1 ms timer: a thread that wakes at absolute millisecond deadlines of the
// player's monotonic clock and calls the tick. It asks for real-time priority (SCHED_FIFO) and
// quietly stays at normal priority when the system refuses.
//
// Threading: create and destroy on the GUI thread; the destructor stops and joins the thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "Clock.h"

namespace lv {

// Tries to give the calling thread SCHED_FIFO at a high priority; false when refused.
bool RequestRealTimePriority();
// CPU time the calling thread has used so far, in nanoseconds.
std::int64_t ThisThreadCpuNs();

class PlayerThread {
public:
    // `tick` runs on the new thread once per millisecond of `clock`.
    PlayerThread(MonotonicClock& clock, std::function<void()> tick);
    ~PlayerThread();
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

    // Whether the thread runs with real-time priority (known once it has started).
    bool RealTime() const { return realTime_; }
    // CPU time used by the thread so far (any thread may ask).
    std::int64_t CpuTimeNs() const;

private:
    void Run();

    MonotonicClock& clock_;
    std::function<void()> tick_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> realTime_{false};
    std::thread thread_;
};

} // namespace lv
