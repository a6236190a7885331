/*
 * Builds the page from the song, then rewrites the lyrics track, backs up the pieces and counts
 * chord lines.
 */
#include "lyrics/LyricsText.h"

namespace lv {

LyricsOpenResult OpenLyricsText(Song& song, std::string_view fileName, const ChordLineRules& rules,
                                Language lang)
{
    LyricsOpenResult result;
    const LyricsPage page = BuildLyricsPage(song, fileName);
    result.BeatGrid = page.BeatGrid;
    result.LineSynchronised = page.LineSynchronised;
    // With no pieces, the lyrics track is left as it is.
    if (song.HyphenArrayElements > 0)
        result.LyricsTrackRebuilt = InsertLyrics(song, lang);
    BackupHyphens(song);
    result.Census = CensusLyricsChords(song, rules);
    return result;
}

} // namespace lv
