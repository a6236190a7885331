#pragma once
// The push stream between the synthesizer and the audio device: a single-producer,
// single-consumer ring of interleaved stereo float frames. The memory is taken once, when the
// ring is made; pushing and popping never allocate, lock or wait.
//
// Threading: one producer at a time pushes (the player's thread, or the GUI thread while it holds
// the player's step mutex, which orders the two); one consumer pops (the audio callback).
// `DropQueued` is a producer call: the consumer honours it at its next pop, so the producer
// never writes the consumer's index.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace lv {

class SpscRing {
public:
    static constexpr int kChannels = 2;

    // Room for at least `minFrames` frames (rounded up to a power of two).
    explicit SpscRing(std::size_t minFrames)
    {
        std::size_t n = 1;
        while (n < minFrames)
            n <<= 1;
        capacity_ = n;
        data_ = std::make_unique<float[]>(n * kChannels);
    }
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    std::size_t CapacityFrames() const { return capacity_; }

    // Frames queued now (exact for the consumer; a lower bound of what the producer may see).
    std::size_t QueuedFrames() const
    {
        const std::uint64_t w = write_.load(std::memory_order_acquire);
        const std::uint64_t r = std::max(read_.load(std::memory_order_acquire), drop_.load(std::memory_order_acquire));
        return w > r ? std::size_t(w - r) : 0;
    }

    // Producer: appends up to `frames` frames; returns how many fitted (the rest is dropped).
    std::size_t Push(const float* frames, std::size_t count) { return Write(frames, count); }
    // Producer: appends up to `count` frames of silence.
    std::size_t PushSilence(std::size_t count) { return Write(nullptr, count); }

    // Producer: everything queued so far is thrown away; frames pushed afterwards are kept.
    void DropQueued() { drop_.store(write_.load(std::memory_order_relaxed), std::memory_order_release); }

    // Consumer: takes up to `count` frames into `out`; returns how many it took.
    std::size_t Pop(float* out, std::size_t count)
    {
        std::uint64_t r = read_.load(std::memory_order_relaxed);
        const std::uint64_t d = drop_.load(std::memory_order_acquire);
        if (d > r)
            r = d;
        const std::uint64_t w = write_.load(std::memory_order_acquire);
        const std::size_t n = std::size_t(std::min<std::uint64_t>(count, w - r));
        const std::size_t at = std::size_t(r & (capacity_ - 1));
        const std::size_t first = std::min(n, capacity_ - at);
        std::memcpy(out, &data_[at * kChannels], first * kChannels * sizeof(float));
        std::memcpy(out + first * kChannels, &data_[0], (n - first) * kChannels * sizeof(float));
        read_.store(r + n, std::memory_order_release);
        return n;
    }

private:
    std::size_t Write(const float* frames, std::size_t count)
    {
        const std::uint64_t w = write_.load(std::memory_order_relaxed);
        // Room counts from the consumer's own index only: dropped frames free their slots once
        // the consumer has moved past them, so a pop running now never sees its slots rewritten.
        const std::uint64_t r = read_.load(std::memory_order_acquire);
        const std::size_t room = capacity_ - std::size_t(w - r);
        const std::size_t n = std::min(count, room);
        const std::size_t at = std::size_t(w & (capacity_ - 1));
        const std::size_t first = std::min(n, capacity_ - at);
        if (frames) {
            std::memcpy(&data_[at * kChannels], frames, first * kChannels * sizeof(float));
            std::memcpy(&data_[0], frames + first * kChannels, (n - first) * kChannels * sizeof(float));
        } else {
            std::memset(&data_[at * kChannels], 0, first * kChannels * sizeof(float));
            std::memset(&data_[0], 0, (n - first) * kChannels * sizeof(float));
        }
        write_.store(w + n, std::memory_order_release);
        return n;
    }

    std::size_t capacity_ = 0;
    std::unique_ptr<float[]> data_;
    // Frame counters that only grow (64 bits never wrap); the slot is the counter modulo the
    // capacity. `drop_` is the producer's mark below which queued frames no longer count.
    alignas(64) std::atomic<std::uint64_t> write_{0};
    alignas(64) std::atomic<std::uint64_t> read_{0};
    alignas(64) std::atomic<std::uint64_t> drop_{0};
};

} // namespace lv
