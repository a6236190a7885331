#pragma once
// The player's thread: it runs a play step, then sleeps until the step wants to run again (the
// next event due, less the output's look-ahead) or until a command wakes it. While nothing plays
// it sleeps without any timer. It asks for real-time priority and quietly keeps normal priority
// when the system refuses.
//
// Threading: create and destroy on the GUI thread (the destructor wakes and joins the thread);
// Wake from any thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace lv {

class TMidiPlayer;

class PlayerThread {
public:
    // Starts the thread and installs itself as the player's wake-up.
    explicit PlayerThread(TMidiPlayer& player);
    ~PlayerThread();
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

    // The next step runs now.
    void Wake();

    // Whether the thread runs with real-time priority (known once it has started).
    bool RealTime() const { return realTime_; }
    // CPU time used by the thread so far (any thread may ask).
    std::int64_t CpuTimeNs();
    // Steps run so far: how often the thread woke.
    std::uint64_t Steps() const { return steps_.load(std::memory_order_relaxed); }

private:
    void Run();

    TMidiPlayer& player_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool woken_ = false;
    bool quit_ = false;
    std::atomic<bool> realTime_{false};
    std::atomic<std::uint64_t> steps_{0};
    std::thread thread_;
};

} // namespace lv
