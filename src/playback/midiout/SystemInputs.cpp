/*
 * Lists MIDI input ports from the RtMidi APIs and from JACK's MIDI outputs, and opens one as a
 * MidiInput that hands each incoming short message to a Receive callback. RtMidi inputs call the
 * receiver from RtMidi's own callback; JACK inputs copy messages in the process callback into a
 * ring and wake a separate delivery thread through an atomic counter, so the receiver does not run
 * on JACK's real-time thread. Each part is compiled only when its library is present, and
 * OpenMidiInput returns null when no entry matches or the port cannot be opened.
 */
#include "SystemInputs.h"

#include <algorithm>
#include <atomic>
#include <thread>

#ifdef LYRA_HAVE_RTMIDI
#include <rtmidi/RtMidi.h>
#endif
#ifdef LYRA_HAVE_JACK
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <jack/thread.h>
#endif

namespace lv {
namespace {

#ifdef LYRA_HAVE_RTMIDI

// Parallel arrays: kRtApis[a] is named kRtApiNames[a], the same strings that listed entries carry
// as their API.
constexpr RtMidi::Api kRtApis[] = {RtMidi::LINUX_ALSA, RtMidi::WINDOWS_MM, RtMidi::MACOSX_CORE};
constexpr const char* kRtApiNames[] = {"ALSA", "WinMM", "CoreMIDI"};

void QuietErrors(RtMidiError::Type, const std::string&, void*) {}

// Null when the API is not built into RtMidi or cannot start here; later errors go to QuietErrors
// and are dropped.
std::unique_ptr<RtMidiIn> MakeIn(RtMidi::Api api)
{
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    if (std::find(compiled.begin(), compiled.end(), api) == compiled.end())
        return nullptr;
    try {
        auto in = std::make_unique<RtMidiIn>(api, "Lyravane 2 remote");
        in->setErrorCallback(&QuietErrors, nullptr);
        return in;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

class RtMidiInput final : public MidiInput {
public:
    RtMidiInput(std::unique_ptr<RtMidiIn> in, Receive receive) : in_(std::move(in)), receive_(std::move(receive))
    {
        in_->ignoreTypes(true, true, true); // no system exclusive, clock or active sensing
        in_->setCallback(&RtMidiInput::Callback, this);
    }
    ~RtMidiInput() override
    {
        // The callback is cancelled before the port closes and before in_ and receive_ are
        // destroyed, so no call can reach a destroyed receiver.
        in_->cancelCallback();
        in_->closePort();
    }

private:
    static void Callback(double, std::vector<unsigned char>* message, void* self)
    {
        auto* me = static_cast<RtMidiInput*>(self);
        if (message && !message->empty())
            me->receive_(message->data(), message->size());
    }
    std::unique_ptr<RtMidiIn> in_;
    Receive receive_;
};

#endif

#ifdef LYRA_HAVE_JACK

struct ClientDeleter {
    void operator()(jack_client_t* c) const { jack_client_close(c); }
};

// A JACK input: the process callback copies each message into a ring and wakes the delivering
// thread, which calls the receiver.
class JackMidiInput final : public MidiInput {
public:
    // Null when no JACK server runs (none is started) or the port cannot be registered, activated
    // or connected; on those paths the half-made input is destroyed, which stops its delivery
    // thread.
    static std::unique_ptr<JackMidiInput> Open(const std::string& source, Receive receive)
    {
        jack_status_t status{};
        std::unique_ptr<jack_client_t, ClientDeleter> client(
            jack_client_open("Lyravane 2 remote", JackNoStartServer, &status));
        if (!client)
            return nullptr;
        auto input = std::unique_ptr<JackMidiInput>(new JackMidiInput(std::move(client), std::move(receive)));
        if (!input->Start(source))
            return nullptr;
        return input;
    }
    ~JackMidiInput() override
    {
        // Deactivated first so no process callback writes into the ring or bumps the counter while
        // the delivery thread stops and the ring is freed.
        jack_deactivate(client_.get());
        quit_ = true;
        // Moving the counter makes the delivery thread's wait return, so it sees quit_ and leaves
        // its loop.
        pending_.fetch_add(1);
        pending_.notify_one();
        if (delivery_.joinable())
            delivery_.join();
        client_.reset();
        jack_ringbuffer_free(ring_);
    }

private:
    struct Header {
        std::uint32_t length;
    };

    JackMidiInput(std::unique_ptr<jack_client_t, ClientDeleter> client, Receive receive)
        : client_(std::move(client)), receive_(std::move(receive)), ring_(jack_ringbuffer_create(1 << 16))
    {
    }

    bool Start(const std::string& source)
    {
        port_ = jack_port_register(client_.get(), "remote in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (!port_)
            return false;
        jack_set_process_callback(client_.get(), &JackMidiInput::Process, this);
        // Started before activation so the thread already waits when the first cycle writes; if a
        // later step fails, the destructor stops it.
        delivery_ = std::thread([this] { Deliver(); });
        if (jack_activate(client_.get()) != 0)
            return false;
        if (!jack_is_realtime(client_.get()))
            jack_acquire_real_time_scheduling(jack_client_thread_id(client_.get()), 70);
        // Connects the source to our input port; only a return of 0 counts as success.
        return jack_connect(client_.get(), source.c_str(), jack_port_name(port_)) == 0;
    }

    static int Process(jack_nframes_t frames, void* self)
    {
        auto* me = static_cast<JackMidiInput*>(self);
        void* buffer = jack_port_get_buffer(me->port_, frames);
        const std::uint32_t count = jack_midi_get_event_count(buffer);
        bool any = false;
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t e;
            if (jack_midi_event_get(&e, buffer, i) != 0 || e.size == 0 || e.size > 3)
                continue; // a foot switch sends short messages only
            const Header h{std::uint32_t(e.size)};
            // A message is written only when its header and bytes both fit; when the ring is full
            // the message is dropped rather than waited for.
            if (jack_ringbuffer_write_space(me->ring_) < sizeof h + e.size)
                continue;
            jack_ringbuffer_write(me->ring_, reinterpret_cast<const char*>(&h), sizeof h);
            jack_ringbuffer_write(me->ring_, reinterpret_cast<const char*>(e.buffer), e.size);
            any = true;
        }
        // One wake-up per cycle that queued anything, not one per message.
        if (any) {
            me->pending_.fetch_add(1, std::memory_order_release);
            me->pending_.notify_one();
        }
        return 0;
    }

    void Deliver()
    {
        // Starts at 0, so the first wait returns at once if a cycle has already moved the counter.
        std::uint32_t seen = 0;
        while (!quit_) {
            pending_.wait(seen, std::memory_order_acquire);
            // Loaded after waking: a cycle that writes while the ring is being drained moves the
            // counter past `seen`, so the next wait returns at once and its messages are read.
            seen = pending_.load(std::memory_order_acquire);
            Header h{};
            std::uint8_t bytes[3];
            while (jack_ringbuffer_read_space(ring_) >= sizeof h) {
                jack_ringbuffer_read(ring_, reinterpret_cast<char*>(&h), sizeof h);
                jack_ringbuffer_read(ring_, reinterpret_cast<char*>(bytes), h.length);
                // After quit_ the ring is still drained, but nothing more reaches the receiver.
                if (!quit_)
                    receive_(bytes, h.length);
            }
        }
    }

    std::unique_ptr<jack_client_t, ClientDeleter> client_;
    Receive receive_;
    jack_ringbuffer_t* ring_;
    jack_port_t* port_ = nullptr;
    std::atomic<std::uint32_t> pending_{0};
    std::atomic<bool> quit_{false};
    std::thread delivery_;
};

#endif

} // namespace

// Candidates are collected as RawPort entries and BuildPortList forms the final list; the JACK
// index counts every name returned, including ours that are skipped.
std::vector<TDeviceList> ListMidiInputs()
{
    std::vector<RawPort> raw;
#ifdef LYRA_HAVE_RTMIDI
    for (std::size_t a = 0; a < std::size(kRtApis); ++a) {
        auto in = MakeIn(kRtApis[a]);
        if (!in)
            continue;
        for (unsigned i = 0; i < in->getPortCount(); ++i) {
            const std::string name = in->getPortName(i);
            if (!name.empty())
                raw.push_back({name, kRtApiNames[a], std::int32_t(i)});
        }
    }
#endif
#ifdef LYRA_HAVE_JACK
    jack_status_t status{};
    std::unique_ptr<jack_client_t, ClientDeleter> client(jack_client_open("Lyravane 2 list", JackNoStartServer, &status));
    if (client) {
        if (const char** names = jack_get_ports(client.get(), nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput)) {
            for (std::int32_t i = 0; names[i]; ++i)
                if (std::string(names[i]).rfind("Lyravane 2", 0) != 0) // not our own output
                    raw.push_back({names[i], "JACK", i});
            jack_free(names);
        }
    }
#endif
    return BuildPortList(raw);
}

std::unique_ptr<MidiInput> OpenMidiInput(const TDeviceList& entry, MidiInput::Receive receive)
{
#ifdef LYRA_HAVE_JACK
    // JACK entries are opened by full port name; RtMidi entries by their index within the API,
    // checked against the port count at this moment.
    if (entry.Api == "JACK")
        return JackMidiInput::Open(entry.Name, std::move(receive));
#endif
#ifdef LYRA_HAVE_RTMIDI
    for (std::size_t a = 0; a < std::size(kRtApis); ++a) {
        if (entry.Api != kRtApiNames[a])
            continue;
        auto in = MakeIn(kRtApis[a]);
        if (!in || entry.DeviceID < 0 || unsigned(entry.DeviceID) >= in->getPortCount())
            return nullptr;
        try {
            in->openPort(unsigned(entry.DeviceID), "remote in");
        } catch (const RtMidiError&) {
            return nullptr;
        }
        return std::make_unique<RtMidiInput>(std::move(in), std::move(receive));
    }
#endif
    (void)entry;
    (void)receive;
    // Reached when the entry names no API built in; the void casts keep unused-parameter warnings
    // away when neither library is present.
    return nullptr;
}

} // namespace lv
