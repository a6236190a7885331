#pragma once
// Everything the chord import dialog computes, without the dialog: its state as plain data and
// the commands behind its buttons. The window and the command-line program both drive these.
//
// Threading: GUI thread only, with the player stopped (the syllable array and the key-signature
// event change).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chordimport/ChannelAnalysis.h"
#include "chordimport/ChordImportTypes.h"
#include "chordimport/ImportMidi.h"
#include "chords/Keys.h"
#include "song/Song.h"
#include "util/Language.h"

namespace lv {

struct ImportDialogState {
    bool Analysed = false;        // cleared when a file is opened
    bool ChordsInserted = false;  // the page holds imported chords
    ImportOptions Options;        // the dialog's boxes, buttons and offset field

    std::int32_t BassChannel = -1; // the channel found to carry the bass, -1 none
    std::array<TChordsOnChannel, 16> ChordsOnChannel;
    // The channels whose notes are mostly broken chords, with those chords added. The import
    // falls back on them (while Options.BrokenChords is set) only when the chords that sound
    // together are not enough, so every song that imports without them stays as it was.
    std::array<TChordsOnChannel, 16> BrokenChordsOnChannel;
    std::array<bool, 16> BrokenChordsFound{};
    bool BrokenChordsUsed = false; // the last import fell back on them
    std::array<std::string, 16> ChannelCaptions;

    bool XFAvailable = false;
    std::string XFCaption;
    std::vector<TChordsArrayRec> XFChordsArray;
    std::int32_t XFChordsOffset = 0;
    bool SharpPresent = false;

    std::vector<TMeasureRec> MeasuresArray;
    std::optional<KeyState> Key;
    std::vector<TChordsArrayRec> MidiChordsArray;
    std::vector<THyphenArr> ChordsArray; // the chords the last import inserted
    std::string Message = "-";           // the status line

    ChordNamer Namer;
};

// The menu command's refusal when the lyrics carry chord lines already.
std::string LyricsHaveChordsMessage(Language lang);

// The question of "Abbrechen" after an import.
std::string RemoveChordsQuestion(Language lang);

// Prepares the dialog once per file: the XF choice and spelling preset, the bass channel, and
// the analysis of every channel with its caption. Does nothing when already analysed.
// The caller checks the lyrics for chord lines first (LyricsHaveChordsMessage).
void PrepareImportDialog(Song& song, ImportDialogState& state, Language lang);

// The chord lists the import falls back on: the broken-chord lists where they were found, the
// per-channel analysis elsewhere.
std::array<TChordsOnChannel, 16> BrokenChordLists(const ImportDialogState& state);

// What a channel box counts: the per-channel analysis, or, with the broken-chord switch on and
// nothing found that sounds together, the chords from broken chords. Call again after the
// switch changed.
const TChordsOnChannel& ListedChords(const ImportDialogState& state, int channel);
void UpdateChannelCaptions(const Song& song, ImportDialogState& state);

// The status line's note of the ticked channels whose chords came from broken chords, empty
// when the last import did not fall back on them: " (gebrochene Akkorde: Kanal 3, 5)".
std::string BrokenChordsNote(const ImportDialogState& state, Language lang);

// "von Midi-Spuren" and "aus XF-Akkorde" selected.
void SelectMidiSource(ImportDialogState& state);
void SelectXFSource(ImportDialogState& state);

// The spelling boxes: clicking one leaves exactly one of the two checked.
void ClickFlat(ImportOptions& options);
void ClickSharp(ImportOptions& options);

struct ImportRun {
    ImportStatus Status = ImportStatus::Ok;
    std::string Message;  // message box text, empty when there is none
    bool Inserted = false; // the page was rebuilt with the chord list
};

// "Importieren": the chords from the chosen source, then (except when no channel is ticked or
// the song has no syllables) the insertion of the dialog's chord list into the page.
ImportRun RunImport(Song& song, ImportDialogState& state, const ImportSettings& settings,
                    Language lang);

// "Abbrechen" answered Yes: the page without the imported chords.
void RemoveImportedChords(Song& song, ImportDialogState& state);

} // namespace lv
