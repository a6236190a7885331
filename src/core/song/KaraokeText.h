#pragma once
// Karaoke (.kar) files carry their words as text events (meta type 1) in one track: "@" header
// lines first ("@KMIDI KARAOKE FILE", "@T" title lines, "@I" information, "@L" language), then
// one syllable per event, "\" starting a paragraph and "/" a line. A song whose lyric events are
// too few for a page takes its words from such a track.
//
// Threading: GUI thread, while a song is being opened.
#include <cstdint>
#include <string>
#include <string_view>

#include "song/Song.h"

namespace lv {

class TextCodec;

// The file track whose text events are laid out as karaoke: it holds an "@KMIDI KARAOKE FILE"
// line, or at least five syllable texts of which most are short syllables or start with "/" or
// "\" and at least one does (a track of section names or voice names is no lyrics). The track
// with the most such texts wins. -1 when there is none.
std::int32_t FindKaraokeTrack(const Song& song);

// The bytes of the track's texts that become lyrics: "@T" lines (each ending with a carriage
// return, so they stand as the page's top lines), then every text after the last "@" line.
// Appends them to the lyrics track as lyric events, in place of the lyric events there, and
// returns their number. The track keeps its text events, so a saved file still carries them.
std::int32_t AdoptKaraokeText(Song& song, std::int32_t track);

// Decodes the "@T", "@I" and "@L" lines of the track into song.Karaoke.
void ReadKaraokeHeaders(Song& song, std::int32_t track, TextCodec& codec);

// Puts `words` in place of the lyric events of the lyrics track (before its end-of-track) and
// returns their number, which becomes HyphenArrayElements.
std::int32_t ReplaceLyricEvents(Song& song, std::vector<TypMidiEvent> words);

// The marks that end a line and start a paragraph in a kind of karaoke words.
struct LineMarks {
    char Line;
    char Paragraph;
};
inline constexpr LineMarks kKaraokeMarks{'/', '\\'};

// Some files put the mark at the end of a text ("are./ " rather than "/" before the next text).
// Such a mark, followed only by blanks, moves to the start of the next lyric event, so the line
// breaks after the text exactly as a mark before the next text would break it. The next text
// keeps a mark of its own unless this one is the stronger (a paragraph after a line end); a
// comment ("%") passes the mark on. A mark at the end of the last text is dropped: the page
// ends there anyway. Works on the lyric events of the lyrics track; the codec tells a mark from
// the second byte of a two-byte character.
void MoveEndMarks(Song& song, LineMarks marks, TextCodec& codec);

} // namespace lv
