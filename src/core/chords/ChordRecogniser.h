#pragma once
// The chord recogniser: names the chord that a set of simultaneously sounding MIDI notes forms.
// It normalises the voicing (empty octaves out, an octave doubling on top off, very wide voicings
// folded), looks the exact shape up in the chord table, retries with a fixed series of
// simplifications, and as the last resort takes the lowest note off as a slash bass.
//
// Pure functions of the notes and the (read-only) table; safe to call from any thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "chords/ChordTables.h"
#include "chords/ChordTypes.h"

namespace lv {

// Looks a 48-character pattern up: the first row with exactly that topology; failing that, and
// when the pattern's top octave (positions 37 to 48) is empty, the first row with the pattern one
// octave higher. Sets Code, Name and Bass of `chord` and returns true when a row was found;
// otherwise (also for a pattern that is not 48 characters of "0"/"1") leaves `chord` as it was.
bool MatchChordTopology(std::string_view pattern, TChord& chord,
                        const ChordTable& table = ChordsRecTable());

// The same on a 48-bit pattern; the matched row, -1 none.
std::int32_t MatchChordMask(std::uint64_t pattern, const ChordTable& table);

// Recognises the notes of chord.Topology (character n + 1 = note n; characters beyond 128 are
// ignored, a shorter string counts as padded with "0"). Fills Bass, Code ("???" when no chord was
// found) and Name. `pattern` receives the 48-character pattern the recogniser worked on last; it is
// left unchanged when the recogniser stops before it has one (silence, fewer than three notes,
// all notes folded onto one).
void FindChord(TChord& chord, std::string& pattern, const ChordTable& table = ChordsRecTable());

// The recogniser's answer without strings, for callers that work on note masks.
struct ChordResult {
    std::int32_t Row = -1;       // matched row of the table, -1 none
    std::int8_t SlashBass = -1;  // pitch class appended as "/bass" to the row's name, -1 none
    bool HasPattern = false;     // the recogniser got as far as a 48-character pattern
    std::uint64_t Pattern = 0;   // that pattern (48 bits, bit i - 1 = position i)
};

// Notes 0 ... 63 in `lo`, 64 ... 127 in `hi`.
ChordResult FindChordNotes(std::uint64_t lo, std::uint64_t hi, const ChordTable& table);

// The printable name of a result ("" when none), with its slash bass.
std::string ChordResultName(const ChordResult& result, const ChordTable& table);

// Fills Bass, Code and Name of `chord` from a result.
void ApplyChordResult(const ChordResult& result, TChord& chord, const ChordTable& table);

} // namespace lv
