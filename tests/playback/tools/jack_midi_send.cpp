// A JACK MIDI sender for the peer tests: connects a MIDI output port to DESTINATION, sends the
// message given in hexadecimal bytes in one process cycle, and ends once that cycle has run.
// Usage: jack_midi_send DESTINATION HEX... (e.g. "Lyravane 2 remote:remote in" B0 40 7F)
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

struct Sender {
    jack_port_t* port = nullptr;
    std::vector<std::uint8_t> message;
    std::atomic<int> state{0}; // 0 wait, 1 send in the next cycle, 2 sent
};

int Process(jack_nframes_t frames, void* user)
{
    auto* s = static_cast<Sender*>(user);
    void* buffer = jack_port_get_buffer(s->port, frames);
    jack_midi_clear_buffer(buffer);
    int expected = 1;
    if (s->state.compare_exchange_strong(expected, 2))
        jack_midi_event_write(buffer, 0, s->message.data(), s->message.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DESTINATION HEX...\n", argv[0]);
        return 1;
    }
    Sender s;
    for (int i = 2; i < argc; ++i)
        s.message.push_back(std::uint8_t(std::strtoul(argv[i], nullptr, 16)));
    jack_status_t status{};
    jack_client_t* client = jack_client_open("lvsend", JackNoStartServer, &status);
    if (!client) {
        std::fprintf(stderr, "no JACK server\n");
        return 2;
    }
    s.port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, &Process, &s);
    if (!s.port || jack_activate(client) != 0 || jack_connect(client, jack_port_name(s.port), argv[1]) != 0) {
        std::fprintf(stderr, "cannot connect to %s\n", argv[1]);
        jack_client_close(client);
        return 2;
    }
    // The connection reaches the server's graph a cycle or two later.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!jack_port_connected_to(s.port, argv[1]) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    s.state = 1;
    while (s.state != 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the cycle that carries it ends
    jack_client_close(client);
    return s.state == 2 ? 0 : 2;
}
