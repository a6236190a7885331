#pragma once
// The player's side of an output that places messages at their time: messages go into a
// take-back queue ahead of their due time, and the output's real-time callback takes them out
// when they fall into its cycle (see TakeBackQueue.h). JACK and the synthesizer build on it.
//
// Threading: Put, TakeBack, SetLookAheadNs and WaitDelivered as MidiSink says (the player's step
// mutex orders them); the subclass's real-time callback reads Queue() as the queue's one reader.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "MidiSink.h"
#include "TakeBackQueue.h"

namespace lv {

class QueuingSink : public MidiSink {
public:
    // The longest message a queuing output takes (system exclusive beyond it is not sent).
    static constexpr std::size_t kLongestMessage = 64 * 1024;

    QueuingSink() : queue_(8192, 4 * kLongestMessage, kLongestMessage) {}

    bool Put(std::int64_t dueNs, const std::uint8_t* bytes, std::size_t length, std::uint64_t tag) override
    {
        if (length > kLongestMessage)
            return true; // nothing could ever carry it: passed over rather than retried for ever
        return queue_.Push(dueNs, bytes, length, tag);
    }

    void TakeBack(const std::function<void(std::uint64_t)>& taken) override
    {
        std::uint64_t tag = 0;
        while (queue_.TakeNewest(tag))
            taken(tag);
    }

    std::int64_t LookAheadNs() const override { return lookAheadNs_.load(std::memory_order_relaxed); }
    void SetLookAheadNs(std::int64_t ns) { lookAheadNs_.store(ns, std::memory_order_relaxed); }

    // Waits until everything put so far has been taken and handed over in a completed cycle of
    // the callback, at most `timeout`; true when it was.
    bool WaitDelivered(std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!queue_.Empty()) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The cycle that took the last message may still be running: one more completed cycle.
        const std::uint64_t cycle = queue_.Cycles();
        while (queue_.Cycles() == cycle) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }

protected:
    TakeBackQueue& Queue() { return queue_; }
    const TakeBackQueue& Queue() const { return queue_; }

private:
    TakeBackQueue queue_;
    std::atomic<std::int64_t> lookAheadNs_{kDefaultLookAheadMs * kNsPerMs};
};

} // namespace lv
