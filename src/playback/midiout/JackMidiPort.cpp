#include "JackMidiPort.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/thread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace lv {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

struct ClientDeleter {
    void operator()(jack_client_t* c) const { jack_client_close(c); }
};
using ClientPtr = std::unique_ptr<jack_client_t, ClientDeleter>;

ClientPtr OpenClient(const char* name)
{
    jack_status_t status{};
    return ClientPtr(jack_client_open(name, JackNoStartServer, &status));
}

// JACK prints its complaints (no server, and the like) on stderr; the program reports its own.
void Quiet(const char*) {}

void SilenceJack()
{
    static const bool once = [] {
        jack_set_error_function(&Quiet);
        jack_set_info_function(&Quiet);
        return true;
    }();
    (void)once;
}

} // namespace

std::vector<RawPort> ListJackMidiPorts()
{
    SilenceJack();
    std::vector<RawPort> out;
    ClientPtr client = OpenClient("Lyravane 2 list");
    if (!client)
        return out;
    const char** names = jack_get_ports(client.get(), nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    if (names) {
        for (std::int32_t i = 0; names[i]; ++i)
            out.push_back({names[i], "JACK", i});
        jack_free(names);
    }
    return out;
}

struct JackMidiPort::Client {
    ClientPtr client;
    jack_port_t* port = nullptr;
};

JackMidiPort::JackMidiPort(std::string destination) : destination_(std::move(destination)), client_(std::make_unique<Client>())
{
    SilenceJack();
    client_->client = OpenClient(kClientName);
    if (!client_->client) {
        error_ = "No JACK server is running.";
        return;
    }
    jack_client_t* c = client_->client.get();
    rate_ = jack_get_sample_rate(c);
    period_ = jack_get_buffer_size(c);
    client_->port = jack_port_register(c, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!client_->port) {
        error_ = "Cannot register a JACK MIDI port.";
        client_->client.reset();
        return;
    }
    jack_set_process_callback(c, &JackMidiPort::Process, this);
    jack_set_buffer_size_callback(c, &JackMidiPort::BufferSize, this);
    if (jack_activate(c) != 0) {
        error_ = "Cannot activate the JACK client.";
        client_->client.reset();
        return;
    }
    // A server without real-time scheduling leaves its clients' threads at normal priority, where
    // any busy program can make a cycle late, and a late cycle's output is lost. Our callback is
    // short and never waits, so it asks for real-time priority itself; refused, it stays as it is.
    if (!jack_is_realtime(c))
        jack_acquire_real_time_scheduling(jack_client_thread_id(c), 70);
    // Connected at once, so that the server's graph has the connection long before the first
    // start: a start that had to wait for it would come a cycle or more late. Nothing is sent
    // before Open; when this fails, Open tries again.
    Connect();
}

JackMidiPort::~JackMidiPort()
{
    if (client_->client) {
        jack_deactivate(client_->client.get()); // no process callback runs any more
        client_->client.reset();
    }
}

bool JackMidiPort::Open()
{
    if (!client_->client)
        return false;
    // The connection made with the port, or at the play before, is used at once; one taken away
    // meanwhile (a patchbay, the destination restarted) is made again.
    if (jack_port_connected_to(client_->port, destination_.c_str())) {
        connected_ = true;
        return true;
    }
    connected_ = Connect();
    if (!connected_)
        return false;
    // The server takes a new connection into its graph at a later cycle; what is written before
    // that goes nowhere. Wait until the connection is in the graph and a cycle has run with it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (!jack_port_connected_to(client_->port, destination_.c_str()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::uint64_t cycle = Queue().Cycles();
    while (Queue().Cycles() < cycle + 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool JackMidiPort::Connect()
{
    const int r = jack_connect(client_->client.get(), jack_port_name(client_->port), destination_.c_str());
    return r == 0 || r == EEXIST;
}

void JackMidiPort::Close() noexcept
{
    if (!client_->client || !connected_)
        return;
    // The stop messages are out before Close returns; a stalled server gets a second.
    WaitDelivered(std::chrono::milliseconds(1000));
}

std::int64_t JackMidiPort::FramesToNs(std::int64_t frames) const
{
    return frames / rate_ * kNsPerSecond + frames % rate_ * kNsPerSecond / rate_;
}

std::int64_t JackMidiPort::NsToFrames(std::int64_t ns) const
{
    // Rounded to the nearest frame: a message due between two frames takes the closer one.
    const std::int64_t whole = ns / kNsPerSecond * rate_;
    return whole + (ns % kNsPerSecond * rate_ + kNsPerSecond / 2) / kNsPerSecond;
}

std::int64_t JackMidiPort::NowNs() const
{
    if (!client_->client)
        return MonotonicNs();
    const std::int64_t start = cycleStart_.load(std::memory_order_acquire);
    // JACK's frame count runs in 32 bits; the distance from the last cycle's start stays small.
    const std::uint32_t since = jack_frame_time(client_->client.get()) - std::uint32_t(start);
    const std::int64_t frames = since < 0x80000000u ? start + since : start;
    return FramesToNs(frames);
}

std::int64_t JackMidiPort::StartDelayNs() const
{
    return FramesToNs(std::int64_t(period_.load(std::memory_order_relaxed)));
}

int JackMidiPort::BufferSize(std::uint32_t frames, void* self)
{
    static_cast<JackMidiPort*>(self)->period_.store(frames, std::memory_order_relaxed);
    return 0;
}

int JackMidiPort::Process(std::uint32_t frames, void* self) { return static_cast<JackMidiPort*>(self)->Run(frames); }

int JackMidiPort::Run(std::uint32_t frames)
{
    void* buffer = jack_port_get_buffer(client_->port, frames);
    jack_midi_clear_buffer(buffer);
    const std::uint32_t start32 = jack_last_frame_time(client_->client.get());
    const std::int64_t before = cycleStart_.load(std::memory_order_relaxed);
    const std::int64_t start = before + std::int64_t(std::uint32_t(start32 - std::uint32_t(before)));
    cycleStart_.store(start, std::memory_order_release);
    const std::int64_t end = start + frames;

    TakeBackQueue& queue = Queue();
    QueuedMessage m;
    std::uint32_t lastOffset = 0;
    while (queue.Peek(m)) {
        const std::int64_t due = NsToFrames(m.DueNs);
        if (due >= end)
            break; // a later cycle's
        if (jack_midi_max_event_size(buffer) < m.Length) {
            deferred_.fetch_add(1, std::memory_order_relaxed);
            break; // the port's buffer is full: the rest goes in the next cycle, nothing is dropped
        }
        if (!queue.Confirm())
            continue; // taken back meanwhile
        // A late message goes at the cycle's start; offsets never go back within a cycle.
        const std::uint32_t offset = std::max(lastOffset, due <= start ? 0u : std::uint32_t(due - start));
        if (jack_midi_event_write(buffer, offset, m.Bytes, m.Length) == 0)
            lastOffset = offset;
    }
    queue.CompleteCycle();
    return 0;
}

} // namespace lv
