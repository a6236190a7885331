#pragma once
// The system's MIDI inputs for the foot switch: the ALSA sequencer's ports (WinMM, CoreMIDI
// elsewhere) through RtMidi, and the MIDI outputs of other JACK clients through our own JACK
// input port. An open input hands every message to a callback on a thread of its own, never the
// real-time thread (a JACK input passes its messages through a lock-free ring to that thread).
//
// Threading: ListMidiInputs, OpenMidiInput and destruction on the GUI thread; the callback on the
// input's thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PortList.h"

namespace lv {

// The inputs in list order (by name ignoring case), ALSA numbers stripped from the names.
std::vector<TDeviceList> ListMidiInputs();

class MidiInput {
public:
    using Receive = std::function<void(const std::uint8_t* bytes, std::size_t length)>;
    virtual ~MidiInput() = default;
};

// Opens the input of an entry of ListMidiInputs; nullptr when it cannot be opened.
std::unique_ptr<MidiInput> OpenMidiInput(const TDeviceList& entry, MidiInput::Receive receive);

} // namespace lv
