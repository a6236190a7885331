#pragma once
// When a release tail has died away. After the last note is let go, voices fade by their own
// release and the reverb rings on for a while that depends on the sounds: a fixed length either
// cuts a decay that is still audible or writes seconds of silence. Fed the tail's output in
// blocks of interleaved stereo float frames, the gate closes once the output has stayed below
// -90 dBFS for 100 ms, or once the tail has run for 10 s, whatever still sounds then.
//
// Threading: one thread at a time. Feeding allocates nothing and never waits, so an audio
// callback may feed it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lv {

class TailGate {
public:
    static constexpr double kQuietDbfs = -90.0;
    static constexpr int kQuietMs = 100;
    static constexpr int kCapMs = 10000;

    explicit TailGate(double sampleRate)
        : threshold_(float(std::pow(10.0, kQuietDbfs / 20.0))),
          quietFrames_(std::max<std::uint64_t>(1, std::uint64_t(std::llround(sampleRate * kQuietMs / 1000.0)))),
          capFrames_(std::max<std::uint64_t>(1, std::uint64_t(std::llround(sampleRate * kCapMs / 1000.0))))
    {
    }

    // Takes the next `count` frames of the tail and returns how many of them belong to it: all
    // of them while it rings, up to the frame that closes the gate, none once it is closed.
    std::size_t Feed(const float* frames, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (closed_)
                return i;
            ++taken_;
            // Not below the threshold (a NaN included) is sound.
            const bool quiet = std::abs(frames[2 * i]) < threshold_ && std::abs(frames[2 * i + 1]) < threshold_;
            quietRun_ = quiet ? quietRun_ + 1 : 0;
            closed_ = quietRun_ >= quietFrames_ || taken_ >= capFrames_;
        }
        return count;
    }

    // A new tail begins (a message came while it rang): open again, nothing taken yet.
    void Reset()
    {
        taken_ = 0;
        quietRun_ = 0;
        closed_ = false;
    }

    bool Closed() const { return closed_; }
    // The frames taken so far; at most the cap.
    std::uint64_t Frames() const { return taken_; }
    // The frames of quiet that close the gate, and the longest tail.
    std::uint64_t QuietFrames() const { return quietFrames_; }
    std::uint64_t CapFrames() const { return capFrames_; }
    // The level below which the output counts as quiet (linear, 1.0 = full scale).
    float Threshold() const { return threshold_; }

private:
    float threshold_;
    std::uint64_t quietFrames_;
    std::uint64_t capFrames_;
    std::uint64_t taken_ = 0;
    std::uint64_t quietRun_ = 0;
    bool closed_ = false;
};

} // namespace lv
