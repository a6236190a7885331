// The rule that ends a release tail, fed synthetic blocks: 100 ms below -90 dBFS closes it, a
// sound that rings on is cut at 10 s.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TailGate.h"

namespace {

constexpr double kRate = 1000; // one frame a millisecond keeps the numbers readable

// A stereo tail: `level` on both channels (left only when `leftOnly`) for each millisecond.
std::vector<float> Tail(const std::vector<float>& level, bool leftOnly = false)
{
    std::vector<float> frames;
    for (float l : level) {
        frames.push_back(l);
        frames.push_back(leftOnly ? 0.0f : -l);
    }
    return frames;
}

std::vector<float> Repeat(float level, std::size_t ms) { return std::vector<float>(ms, level); }

std::vector<float> Join(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Feeds the tail in blocks of `block` frames; the frames the gate kept.
std::uint64_t Kept(lv::TailGate& gate, const std::vector<float>& frames, std::size_t block)
{
    std::uint64_t kept = 0;
    for (std::size_t at = 0; at * 2 < frames.size(); at += block) {
        const std::size_t n = std::min(block, frames.size() / 2 - at);
        const std::size_t k = gate.Feed(&frames[2 * at], n);
        EXPECT_LE(k, n);
        kept += k;
        if (k < n) {
            EXPECT_TRUE(gate.Closed());
            EXPECT_EQ(gate.Feed(&frames[2 * at], n), 0u) << "nothing more once closed";
        }
    }
    return kept;
}

TEST(TailGate, ClosesAfterAHundredMillisecondsBelowMinusNinetyDbfs)
{
    const float loud = 0.5f;
    const float justAudible = 3.2e-5f; // -89.9 dBFS
    const float justQuiet = 3.1e-5f;   // -90.2 dBFS
    struct Case {
        const char* name;
        std::vector<float> level;
        bool leftOnly;
        std::uint64_t kept; // frames (ms) of the tail
        bool closed;
    };
    const Case cases[] = {
        {"silent from the start", Repeat(0, 300), false, 100, true},
        {"rings for 250 ms", Join({Repeat(loud, 250), Repeat(0, 300)}), false, 350, true},
        {"a quiet stretch of 99 ms does not end it",
         Join({Repeat(loud, 10), Repeat(0, 99), Repeat(loud, 1), Repeat(0, 200)}), false, 210, true},
        {"just above -90 dBFS is still sound",
         Join({Repeat(justAudible, 50), Repeat(justQuiet, 150)}), false, 150, true},
        {"one channel sounding is enough", Join({Repeat(loud, 40), Repeat(0, 150)}), true, 140, true},
        {"not yet died away", Join({Repeat(loud, 20), Repeat(0, 99)}), false, 119, false},
        {"never dies away: cut at 10 s", Repeat(loud, 12000), false, 10000, true},
        {"a NaN counts as sound",
         Join({Repeat(std::numeric_limits<float>::quiet_NaN(), 5), Repeat(0, 100)}), false, 105, true},
    };
    for (const Case& c : cases) {
        for (std::size_t block : {1u, 64u, 1000u}) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(block));
            lv::TailGate gate(kRate);
            EXPECT_EQ(Kept(gate, Tail(c.level, c.leftOnly), block), c.kept);
            EXPECT_EQ(gate.Frames(), c.kept);
            EXPECT_EQ(gate.Closed(), c.closed);
        }
    }
}

TEST(TailGate, LengthsFollowTheSampleRate)
{
    lv::TailGate gate(44100);
    EXPECT_EQ(gate.QuietFrames(), 4410u);
    EXPECT_EQ(gate.CapFrames(), 441000u);
    EXPECT_NEAR(20 * std::log10(gate.Threshold()), -90.0, 1e-4);
}

} // namespace
