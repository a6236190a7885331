/*
 * Builds the system's PlayerHost: a MIDI player ticked by its own thread on a monotonic clock,
 * sending to an RtMidi port chosen from the listed ports. The constructor lists the ports, picks
 * the destination from the saved name and writes the picked name back through the reference, or
 * clears it when none is picked or RtMidi is not built in. The timer thread starts only after a
 * port was picked.
 */
#include "PlayerHost.h"

#include <optional>

#include "Clock.h"
#include "PlayerThread.h"
#include "PortList.h"
#ifdef LYRA_HAVE_RTMIDI
#include "RtMidiPort.h"
#endif

namespace lvapp {

namespace {

class SystemPlayer final : public PlayerHost {
public:
    explicit SystemPlayer(QString& midiOutputDeviceName)
    {
#ifdef LYRA_HAVE_RTMIDI
        ports_ = lv::BuildPortList(lv::ListMidiPorts());
        portCount_ = ports_.size();
        std::string name = midiOutputDeviceName.toStdString();
        // -1 when no port could be chosen; otherwise `name` may now hold the chosen port's name.
        const int chosen = lv::ChooseDestinationOnPortPath(ports_, name);
        if (chosen >= 0) {
            midiOutputDeviceName = QString::fromStdString(name);
            SelectPort(chosen);
            StartTimer();
        } else {
            midiOutputDeviceName.clear();
        }
#else
        midiOutputDeviceName.clear();
#endif
    }

    ~SystemPlayer() override
    {
        thread_.reset(); // no tick may run once the player stops for good
        if (player_.Playing)
            player_.Stop(); // all notes off
        // The sink is let go before the port member, which is destroyed earlier than the player.
        player_.SetSink(nullptr);
    }

    lv::TMidiPlayer& Player() override { return player_; }
    std::size_t PortCount() const override { return portCount_; }
    std::vector<lv::TDeviceList> Ports() const override { return ports_; }
    bool System() const override { return true; }

    void SelectPort(int index) override
    {
#ifdef LYRA_HAVE_RTMIDI
        // An out-of-range index is ignored and keeps the current sink.
        if (index < 0 || std::size_t(index) >= ports_.size())
            return;
        try {
            port_.SetDeviceID(ports_[std::size_t(index)].Api, ports_[std::size_t(index)].DeviceID);
            player_.SetSink(&port_);
        } catch (const lv::MidiSinkError&) {
            // The port went away since it was listed: Play will simply not start.
        }
#else
        (void)index;
#endif
    }

    void StartTimer() override
    {
        // A second call makes no second thread.
        if (!thread_)
            thread_.emplace(clock_, [this] { player_.PlayerTimerTimer(); });
    }

private:
    std::vector<lv::TDeviceList> ports_;
    lv::MonotonicClock clock_;
    lv::TMidiPlayer player_{clock_};
#ifdef LYRA_HAVE_RTMIDI
    lv::RtMidiPort port_;
#endif
    std::size_t portCount_ = 0;
    std::optional<lv::PlayerThread> thread_; // last: destroyed (joined) first
};

} // namespace

std::unique_ptr<PlayerHost> MakeSystemPlayer(QString& midiOutputDeviceName)
{
    return std::make_unique<SystemPlayer>(midiOutputDeviceName);
}

} // namespace lvapp
