#pragma once
// The demo song that ships with the program, generated from a readable description
// (data/demo/amazing-grace.song-description) instead of being edited in a sequencer, so every
// byte of it can be reviewed and regenerated. The description has no ".txt" name, so saving
// the demo song's text never offers to overwrite it.
//
// The description gives the settings (title, time base, tempo, time signature, key, upbeat,
// sounds, accompaniment patterns), the tune line by line as notes with lengths, one chord per
// bar for each tune line, and the syllables of each verse under the notes. The song plays the
// tune once per verse. The song built from it has the shape the reader leaves behind:
//   track 0  conductor: title, credit, tempo, time signature, key signature
//   track 1  melody, channel 1         track 2  piano block chords, channel 2
//   track 3  bass, channel 3           track 4  drums, channel 10
//   last     the lyrics track: one lyric event per syllable, "/" in front of the first syllable
//            of a line, a carriage return after the last syllable of a verse
// and the chords come as XF chord events (one at every change of chord) for the writer's own
// chord track.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "song/MidiWriter.h"
#include "song/Song.h"
#include "util/Language.h"

namespace lv {

struct DemoSong {
    Song Model;                      // the tracks as above; not "loaded" (no time map, no syllables)
    std::vector<XFChordEvent> Chords; // for BuildMidiFile's chord track
    std::string Error;               // empty when built; otherwise the first fault with its line
    bool Ok() const { return Error.empty(); }
};

DemoSong BuildDemoSong(std::string_view description, Language lang = Language::English);

struct DemoFile {
    std::string Bytes; // a Standard MIDI File of format 1
    std::string Error;
    bool Ok() const { return Error.empty(); }
};

// BuildDemoSong written out by the song writer, chords in a track of their own.
DemoFile BuildDemoFile(std::string_view description, Language lang = Language::English);

} // namespace lv
