#include "PlayerThread.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace lv {

bool RequestRealTimePriority()
{
    sched_param param{};
    // The tick is short and must run on time; it shares the upper range with audio servers.
    param.sched_priority = std::min(80, sched_get_priority_max(SCHED_FIFO));
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

std::int64_t ThisThreadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

PlayerThread::PlayerThread(MonotonicClock& clock, std::function<void()> tick)
    : clock_(clock), tick_(std::move(tick)), thread_([this] { Run(); })
{
}

PlayerThread::~PlayerThread()
{
    quit_ = true;
    thread_.join();
}

std::int64_t PlayerThread::CpuTimeNs() const
{
    clockid_t id{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &id) != 0)
        return 0;
    timespec ts{};
    clock_gettime(id, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void PlayerThread::Run()
{
    realTime_ = RequestRealTimePriority();
    while (!quit_.load(std::memory_order_relaxed)) {
        // The next millisecond boundary of the player's clock, computed afresh each time: a
        // late wake-up never piles up ticks (the step catches up by sending all that is due),
        // and a Play that moved the boundaries is followed at once.
        const std::int64_t deadline = clock_.MsToNs(clock_.NowMs() + 1);
        timespec ts{};
        ts.tv_sec = deadline / 1'000'000'000;
        ts.tv_nsec = deadline % 1'000'000'000;
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
        tick_();
    }
}

} // namespace lv
