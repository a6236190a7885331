/*
 * Parses the "A-B" loop text. The text splits at its first dash, and each side goes through
 * ParseBound as milliseconds or a measure number. The bounds are then checked in order for form,
 * for lying within the song, and for B coming after A. Measures become times through MeasureJumps,
 * and each failure returns its error kind and a message in the requested language instead of a
 * range.
 */
#include "timebase/LoopRange.h"

#include <algorithm>
#include <charconv>

#include "timebase/MeasureJumps.h"

namespace lv {
namespace {

struct Bound {
    bool Measure = false;
    std::int32_t Value = 0;
};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// "1500" or "m5" (or "M5"): digits only, no sign, nothing after them.
std::optional<Bound> ParseBound(std::string_view s)
{
    s = Trim(s);
    Bound b;
    if (!s.empty() && (s.front() == 'm' || s.front() == 'M')) {
        b.Measure = true;
        s.remove_prefix(1);
    }
    // A digit must come first, so signs, blanks after the m and an empty bound are rejected.
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), b.Value);
    // A value too large for int32, or anything left after the digits, makes the bound invalid.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return b;
}

LoopRangeResult Failure(LoopRangeError error, std::string message)
{
    LoopRangeResult r;
    r.Error = error;
    r.Message = std::move(message);
    return r;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

} // namespace

LoopRangeResult ParseLoopRange(const Song& song, std::string_view text, Language lang)
{
    const std::size_t dash = text.find('-');
    const std::optional<Bound> a = dash == std::string_view::npos ? std::nullopt : ParseBound(text.substr(0, dash));
    const std::optional<Bound> b = dash == std::string_view::npos ? std::nullopt : ParseBound(text.substr(dash + 1));
    // Measures count from 1, so m0 is rejected here; a time of 0 is allowed.
    if (!a || !b || (a->Measure && a->Value < 1) || (b->Measure && b->Value < 1))
        return Failure(LoopRangeError::BadText,
                       Pick(lang, "Ungültiger Schleifenbereich " + Quoted(text) +
                                      ": erwartet A-B in Millisekunden (15000-32000) oder Takten (m5-m9)",
                            "Invalid loop range " + Quoted(text) +
                                ": expected A-B in milliseconds (15000-32000) or measures (m5-m9)"));

    const std::int32_t last = LastMeasure(song);
    // Both bounds are checked before any conversion, and the first one beyond the song is the one
    // reported.
    for (const Bound& bound : {*a, *b}) {
        if (bound.Measure && bound.Value > last)
            return Failure(LoopRangeError::BeyondSong,
                           Pick(lang, "Takt " + std::to_string(bound.Value) + " liegt nach dem Ende des Songs (letzter Takt: " +
                                          std::to_string(last) + ")",
                                "Measure " + std::to_string(bound.Value) + " is beyond the end of the song (last measure: " +
                                    std::to_string(last) + ")"));
        if (!bound.Measure && bound.Value > song.SongLength)
            return Failure(LoopRangeError::BeyondSong,
                           Pick(lang, std::to_string(bound.Value) + " ms liegt nach dem Ende des Songs (" +
                                          std::to_string(song.SongLength) + " ms)",
                                std::to_string(bound.Value) + " ms is beyond the end of the song (" +
                                    std::to_string(song.SongLength) + " ms)"));
    }

    LoopRange range;
    // Both measure dereferences use values already checked to lie between 1 and the last measure,
    // so MeasureStartTime cannot be empty here.
    range.StartMs = a->Measure ? *MeasureStartTime(song, a->Value) : a->Value;
    if (!b->Measure)
        range.EndMs = b->Value;
    else if (b->Value < last)
        range.EndMs = *MeasureStartTime(song, b->Value + 1);
    else
        range.EndMs = song.SongLength;
    // Equal ends count as a failure too, so a loop always has some length. Two measure bounds
    // cannot end up reversed by this rule unless B's number is below A's, but mixed forms or times
    // can.
    if (range.EndMs <= range.StartMs)
        return Failure(LoopRangeError::EndNotAfterStart,
                       Pick(lang, "Das Ende der Schleife (B) muss nach ihrem Anfang (A) liegen",
                            "The loop's end (B) must come after its start (A)"));
    LoopRangeResult r;
    r.Range = range;
    return r;
}

} // namespace lv
