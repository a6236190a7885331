/*
 * Gathers the MIDI output ports of every system built in and makes a sink for the entry the user
 * picked. The session lists ports through ListPorts and then asks MakePort for one. Which systems
 * exist is fixed when compiling, by LYRA_HAVE_RTMIDI and LYRA_HAVE_JACK.
 */
#include "SystemOutputs.h"

#ifdef LYRA_HAVE_RTMIDI
#include "RtMidiPort.h"
#endif
#ifdef LYRA_HAVE_JACK
#include "JackMidiPort.h"
#endif

namespace lv {

std::vector<RawPort> ListMidiPorts()
{
    std::vector<RawPort> ports;
#ifdef LYRA_HAVE_RTMIDI
    ports = ListRtMidiPorts();
#endif
#ifdef LYRA_HAVE_JACK
    // JACK ports are appended after the RtMidi ports, so the list stays grouped by system.
    for (RawPort& p : ListJackMidiPorts())
        ports.push_back(std::move(p));
#endif
    return ports;
}

namespace {

class SystemOutputs final : public OutputSystem {
public:
    std::vector<RawPort> ListPorts() override { return ListMidiPorts(); }

    std::unique_ptr<MidiSink> MakePort(const TDeviceList& entry) override
    {
#ifdef LYRA_HAVE_JACK
        // A JACK entry is matched by its name only, not by its DeviceID.
        if (entry.Api == "JACK")
            return std::make_unique<JackMidiPort>(entry.Name);
#endif
#ifdef LYRA_HAVE_RTMIDI
        // Selected and opened once on trial; a port that does not open stays chosen, and Play
        // then simply does not start.
        auto port = std::make_unique<RtMidiPort>();
        try {
            port->SetDeviceID(entry.Api, entry.DeviceID);
            if (port->Open())
                port->Close();
        } catch (const MidiSinkError&) {
        }
        return port;
#else
        (void)entry;
        // Without RtMidi built in, only JACK entries give a sink; any other entry gives nullptr.
        return nullptr;
#endif
    }
};

} // namespace

std::unique_ptr<OutputSystem> MakeSystemOutputs() { return std::make_unique<SystemOutputs>(); }

} // namespace lv
