#pragma once
// Songs for the chord import tests, opened from MIDI bytes as the open workflow does it: decode,
// time map, XF chords, syllables (or beat grid) with their backup.
#include <string>

#include "MidiBytes.h"
#include "lyrics/ChordLines.h"
#include "lyrics/HyphenArray.h"
#include "lyrics/LyricsText.h"
#include "song/MidiDecoder.h"
#include "song/PatchTables.h"
#include "song/Song.h"
#include "song/XfChords.h"
#include "timebase/TimeMap.h"

namespace lvtest {

inline lv::Song OpenSong(const Bytes& bytes, const std::string& name = "song.mid")
{
    lv::Song song;
    song.MidiFileName = name;
    lv::PatchTables patches;
    lv::DecodeMidiData(AsString(bytes), song, patches, lv::DecodeOptions{});
    lv::BuildTimeMap(song);
    lv::DecodeXFChords(song);
    lv::OpenLyricsText(song, name, lv::DefaultChordLineRules());
    song.MidiFileLoaded = true;
    return song;
}

// The page as the text view shows it.
inline std::string Page(const lv::Song& song) { return lv::PageDisplayText(song); }

// An XF chord meta event: root, type, bass root, bass type.
inline Track& XFChord(Track& t, std::uint32_t delta, int root, int type, int bass = 0x7F,
                      int bassType = 0x7F)
{
    return t.Meta(delta, 0x7F, std::string{0x43, 0x7B, 0x01, char(root), char(type), char(bass),
                                           char(bassType)});
}

} // namespace lvtest
