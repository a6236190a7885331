#pragma once
// The chord being recognised, shared by the recogniser and its callers (channel analysis, import),
// and the records the key detection reads: chords over a span of ticks, the measure grid they
// are laid over, and the detected key. The import's own records live in
// chordimport/ChordImportTypes.h.
#include <array>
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

// One chord of a channel (as the channel analysis finds it) or of one beat of a measure.
struct TChordsArr {
    std::string Chord;            // chord name, empty for none
    std::uint8_t ChordType = 127; // 127 for none
    bool Double = false;
    std::int32_t Offset = 0;
    std::string Text;
    std::int32_t TicksLeft = 0;   // start (the last note-on of the chord's notes)
    std::int32_t TicksLength = 0;
    std::int32_t TicksRight = 0;  // end
    std::string Topology;         // the chord's note set, one character per MIDI note
};

inline constexpr int kMaxBeatsInMeasure = 17;

struct TMeasureRec {
    std::int32_t BassNote = 0;    // pitch class of the measure's bass note
    std::string BassStr;          // its name; empty when the measure has no separate bass
    std::array<TChordsArr, kMaxBeatsInMeasure> Beats{};
    std::int32_t BeatsElm = 0;
    std::int32_t SongPosition = 0;
    std::string Topology;
};

// The detected key of a song.
struct KeyState {
    std::string KeySignature = "-"; // a key name, "-" none found, "o" no clear key
    char KeySignType = '-';         // '-', '#' or 'b'
    std::string KeySignLastChord;   // the chord the fallback falls back on (recogniser spelling)
    std::string ScalePattern;       // pitch classes of the last chord set tried, 12 x "0"/"1"
};

} // namespace lv
