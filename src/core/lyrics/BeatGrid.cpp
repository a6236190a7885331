// The beat grid: the page for songs without usable lyrics, one line per measure with one
// "---- " per quarter note, so chords can still be written above measures.
#include <algorithm>
#include <array>
#include <limits>

#include "lyrics/HyphenArray.h"
#include "timebase/TimeMap.h"

namespace lv {
namespace {

// A song with a tiny time base and a huge length would otherwise ask for billions of grid
// pieces (and a tiny file a huge page); this is far beyond any real song (five hours at 300
// beats per minute).
constexpr std::int64_t kMaxGridPieces = 100'000;

// The grid's first two pieces sit before measure 2; their positions are fixed, so their
// measure.beat.ticks strings are too (ticks 10 and 20, cut to the tick digits).
constexpr std::array<std::string_view, 5> kFirstTicks = {".1", ".10", ".010", ".0010", ".00010"};
constexpr std::array<std::string_view, 5> kSecondTicks = {".2", ".02", ".020", ".0020", ".00020"};

struct GridContext {
    const Song& song;
    std::size_t measureDigits;

    // The measure of a position as the measure digits of its measure.beat.ticks string read
    // it: a measure with more digits than the field has reads as its leading digits.
    std::int32_t MeasureOf(std::int64_t position) const
    {
        std::int32_t m = SongPositionToBBT(song, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                                     position, 0, std::numeric_limits<std::int32_t>::max())))
                             .Measure;
        const std::int32_t limit = measureDigits == 4 ? 10000 : 1000;
        while (m >= limit)
            m /= 10;
        return m;
    }
};

// Song position of measure 2, beat 1, tick 0, from the segment of the time map that holds it
// (also past the song's end); -1 when no segment before the closing one does.
std::int64_t SecondMeasurePosition(const Song& song)
{
    return BBTToSongPosition(song, 2, 1, 0).value_or(-1);
}

THyphens GridPiece(std::string text, std::int32_t position, std::string mtc)
{
    THyphens h;
    h.Text = std::move(text);
    h.SongPosition = position;
    h.UndoSongPosition = position;
    h.MTC = std::move(mtc);
    return h;
}

std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void BuildBeatGrid(Song& song, std::string_view fileName)
{
    song.HyphenArray.clear();
    song.HyphenArrayElements = 0;
    song.HyphenArrayCounter = 0;

    const std::int64_t tb = song.SourceTimeBase;
    if (tb <= 0 || song.TimeZone.empty())
        return;
    const std::int64_t p2 = SecondMeasurePosition(song);
    if (p2 < 0)
        return;

    const GridContext ctx{song, song.MaxSongPositionMeasure > 999 ? 4u : 3u};

    // Count the pieces: one per quarter note, one more for each line break at a new measure.
    std::int64_t n = 0;
    {
        std::int32_t prev = 2;
        std::int64_t q = p2;
        while (q <= song.MaxSongPosition && n < kMaxGridPieces) {
            q += tb;
            const std::int32_t m = ctx.MeasureOf(q);
            if (m == prev) {
                n += 1;
            } else {
                n += 2;
                prev = m;
            }
        }
    }
    if (n == 0)
        return;

    const std::size_t tickDigits = static_cast<std::size_t>(std::clamp(TickDigits(song.SourceTimeBase), 1, 5));
    const std::string measurePrefix = ctx.measureDigits == 4 ? "0001.01" : "001.01";

    std::vector<THyphens> grid(static_cast<std::size_t>(n) + 1);

    std::string_view name = fileName;
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    grid[0] = GridPiece(std::string(name).append(kBeatGridCredit), 10,
                        measurePrefix + std::string(kFirstTicks[tickDigits - 1]));

    const TTimeZone& first = song.TimeZone[0];
    const std::int64_t undo1 = (std::int64_t(first.TS_Numerator) - 1) * tb;
    grid[1] = GridPiece(std::string(kLineBreak), Clamp32(first.TS_Denominator == 8 ? undo1 / 2 : undo1),
                        measurePrefix + std::string(kSecondTicks[tickDigits - 1]));
    grid[1].UndoSongPosition = Clamp32(undo1);

    auto place = [&](std::int64_t i, std::string text, std::int64_t position) {
        if (i > n) // the count allows one piece past the last counted one at most
            return;
        const std::int32_t pos = Clamp32(position);
        grid[static_cast<std::size_t>(i)] = GridPiece(std::move(text), pos, SongPositionToMTC(song, pos));
    };

    std::int32_t prev = 2;
    for (std::int64_t i = 2; i < n;) {
        const std::int64_t before = grid[static_cast<std::size_t>(i - 1)].SongPosition;
        const std::int64_t q = before + tb;
        const std::int32_t m = ctx.MeasureOf(q);
        if (m == prev) {
            place(i, "---- ", q);
            i += 1;
        } else {
            place(i, std::string(kLineBreak), before + 4);
            place(i + 1, "---- ", q);
            i += 2;
            prev = m;
        }
    }
    grid[1].SongPosition = grid[1].UndoSongPosition;

    // Whatever the last measure change wrote past the counted pieces, the closing entry is a
    // line break at the song's end, as after lyrics.
    grid[static_cast<std::size_t>(n)] =
        GridPiece(std::string(kLineBreak), song.MaxSongPosition, SongPositionToMTC(song, song.MaxSongPosition));

    song.HyphenArray = std::move(grid);
    song.HyphenArrayElements = static_cast<std::int32_t>(n);
}

} // namespace lv
