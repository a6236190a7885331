// The queue between the player and an output's real-time callback: order, long messages, taking
// back the newest, and one message never both taken back and sent, with the two sides on two
// threads.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "TakeBackQueue.h"

namespace lvtest {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

TEST(TakeBackQueue, KeepsOrderAndLongMessages)
{
    // The second test reads these arguments as slot count, arena bytes and the longest message a
    // reader copies; the 11-byte sysex fits under 12.
    lv::TakeBackQueue q(4, 16, 12);
    const auto note = Bytes({0x90, 60, 100});
    const auto sysex = Bytes({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
    ASSERT_TRUE(q.Push(10, note.data(), 3, 1));
    ASSERT_TRUE(q.Push(20, sysex.data(), sysex.size(), 2));
    // Only two of the note's three bytes are queued: the length comes from the argument, not the
    // buffer.
    ASSERT_TRUE(q.Push(30, note.data(), 2, 3));
    lv::QueuedMessage m;
    std::vector<std::vector<std::uint8_t>> got;
    std::vector<std::int64_t> due;
    // Peek copies the oldest message without removing it, and Confirm removes it. The loop ends at
    // the first Peek that finds nothing.
    while (q.Peek(m) && q.Confirm()) {
        got.emplace_back(m.Bytes, m.Bytes + m.Length);
        due.push_back(m.DueNs);
    }
    EXPECT_EQ(got, (std::vector<std::vector<std::uint8_t>>{note, sysex, Bytes({0x90, 60})}));
    EXPECT_EQ(due, (std::vector<std::int64_t>{10, 20, 30}));
    EXPECT_TRUE(q.Empty());
}

TEST(TakeBackQueue, FullSlotsOrArenaRefuseUntilTheReaderTakes)
{
    lv::TakeBackQueue q(2, 16, 16);
    const std::vector<std::uint8_t> ten(10, 0xF0);
    // Ten of the arena's 16 bytes are now used; a second ten would need 20.
    ASSERT_TRUE(q.Push(1, ten.data(), 10, 1));
    EXPECT_FALSE(q.Push(2, ten.data(), 10, 2)) << "the arena holds 16 bytes";
    const std::vector<std::uint8_t> tooLong(17, 0xF0);
    EXPECT_FALSE(q.Push(2, tooLong.data(), 17, 2)) << "longer than the reader can copy";
    // Two more bytes fit, making 12 of 16; this fills the second of the two slots.
    ASSERT_TRUE(q.Push(2, ten.data(), 2, 2));
    EXPECT_FALSE(q.Push(3, ten.data(), 2, 3)) << "two slots";
    lv::QueuedMessage m;
    ASSERT_TRUE(q.Peek(m) && q.Confirm());
    EXPECT_TRUE(q.Push(3, ten.data(), 10, 3)) << "the arena's bytes came back, and wrap around";
    ASSERT_TRUE(q.Peek(m) && q.Confirm());
    ASSERT_TRUE(q.Peek(m) && q.Confirm());
    // The last message read is the ten bytes pushed after the wrap, intact.
    EXPECT_EQ(std::vector<std::uint8_t>(m.Bytes, m.Bytes + m.Length), ten);
}

TEST(TakeBackQueue, TakesBackTheNewestFirstAndGivesItsRoomBack)
{
    lv::TakeBackQueue q(8, 16, 16);
    const std::vector<std::uint8_t> twelve(12, 0xF0);
    const auto note = Bytes({0x90, 60, 100});
    q.Push(1, note.data(), 3, 11);
    q.Push(2, twelve.data(), 12, 12);
    q.Push(3, note.data(), 3, 13);
    std::vector<std::uint64_t> back;
    std::uint64_t tag = 0;
    // Messages are taken back from the newest end: tag 13, then 12. The loop stops at two, so 11
    // stays queued.
    for (int i = 0; i < 2 && q.TakeNewest(tag); ++i)
        back.push_back(tag);
    EXPECT_EQ(back, (std::vector<std::uint64_t>{13, 12}));
    EXPECT_TRUE(q.Push(4, twelve.data(), 12, 14)) << "the taken-back message's bytes are free again";
    lv::QueuedMessage m;
    std::vector<std::uint64_t> sent;
    while (q.Peek(m) && q.Confirm())
        sent.push_back(m.Tag);
    // What remains is sent in push order, with 14 after 11.
    EXPECT_EQ(sent, (std::vector<std::uint64_t>{11, 14}));
    EXPECT_FALSE(q.TakeNewest(tag)) << "nothing left to take back";
}

TEST(TakeBackQueue, AReaderThatPeekedLosesAMessageTakenBack)
{
    lv::TakeBackQueue q(4, 16, 16);
    const auto note = Bytes({0x90, 60, 100});
    q.Push(1, note.data(), 3, 7);
    lv::QueuedMessage m;
    // The reader holds a copy of message 7 but has not confirmed it when the owner takes that same
    // message back.
    ASSERT_TRUE(q.Peek(m));
    std::uint64_t tag = 0;
    ASSERT_TRUE(q.TakeNewest(tag));
    EXPECT_EQ(tag, 7u);
    EXPECT_FALSE(q.Confirm()) << "the copy must be dropped";
}

// The owner pushes and now and then takes back; the reader takes on its own thread. Every message
// ends either sent or taken back, exactly once, and what is sent keeps the order of pushing.
TEST(TakeBackQueue, EveryMessageIsSentOrTakenBackExactlyOnce)
{
    // The longest message pushed below is 20 bytes, within the reader's limit of 32.
    lv::TakeBackQueue q(64, 256, 32);
    constexpr std::uint64_t kMessages = 200000;
    std::atomic<bool> done{false};
    std::vector<std::uint64_t> sent;
    sent.reserve(kMessages);
    std::thread reader([&] {
        lv::QueuedMessage m;
        // The reader keeps going after done until the queue is empty, so every pushed message ends
        // up either sent or taken back.
        while (!done.load() || !q.Empty()) {
            if (q.Peek(m)) {
                const std::uint64_t seq = m.Tag;
                // The check runs on the copy before Confirm, but it counts only if Confirm
                // succeeds, because a copy that lost to TakeNewest may be torn.
                bool intact = m.Length == (seq % 5 == 0 ? 20u : 3u);
                for (std::uint32_t i = 0; i < m.Length; ++i)
                    intact = intact && m.Bytes[i] == std::uint8_t(seq + i);
                if (q.Confirm()) {
                    EXPECT_TRUE(intact) << seq;
                    sent.push_back(seq);
                }
            }
            q.CompleteCycle();
        }
    });
    std::mt19937 random(3);
    std::vector<std::uint64_t> takenBack;
    std::uint8_t bytes[20];
    // seq advances only on a successful push, and a full queue retries the same seq. Tags
    // therefore run densely from 0 to kMessages - 1, which the seen vector relies on.
    for (std::uint64_t seq = 0; seq < kMessages;) {
        // Every fifth message is long, for example seq 0, 5 and 10. Each byte is seq + i truncated
        // to eight bits, so seq 300 starts with 44.
        const std::uint32_t length = seq % 5 == 0 ? 20 : 3;
        for (std::uint32_t i = 0; i < length; ++i)
            bytes[i] = std::uint8_t(seq + i);
        if (!q.Push(std::int64_t(seq), bytes, length, seq))
            continue; // full: the reader makes room
        ++seq;
        if (random() % 499 == 0) {
            // A few at a time, sometimes all: both race the reader for the oldest one.
            std::uint64_t tag = 0;
            // A quarter of the time n is 64, as many as the slots, so the queue can be emptied;
            // otherwise it is 1 to 3.
            for (unsigned n = random() % 4 == 0 ? 64u : 1u + random() % 3; n > 0 && q.TakeNewest(tag); --n)
                takenBack.push_back(tag);
        }
    }
    done = true;
    reader.join();
    std::vector<int> seen(kMessages, 0);
    for (std::uint64_t s : sent)
        ++seen[s];
    for (std::uint64_t s : takenBack)
        ++seen[s];
    // Each tag must be counted exactly once across the two lists: never lost, never both sent and
    // taken back.
    for (std::uint64_t s = 0; s < kMessages; ++s)
        ASSERT_EQ(seen[s], 1) << "message " << s;
    // Sent tags must rise strictly, so the reader sent them in push order.
    for (std::size_t i = 1; i < sent.size(); ++i)
        ASSERT_LT(sent[i - 1], sent[i]);
    // These two checks confirm that the run exercised both outcomes.
    EXPECT_FALSE(takenBack.empty());
    EXPECT_GT(sent.size(), kMessages / 2);
}

} // namespace
} // namespace lvtest
