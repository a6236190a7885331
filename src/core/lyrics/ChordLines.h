#pragma once
// Recognising chord lines in the text: a line of chord names (and bar marks, repeat signs and
// section words such as "Intro") that stands above a lyric line. Used when a file is opened, to
// see whether the lyrics already carry chords, and by the editing modes.
#include <string>
#include <string_view>
#include <vector>

#include "song/Song.h"

namespace lv {

// The two settings that decide what a chord line is. They live in the document's settings; the
// recognisers take them as a parameter.
struct ChordLineRules {
    bool UseGermanChords = false;
    // The chord-text words: section labels that may stand in a chord line. Empty words are
    // ignored (an empty word would otherwise occur in every line).
    std::vector<std::string> ChordTextArray;
};

// The five chord-text words used until the user stores a list of their own.
std::vector<std::string> DefaultChordTextWords();

// Rules with the default words and standard chord spelling.
ChordLineRules DefaultChordLineRules();

// True when the text is empty or holds only blanks (code 32).
bool isBlankLine(std::string_view text);

// False for a blank line; otherwise whether any chord-text word occurs anywhere in the text
// (case-sensitive substring search).
bool ContainsChordText(std::string_view text, const ChordLineRules& rules);

// One token of a chord line: 1 a chord, 0 neutral ("/", "-", "cc", a chord-text word),
// -1 anything else.
int CheckChordToken(std::string_view token, const ChordLineRules& rules);

// Number of chords in a line; 0 when the line is blank or any token is not a chord.
int CountChordTokens(std::string_view text, const ChordLineRules& rules);

// The line has chords, is neither "-" nor "/", and holds no chord-text word.
bool IsChordLine(std::string_view text, const ChordLineRules& rules);

// Removes blanks and control characters (codes 0-32) at both ends.
std::string TrimLine(std::string_view text);

// The page cut into lines at the line-break pieces, empty lines included; text after the last
// break (if any) is the last line. Lines are not trimmed.
std::vector<std::string> PageLines(const Song& song);

// Whether a trimmed line of the lyrics is already a chord line (possibly after a leading label
// such as "Intro:" or a chord-text word).
bool IsLyricsChordLine(std::string_view trimmedLine, const ChordLineRules& rules);

struct LyricsChordsCensus {
    bool LyricsChordsPresent = false; // more than a tenth of the lines are chord lines
    bool LyricsChordsNormal = false;  // chord line and lyric line alternate, chord line first
};

// The check run after opening a file: do the song's own lyrics carry chord lines? They do when
// more than lines / shareDivisor of them are chord lines: a tenth after opening, a fifth after
// the text was edited.
LyricsChordsCensus CensusLyricsChords(const std::vector<std::string>& pageLines,
                                      const ChordLineRules& rules, std::size_t shareDivisor = 10);
LyricsChordsCensus CensusLyricsChords(const Song& song, const ChordLineRules& rules,
                                      std::size_t shareDivisor = 10);

} // namespace lv
