#pragma once
// Chords from broken chords: accompaniments that play their harmony one note after another
// (arpeggios, finger picking, a piano with the pedal down) never sound three notes at once,
// so the per-channel analysis finds almost nothing there. This analysis gathers the notes that
// are struck or still sound within a window of the measure, weighs them by how long they sound
// and whether they fall on a beat, and names what stays with the same recogniser. It fills the
// gaps of the per-channel list and never replaces a chord that list found.
#include <cstdint>
#include <vector>

#include "chordimport/ChannelAnalysis.h"
#include "chordimport/ChordImportTypes.h"
#include "song/Song.h"

namespace lv {

// The per-channel analysis found almost nothing on the channel: fewer chords than a quarter of
// the measures in which the channel strikes a note.
bool NeedsBrokenChordAnalysis(const Song& song, int channel, const TChordsOnChannel& found);

// The channel's chords in the per-channel list's form: `found` as it is, with the chords of
// the broken-chord analysis added where `found` has none. `bassChannel` (-1 none) guides where
// the harmony moves within a measure.
std::vector<TChordsArr> AnalyseBrokenChords(const Song& song, int channel, int bassChannel,
                                            const std::vector<TChordsArr>& found, ChordNamer& namer);

} // namespace lv
