// The document's side of transposing: the page's chord lines in the shown key, the key shown,
// and the transposed save (a copy of the song, so nothing changes in memory).
#include "document/SongDocument.h"

#include "chords/Keys.h"
#include "lyrics/InsertLyrics.h"
#include "lyrics/LyricsSource.h"
#include "song/XfChords.h"
#include "stage/NoteTranspose.h"

namespace lv {
namespace {

// A name counts as a key when transposing it by zero semitones yields a name, so any string
// TransposeKeyName rejects (such as "-") is not a key.
bool IsKey(const std::string& key) { return TransposeKeyName(key, 0).has_value(); }

} // namespace

// The KeySignature string wins when it is a key; otherwise the song's key-signature event is read,
// first byte signed and second unsigned as in a MIDI key signature; failing both, "-".
std::string SongDocument::SongKey() const
{
    if (IsKey(KeySignature))
        return KeySignature;
    if (song_) {
        if (const TypMidiEvent* e = song_->KeySign(); e && e->Meta.size() >= 2)
            if (auto name = KeyNameOfSignature(static_cast<std::int8_t>(e->Meta[0]), std::uint8_t(e->Meta[1])))
                return *name;
    }
    return "-";
}

std::string SongDocument::ShownKey() const
{
    const std::string key = SongKey();
    // A key that cannot be transposed, such as "-", is shown unchanged.
    return TransposeKeyName(key, transposition_).value_or(key);
}

int SongDocument::SetTransposition(int semitones)
{
    // Without a song the stored value is always 0; an unchanged value returns early and leaves the
    // page as it is.
    semitones = std::clamp(semitones, kMinTransposition, kMaxTransposition);
    if (!song_ || semitones == transposition_)
        return transposition_ = song_ ? semitones : 0;
    // The page goes back to its own chord lines before the new value is set, so the next
    // TransposePage starts from them rather than stacking a second shift.
    UntransposePage();
    transposition_ = semitones;
    TransposePage();
    return transposition_;
}

void SongDocument::UntransposePage()
{
    RestorePageChords(*song_, transposedPieces_);
    transposedPieces_.clear();
}

void SongDocument::TransposePage()
{
    if (transposition_ == 0)
        return;
    // ShownKey reads transposition_, so this spelling follows the new value set just before this
    // call.
    const ChordSpelling spelling{KeySpellingPreference(ShownKey()), settings_.UseGermanChords};
    transposedPieces_ = TransposePageChords(*song_, transposition_, spelling, ChordRules());
}

MidiSaveResult SongDocument::SaveMidi(const std::string& path, MidiSaveFormat format, bool writeTransposed) const
{
    // The plain save covers a zero shift and a save that asks for nothing transposed while the
    // lyrics track is untransposed.
    if (transposition_ == 0 || (!writeTransposed && !lyricsTrackTransposed_))
        return SaveMidi(path, format);
    // The copy starts from the song's own chord lines; the lyrics track is written from it again.
    Song copy = *song_;
    // Only the copy gets its original chord lines back; the song in memory keeps its transposed
    // page.
    RestorePageChords(copy, transposedPieces_);
    std::vector<XFChordEvent> chords = ImportedXfChords;
    if (writeTransposed) {
        TransposeSongNotes(copy, transposition_);
        const ChordSpelling spelling{KeySpellingPreference(ShownKey()), settings_.UseGermanChords};
        TransposePageChords(copy, transposition_, spelling, ChordRules());
        WriteKeySignature(copy, ShownKey());
        const bool flats = spelling.Preference == 'b';
        const auto moveXf = [&](std::uint8_t& root, std::uint8_t& bass) {
            root = TransposeXfTone(root, transposition_, flats);
            bass = TransposeXfTone(bass, transposition_, flats);
        };
        // The imported chord events and those in the copy's tracks move by the same shift, root at
        // byte 3 and bass at byte 5.
        for (XFChordEvent& c : chords)
            moveXf(c.Data[3], c.Data[5]);
        for (TMyTrack& trk : copy.MidiTrack)
            for (TypMidiEvent& e : trk.Events)
                if (IsXFChordEvent(e)) {
                    auto root = std::uint8_t(e.Meta[3]), bass = std::uint8_t(e.Meta[5]);
                    moveXf(root, bass);
                    e.Meta[3] = char(root);
                    e.Meta[5] = char(bass);
                }
    }
    // The lyrics track is rebuilt from the copy's page, so the written lyrics carry the chords
    // chosen above.
    InsertLyrics(copy, settings_.CurrLanguage);
    if (std::optional<TypMidiEvent> mark = LyricsEncodingMark(copy))
        AddLyricsEncodingMark(copy, std::move(*mark));
    MidiSaveResult result = SaveMidiFile(path, copy, format, settings_.CurrLanguage, chords);
    NoteSaved(path, result);
    return result;
}

} // namespace lv
