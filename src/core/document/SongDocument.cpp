/*
 * Holds the recent-files list and the one loaded song with what is derived from it. Close resets
 * all song-derived state; OpenBytes calls it first and takes the new song only once the whole open
 * succeeded. A chord import and its removal run between UntransposePage and TransposePage, so they
 * work in the song's own key. Changes of the track lists go through ChangeTrackLists, which also
 * notes when the page was written back while transposed; saving works on the song, or on a copy
 * when an encoding mark must be added.
 */
#include "document/SongDocument.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "export/TextExport.h"
#include "document/OpenWorkflow.h"
#include "lyrics/LyricsOffset.h"
#include "lyrics/LyricsSource.h"
#include "lyrics/LyricsText.h"
#include "song/MidiDecoder.h"
#include "song/MidiError.h"
#include "song/XfChords.h"
#include "timebase/TimeMap.h"

namespace lv {
namespace {

std::string Lower(std::string s)
{
    // Byte by byte, so paths are compared case-insensitively without any decoding.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Paths are UTF-8 everywhere in the program; the conversion matters on Windows only.
std::filesystem::path PathOf(const std::string& utf8)
{
    // The bytes are taken as UTF-8 through std::u8string, not in the system's narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Two names of one file: the same file on disk, or (where it does not exist) the same path.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // equivalent gives false and sets `ec` when a file does not exist; the fallback then compares
    // normalised paths, so "a/../song.mid" and "song.mid" match for a file not yet written.
    if (std::filesystem::equivalent(PathOf(a), PathOf(b), ec))
        return true;
    const auto normal = [](const std::string& p) {
        std::error_code error;
        return std::filesystem::weakly_canonical(PathOf(p), error).lexically_normal();
    };
    return normal(a) == normal(b);
}

} // namespace

void RecentFiles::Remove(const std::string& path)
{
    const std::string key = Lower(path);
    // Removes every entry that differs from `path` only in case.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const std::string& e) { return Lower(e) == key; }),
                   entries_.end());
}

void RecentFiles::Add(const std::string& path)
{
    // Removing first keeps one entry per file, and the new spelling goes to the front; the oldest
    // entries fall off after nine.
    Remove(path);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kMax)
        entries_.resize(kMax);
}

std::string RecentFiles::Joined() const
{
    std::string out;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i)
            out += '\t';
        out += entries_[i];
    }
    return out;
}

void RecentFiles::LoadJoined(const std::string& joined, bool dropMissing)
{
    entries_.clear();
    std::string item;
    std::istringstream in(joined);
    while (std::getline(in, item, '\t')) {
        // A trailing carriage return is cut from each entry, so a CRLF-written value reads the
        // same.
        if (!item.empty() && item.back() == '\r')
            item.pop_back();
        if (item.empty())
            continue;
        std::error_code ec;
        // A failing existence check counts as missing, so that entry is dropped as well.
        if (dropMissing && !std::filesystem::exists(item, ec))
            continue;
        // Entries past nine are ignored; duplicates are not merged here.
        if (entries_.size() < kMax)
            entries_.push_back(item);
    }
}

SongDocument::SongDocument()
{
    settings_.ChordTextArray = DefaultChordTextWords();
}
SongDocument::~SongDocument() = default;

void SongDocument::Close()
{
    song_.reset();
    editChords_.reset();
    import_ = ImportDialogState{};
    // The dialog state is reset but keeps the user's broken-chords setting.
    import_.Options.BrokenChords = settings_.BrokenChords;
    KeySignature = "-";
    ImportedXfChords.clear();
    transposition_ = 0;
    transposedPieces_.clear();
    lyricsTrackTransposed_ = false;
    beatGrid_ = lineSynchronised_ = lyricsChordsPresent_ = lyricsChordsNormal_ = false;
    damagedFile_.clear();
}

void SongDocument::Open(const std::string& path, std::optional<ReadMode> mode)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) {
        // An unreadable file still drops the current song, so every failed open leaves none
        // loaded.
        Close();
        throw EMidiError(Pick(settings_.CurrLanguage, "Datei kann nicht gelesen werden: ",
                              "Cannot read file: ") + path);
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OpenBytes(path, bytes, mode);
}

void SongDocument::OpenBytes(const std::string& name, const std::string& bytes, std::optional<ReadMode> mode)
{
    // The old song goes first; a failed open leaves none, and nothing half-built is visible.
    Close();
    // An explicit `mode` wins over the settings' reading mode.
    OpenedSong opened =
        OpenSongBytes(name, bytes, patches_,
                      {settings_.CurrLanguage, settings_.PrevCommandMode, ChordRules(),
                       settings_.LyricsEncoding, settings_.KaraokeMarks,
                       mode.value_or(settings_.Reading) == ReadMode::Tolerant});
    const LyricsOpenResult& text = opened.Text;
    song_ = std::move(opened.song);
    beatGrid_ = text.BeatGrid;
    lineSynchronised_ = text.LineSynchronised;
    lyricsChordsPresent_ = text.Census.LyricsChordsPresent;
    lyricsChordsNormal_ = text.Census.LyricsChordsNormal;
    // The name is kept for SaveReplacesDamagedFile's comparison.
    if (song_->Repaired())
        damagedFile_ = name;
    // Reached only when the open succeeded, so a failed file never enters the list.
    recent_.Add(name);
}

bool SongDocument::SaveReplacesDamagedFile(const std::string& path) const
{
    // damagedFile_ is cleared after a successful save over that file, so this holds only until
    // then.
    return Repaired() && !damagedFile_.empty() && SameFile(path, damagedFile_);
}

void SongDocument::NoteSaved(const std::string& path, const MidiSaveResult& result) const
{
    // A failed save keeps the damaged file recorded, so the next save asks again.
    if (result.Ok() && SaveReplacesDamagedFile(path))
        damagedFile_.clear();
}

ChordLineRules SongDocument::ChordRules() const
{
    return {settings_.UseGermanChords, settings_.ChordTextArray};
}

std::string SongDocument::PageText() const
{
    return song_ ? PageDisplayText(*song_) : std::string();
}

} // namespace lv

namespace lv {

MidiSaveResult SongDocument::SaveMidi(const std::string& path, MidiSaveFormat format) const
{
    std::optional<TypMidiEvent> mark = LyricsEncodingMark(*song_);
    MidiSaveResult result;
    if (!mark) {
        result = SaveMidiFile(path, *song_, format, settings_.CurrLanguage, ImportedXfChords);
    } else {
        // The encoding mark goes into a copy, so the document's song is left as it was.
        Song copy = *song_;
        AddLyricsEncodingMark(copy, std::move(*mark));
        result = SaveMidiFile(path, copy, format, settings_.CurrLanguage, ImportedXfChords);
    }
    NoteSaved(path, result);
    return result;
}

std::string SongDocument::ExportText(TextFormat format) const
{
    if (!song_)
        return {};
    const std::vector<std::string> lines = PageLines(*song_);
    if (format == TextFormat::Plain)
        return PlainTextExport(lines, PlatformLineEnd());
    // ChordPro gets the shown key when transposed, otherwise the key the chord import found.
    return ChordProExport(lines, {TitleFromFileName(song_->MidiFileName), transposition_ ? ShownKey() : KeySignature},
                          ChordRules(),
                          PlatformLineEnd());
}

MidiSaveResult SongDocument::SaveText(const std::string& path, TextFormat format) const
{
    return WriteFileReplacing(path, ExportText(format), settings_.CurrLanguage);
}

} // namespace lv

namespace lv {

ImportRun SongDocument::RunChordImport()
{
    // The import reads and writes the page in the song's own key; a transposition is laid on
    // its chord lines again afterwards, in the key it found.
    UntransposePage();
    const ImportRun run =
        RunImport(*song_, import_, {settings_.UseGermanChords, settings_.ChordTextArray}, settings_.CurrLanguage);
    KeySignature = import_.Key ? import_.Key->KeySignature : "-";
    ImportedXfChords.clear();
    // Only a MIDI-track import that inserted chords keeps XF events; any other run leaves the list
    // empty after the clear above.
    if (import_.Options.Source == ChordSource::MidiTracks && run.Inserted) {
        // The detected chords travel with the saved file as XF chord events.
        for (const TChordsArrayRec& c : import_.MidiChordsArray) {
            // Records not carrying exactly the seven XF bytes are skipped.
            if (c.NewMeta.size() != 7)
                continue;
            XFChordEvent e;
            e.Position = c.TickPosition;
            std::copy(c.NewMeta.begin(), c.NewMeta.end(), e.Data.begin());
            ImportedXfChords.push_back(e);
        }
    }
    TransposePage();
    return run;
}

void SongDocument::AcceptChordImport()
{
    WriteBackLyrics();
}

void SongDocument::WriteBackLyrics()
{
    // Nothing is written when the text did not change or no song is loaded.
    if (song_ && song_->TextChanged)
        ChangeTrackLists([this] { InsertLyrics(*song_, settings_.CurrLanguage); });
}

bool SongDocument::ApplyLyricsOffset(std::int32_t offsetMs)
{
    // Returns false before any write when there is no song or the move changed nothing.
    if (!song_ || !MoveSyllablesByOffset(*song_, offsetMs))
        return false;
    ChangeTrackLists([this] { InsertLyrics(*song_, settings_.CurrLanguage); });
    return true;
}

void SongDocument::ChangeTrackLists(const std::function<void()>& change)
{
    // A write-back while pieces are transposed puts the shown key into the lyrics track; the flag
    // records that.
    if (!transposedPieces_.empty())
        lyricsTrackTransposed_ = true;
    // Runs through the guard when one is set, otherwise directly.
    if (guard_)
        guard_->ChangeTrackLists(change);
    else
        change();
}

void SongDocument::RemoveChordImport()
{
    // Removal works in the song's own key, like the import, and the transposition is laid on again
    // afterwards.
    UntransposePage();
    RemoveImportedChords(*song_, import_);
    KeySignature = "-";
    ImportedXfChords.clear();
    TransposePage();
}

} // namespace lv
