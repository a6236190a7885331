#pragma once
// Where a song's words come from and how their bytes are read, decided once when it is opened
// and before the syllables are built: the lyric events, or when they are too few the karaoke
// text track, or else the words of an XF karaoke chunk when there are enough for a page; the
// encoding of those bytes; the line marks honoured.
//
// Threading: GUI thread, while a song is being opened.
#include <optional>
#include <string>

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

inline constexpr const char* kAutoEncoding = "auto";

struct LyricsSourceOptions {
    std::string Encoding = kAutoEncoding; // "auto" or an encoding name forced by the user
    bool KaraokeMarks = false;            // "\" starts a paragraph and "<" a line in lyric events
};

// "<" marks lines only in a song that uses it so: at least a quarter of the lyric events (the
// "%" comments aside) start with it, and none starts with "/".
bool AngleMarksLines(const Song& song);

// Sets song.Karaoke, song.LyricsEncoding and song.Marks, and moves the karaoke texts or the XF
// karaoke words into the lyrics track when they are the song's words (their marks at the end
// of a text moved to the start of the next, XF readings in round brackets; the same XF marks
// for an XF song's own lyric events when the karaoke marks are on). A song saved by this program
// may name its lyrics encoding (see LyricsEncodingMark); without a forced encoding that name is
// taken, and the mark itself is taken out of the track lists. Throws EMidiError for a forced
// encoding the system cannot convert.
void ChooseLyricsSource(Song& song, const LyricsSourceOptions& options, Language lang);

// The encoding the detector finds for the lyric events of the lyrics track as they stand.
std::string DetectedLyricsEncoding(const Song& song);

// The detector judges lyric bytes by their statistics, and a saved song's bytes are not the
// bytes it was opened from (comments, control characters and line marks are gone, words are
// regrouped), nor was the encoding always detected (the user may have chosen it). So a saved
// song whose lyric bytes would be read in another encoding than the one its page was read in
// names that encoding in a sequencer-specific meta event (manufacturer ID 7D, for
// non-commercial use; players ignore it) at the start of its lyrics track:
// 7D "LyricsEncoding:" NAME.
std::optional<TypMidiEvent> LyricsEncodingMark(const Song& song);
// Puts the mark into the lyrics track, after the events of its start (placeholder, name).
void AddLyricsEncodingMark(Song& song, TypMidiEvent mark);

} // namespace lv
