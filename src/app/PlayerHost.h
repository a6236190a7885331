#pragma once
// The player the main window drives, together with the clock it runs on, the output it sends to
// and the thread that ticks it. The program makes the system's one (RtMidi ports, the monotonic
// clock, the 1 ms timer thread); the window tests hand in one with a virtual clock and a
// recording output, and tick it themselves.
//
// Threading: created, used and destroyed on the GUI thread. Destroying it stops the timer
// thread (joined) before the player goes.
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "MidiPlayer.h"
#include "PortList.h"
#include "document/TrackListGuard.h"

namespace lvapp {

class PlayerHost {
public:
    virtual ~PlayerHost() = default;
    virtual lv::TMidiPlayer& Player() = 0;
    // MIDI output ports found at start.
    virtual std::size_t PortCount() const = 0;
    // Those ports in list order, and the choice of one as the output (the synthesizer's start-up
    // falls back to a port when it cannot play).
    virtual std::vector<lv::TDeviceList> Ports() const { return {}; }
    virtual void SelectPort(int /*index*/) {}
    // Starts the 1 ms timer if it does not run yet (the synthesizer plays without any port).
    virtual void StartTimer() {}
    // Whether this is the system's player, which the built-in synthesizer may join.
    virtual bool System() const { return false; }
};

// Chooses the port saved as `midiOutputDeviceName` (the first port in name order when that one
// is gone, whose name then replaces it in memory). The timer thread runs only when there is a
// port to play to.
std::unique_ptr<PlayerHost> MakeSystemPlayer(QString& midiOutputDeviceName);

// Makes the player for a window; `midiOutputDeviceName` as above.
using PlayerFactory = std::function<std::unique_ptr<PlayerHost>(QString& midiOutputDeviceName)>;

// The document changes the track lists only while no play step runs.
class PlayerTrackListGuard final : public lv::TrackListGuard {
public:
    explicit PlayerTrackListGuard(lv::TMidiPlayer& player) : player_(player) {}
    void ChangeTrackLists(const std::function<void()>& change) override { player_.ChangeTracks(change); }

private:
    lv::TMidiPlayer& player_;
};

} // namespace lvapp
