/*
 * Turns the syllable array into the text of the MTC listing and places the caret when it is shown.
 * BuildMtcListing writes one line per counted piece: its position from SongPositionToMTC, a blank,
 * then MtcDisplayText's notation. ShortenBeforeMarkers then trims the continuation mark before
 * each marker line. MtcWidth gives the fixed width of the position part.
 */
#include "editing/MtcListing.h"

#include <algorithm>

#include "lyrics/HyphenArray.h"
#include "timebase/TimeMap.h"
#include "util/Cp1252.h"

namespace lv {

std::size_t MtcWidth(const Song& song)
{
    const std::size_t measureDigits = song.MaxSongPositionMeasure > 999 ? 4 : 3;
    // With 3 measure digits and 3 tick digits the width is 3+1+2+1+3 = 10.
    return measureDigits + 1 + 2 + 1 + std::size_t(TickDigits(song.SourceTimeBase));
}

std::string MtcDisplayText(std::string_view text)
{
    if (IsLineBreak(text))
        return std::string(kNewLineMarker);
    if (text.empty())
        return {};
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only inner blanks become "_": "a b " shows as "a_b ", its trailing blank kept.
        if (c == ' ' && i + 1 < text.size())
            out += '_';
        else if (c == '-')
            out += '=';
        else
            out += c;
    }
    // A syllable without a trailing blank continues its word: "Hel" shows as "Hel-", "lo " stays
    // "lo ".
    if (text.back() != ' ')
        out += '-';
    return out;
}

void ShortenBeforeMarkers(std::vector<std::string>& lines)
{
    // Starting at 1 means a marker on the first line has no line before it to shorten.
    for (std::size_t p = 1; p < lines.size(); ++p) {
        if (lines[p].find(kNewLineMarker) == std::string::npos)
            continue;
        std::string& before = lines[p - 1];
        if (before.ends_with('-') && !before.ends_with("--"))
            before.pop_back();
    }
}

// Every syllable, the first included, is written in the same notation: the parser reads every
// line alike, so only then does a listing ended without changes give back the same syllables.
std::vector<std::string> BuildMtcListing(const Song& song)
{
    const std::int32_t count = CountedPieces(song);
    std::vector<std::string> lines;
    lines.reserve(std::size_t(std::max(count, 0)));
    for (std::int32_t i = 0; i < count; ++i) {
        const THyphens& piece = song.HyphenArray[std::size_t(i)];
        lines.push_back(SongPositionToMTC(song, piece.SongPosition) + ' ' + MtcDisplayText(piece.Text));
    }
    ShortenBeforeMarkers(lines);
    return lines;
}

MtcCaret MtcCaretFor(const std::vector<std::string>& lines, std::int32_t currentHyphen)
{
    MtcCaret caret;
    if (currentHyphen < 0 || lines.empty())
        return caret;
    // An index past the listing's end is held to its last line.
    const auto line = std::min<std::int32_t>(currentHyphen, static_cast<std::int32_t>(lines.size()) - 1);
    const std::string& text = lines[std::size_t(line)];
    // The column counts code points, not bytes.
    auto column = static_cast<std::int32_t>(Utf8Length(text));
    if (text.ends_with(' ') || text.ends_with('-'))
        --column;
    caret.Line = line;
    caret.Column = std::max(column, 0);
    // Up to four lines stay visible above the caret's line.
    caret.FirstVisibleLine = line > 4 ? line - 4 : 0;
    return caret;
}

} // namespace lv
