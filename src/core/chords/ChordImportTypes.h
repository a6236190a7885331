#pragma once
// Records of the chord import: the per-channel chord lists, the measure grid the detected chords
// are laid over, the chord lists handed from the import to the insertion, and the plain state of
// the import dialog (so the dialog and the command-line program share one engine).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lv {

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

// The chords one channel carries, with their number and the ticks they cover.
struct TChordsOnChannel {
    std::vector<TChordsArr> ChordsArray;
    std::int32_t Count = 0;
    std::int32_t Coverage = 0;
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

// The detected key of a song.
struct KeyState {
    std::string KeySignature = "-"; // a key name, "-" none found, "o" no clear key
    char KeySignType = '-';         // '-', '#' or 'b'
    std::string KeySignLastChord;   // the chord the fallback falls back on (recogniser spelling)
    std::string ScalePattern;       // pitch classes of the last chord set tried, 12 x "0"/"1"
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
};

// Settings of the user that the import reads.
struct ImportSettings {
    bool UseGermanChords = false;
    std::vector<std::string> ChordTextArray; // the chord-text words
};

} // namespace lv
