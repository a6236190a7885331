#pragma once
// Our own JACK MIDI output: a JACK client with one MIDI out port, connected to the destination
// while playing. Messages are queued ahead of their due time and the process callback writes each
// at the frame offset of its due time, so a late wake-up of the player changes nothing as long as
// it comes within the look-ahead. The time line of this output is JACK's frame clock.
//
// Threading: ListJackMidiPorts, the constructor, Open, Close and destruction on the GUI thread or
// the command line's main thread; Put and TakeBack under the player's step mutex; NowNs anywhere;
// the process callback on JACK's real-time thread, where it only reads the take-back queue: no
// lock, no allocation, no waiting.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PortList.h"
#include "QueuingSink.h"

namespace lv {

// The MIDI input ports of the JACK server (other clients' inputs), in JACK's order; none when no
// server runs. Never starts a server.
std::vector<RawPort> ListJackMidiPorts();

class JackMidiPort final : public QueuingSink {
public:
    // The client is made at once; `destination` is the full name of the JACK port to play to.
    explicit JackMidiPort(std::string destination);
    ~JackMidiPort() override;
    JackMidiPort(const JackMidiPort&) = delete;
    JackMidiPort& operator=(const JackMidiPort&) = delete;

    // The client exists and is active (empty when it is), else why not.
    const std::string& Error() const { return error_; }
    const std::string& Destination() const { return destination_; }

    // True when our port is connected to the destination. The port connects as it is made and
    // stays connected until it goes: a new connection reaches the server's graph only a cycle or
    // more later, and a start that waited for it would answer late. Open connects again (and
    // waits for the graph) only when the connection was taken away.
    bool Open() override;
    // Waits until the queued messages (the stop messages) went out in a process cycle.
    void Close() noexcept override;

    std::int64_t NowNs() const override;
    // A start leaves one period for the first messages to reach their cycle: they sound in the
    // cycle after the one the command came in.
    std::int64_t StartDelayNs() const override;

    std::uint32_t SampleRate() const { return rate_; }
    std::uint32_t PeriodFrames() const { return period_.load(std::memory_order_relaxed); }
    // Cycles the callback ran, and messages it had to leave for the next cycle because the port's
    // buffer was full.
    std::uint64_t CyclesRun() const { return Queue().Cycles(); }
    std::uint64_t Deferred() const { return deferred_.load(std::memory_order_relaxed); }

    // The name our client carries in JACK.
    static constexpr const char* kClientName = "Lyravane 2";

private:
    struct Client;
    static int Process(std::uint32_t frames, void* self);
    static int BufferSize(std::uint32_t frames, void* self);
    int Run(std::uint32_t frames);
    bool Connect();
    std::int64_t FramesToNs(std::int64_t frames) const;
    std::int64_t NsToFrames(std::int64_t ns) const;

    std::string destination_;
    std::string error_;
    std::unique_ptr<Client> client_;
    std::uint32_t rate_ = 48000;
    std::atomic<std::uint32_t> period_{1024};
    bool connected_ = false;
    // JACK counts frames in 32 bits; the callback extends the count to 64 bits.
    std::atomic<std::int64_t> cycleStart_{0};
    std::atomic<std::uint64_t> deferred_{0};
};

} // namespace lv
