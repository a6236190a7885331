#pragma once
// One loaded song and everything derived from it: the open workflow without its GUI steps.
// The GUI and the CLI talk to this object only; it owns no widgets and shows no messages.
//
// Threading: GUI thread only. Before Open() replaces the song the caller stops the player.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chordimport/ImportSession.h"
#include "document/TrackListGuard.h"
#include "editing/EditChords.h"
#include "editing/MtcParse.h"
#include "lyrics/ChordLines.h"
#include "song/MidiWriter.h"
#include "song/PatchTables.h"
#include "song/Song.h"
#include "stage/PageTranspose.h"
#include "util/Language.h"

namespace lv {

// How a file is read: strictly (a reading error ends the open), or tolerantly (a damaged file
// opens with what can be read around the damage; the window asks first, OpenDamagedQuestion).
enum class ReadMode { Strict, Tolerant };

// The user's settings the core reads (the GUI's settings store fills them in).
struct DocumentSettings {
    Language CurrLanguage = Language::English;
    std::int32_t PrevCommandMode = 1;
    bool UseGermanChords = false;
    std::vector<std::string> ChordTextArray; // the chord-text words (five defaults)
    std::string LyricsEncoding = "auto";     // or the encoding the user forces on lyric bytes
    bool KaraokeMarks = false;               // "\" and "<" in lyric events mark paragraphs and lines
    bool BrokenChords = true;                // the chord import may name arpeggios and picking
    ReadMode Reading = ReadMode::Strict;     // how Open reads when not told (the CLI's --tolerant)
};

// The recently used files: newest first, at most nine, compared without regard to case.
class RecentFiles {
public:
    static constexpr std::size_t kMax = 9;
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Entries() const { return entries_; }
    // The settings form: entries joined by TAB.
    std::string Joined() const;
    // Reads the settings form; entries whose file no longer exists are dropped.
    void LoadJoined(const std::string& joined, bool dropMissing = true);

private:
    std::vector<std::string> entries_;
};

class SongDocument {
public:
    SongDocument();
    ~SongDocument();

    DocumentSettings& Settings() { return settings_; }
    const DocumentSettings& Settings() const { return settings_; }
    PatchTables& Patches() { return patches_; }

    // Runs the open workflow on a file. Throws EMidiError (or std::exception for I/O) on failure;
    // a failed open leaves no song loaded. `mode` defaults to Settings().Reading. A tolerant
    // read of a file the strict read takes gives the same song; only a damaged one comes out
    // Repaired().
    void Open(const std::string& path, std::optional<ReadMode> mode = std::nullopt);
    // The same from bytes already in memory (tests, fuzzing); `name` becomes MidiFileName.
    void OpenBytes(const std::string& name, const std::string& bytes,
                   std::optional<ReadMode> mode = std::nullopt);
    void Close();

    // The song was read around the damage of its file; GetSong().Damages says what was left out
    // (DamageTexts in words). The title bar shows RepairedTitleMark.
    bool Repaired() const { return song_ && song_->Repaired(); }
    // A save to `path` would write the repaired song over the damaged file it came from: the
    // window asks first (SaveRepairedQuestion). False again once a save has replaced that file.
    bool SaveReplacesDamagedFile(const std::string& path) const;

    bool Loaded() const { return song_ && song_->MidiFileLoaded; }
    const Song& GetSong() const { return *song_; }
    Song& GetSong() { return *song_; }

    // The page as the text view shows it: each line break as "\n".
    std::string PageText() const;
    bool BeatGrid() const { return beatGrid_; }
    bool LineSynchronised() const { return lineSynchronised_; }
    bool LyricsChordsPresent() const { return lyricsChordsPresent_; }
    bool LyricsChordsNormal() const { return lyricsChordsNormal_; }

    RecentFiles& Recent() { return recent_; }

    // What decides whether a text line is a chord line, from the settings.
    ChordLineRules ChordRules() const;

    // Saving. The MIDI file carries the chords of a MIDI-track import as XF chord events.
    MidiSaveResult SaveMidi(const std::string& path, MidiSaveFormat format) const;
    enum class TextFormat { Plain, ChordPro };
    std::string ExportText(TextFormat format) const;
    MidiSaveResult SaveText(const std::string& path, TextFormat format) const;

    // The chord import dialog's state for this song (reset by every open). Prepare it with
    // PrepareImportDialog(GetSong(), ImportState(), lang) before choosing options.
    ImportDialogState& ImportState() { return import_; }
    // "Importieren" with the dialog's current options; afterwards KeySignature and, for an
    // import from MIDI tracks, ImportedXfChords describe what was imported.
    ImportRun RunChordImport();
    // "OK": the page with its chord lines goes into the lyrics track (and so into a saved file).
    void AcceptChordImport();
    // "Abbrechen" answered Yes: the page as it was before the import.
    void RemoveChordImport();

    // Set by a chord import: the key it detected ("-" none, "o" no clear key) and, for an
    // import from MIDI tracks, its chords in XF form for saving.
    std::string KeySignature = "-";
    std::vector<XFChordEvent> ImportedXfChords;

    // Writes the syllables back into the lyrics track when the text changed (the end of
    // playing does this).
    void WriteBackLyrics();

    // "Übernehmen" of the lyrics-offset dialog: moves every syllable by the offset (positive:
    // earlier) and writes them back into the lyrics track, so the player meets them at their
    // new times. False, and nothing changed, for 0 or a song without syllables.
    bool ApplyLyricsOffset(std::int32_t offsetMs);

    // -- editing the text (SongDocumentEditing.cpp)
    // The chord import put chord lines into the page.
    bool ChordsInserted() const { return import_.ChordsInserted; }
    // The edit-chords mode: the view's lines of a fresh working copy; ending it writes the tied
    // lines back, rewrites the lyrics track and keeps a backup when no import is pending.
    // Opening or closing a song drops the working copy unwritten.
    const std::vector<std::string>& BeginEditChords();
    void EndEditChords(const std::vector<std::string>& viewLines);
    bool EditChordsActive() const { return editChords_.has_value(); }
    // The MTC editor's listing of the syllables.
    std::vector<std::string> MtcListing() const;
    // The listings of the two removals; the chord-line removal also forgets the census, which
    // the end step takes again.
    std::vector<std::string> BeginChordRemoval();
    std::vector<std::string> PunctuationRemovalListing() const;
    // The end step of the MTC editor and of the removals: on success the new syllables are in the
    // lyrics track and the chord-line census is taken again (a fifth of the lines).
    MtcEndResult EndMtcEdit(const std::vector<std::string>& lines);

    // -- transposing (SongDocumentTranspose.cpp). The transposition is a way of showing and
    // playing the song; the song's own events stay as they are until a transposed save.
    int Transposition() const { return transposition_; }
    // Clamps to -12 ... +12 and rewrites the page's chord lines in the new key (from the song's
    // own chords, not from the previous transposition). Returns the transposition set.
    int SetTransposition(int semitones);
    // The song's key as the file or the chord import says it; "-" when unknown.
    std::string SongKey() const;
    // The key shown: the song's key moved by the transposition.
    std::string ShownKey() const;
    // Saves with the transposition written into notes, chord lines, key signature and XF chords
    // of the import (writeTransposed), or the song as it is with the page's own chords.
    MidiSaveResult SaveMidi(const std::string& path, MidiSaveFormat format, bool writeTransposed) const;

    // The player, once it exists: every later change of the track lists goes through it. The
    // guard must outlive the document or be reset to nullptr first.
    void SetTrackListGuard(TrackListGuard* guard) { guard_ = guard; }

private:
    // A successful save over the damaged file replaces it.
    void NoteSaved(const std::string& path, const MidiSaveResult& result) const;
    // Runs `change` of the current song's track lists through the guard, if any.
    void ChangeTrackLists(const std::function<void()>& change);

    DocumentSettings settings_;
    PatchTables patches_;
    std::unique_ptr<Song> song_;
    RecentFiles recent_;
    ImportDialogState import_;
    TrackListGuard* guard_ = nullptr;
    // The damaged file a repaired song came from, until a save replaces it (saving is const: the
    // file on disk is not part of the song).
    mutable std::string damagedFile_;
    bool beatGrid_ = false;
    bool lineSynchronised_ = false;
    bool lyricsChordsPresent_ = false;
    bool lyricsChordsNormal_ = false;
    std::optional<EditChordsCopy> editChords_;
    // The page's chord lines back in the song's own key, and again in the shown key.
    void UntransposePage();
    void TransposePage();

    int transposition_ = 0;
    std::vector<TransposedPiece> transposedPieces_;
    bool lyricsTrackTransposed_ = false; // the page was written back while transposed
};

} // namespace lv
