/*
 * Runs the player's steps on a thread of its own, sleeping as long as each Step asks, or until
 * Wake when it returns nothing. Wake and the destructor end a sleep through flags shared under the
 * mutex. The player's wake-up is cleared before the thread is joined.
 */
#include "PlayerThread.h"

#include <chrono>

#include "MidiPlayer.h"
#include "ThreadPriority.h"

namespace lv {

PlayerThread::PlayerThread(TMidiPlayer& player) : player_(player), thread_([this] { Run(); })
{
    player_.SetWake([this] { Wake(); });
}

PlayerThread::~PlayerThread()
{
    player_.SetWake({});
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wakeUp_.notify_one();
    thread_.join();
}

void PlayerThread::Wake()
{
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wakeUp_.notify_one();
}

std::int64_t PlayerThread::CpuTimeNs() { return ThreadCpuNs(thread_); }

void PlayerThread::Run()
{
    realTime_ = RequestRealTimePriority();
    std::unique_lock lock(mutex_);
    while (!quit_) {
        // Cleared before the step runs, so a Wake that comes during the step stops the next wait
        // from sleeping.
        woken_ = false;
        lock.unlock();
        const std::optional<std::int64_t> wait = player_.Step();
        steps_.fetch_add(1, std::memory_order_relaxed);
        lock.lock();
        const auto ready = [this] { return quit_ || woken_; };
        if (!wait)
            wakeUp_.wait(lock, ready); // nothing to do until a command
        else if (*wait > 0)
            wakeUp_.wait_for(lock, std::chrono::nanoseconds(*wait), ready);
    }
}

} // namespace lv
