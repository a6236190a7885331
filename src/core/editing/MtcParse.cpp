#include "editing/MtcParse.h"

#include <algorithm>
#include <optional>

#include "editing/MtcListing.h"
#include "lyrics/ChordLines.h"
#include "lyrics/HyphenArray.h"
#include "timebase/TimeMap.h"
#include "util/Cp1252.h"

namespace lv {
namespace {

struct ListingLine {
    std::int32_t Number; // 1-based, as shown
    std::string Text;
};

bool HasMarker(const std::string& line) { return line.find(kNewLineMarker) != std::string::npos; }

// The line without its MTC part and the blank after it (by characters, not bytes).
std::string TextPart(const std::string& line, std::size_t width)
{
    return line.substr(Utf8Offset(line, width + 1));
}

struct MtcFields {
    std::int32_t Measure = 0;
    std::int32_t Beat = 0;
    std::int32_t Ticks = 0;
};

// The MTC part at its fixed places: measure digits, ".", two beat digits, ".", tick digits.
std::optional<MtcFields> ReadMtc(const std::string& line, std::size_t measureDigits, std::size_t tickDigits)
{
    const std::size_t width = measureDigits + 4 + tickDigits;
    if (line.size() < width)
        return std::nullopt;
    auto number = [&](std::size_t from, std::size_t digits) -> std::optional<std::int32_t> {
        std::int32_t v = 0;
        for (std::size_t i = from; i < from + digits; ++i) {
            if (line[i] < '0' || line[i] > '9')
                return std::nullopt;
            v = v * 10 + (line[i] - '0');
        }
        return v;
    };
    const std::size_t beatAt = measureDigits + 1;
    const std::size_t ticksAt = beatAt + 3;
    if (line[measureDigits] != '.' || line[ticksAt - 1] != '.')
        return std::nullopt;
    const auto m = number(0, measureDigits);
    const auto b = number(beatAt, 2);
    const auto t = number(ticksAt, tickDigits);
    if (!m || !b || !t)
        return std::nullopt;
    return MtcFields{*m, *b, *t};
}

// The position within the segment that holds measure.beat.ticks, or within the first closing
// segment when none before it does; positions after the song's end are kept as computed.
std::int64_t PositionOf(const Song& song, const MtcFields& f)
{
    std::int32_t k = FindTimeZoneOfMTC(song, f.Measure, f.Beat, f.Ticks);
    if (k < 0)
        k = std::clamp<std::int32_t>(song.TimeZoneElements - 1, 0, std::int32_t(song.TimeZone.size()) - 1);
    const TTimeZone& z = song.TimeZone[std::size_t(k)];
    const std::int64_t beats = std::int64_t(f.Measure - z.Measure) * z.TS_Numerator + f.Beat - z.Beat;
    const std::int64_t whole = std::int64_t(song.SourceTimeBase) * 4;
    const std::int64_t r = z.TS_Denominator == 0 ? beats * whole : beats * whole / z.TS_Denominator;
    return r + z.SongPosition + f.Ticks - z.Ticks;
}

// Emptied lines go (from the third line on, where a syllable cannot be the song's start), and a
// third marker line in a row is dropped; at the end, blank and marker lines go.
void CleanUp(std::vector<ListingLine>& lines, std::size_t width)
{
    std::size_t p = 2;
    while (p < lines.size()) {
        const std::string& line = lines[p].Text;
        const bool thirdMarker = HasMarker(lines[p - 2].Text) && HasMarker(lines[p - 1].Text) && HasMarker(line);
        if (thirdMarker || isBlankLine(line) || isBlankLine(TextPart(line, width)))
            lines.erase(lines.begin() + std::ptrdiff_t(p));
        else
            ++p;
    }
    while (!lines.empty()) {
        const std::string& last = lines.back().Text;
        if (!isBlankLine(last) && !isBlankLine(TextPart(last, width)) && !HasMarker(last))
            break;
        lines.pop_back();
    }
}

THyphens LineBreakAt(const Song& song, std::int32_t position)
{
    THyphens e;
    e.SongPosition = position;
    e.UndoSongPosition = 0;
    e.Text = std::string(kLineBreak);
    e.MTC = SongPositionToMTC(song, position);
    return e;
}

} // namespace

std::string ParseMtcText(std::string x)
{
    if (isBlankLine(x)) {
        x = " ";
    } else {
        while (!x.empty() && x.back() == ' ')
            x.pop_back();
        if (x.find("----") != std::string::npos)
            x += ' ';
        else if (x.ends_with('-') && Utf8Length(x) > 1)
            x.pop_back();
        else
            x += ' ';
        NormaliseApostrophes(x);
    }
    if (x.find(kNewLineMarker) != std::string::npos)
        return std::string(kLineBreak);
    std::replace(x.begin(), x.end(), '_', ' ');
    std::replace(x.begin(), x.end(), '=', '-');
    return x;
}

MtcEndResult EndMtcListing(Song& song, const std::vector<std::string>& listing)
{
    MtcEndResult result;
    if (listing.size() < 3) {
        result.Status = MtcEndStatus::TooFewLines;
        return result;
    }
    const std::size_t width = MtcWidth(song);
    const std::size_t measureDigits = song.MaxSongPositionMeasure > 999 ? 4 : 3;
    const auto tickDigits = std::size_t(TickDigits(song.SourceTimeBase));

    std::vector<ListingLine> lines;
    lines.reserve(listing.size());
    for (std::size_t i = 0; i < listing.size(); ++i)
        lines.push_back({std::int32_t(i + 1), listing[i]});
    CleanUp(lines, width);

    std::vector<THyphens> pieces;
    pieces.reserve(lines.size() + 2);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const std::string& line = lines[j].Text;
        const std::optional<MtcFields> fields = ReadMtc(line, measureDigits, tickDigits);
        // A position before the song's start cannot be written to a MIDI file: the line is as
        // unreadable as one without digits, and the user corrects it in the listing.
        const std::int64_t position = fields ? PositionOf(song, *fields) : -1;
        if (!fields || position < 0 || position > INT32_MAX) {
            result.Status = MtcEndStatus::BadLine;
            result.LineNumber = lines[j].Number;
            result.LineText = line;
            return result;
        }
        THyphens e;
        e.Text = ParseMtcText(TextPart(line, width));
        if (IsLineBreak(e.Text) && !pieces.empty() && pieces.back().Text.ends_with(' '))
            pieces.back().Text.pop_back();
        e.MTC = line.substr(0, width);
        e.SongPosition = std::int32_t(position);
        const bool sameSyllable = std::int32_t(j) < song.HyphenArrayElements && j < song.HyphenArray.size() &&
                                  song.HyphenArray[j].SongPosition == e.SongPosition;
        e.UndoSongPosition = sameSyllable ? song.HyphenArray[j].UndoSongPosition : e.SongPosition;
        pieces.push_back(std::move(e));
    }

    // The end step always drops the listing's last marker line and ends the page at the song's
    // end; that break ends the last text line like any other, so it takes the trailing blank too.
    if (pieces.empty() || !IsLineBreak(pieces.back().Text)) {
        if (!pieces.empty() && pieces.back().Text.ends_with(' ') && !isBlankLine(pieces.back().Text))
            pieces.back().Text.pop_back();
        pieces.push_back(LineBreakAt(song, song.MaxSongPosition - 4));
    }
    const auto counted = std::int32_t(pieces.size());
    pieces.push_back(LineBreakAt(song, song.MaxSongPosition));
    for (std::int32_t p = 1; p < counted; ++p)
        if (pieces[std::size_t(p)].SongPosition < pieces[std::size_t(p - 1)].SongPosition)
            pieces[std::size_t(p)].SongPosition = pieces[std::size_t(p - 1)].SongPosition + 4;
    for (THyphens& e : pieces)
        e.MTC = SongPositionToMTC(song, e.SongPosition);

    song.HyphenArray = std::move(pieces);
    song.HyphenArrayElements = counted;
    song.TextChanged = true;
    return result;
}

std::string MtcBadLineMessage(const MtcEndResult& result, Language lang)
{
    const std::string number = std::to_string(result.LineNumber);
    return Pick(lang, "Zeile ", "Line ") + number +
           Pick(lang, " hat keine lesbare Position (Takt.Schlag.Ticks):\r",
                " has no readable position (measure.beat.ticks):\r") +
           result.LineText + "\r" +
           Pick(lang, "Bitte korrigieren und die Bearbeitung erneut beenden.",
                "Please correct it and end editing again.");
}

} // namespace lv
