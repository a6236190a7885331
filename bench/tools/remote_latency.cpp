// How fast the window answers its foot switch, over a real JACK server. The window (offscreen,
// on the system's playback session, without the synthesizer) plays to DESTINATION; its remote
// input listens to a pedal of this program's own, "lvpedal:out", on which it has learnt
// controller 64 as Play / Stop and controller 65 as Stop and back to the start. Each round the
// pedal presses 64 (the song starts from its first note, at time 0), then 64 again (it stops),
// then 65 (back to the start, for the next round), each after a random wait and at a random frame
// of its cycle. Every press is written on stdout as "start FRAME CYCLE", "stop ..." or
// "rewind ...": the JACK frame it was sent at and the first frame of its cycle. A recorder at DESTINATION stamps what arrives with the same
// clock; bench/remote_latency.sh pairs the two.
//
// Usage: remote_latency DESTINATION ROUNDS [SEED]
// Run it with its own XDG_CONFIG_HOME (its settings are written there) and QT_QPA_PLATFORM.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <QApplication>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "AppTestSupport.h"
#include "RemoteInput.h"

using namespace lvtest;

namespace {

// A pedal's MIDI output in JACK: sends one controller press when asked, at a chosen offset of
// the next cycle, and keeps the frame it went out at.
class Pedal {
public:
    Pedal()
    {
        jack_status_t status{};
        client_ = jack_client_open("lvpedal", JackNoStartServer, &status);
        if (!client_)
            return;
        port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, &Pedal::Process, this);
        if (!port_ || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~Pedal()
    {
        if (client_)
            jack_client_close(client_);
    }
    bool Ready() const { return client_ != nullptr; }
    std::uint32_t Period() const { return jack_get_buffer_size(client_); }

    // Presses `controller` at `offset` frames into the next cycle; the frame it was sent at and
    // its cycle's first frame, or nothing when no cycle ran within a second.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Press(int controller, std::uint32_t offset)
    {
        controller_ = controller;
        offset_ = offset;
        state_.store(1, std::memory_order_release);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (state_.load(std::memory_order_acquire) != 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (state_.exchange(0) != 2)
            return std::nullopt;
        return std::pair{sentAt_, sentAt_ - offsetUsed_};
    }

private:
    static int Process(jack_nframes_t frames, void* user)
    {
        auto* me = static_cast<Pedal*>(user);
        void* buffer = jack_port_get_buffer(me->port_, frames);
        jack_midi_clear_buffer(buffer);
        int expected = 1;
        if (me->state_.load(std::memory_order_acquire) == 1) {
            const std::uint32_t offset = me->offset_ < frames ? me->offset_ : frames - 1;
            const std::uint8_t press[3] = {0xB0, std::uint8_t(me->controller_), 127};
            if (jack_midi_event_write(buffer, offset, press, 3) == 0) {
                // Stamped as the recorder stamps: the cycle's first frame plus the offset.
                me->sentAt_ = std::uint64_t(jack_last_frame_time(me->client_)) + offset;
                me->offsetUsed_ = offset;
                me->state_.compare_exchange_strong(expected, 2, std::memory_order_acq_rel);
            }
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    int controller_ = 0;
    std::uint32_t offset_ = 0;
    std::uint64_t sentAt_ = 0;
    std::uint32_t offsetUsed_ = 0;
    std::atomic<int> state_{0}; // 0 idle, 1 press in the next cycle, 2 pressed
};

// A minute of quarter notes on channel 1, the first at time 0; nothing comes before it.
Bytes RoundSong()
{
    Track t;
    t.Ev(0, {0x90, 60, 100}).Ev(240, {0x80, 60, 0});
    for (int beat = 1; beat < 120; ++beat)
        t.Ev(240, {0x90, 62 + beat % 5, 90}).Ev(240, {0x80, 62 + beat % 5, 0});
    t.End(0);
    Track head;
    head.Tempo(0, 500000).TimeSig(0, 4, 2).End(0);
    return Smf(1, 480, {head, t});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s DESTINATION ROUNDS [SEED]\n", argv[0]);
        return 1;
    }
    const QString destination = QString::fromLocal8Bit(argv[1]);
    const int rounds = std::atoi(argv[2]);
    std::mt19937 random(argc == 4 ? unsigned(std::atol(argv[3])) : std::random_device{}());
    QApplication app(argc, argv);

    Pedal pedal;
    if (!pedal.Ready()) {
        std::fprintf(stderr, "no JACK server\n");
        return 2;
    }
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    StartWindowTest(dialogs, dir);
    StoreRaw("VSTiEnabled", false);
    StoreRaw("MidiOutputDeviceName", destination);
    StoreRaw("RemoteInputName", QStringLiteral("lvpedal:out"));
    StoreRaw("RemoteMap", QStringLiteral("cc:1:64=PlayStop;cc:1:65=StopRewind"));
    auto window = MakeTestWindow(*dir, lvapp::SessionFactory{});
    OpenInWindow(*window, dialogs, *dir, RoundSong());
    if (window->Remote().OpenName() != QStringLiteral("lvpedal:out")) {
        std::fprintf(stderr, "the window's remote input did not open\n");
        return 2;
    }

    int failed = 0;
    std::thread presses([&] {
        std::uniform_int_distribution<std::uint32_t> offset(0, pedal.Period() - 1);
        auto wait = [&random](int fromMs, int toMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(fromMs, toMs)(random)));
        };
        auto press = [&](const char* what, int controller) {
            if (const auto sent = pedal.Press(controller, offset(random)))
                std::printf("%s %llu %llu\n", what, static_cast<unsigned long long>(sent->first),
                            static_cast<unsigned long long>(sent->second));
            else
                ++failed;
            std::fflush(stdout);
        };
        wait(500, 500); // the window settles
        for (int i = 0; i < rounds && !failed; ++i) {
            press("start", 64);
            wait(400, 1200);
            press("stop", 64);
            wait(300, 500); // the port closes after the stop messages went out
            press("rewind", 65);
            wait(200, 600);
        }
        // exit, not quit: quit asks the window to close first, and it may say no.
        QMetaObject::invokeMethod(&app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    app.exec();
    presses.join();
    for (const ShownMessage& m : dialogs.Messages)
        std::fprintf(stderr, "window said: %s\n", qPrintable(m.Text));
    window.reset(); // the window's input leaves before the pedal
    if (failed)
        std::fprintf(stderr, "a press found no JACK cycle\n");
    return failed ? 2 : 0;
}
