// The channel analysis names its note sets through the recogniser.
#include "chordimport/ChannelAnalysis.h"
#include "chords/ChordRecogniser.h"

namespace lv {

RecognisedChord ChordNamer::RecogniseUncached(const NoteSet& notes)
{
    const ChordTable& table = ChordsRecTable();
    // The recogniser gets the note set as its two 64-bit halves, notes 0 to 63 and 64 to 127.
    const ChordResult result = FindChordNotes(notes.Lo, notes.Hi, table);
    RecognisedChord out;
    // A negative Row means no table row matched, so the record keeps Found false, an empty name
    // and zero codes.
    if (result.Row < 0)
        return out;
    // The root, type and bass codes come from the matched row; the printed name comes from the
    // result and the table together.
    const T_ChordsRec& row = table.ChordsRec[static_cast<std::size_t>(result.Row)];
    out.Found = true;
    out.Name = ChordResultName(result, table);
    out.Root = row.ChordRoot;
    out.Type = row.ChordType;
    out.Bass = row.Bass;
    return out;
}

} // namespace lv
