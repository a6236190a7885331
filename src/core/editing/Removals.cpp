/*
 * Builds the MTC listings for the two clean-up commands from the song's syllable array. Each
 * listing line is the syllable's measure.beat.ticks position, one blank and the text, with "-"
 * appended to a syllable that does not end in a blank. The chord removal walks the counted pieces
 * once: a syllable standing alone between breaks that is blank or a chord line is not listed, and
 * skipBreak swallows the break after it. The punctuation removal lists every piece, filtering
 * syllable texts through WithoutPunctuation, and then runs ShortenBeforeMarkers on the finished
 * listing.
 */
#include "editing/Removals.h"

#include "editing/MtcListing.h"
#include "lyrics/ChordLines.h"
#include "lyrics/ChordNames.h"
#include "lyrics/HyphenArray.h"
#include "timebase/TimeMap.h"
#include "util/Cp1252.h"

namespace lv {
namespace {

// German chord names are not consulted here: "H7" is a word of the lyrics to this command.
bool IsStandardChord(std::string_view name) { return IsChordName(ChordColumn::Standard, name); }

// A word with a slash is split at its first slash only, so "Am/G" checks "Am" and "G", while in
// "C/E/G" the right part "E/G" is looked up as one name.
bool IsChordWord(std::string_view word)
{
    if (word == "/" || word == "-")
        return true;
    const std::size_t slash = word.find('/');
    if (slash == std::string_view::npos)
        return IsStandardChord(word);
    const std::string_view x = word.substr(0, slash);
    const std::string_view y = word.substr(slash + 1);
    if (!IsStandardChord(x))
        return false;
    if (IsStandardChord(y))
        return true;
    // "C7/9" is read as C9: every chord name begins with an ASCII letter.
    std::string rootAndBass(1, x.front());
    rootAndBass.append(y);
    return IsStandardChord(rootAndBass);
}

// The text follows the position after a single blank, so an empty text still gives a line that
// ends in that blank.
std::string ListingLine(const Song& song, const THyphens& piece, const std::string& text)
{
    return SongPositionToMTC(song, piece.SongPosition) + ' ' + text;
}

// Before the first piece and after the last (the closing entry) the page is broken too.
bool BreakAt(const Song& song, std::int32_t i)
{
    // Indices on either side of the array count as breaks, which is what lets the first and last
    // syllables stand alone on their lines.
    return i < 0 || std::size_t(i) >= song.HyphenArray.size() || IsLineBreak(song.HyphenArray[std::size_t(i)].Text);
}

} // namespace

// Runs of blanks, ':' and '|' are skipped between words, so an empty or delimiter-only text holds
// no word and counts as removable; the first word that fails IsChordWord returns false.
bool IsRemovableChordLine(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ':' || text[i] == '|'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != ':' && text[i] != '|')
            ++i;
        // The length check matters only at the end of the text, where a trailing delimiter run
        // leaves an empty word behind.
        if (i > start && !IsChordWord(text.substr(start, i - start)))
            return false;
    }
    return true;
}

// The check works on code points, so each accented letter in the UTF-32 list matches as one
// character.
bool IsKeptCharacter(char32_t cp)
{
    if ((cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z'))
        return true;
    static constexpr std::u32string_view kept = U" #'()*-/:_|ÄÖÜßàáâäèéêìíîòóôöùúûü";
    return kept.find(cp) != std::u32string_view::npos;
}

std::string WithoutPunctuation(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        // Utf8Next moves i past one code point, and the bytes from start to i are copied as they
        // stand, so "Hal-lo!" becomes "Hal-lo".
        if (IsKeptCharacter(Utf8Next(text, i)))
            out.append(text.substr(start, i - start));
    }
    return out;
}

// The page's start counts as a line break, so a chord line that opens the song goes as well.
std::vector<std::string> BuildChordRemovalListing(const Song& song)
{
    const std::int32_t count = CountedPieces(song);
    std::vector<std::string> lines;
    bool skipBreak = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const THyphens& piece = song.HyphenArray[std::size_t(i)];
        const std::string& text = piece.Text;
        // A break directly after another break, or at the very start, is dropped, which removes
        // empty lines; a break after a removed syllable only clears skipBreak.
        if (IsLineBreak(text)) {
            if (skipBreak)
                skipBreak = false;
            else if (!BreakAt(song, i - 1))
                lines.push_back(ListingLine(song, piece, std::string(kNewLineMarker)));
        } else if (text.empty()) {
            lines.push_back(ListingLine(song, piece, {}));
        } else if (BreakAt(song, i - 1) && BreakAt(song, i + 1)) {
            if (isBlankLine(text) || IsRemovableChordLine(text))
                skipBreak = true;
            else
                lines.push_back(ListingLine(song, piece, text.ends_with(' ') || text.ends_with("--") ? text : text + '-'));
        } else {
            lines.push_back(ListingLine(song, piece, text.ends_with(' ') ? text : text + '-'));
        }
    }
    return lines;
}

std::vector<std::string> BuildPunctuationRemovalListing(const Song& song)
{
    const std::int32_t count = CountedPieces(song);
    std::vector<std::string> lines;
    lines.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const THyphens& piece = song.HyphenArray[std::size_t(i)];
        if (IsLineBreak(piece.Text)) {
            lines.push_back(ListingLine(song, piece, std::string(kNewLineMarker)));
            continue;
        }
        std::string kept = WithoutPunctuation(piece.Text);
        // An emptied syllable gets no "-", so its listing line is the position and a blank.
        if (!kept.empty() && !kept.ends_with(' '))
            kept += '-';
        lines.push_back(ListingLine(song, piece, kept));
    }
    ShortenBeforeMarkers(lines);
    return lines;
}

} // namespace lv
