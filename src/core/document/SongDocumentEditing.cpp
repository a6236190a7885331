// The document's side of the editing modes: it builds what the text view shows, takes the
// edited text back, and writes the result into the lyrics track through the track-list guard.
#include "document/SongDocument.h"

#include "editing/MtcListing.h"
#include "editing/Removals.h"
#include "lyrics/HyphenArray.h"
#include "lyrics/InsertLyrics.h"

namespace lv {

const std::vector<std::string>& SongDocument::BeginEditChords()
{
    editChords_ = lv::BeginEditChords(*song_, ChordRules());
    return editChords_->ViewLines;
}

void SongDocument::EndEditChords(const std::vector<std::string>& viewLines)
{
    if (!song_ || !editChords_)
        return;
    lv::EndEditChords(*song_, *editChords_, viewLines);
    editChords_.reset();
    ChangeTrackLists([this] { InsertLyrics(*song_, settings_.CurrLanguage); });
    if (!import_.ChordsInserted)
        BackupHyphens(*song_);
}

std::vector<std::string> SongDocument::MtcListing() const
{
    return song_ ? BuildMtcListing(*song_) : std::vector<std::string>{};
}

std::vector<std::string> SongDocument::BeginChordRemoval()
{
    lyricsChordsPresent_ = lyricsChordsNormal_ = false;
    return song_ ? BuildChordRemovalListing(*song_) : std::vector<std::string>{};
}

std::vector<std::string> SongDocument::PunctuationRemovalListing() const
{
    return song_ ? BuildPunctuationRemovalListing(*song_) : std::vector<std::string>{};
}

MtcEndResult SongDocument::EndMtcEdit(const std::vector<std::string>& lines)
{
    if (!song_)
        return {MtcEndStatus::TooFewLines};
    const MtcEndResult result = EndMtcListing(*song_, lines);
    if (result.Status != MtcEndStatus::Done)
        return result;
    ChangeTrackLists([this] { InsertLyrics(*song_, settings_.CurrLanguage); });
    if (!import_.ChordsInserted)
        BackupHyphens(*song_);
    // Edited text is held to a stricter share than a file's own lyrics: a fifth of the lines.
    const LyricsChordsCensus census = CensusLyricsChords(*song_, ChordRules(), 5);
    lyricsChordsPresent_ = census.LyricsChordsPresent;
    lyricsChordsNormal_ = census.LyricsChordsNormal;
    return result;
}

} // namespace lv
