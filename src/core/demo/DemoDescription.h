#pragma once
// The readable description of the demo song (data/demo/amazing-grace.song-description) and its
// reader.
//
// Settings come first as "name: value" (title, credit, ticks, tempo, time, key, upbeat,
// melody-program, piano-program, bass-program, piano, bass, drums); then the sections [tune]
// (one line of notes "pitch/length" per line of the lyrics, "~" ties, "|" checked bar lines),
// [chords] (one chord per bar for each tune line, separated by "|") and one [verse] per verse
// (the syllables under the tune's notes; "-" joins a syllable to the next, "_" holds one over
// another note). A line starting with "#" is a comment. The description file itself explains
// the notation to its reader.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/Language.h"

namespace lv {

enum class PianoStyle { Beats, Bar };
enum class BassStyle { Root, RootFifth };
enum class DrumStyle { KickHat, None };

struct TuneNote {
    int Pitch = -1;          // MIDI note number, -1 for a rest
    std::int32_t Start = 0;  // ticks from the tune's first note
    std::int32_t Length = 0;
};

struct TuneLine {
    std::vector<TuneNote> Notes; // tied notes already joined
    std::int32_t Start = 0;
    std::int32_t End = 0;
    int SourceLine = 0;
};

struct BarChord {
    std::array<std::uint8_t, 4> Xf{}; // XF bytes: root, type, bass note, bass type
    int RootClass = 0;
    int BassClass = -1;               // -1: the root is the bass
    const std::vector<int>* Intervals = nullptr; // semitones above the root of a block chord
};

struct DemoDescription {
    std::string Title;
    std::string Credit;
    int Ticks = 480;
    int Bpm = 100;
    int Numerator = 4;
    int Denominator = 4;
    int KeySharps = 0;
    bool KeyMinor = false;
    int Upbeat = 0;
    int MelodyProgram = 0;
    int PianoProgram = 0;
    int BassProgram = 33;
    PianoStyle Piano = PianoStyle::Beats;
    BassStyle Bass = BassStyle::RootFifth;
    DrumStyle Drums = DrumStyle::KickHat;

    std::vector<TuneLine> Tune;
    std::vector<std::vector<BarChord>> Chords;                // per tune line, one per bar
    std::vector<std::vector<std::vector<std::string>>> Verses; // verse, line, syllable tokens

    std::int32_t Beat() const { return Ticks * 4 / Denominator; }
    std::int32_t Bar() const { return Beat() * Numerator; }
    // Where the tune's first note lies in the song: an upbeat sits at the end of bar 1.
    std::int32_t TuneStart() const { return Upbeat > 0 ? Bar() - Upbeat * Beat() : 0; }
    std::int32_t TuneLength() const { return Tune.empty() ? 0 : Tune.back().End; }
};

// Reads the description into `out`. Returns the first fault as "Line N: ..." in the given
// language, or an empty string.
std::string ReadDemoDescription(std::string_view text, Language lang, DemoDescription& out);

} // namespace lv
