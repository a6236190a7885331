#pragma once
// Shared pieces of the player tests: a song made from bytes, an output that sends at once and
// records when, an output that queues ahead and whose real-time cycle the test runs by hand, and
// a driver that steps the player at the times it asks for, as its thread would.
#include <algorithm>
#include <limits>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Clock.h"
#include "MidiBytes.h"
#include "MidiPlayer.h"
#include "MidiSink.h"
#include "QueuingSink.h"
#include "document/SongDocument.h"

namespace lvtest {

using Msg = std::vector<std::uint8_t>;

inline std::unique_ptr<lv::SongDocument> LoadSong(const Bytes& smf)
{
    auto doc = std::make_unique<lv::SongDocument>();
    doc->OpenBytes("test.mid", AsString(smf));
    return doc;
}

// What an output did with one message: when it went out (on the output's time line), when it was
// due, and its bytes. An entry without bytes marks a close.
struct Entry {
    std::int64_t atNs;
    std::int64_t dueNs;
    Msg bytes;
};

inline std::vector<Msg> MessagesOf(const std::vector<Entry>& log)
{
    std::vector<Msg> out;
    for (const Entry& e : log)
        if (!e.bytes.empty())
            out.push_back(e.bytes);
    return out;
}

// Sends at once: records every message with the clock reading at which it came; can refuse
// chosen messages. Thread-safe, so a test may read it while the player's thread plays.
class RecordingSink : public lv::MidiSink {
public:
    explicit RecordingSink(const lv::Clock& clock) : clock_(clock) {}

    bool Open() override
    {
        std::lock_guard lock(m_);
        open_ = true;
        ++opens;
        return true;
    }
    void Close() noexcept override
    {
        std::lock_guard lock(m_);
        open_ = false;
        ++closes;
        log_.push_back({clock_.NowNs(), 0, {}});
    }
    std::int64_t NowNs() const override { return clock_.NowNs(); }
    bool Put(std::int64_t due, const std::uint8_t* bytes, std::size_t n, std::uint64_t) override
    {
        {
            std::lock_guard lock(m_);
            Msg msg(bytes, bytes + n);
            if (!open_) {
                ++usedWhileClosed;
                throw lv::MidiSinkError(lv::SinkText::ShortNotOpen);
            }
            if (refuseTimes_ > 0 && msg == refused_) {
                --refuseTimes_;
                throw lv::MidiSinkError(lv::SinkText::ShortBusy);
            }
            log_.push_back({clock_.NowNs(), due, std::move(msg)});
        }
        if (const int us = putDelayUs.load())
            std::this_thread::sleep_for(std::chrono::microseconds(us));
        return true;
    }

    std::vector<Entry> Log() const
    {
        std::lock_guard lock(m_);
        return log_;
    }
    std::vector<Msg> Messages() const { return MessagesOf(Log()); }
    void Clear()
    {
        std::lock_guard lock(m_);
        log_.clear();
    }
    // The next `times` messages equal to `msg` are refused.
    void Refuse(const Msg& msg, int times)
    {
        std::lock_guard lock(m_);
        refused_ = msg;
        refuseTimes_ = times;
    }
    // A slow port: each message takes this long after it was taken (widens a race's window).
    std::atomic<int> putDelayUs{0};
    int usedWhileClosed = 0;
    int opens = 0;
    int closes = 0;

private:
    const lv::Clock& clock_;
    mutable std::mutex m_;
    std::vector<Entry> log_;
    bool open_ = false;
    Msg refused_;
    int refuseTimes_ = 0;
};

// Queues ahead like the JACK output and the synthesizer; the test runs its real-time cycle with
// Cycle(), which takes every message due before the cycle's end, as the callback would.
class QueueRecorder : public lv::QueuingSink {
public:
    explicit QueueRecorder(const lv::Clock& clock, std::int64_t lookAheadMs = 100) : clock_(clock)
    {
        SetLookAheadNs(lookAheadMs * lv::kNsPerMs);
    }
    bool Open() override { return open = true; }
    // The real outputs wait for the stop messages to go out; here the test runs the cycles.
    void Close() noexcept override { open = false; }
    std::int64_t NowNs() const override { return clock_.NowNs(); }

    // One cycle of the output ending at `endNs`: what is due before it goes out, in queue order.
    void Cycle(std::int64_t endNs)
    {
        lv::TakeBackQueue& queue = Queue();
        lv::QueuedMessage m;
        while (queue.Peek(m) && m.DueNs < endNs) {
            if (queue.Confirm())
                log.push_back({clock_.NowNs(), m.DueNs, Msg(m.Bytes, m.Bytes + m.Length)});
        }
        queue.CompleteCycle();
    }
    // Everything queued, without taking it.
    bool Empty() const { return Queue().Empty(); }

    bool open = false;
    std::vector<Entry> log;

private:
    const lv::Clock& clock_;
};

// Steps the player as its thread would: at the times it asks for, or at once after a command
// (the driver is the player's wake-up), each step `late` ns after the time asked for (a slow
// machine). A queuing output's cycle runs every `periodMs`.
struct Driver {
    Driver(lv::TMidiPlayer& p, lv::VirtualClock& c, QueueRecorder* q = nullptr) : player(p), clock(c), queue(q)
    {
        player.SetWake([this] { nextStep = clock.NowNs(); });
    }
    ~Driver() { player.SetWake({}); }

    void Run(std::int64_t ms, std::int64_t lateNs = 0)
    {
        const std::int64_t until = clock.NowNs() + ms * lv::kNsPerMs;
        const std::int64_t period = periodMs * lv::kNsPerMs;
        std::int64_t nextCycle = queue ? (clock.NowNs() / period + 1) * period : kNever;
        while (true) {
            const std::int64_t next = std::min(nextStep, nextCycle);
            if (next > until)
                break;
            clock.SetNs(std::max(clock.NowNs(), next));
            if (next == nextCycle) {
                queue->Cycle(nextCycle + period);
                nextCycle += period;
                continue;
            }
            nextStep = kNever;
            const std::optional<std::int64_t> wait = player.Step();
            ++steps;
            if (wait && nextStep == kNever)
                nextStep = clock.NowNs() + std::max<std::int64_t>(*wait, 1) + lateNs;
        }
        clock.SetNs(std::max(clock.NowNs(), until));
    }

    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max() - 1;
    lv::TMidiPlayer& player;
    lv::VirtualClock& clock;
    QueueRecorder* queue = nullptr;
    std::int64_t periodMs = 5;
    std::int64_t nextStep = kNever;
    int steps = 0;
};

// A song played on an output that queues ahead, on a virtual clock.
struct QueueRig {
    explicit QueueRig(const Bytes& smf, std::int64_t lookAheadMs = 200) : doc(LoadSong(smf)), out(clock, lookAheadMs)
    {
        player.SetSong(&doc->GetSong());
        player.SetSink(&out);
    }
    void Run(std::int64_t ms) { driver.Run(ms); }
    // What went out at or after `fromNs` (due time).
    std::vector<Entry> OutFrom(std::int64_t fromNs) const
    {
        std::vector<Entry> r;
        for (const Entry& e : out.log)
            if (e.dueNs >= fromNs)
                r.push_back(e);
        return r;
    }
    std::unique_ptr<lv::SongDocument> doc;
    lv::VirtualClock clock;
    QueueRecorder out;
    lv::TMidiPlayer player;
    Driver driver{player, clock, &out};
};

// The stop messages: all sound off, then all notes off, channel by channel.
inline std::vector<Msg> StopMessages()
{
    std::vector<Msg> out;
    for (int ch = 0; ch < 16; ++ch) {
        out.push_back({std::uint8_t(0xB0 + ch), 120, 0});
        out.push_back({std::uint8_t(0xB0 + ch), 123, 0});
    }
    return out;
}

} // namespace lvtest
