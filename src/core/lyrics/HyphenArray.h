#pragma once
// The syllable array: the song's lyric events turned into an ordered list of text pieces with
// positions, in which a piece that is exactly "\r" is a line break. The page of text is the
// concatenation of the counted pieces. Songs without usable lyrics get a beat grid instead, so
// chords can still be written above measures.
//
// Threading: GUI thread only, with the player stopped or not reading the lyrics track.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

inline constexpr std::string_view kLineBreak = "\r";

// Follows the file name in the first line of a beat grid.
inline constexpr std::string_view kBeatGridCredit = " - Lyravane 2 ";

// Fewer lyric events, or fewer pieces built from them, than this give no syllable array.
inline constexpr std::int32_t kMinLyricPieces = 5;

inline bool IsLineBreak(std::string_view text) { return text == kLineBreak; }

// HyphenArrayElements, bounded by the array's real size (so a stale count never reads past it).
std::int32_t CountedPieces(const Song& song);

// Builds HyphenArray from the lyric events of the lyrics track (in list order). Needs the time
// map. Leaves HyphenArrayElements 0 when there are fewer than five lyric events or pieces;
// otherwise the array holds HyphenArrayElements pieces, the last a line break, plus a closing
// line break at MaxSongPosition. Line feeds in the events' bytes are turned into carriage
// returns in place.
void BuildHyphenArray(Song& song);

// The page for a song without lyrics: the file name (folder removed) with the credit, then one
// line per measure from measure 2 on with one "---- " per quarter note. Needs the time map.
void BuildBeatGrid(Song& song, std::string_view fileName);

// Every text piece is a whole line: the lyrics are synchronised line by line, so chords cannot
// be placed above single syllables.
bool IsLineSynchronised(const Song& song);

// The notice shown when IsLineSynchronised holds (the line break inside is "\r").
std::string LineSynchronisedMessage(Language lang);

struct LyricsPage {
    bool BeatGrid = false;         // no usable lyrics: the beat grid was built (it may be empty)
    bool LineSynchronised = false; // the caller shows LineSynchronisedMessage
};

// The open workflow's text step: the syllable array from the lyrics, or the beat grid when it
// stays empty; then the line-synchronised test. Needs the time map.
LyricsPage BuildLyricsPage(Song& song, std::string_view fileName);

// The page: the counted pieces joined, each line break as "\r".
std::string PageText(const Song& song);

// The page as a text view shows it: each line break as "\n". A line feed inside a text piece
// (an edit may leave one) shows as a blank, so the view's lines stay the array's lines and
// character offsets stay those of PageText.
std::string PageDisplayText(const Song& song);

// Character (code point) offset of every counted piece on the page, plus the page length as a
// last entry.
std::vector<std::int32_t> PieceCharOffsets(const Song& song);

// A control character has no picture of its own: a text view draws a box. In a text piece a
// tab or a line feed shows as a blank, and every other control character (C0, DEL and C1, but
// the C1 codes of quote marks that become apostrophes) is left out, whether or not the lyric
// also held a carriage return. So the page never shows one, and a saved song reads back with
// the same page. True when the text changed.
bool WithoutControls(std::string& text);

// Turns the quote marks that stand where an apostrophe belongs (grave and acute accents, the
// codes 0x82, 0x91, 0x92 and their Windows-1252 meanings) into apostrophes.
bool IsApostropheLike(char32_t cp);
void NormaliseApostrophes(std::string& text);

// Copies MTC, SongPosition, Text and UndoSongPosition of pieces 0 ... HyphenArrayElements (the
// closing entry included) into BackupHyphenArray.
void BackupHyphens(Song& song);

// The fields a backup keeps: MTC, SongPosition, Text and UndoSongPosition.
void CopyBackedUpFields(const THyphens& from, THyphens& to);

} // namespace lv
