#pragma once
// The system's MIDI outputs for the playback session: the ports of the ALSA sequencer (or WinMM,
// CoreMIDI) through RtMidi and the MIDI inputs of a running JACK server through our own JACK
// output.
//
// Threading: GUI thread (or the command line's main thread), as the session calls it.
#include <memory>
#include <vector>

#include "PlaybackSession.h"

namespace lv {

// Every port this platform offers, each system's in its own order (see RtMidiPort.h).
std::vector<RawPort> ListMidiPorts();

std::unique_ptr<OutputSystem> MakeSystemOutputs();

} // namespace lv
