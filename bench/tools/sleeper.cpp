// The reference sleeper of the timing benchmarks: a thread that only wakes at absolute 1 ms
// deadlines (at real-time priority where the system allows it, as the player's thread asks),
// for SECONDS, then prints the CPU time it used in milliseconds and how late its wake-ups were.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    sched_param param{};
    param.sched_priority = 80;
    const bool realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::int64_t deadline = std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    const std::int64_t end = deadline + std::int64_t(seconds * 1e9);
    std::vector<std::int64_t> late;
    timespec cpu0{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    while (deadline < end) {
        deadline += 1'000'000;
        timespec ts{time_t(deadline / 1'000'000'000), long(deadline % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
        clock_gettime(CLOCK_MONOTONIC, &now);
        late.push_back(std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec - deadline);
    }
    timespec cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    const double cpuMs = double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    std::sort(late.begin(), late.end());
    std::printf("{\"cpuMs\": %.1f, \"p50Ms\": %.3f, \"p99Ms\": %.3f, \"maxMs\": %.3f, \"realTime\": %s}\n", cpuMs,
                double(late[late.size() / 2]) / 1e6, double(late[late.size() * 99 / 100]) / 1e6,
                double(late.back()) / 1e6, realTime ? "true" : "false");
    return 0;
}
