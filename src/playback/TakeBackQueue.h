#pragma once
// The queue of timed MIDI messages between the player and an output's real-time callback (the
// JACK process callback, the synthesizer's audio callback).
//
// The player appends messages ahead of their due time and may take back, newest first, whatever
// the callback has not taken yet (a Stop, a seek, a new tempo or key must not wait behind what was
// queued). The callback takes messages from the front when they fall into its cycle. This is a
// work-stealing deque (Chase and Lev; memory orders after Le, Pop, Cohen and Zappa Nardelli,
// "Correct and efficient work-stealing for weak memory models", 2013): the player owns the back,
// the callback steals from the front, and the one message both may want is decided by a single
// compare-and-swap on the front index. Nothing here locks, waits or allocates after construction.
//
// Messages of up to three bytes travel inside their slot; longer ones (system exclusive) are
// copied into a byte arena beside the slots, whose space is given back as the callback takes them.
//
// Threading: one owner at a time calls Push, TakeNewest and the owner queries (the player's
// thread, or the GUI thread while it holds the player's step mutex, which orders the two). One
// reader (the output's real-time callback) calls Peek, Confirm and CompleteCycle.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace lv {

// One message as the reader sees it.
struct QueuedMessage {
    std::int64_t DueNs = 0;  // on the output's time line
    std::uint64_t Tag = 0;   // the player's note of where it came from, returned when taken back
    std::uint32_t Length = 0;
    std::uint8_t* Bytes = nullptr; // the reader's copy, valid until the next Peek
};

class TakeBackQueue {
public:
    // Room for at least `messages` messages and `arenaBytes` bytes of long messages (both rounded up
    // to powers of two); `longestMessage` sizes the reader's copy of a long message.
    TakeBackQueue(std::size_t messages, std::size_t arenaBytes, std::size_t longestMessage)
        : slotCount_(PowerOfTwo(messages)), arenaSize_(PowerOfTwo(std::max<std::size_t>(arenaBytes, 16))),
          scratchSize_(std::max<std::size_t>(longestMessage, 4)), slots_(std::make_unique<Slot[]>(slotCount_)),
          arenaStart_(std::make_unique<std::uint64_t[]>(slotCount_)),
          arena_(std::make_unique<std::atomic<std::uint8_t>[]>(arenaSize_)),
          scratch_(std::make_unique<std::uint8_t[]>(scratchSize_))
    {
    }
    TakeBackQueue(const TakeBackQueue&) = delete;
    TakeBackQueue& operator=(const TakeBackQueue&) = delete;

    // ---- owner

    // Appends a message; false (and nothing queued) when the slots or the arena are full, or a
    // long message is longer than the reader can copy.
    bool Push(std::int64_t dueNs, const std::uint8_t* bytes, std::size_t length, std::uint64_t tag)
    {
        const std::int64_t b = bottom_.load(std::memory_order_relaxed);
        const std::int64_t t = top_.load(std::memory_order_acquire);
        if (b - t >= std::int64_t(slotCount_))
            return false;
        Slot& s = slots_[std::size_t(b) & (slotCount_ - 1)];
        std::uint64_t inline3 = 0;
        std::uint64_t arenaAt = 0;
        if (length <= 3) {
            for (std::size_t i = 0; i < length; ++i)
                inline3 |= std::uint64_t(bytes[i]) << (8 * i);
        } else {
            if (length > scratchSize_ || length > ArenaFree(t, b))
                return false;
            arenaAt = arenaHead_;
            for (std::size_t i = 0; i < length; ++i)
                arena_[(arenaAt + i) & (arenaSize_ - 1)].store(bytes[i], std::memory_order_relaxed);
        }
        arenaStart_[std::size_t(b) & (slotCount_ - 1)] = arenaHead_;
        if (length > 3)
            arenaHead_ += length;
        s.due.store(dueNs, std::memory_order_relaxed);
        s.tag.store(tag, std::memory_order_relaxed);
        s.shape.store((std::uint64_t(length) << 32) | (length <= 3 ? inline3 : (arenaAt & 0xFFFFFFFFu)),
                      std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        bottom_.store(b + 1, std::memory_order_relaxed);
        return true;
    }

    // Takes back the newest message the reader has not taken; false when there is none. Only
    // the tag comes back: the message itself is forgotten.
    bool TakeNewest(std::uint64_t& tag)
    {
        const std::int64_t b = bottom_.load(std::memory_order_relaxed) - 1;
        bottom_.store(b, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        std::int64_t t = top_.load(std::memory_order_relaxed);
        if (t > b) { // empty
            bottom_.store(b + 1, std::memory_order_relaxed);
            return false;
        }
        tag = slots_[std::size_t(b) & (slotCount_ - 1)].tag.load(std::memory_order_relaxed);
        if (t == b) {
            // The last message: the reader may be taking it right now; one of us wins.
            const bool won = top_.compare_exchange_strong(t, t + 1, std::memory_order_seq_cst, std::memory_order_relaxed);
            bottom_.store(b + 1, std::memory_order_relaxed);
            if (won)
                arenaHead_ = arenaStart_[std::size_t(b) & (slotCount_ - 1)];
            return won;
        }
        arenaHead_ = arenaStart_[std::size_t(b) & (slotCount_ - 1)];
        return true;
    }

    // Nothing is queued any more (the reader has taken everything).
    bool Empty() const
    {
        return top_.load(std::memory_order_acquire) >= bottom_.load(std::memory_order_acquire);
    }
    // Cycles the reader has completed; with Empty, tells when the last message has gone out.
    std::uint64_t Cycles() const { return cycles_.load(std::memory_order_acquire); }

    // ---- reader

    // A copy of the oldest message, still in the queue. False when the queue is empty.
    bool Peek(QueuedMessage& out)
    {
        std::int64_t t = top_.load(std::memory_order_acquire);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        const std::int64_t b = bottom_.load(std::memory_order_acquire);
        if (t >= b)
            return false;
        const Slot& s = slots_[std::size_t(t) & (slotCount_ - 1)];
        out.DueNs = s.due.load(std::memory_order_relaxed);
        out.Tag = s.tag.load(std::memory_order_relaxed);
        const std::uint64_t shape = s.shape.load(std::memory_order_relaxed);
        // A stale read (the owner took the slot back and reused it) may see anything here; the
        // Confirm that follows fails then, so the copy is bounded and never used.
        out.Length = std::uint32_t(std::min<std::uint64_t>(shape >> 32, scratchSize_));
        if (out.Length <= 3) {
            for (std::size_t i = 0; i < 3; ++i)
                scratch_[i] = std::uint8_t(shape >> (8 * i));
        } else {
            const std::uint64_t at = shape & 0xFFFFFFFFu;
            for (std::size_t i = 0; i < out.Length; ++i)
                scratch_[i] = arena_[(at + i) & (arenaSize_ - 1)].load(std::memory_order_relaxed);
        }
        out.Bytes = scratch_.get();
        peeked_ = t;
        return true;
    }

    // Takes the message the last Peek saw. False when the owner took it back meanwhile: the copy
    // must then be dropped.
    bool Confirm()
    {
        std::int64_t t = peeked_;
        return top_.compare_exchange_strong(t, t + 1, std::memory_order_seq_cst, std::memory_order_relaxed);
    }

    // The reader has handed everything it took so far to the output.
    void CompleteCycle() { cycles_.fetch_add(1, std::memory_order_release); }

private:
    struct Slot {
        std::atomic<std::int64_t> due{0};
        std::atomic<std::uint64_t> tag{0};
        std::atomic<std::uint64_t> shape{0}; // length << 32 | the bytes, or where they are in the arena
    };

    static std::size_t PowerOfTwo(std::size_t n)
    {
        std::size_t p = 1;
        while (p < n)
            p <<= 1;
        return p;
    }

    // Arena bytes free for the owner: everything from the oldest message still queued on is taken.
    // A stale `t` only makes the answer smaller.
    std::size_t ArenaFree(std::int64_t t, std::int64_t b) const
    {
        const std::uint64_t tail = t >= b ? arenaHead_ : arenaStart_[std::size_t(t) & (slotCount_ - 1)];
        return arenaSize_ - std::size_t(arenaHead_ - tail);
    }

    const std::size_t slotCount_;
    const std::size_t arenaSize_;
    const std::size_t scratchSize_;
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<std::uint64_t[]> arenaStart_; // owner only: the arena head when each slot was filled
    std::unique_ptr<std::atomic<std::uint8_t>[]> arena_;
    std::unique_ptr<std::uint8_t[]> scratch_; // reader only
    std::uint64_t arenaHead_ = 0;             // owner only
    std::int64_t peeked_ = 0;                 // reader only

    alignas(64) std::atomic<std::int64_t> top_{0};
    alignas(64) std::atomic<std::int64_t> bottom_{0};
    alignas(64) std::atomic<std::uint64_t> cycles_{0};
};

} // namespace lv
