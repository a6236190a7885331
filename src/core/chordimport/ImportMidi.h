#pragma once
// Chords from MIDI tracks: the per-channel chords laid over a grid of measures and beats, one
// chord per beat where the harmony is clear, corrected by the bass at the start of each measure,
// thinned to the changes, spelled for the detected key.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chordimport/ChannelAnalysis.h"
#include "chordimport/ChordImportTypes.h"
#include "chords/Keys.h"
#include "song/Song.h"
#include "util/Language.h"

namespace lv {

enum class ImportStatus {
    Ok,
    NoChannelSelected, // nothing is imported or inserted
    NoUsableChords,
    TooFewChords,
    NoChordsFound,
    NoSyllables,       // XF chords, but the song has no syllables to stand above
};

struct MidiImportResult {
    ImportStatus Status = ImportStatus::Ok;
    std::string Message;     // the message box text when Status is not Ok (empty for NoSyllables)
    std::string StatusText;  // the dialog's status line after a successful import
    std::int32_t BassChannel = -1;    // the bass channel this import used
    std::int32_t LeadingChannel = -1;
    std::vector<TMeasureRec> MeasuresArray;
    std::optional<KeyState> Key;      // set once the key was detected
    bool KeyWritten = false;          // the song's key-signature event was rewritten
    bool Flat = true;                 // the spelling boxes after the key detection
    bool Sharp = false;
    std::vector<TChordsArrayRec> MidiChordsArray;
    // The chords to insert; nullopt where the dialog keeps its list from before.
    std::optional<std::vector<THyphenArr>> ChordsArray;
};

// The beat's chord from one channel's chords: the chord covering more than a third of the beat
// window [windowStart, windowEnd]; nullptr when none does.
const TChordsArr* ChooseBeatChord(const std::vector<TChordsArr>& chords, std::int32_t windowStart,
                                  std::int32_t windowEnd);

// The "Importieren" command with "from MIDI tracks" selected. Writes the song's key signature
// when a key is found.
MidiImportResult ImportFromMidiTracks(Song& song, const std::array<TChordsOnChannel, 16>& channels,
                                      const ImportOptions& options, const ImportSettings& settings,
                                      Language lang, ChordNamer& namer);

} // namespace lv
