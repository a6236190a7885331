// A JACK MIDI recorder for the peer tests and the timing benchmark: a client with one MIDI input
// port that writes every message it receives as a line "FRAME: HEX HEX ...", FRAME being the JACK
// frame the message is stamped with (the cycle's first frame plus the message's offset). The
// process callback only copies into a lock-free ring; the main thread writes the lines. Ends on
// SIGINT or SIGTERM, after writing what it has received. Prints "ready" on stderr once its port
// exists, and at the end the number of cycles and of messages it had to drop (ring full).
//
// Usage: jack_midi_record CLIENT-NAME OUTPUT-FILE
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <jack/thread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::atomic<bool> gQuit{false};
extern "C" void OnSignal(int) { gQuit = true; }

struct Recorder {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* ring = nullptr;
    std::atomic<std::uint64_t> cycles{0};
    std::atomic<std::uint64_t> dropped{0};
};

// One message in the ring: its frame and length, then its bytes.
struct Header {
    std::uint64_t frame;
    std::uint32_t length;
};

int Process(jack_nframes_t frames, void* user)
{
    auto* r = static_cast<Recorder*>(user);
    void* buffer = jack_port_get_buffer(r->port, frames);
    const jack_nframes_t start = jack_last_frame_time(r->client);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t e;
        if (jack_midi_event_get(&e, buffer, i) != 0)
            continue;
        const Header h{std::uint64_t(start) + e.time, std::uint32_t(e.size)};
        if (jack_ringbuffer_write_space(r->ring) < sizeof h + e.size) {
            r->dropped.fetch_add(1);
            continue;
        }
        jack_ringbuffer_write(r->ring, reinterpret_cast<const char*>(&h), sizeof h);
        jack_ringbuffer_write(r->ring, reinterpret_cast<const char*>(e.buffer), e.size);
    }
    r->cycles.fetch_add(1);
    return 0;
}

void Drain(Recorder& r, std::FILE* out)
{
    static unsigned char bytes[65536];
    Header h{};
    while (jack_ringbuffer_read_space(r.ring) >= sizeof h) {
        jack_ringbuffer_peek(r.ring, reinterpret_cast<char*>(&h), sizeof h);
        if (jack_ringbuffer_read_space(r.ring) < sizeof h + h.length)
            break;
        jack_ringbuffer_read_advance(r.ring, sizeof h);
        const std::uint32_t n = h.length < sizeof bytes ? h.length : std::uint32_t(sizeof bytes);
        jack_ringbuffer_read(r.ring, reinterpret_cast<char*>(bytes), n);
        if (n < h.length)
            jack_ringbuffer_read_advance(r.ring, h.length - n);
        std::fprintf(out, "%llu:", static_cast<unsigned long long>(h.frame));
        for (std::uint32_t i = 0; i < n; ++i)
            std::fprintf(out, " %02x", bytes[i]);
        std::fputc('\n', out);
    }
    std::fflush(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CLIENT-NAME OUTPUT-FILE\n", argv[0]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    Recorder r;
    r.ring = jack_ringbuffer_create(1 << 22);
    jack_status_t status{};
    r.client = jack_client_open(argv[1], JackNoStartServer, &status);
    if (!r.client) {
        std::fprintf(stderr, "no JACK server\n");
        return 2;
    }
    r.port = jack_port_register(r.client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(r.client, &Process, &r);
    if (!r.port || jack_activate(r.client) != 0) {
        std::fprintf(stderr, "cannot start the recorder\n");
        return 2;
    }
    // Recorded like a real-time synthesizer would receive: on a real-time thread where the system
    // allows it (the server itself may run without).
    if (!jack_is_realtime(r.client))
        jack_acquire_real_time_scheduling(jack_client_thread_id(r.client), 75);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::fprintf(stderr, "ready: %s:input at %u Hz, %u frames a period\n", jack_get_client_name(r.client),
                 jack_get_sample_rate(r.client), jack_get_buffer_size(r.client));
    while (!gQuit) {
        Drain(r, out);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    jack_deactivate(r.client);
    Drain(r, out);
    std::fprintf(stderr, "cycles %llu, dropped %llu\n", static_cast<unsigned long long>(r.cycles.load()),
                 static_cast<unsigned long long>(r.dropped.load()));
    jack_client_close(r.client);
    jack_ringbuffer_free(r.ring);
    std::fclose(out);
    return 0;
}
