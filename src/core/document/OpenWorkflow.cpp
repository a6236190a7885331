/*
 * Creates a new Song on the heap, names it and passes the bytes through each open step in turn on
 * that one song, then returns it with the lyrics text result. A step that throws leaves the
 * half-built song to be destroyed with `opened`, so the caller never receives it.
 */
#include "document/OpenWorkflow.h"

#include "lyrics/LyricsSource.h"
#include "song/MidiDecoder.h"
#include "song/TolerantRead.h"
#include "song/XfChords.h"
#include "timebase/TimeMap.h"

namespace lv {

OpenedSong OpenSongBytes(const std::string& name, const std::string& bytes, const PatchTables& patches,
                         const OpenOptions& options)
{
    OpenedSong opened;
    opened.song = std::make_unique<Song>();
    Song& song = *opened.song;
    song.MidiFileName = name;
    CheckFileLength(bytes, options.CurrLanguage);
    DecodeSong(bytes, song, patches, {options.CurrLanguage, options.PrevCommandMode, options.Tolerant});
    ChooseLyricsSource(song, {options.LyricsEncoding, options.KaraokeMarks}, options.CurrLanguage);
    BuildTimeMap(song);
    DecodeXFChords(song);
    opened.Text = OpenLyricsText(song, name, options.Rules, options.CurrLanguage);
    // Every track's play cursor starts at its first event, so playing begins from the song's
    // start.
    for (TMyTrack& trk : song.MidiTrack)
        trk.TrkPlayEvent = trk.TrkFirstEvent();
    song.CurrentHyphen = -1;
    song.MidiFileLoaded = true;
    return opened;
}

} // namespace lv
