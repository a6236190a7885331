#pragma once
// The system's MIDI output ports through RtMidi (the ALSA sequencer here, WinMM and CoreMIDI
// elsewhere): listing them and one port as a MidiSink that sends each message the moment the
// player hands it over. JACK destinations have an output of their own (JackMidiPort.h), which
// places messages at their frame.
//
// Threading: ListMidiPorts, SetDeviceID and ProductName on the GUI thread; the MidiSink
// operations as the player calls them (always under its step mutex).
#include <memory>
#include <string>
#include <vector>

#include "MidiSink.h"
#include "PortList.h"

namespace lv {

// The output ports of the RtMidi APIs this platform uses (ALSA sequencer, WinMM or CoreMIDI), in
// the order the APIs report them. An API that cannot start (no /dev/snd/seq) contributes nothing.
std::vector<RawPort> ListRtMidiPorts();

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
    // The system's monotonic clock: a message goes out the moment it is handed over.
    std::int64_t NowNs() const override { return MonotonicNs(); }
    // Sends at once; throws MidiSinkError when the port is closed or refuses.
    bool Put(std::int64_t dueNs, const std::uint8_t* bytes, std::size_t length, std::uint64_t tag) override;

    // The name our own output port carries in the MIDI system.
    static constexpr const char* kClientName = "Lyravane 2";

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string productName_;
};

} // namespace lv
