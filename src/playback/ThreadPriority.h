#pragma once
// What the player's thread asks of the platform: real-time priority where the system grants it,
// and the CPU time a thread has used (for the figures of the timing run and the benchmarks).
//
// Threading: RequestRealTimePriority and ThisThreadCpuNs act on the calling thread; ThreadCpuNs
// may ask about any running thread.
#include <cstdint>
#include <thread>

namespace lv {

// Tries to give the calling thread real-time priority (SCHED_FIFO on POSIX, time-critical on
// Windows); false when the system refuses, and the thread then keeps its normal priority.
bool RequestRealTimePriority();
// CPU time the calling thread has used so far, in nanoseconds (0 where the platform cannot tell).
std::int64_t ThisThreadCpuNs();
// CPU time a running thread has used so far, in nanoseconds (0 where the platform cannot tell).
std::int64_t ThreadCpuNs(std::thread& thread);

} // namespace lv
