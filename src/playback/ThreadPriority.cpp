/*
 * Asks the platform for real-time priority for the calling thread and reads per-thread CPU time,
 * with one branch for Windows and one for POSIX chosen when compiling. Every CPU-time call answers
 * 0 when the platform call fails, so a caller cannot tell a failure from a thread that has used no
 * time.
 */
#include "ThreadPriority.h"

#include <algorithm>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <time.h>
#endif

namespace lv {

#if defined(_WIN32)

bool RequestRealTimePriority() { return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) != 0; }

namespace {
std::int64_t CpuNs(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return 0;
    auto value = [](const FILETIME& f) { return (std::int64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    // FILETIME holds 100 ns ticks split into two 32-bit halves; kernel plus user time of 15 ticks
    // each gives 30 × 100 = 3000 ns.
    return (value(kernel) + value(user)) * 100; // 100 ns units
}
} // namespace

std::int64_t ThisThreadCpuNs() { return CpuNs(GetCurrentThread()); }
std::int64_t ThreadCpuNs(std::thread& thread) { return CpuNs(HANDLE(thread.native_handle())); }

#else

bool RequestRealTimePriority()
{
    sched_param param{};
    // The player's work is short and must be on time; it shares the upper range with audio servers.
    param.sched_priority = std::min(80, sched_get_priority_max(SCHED_FIFO));
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

namespace {
std::int64_t CpuNs(clockid_t id)
{
    timespec ts{};
    if (clock_gettime(id, &ts) != 0)
        return 0;
    // Whole seconds scaled to nanoseconds plus the nanosecond remainder: 2 s and 500 ns give
    // 2'000'000'500.
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
} // namespace

std::int64_t ThisThreadCpuNs() { return CpuNs(CLOCK_THREAD_CPUTIME_ID); }

std::int64_t ThreadCpuNs(std::thread& thread)
{
    clockid_t id{};
    if (pthread_getcpuclockid(thread.native_handle(), &id) != 0)
        return 0;
    return CpuNs(id);
}

#endif

} // namespace lv
