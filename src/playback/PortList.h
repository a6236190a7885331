#pragma once
// The list of MIDI destinations: building it from the ports the system reports, its order, the
// choice of the destination by its saved name, and the texts when there is no port at all.
// Qt-free and RtMidi-free, so the rules are tested without a MIDI system.
//
// Threading: GUI thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/Language.h"

namespace lv {

// One port as the MIDI system reports it: its name, the API it came through ("ALSA", "JACK",
// "WinMM") and its index within that API.
struct RawPort {
    std::string Name;
    std::string Api;
    std::int32_t Id = 0;
};

// One destination of the list.
struct TDeviceList {
    std::uint32_t DeviceHandle = 0; // random 2000000 + r, given when the list is built
    std::int32_t DeviceID = 0;      // the port's index within its API
    std::string Name;
    bool VSTi = false;
    std::uint32_t VSTiHandle = 0;
    std::uint32_t VSTiUniqueID = 0;
    std::string Api;
};

// ALSA names carry the sequencer's "client:port" numbers ("FLUID Synth (1234):Synth input port
// (1234:0) 128:0"), which change between boots; without them a saved name still matches.
std::string StripAlsaPortNumbers(const std::string& name);

// r for DeviceHandle, 0 <= r < 99999.
using HandleRandom = std::function<std::uint32_t()>;
HandleRandom DefaultHandleRandom();

// The ports in list order: by name ignoring case, equal names by the decimal text of the
// index, then by the handle. ALSA numbers are stripped from the names.
std::vector<TDeviceList> BuildPortList(const std::vector<RawPort>& ports,
                                       const HandleRandom& random = DefaultHandleRandom());

// The entry named `name` (the last one when several match), or -1.
int FindDestination(const std::vector<TDeviceList>& list, const std::string& name);

// The destination at start-up without the synthesizer: the saved name's entry, else entry 0,
// whose name then replaces `midiOutputDeviceName`. -1 for an empty list.
int ChooseDestinationOnPortPath(const std::vector<TDeviceList>& list, std::string& midiOutputDeviceName);

// Appends the software synthesizer's entry (DeviceID 100) after the sorted ports; only for a
// synthesizer that loaded.
void AppendSynthEntry(std::vector<TDeviceList>& list, const std::string& name, bool ready,
                      const HandleRandom& random = DefaultHandleRandom());

// The destination at start-up with the synthesizer enabled: its name replaces the saved one, so
// every such start begins on it; when it failed to load (no entry of that name), entry 0 and
// its name. -1 for an empty list (the name is then cleared).
int ChooseDestinationOnInstrumentPath(const std::vector<TDeviceList>& list, const std::string& synthName,
                                      std::string& midiOutputDeviceName);

// The message when nothing can play (the "\r\n" inside is the line break).
std::string NoMidiInterfaceMessage(Language lang);
// Play pressed with nothing to play to: what is missing and how to get sound.
std::string NothingToPlayToMessage(Language lang);
// On this platform the message is only shown when there is neither a port nor the software
// synthesizer.
inline bool ShowNoMidiInterface(std::size_t portCount, bool synthesizerAvailable)
{
    return portCount == 0 && !synthesizerAvailable;
}

} // namespace lv
