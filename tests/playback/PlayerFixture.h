#pragma once
// Shared pieces of the player tests: a song made from bytes, a sink that records what it is
// given, and a fake synthesizer that records its slices.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Clock.h"
#include "InstrumentEngine.h"
#include "MidiBytes.h"
#include "MidiPlayer.h"
#include "MidiSink.h"
#include "document/SongDocument.h"

namespace lvtest {

using Msg = std::vector<std::uint8_t>;

inline std::unique_ptr<lv::SongDocument> LoadSong(const Bytes& smf)
{
    auto doc = std::make_unique<lv::SongDocument>();
    doc->OpenBytes("test.mid", AsString(smf));
    return doc;
}

// Records every message with the clock reading at which it came; can refuse chosen messages.
// Thread-safe, so a test may read it while the timer thread plays.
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
        log.push_back({clock_.NowMs(), {}}); // an empty entry marks the close
    }
    void PutShort(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override
    {
        Put({s, d1, d2}, lv::SinkText::ShortNotOpen);
    }
    void PutLong(const std::uint8_t* bytes, std::size_t n) override
    {
        Put(Msg(bytes, bytes + n), lv::SinkText::LongNotOpen);
    }

    struct Entry {
        std::int64_t ms;
        Msg bytes;
    };
    std::vector<Entry> Log() const
    {
        std::lock_guard lock(m_);
        return log;
    }
    std::vector<Msg> Messages() const
    {
        std::vector<Msg> out;
        for (const Entry& e : Log())
            if (!e.bytes.empty())
                out.push_back(e.bytes);
        return out;
    }
    void Clear()
    {
        std::lock_guard lock(m_);
        log.clear();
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
    void Put(Msg msg, const char* notOpen)
    {
        Take(std::move(msg), notOpen);
        if (const int us = putDelayUs.load())
            std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
    void Take(Msg msg, const char* notOpen)
    {
        std::lock_guard lock(m_);
        if (!open_) {
            ++usedWhileClosed;
            throw lv::MidiSinkError(notOpen);
        }
        if (refuseTimes_ > 0 && msg == refused_) {
            --refuseTimes_;
            throw lv::MidiSinkError(lv::SinkText::ShortBusy);
        }
        log.push_back({clock_.NowMs(), std::move(msg)});
    }

    const lv::Clock& clock_;
    mutable std::mutex m_;
    std::vector<Entry> log;
    bool open_ = false;
    Msg refused_;
    int refuseTimes_ = 0;
};

class FakeEngine : public lv::InstrumentEngine {
public:
    bool VSTiLoaded() const override { return true; }
    void SendMidiData(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override { sent.push_back({s, d1, d2}); }
    void SendSysex(const std::uint8_t* b, std::size_t n) override { sent.emplace_back(b, b + n); }
    void PutNewData(int bytes) override { slices.push_back(bytes); }
    std::uint32_t AudioTotalLatencyTime() const override { return latency; }

    std::vector<Msg> sent;
    std::vector<int> slices;
    std::uint32_t latency = 40;
};

// Moves the virtual clock on one millisecond at a time, ticking after each.
inline void RunFor(lv::TMidiPlayer& player, lv::VirtualClock& clock, int ms)
{
    for (int i = 0; i < ms; ++i) {
        clock.Advance(1);
        player.PlayerTimerTimer();
    }
}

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
