#pragma once
// XF files (a keyboard maker's extension of Standard MIDI Files) may carry two chunks after the
// track chunks: "XFIH", the song's information header, and "XFKM", the karaoke messages. Both
// are laid out like a track chunk (delta times and events). The karaoke chunk opens with a cue
// point "$Lyrc:<melody channel>:<display offset in ms>:<language>" and holds the song's words as
// lyric events whose delta times, in the song's ticks, say when each is sung. Japanese songs
// write them in Shift_JIS, mark the end of a line with "/" (alone or at the end of a text) and
// a new page with "<" at the start of a text, and put the reading of a kanji in square
// brackets after it. Some files keep their words only there.
//
// Threading: GUI thread, while a song is being read or opened.
#include <cstddef>
#include <string_view>
#include <vector>

#include "song/KaraokeText.h"
#include "song/Song.h"

namespace lv {

class TextCodec;

inline constexpr std::string_view kXfInfoChunk = "XFIH";
inline constexpr std::string_view kXfKaraokeChunk = "XFKM";
inline constexpr LineMarks kXfMarks{'/', '<'};

// The XF chunks among the chunks from `from` on (where the track chunks end), in file order.
// The walk stops at the first chunk whose length runs past the data. Never fails.
std::vector<KeptChunk> ReadXfChunks(std::string_view data, std::size_t from);

// The song's own tracks follow XF's conventions for their lyric events: one of them holds the
// lyric display cue ("$Lyrc..." as a cue point), as the karaoke chunk does.
bool HasXfLyricCue(const Song& song);

// The lyric events of the song's karaoke chunk, at their positions (kept within the song's
// length); empty when it has none. Reading stops at the first event it cannot read.
std::vector<TypMidiEvent> XfKaraokeLyrics(const Song& song);

// The page shows a kanji's reading in round brackets after it, the way plain text writes it:
// every square bracket of the lyric events becomes a round one. Works on the decoded text, as a
// bracket's byte can also be the second byte of a Shift_JIS character.
void ShowXfReadingsInBrackets(Song& song, TextCodec& codec);

} // namespace lv
