#pragma once
// The chord being recognised, shared by the recogniser and its callers (channel analysis, import).
// The per-channel and per-measure records of the import live in ChordImportTypes.h.
#include <cstdint>
#include <string>

namespace lv {

struct TChord {
    std::uint8_t Bass = 0;         // out: the bass lies this many semitones below the root, 0 none
    std::string Code = "???";      // out: "???" none, else two bytes: XF root code, chord-type code
    std::int32_t Duration = 0;     // not used by the recogniser
    std::int32_t EndPosition = 0;  // not used by the recogniser
    std::string Name;              // out: for example "Dm7" or "G7(9)/C"
    std::int32_t StartPosition = 0; // not used by the recogniser
    std::string Topology;          // in: 128 characters, character n + 1 is "1" when note n sounds
    std::uint32_t Value = 0;       // not used by the recogniser

    bool Found() const { return Code != "???"; }
};

} // namespace lv
