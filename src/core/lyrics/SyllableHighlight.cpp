#include "lyrics/SyllableHighlight.h"

#include <algorithm>
#include <limits>

#include "lyrics/HyphenArray.h"
#include "util/Cp1252.h"

namespace lv {

namespace {

std::int32_t Chars(const THyphens& h) { return static_cast<std::int32_t>(Utf8Length(h.Text)); }

// A line break selects nothing: the line it ends is over, the next one has not begun.
std::int32_t SelectedChars(const THyphens& h) { return IsLineBreak(h.Text) ? 0 : Chars(h); }

} // namespace

std::optional<SyllableHighlight> FindSyllableHighlight(const Song& song, std::int32_t positionTicks)
{
    const std::int32_t count = CountedPieces(song);
    if (count <= 0)
        return std::nullopt;
    const auto& h = song.HyphenArray;
    // The entry after the last counted piece closes the array; without it the last piece lasts
    // to the end of the song.
    const auto startOf = [&](std::int32_t i) {
        return static_cast<std::size_t>(i) < h.size() ? h[static_cast<std::size_t>(i)].SongPosition
                                                       : std::numeric_limits<std::int32_t>::max();
    };

    SyllableHighlight out;
    if (positionTicks < h[0].SongPosition)
        return out; // before the first syllable: nothing selected
    if (count == 1 || positionTicks < startOf(1)) {
        out.Length = SelectedChars(h[0]);
        return out;
    }

    std::int32_t line = 0, selLine = 0, first = 0;
    std::int32_t len = SelectedChars(h[0]);
    std::int32_t j = 1;
    for (;; ++j) {
        const bool prevBreak = IsLineBreak(h[j - 1].Text);
        const bool thisBreak = IsLineBreak(h[j].Text);
        if (prevBreak) {
            ++line;
            if (!thisBreak) {
                selLine = line;
                first = std::max(0, line - kHighlightLinesAbove);
                len = Chars(h[j]);
            }
        } else if (!thisBreak) {
            len += Chars(h[j]);
        }
        if (j >= count - 1 || (h[j].SongPosition <= positionTicks && positionTicks < startOf(j + 1)))
            break;
    }
    out.CurrentHyphen = j;
    out.Line = selLine;
    out.FirstVisibleLine = first;
    out.Length = len;
    return out;
}

} // namespace lv
