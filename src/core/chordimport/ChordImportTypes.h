#pragma once
// Records of the chord import: the per-channel chord lists, the chord lists handed from the
// import to the insertion, and the plain state of the import dialog (so the dialog and the
// command-line program share one engine). The chord, measure and key records the key detection
// reads as well live with the chord engine in chords/ChordTypes.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chords/ChordTypes.h"

namespace lv {

// The chords one channel carries, with their number and the ticks they cover.
struct TChordsOnChannel {
    std::vector<TChordsArr> ChordsArray;
    std::int32_t Count = 0;
    std::int32_t Coverage = 0;
};

// A chord with its XF chord-event data (the MIDI list) or its estimated offset (the XF list).
struct TChordsArrayRec {
    std::string Chord;
    std::string NewMeta;          // the 7 data bytes of an XF chord meta event
    std::int32_t Offset = 0;
    std::int32_t TickPosition = 0;
    std::int32_t TimePosition = 0;
};

// One chord handed to the insertion: the name as it will be printed and its song position.
struct THyphenArr {
    std::string Chord;
    std::uint8_t ChordType = 0;
    std::int32_t Offset = 0;
    std::int32_t SongPosition = 0;
    std::string Text;
};

enum class ChordSource { XFChords, MidiTracks };

// What the user chooses in the import dialog.
struct ImportOptions {
    ChordSource Source = ChordSource::MidiTracks;
    std::array<bool, 16> Channels{}; // ticked channel boxes
    std::int32_t BassChannel = -1;   // the checked bass button, -1 none
    bool Flat = true;                // the "b" box
    bool Sharp = false;              // the "#" box
    std::int32_t Offset = 0;         // ticks, 0 ... 1000
    bool BrokenChords = true;        // "Gebrochene Akkorde erkennen"
};

// Settings of the user that the import reads.
struct ImportSettings {
    bool UseGermanChords = false;
    std::vector<std::string> ChordTextArray; // the chord-text words
};

} // namespace lv
