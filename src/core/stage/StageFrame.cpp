#include "stage/StageFrame.h"

#include <algorithm>

namespace lv {

namespace {

std::size_t LeadingBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? text.size() : first;
}

void DropTrailingBlanks(std::string& text)
{
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
}

// Chord line and lyric line lose the indentation both share, so the chords stay over their
// syllables, and the blanks at their ends, which only take room. Returns the blanks dropped
// from the lyric line's start.
std::size_t DropSharedIndent(StageLine& pair)
{
    DropTrailingBlanks(pair.Lyrics);
    DropTrailingBlanks(pair.Chords);
    std::size_t indent = LeadingBlanks(pair.Lyrics);
    if (!pair.Chords.empty())
        indent = std::min(indent, LeadingBlanks(pair.Chords));
    pair.Lyrics.erase(0, std::min(indent, pair.Lyrics.size()));
    pair.Chords.erase(0, std::min(indent, pair.Chords.size()));
    return indent;
}

} // namespace

StageFrame MakeStageFrame(const std::vector<std::string>& pageLines, std::int32_t line, std::int32_t sungChars,
                          const ChordLineRules& rules, std::size_t nextLines)
{
    StageFrame frame;
    if (line < 0 || std::size_t(line) >= pageLines.size())
        return frame;
    const auto blank = [&](std::size_t i) { return isBlankLine(TrimLine(pageLines[i])); };
    const auto chordLine = [&](std::size_t i) { return IsLyricsChordLine(TrimLine(pageLines[i]), rules); };
    // The next line from `i` on, blank lines skipped: a lyric line, a chord line with the lyric
    // line under it, or a chord line alone. `i` ends after it; false at the page's end.
    const auto read = [&](std::size_t& i, StageLine& out) {
        while (i < pageLines.size() && blank(i))
            ++i;
        if (i >= pageLines.size())
            return false;
        out = {};
        if (chordLine(i)) {
            out.Chords = pageLines[i++];
            if (i < pageLines.size() && !blank(i) && !chordLine(i))
                out.Lyrics = pageLines[i++];
        } else {
            out.Lyrics = pageLines[i++];
        }
        return true;
    };

    auto i = std::size_t(line);
    if (blank(i) || chordLine(i)) {
        // Between lines (before the song starts the highlight rests on the page's first line,
        // often a chord line): the line to come is the current one, nothing of it sung.
        read(i, frame.Current);
        DropSharedIndent(frame.Current);
    } else {
        frame.Current.Lyrics = pageLines[i];
        if (i > 0 && chordLine(i - 1))
            frame.Current.Chords = pageLines[i - 1];
        const auto dropped = std::int32_t(DropSharedIndent(frame.Current));
        frame.SungChars = std::max(0, sungChars - dropped);
        ++i;
    }
    for (StageLine next; frame.Next.size() < nextLines && read(i, next);) {
        DropSharedIndent(next);
        frame.Next.push_back(next);
    }
    return frame;
}

} // namespace lv
