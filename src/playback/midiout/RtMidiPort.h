#pragma once
// The system's MIDI output ports through RtMidi: listing them and one port as a MidiSink.
//
// Threading: ListMidiPorts, SetDeviceID and ProductName on the GUI thread; the MidiSink
// operations as the player calls them (always under its step mutex).
#include <memory>
#include <string>
#include <vector>

#include "MidiSink.h"
#include "PortList.h"

namespace lv {

// Every output port of the APIs this platform uses (ALSA sequencer and JACK, or WinMM), in the
// order the APIs report them. An API that cannot start (no JACK server, no /dev/snd/seq)
// contributes nothing.
std::vector<RawPort> ListMidiPorts();

class RtMidiPort final : public MidiSink {
public:
    RtMidiPort();
    ~RtMidiPort() override;

    // Selects a port while closed; throws MidiSinkError "Change to DeviceID while device was open"
    // or "Invalid device ID".
    void SetDeviceID(const std::string& api, int deviceId);
    const std::string& ProductName() const { return productName_; }

    bool Open() override;
    void Close() noexcept override;
    void PutShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    void PutLong(const std::uint8_t* bytes, std::size_t length) override;

    // The name our own output port carries in the MIDI system.
    static constexpr const char* kClientName = "Lyravane 2";

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string productName_;
};

// Switching the destination to a port (options dialog): close, select, and see that it opens.
// Any error is ignored; Play then simply does nothing with a port that cannot open.
void SwitchToPort(RtMidiPort& port, const TDeviceList& entry);

} // namespace lv
