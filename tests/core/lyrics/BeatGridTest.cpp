#include <gtest/gtest.h>

#include "LyricsFixture.h"
#include "lyrics/HyphenArray.h"

namespace {

using lvtest::MakeSong;
using lvtest::Pieces;
using PieceList = std::vector<std::pair<std::string, std::int32_t>>;

const std::string CR = "\r";
const std::string Dash = "---- ";

TEST(BeatGrid, FourFourSongHasOneLinePerMeasureFromMeasureTwo)
{
    lv::Song song = MakeSong({}, 7680); // four measures of 4/4 at 480 ticks per quarter
    lv::BuildBeatGrid(song, "/home/me/Songs/My Song.mid");

    const PieceList expected = {
        {"My Song.mid - Lyravane 2 ", 10}, {CR, 1440},
        {Dash, 1920}, {Dash, 2400}, {Dash, 2880}, {Dash, 3360},
        {CR, 3364}, {Dash, 3840}, {Dash, 4320}, {Dash, 4800}, {Dash, 5280},
        {CR, 5284}, {Dash, 5760}, {Dash, 6240}, {Dash, 6720}, {Dash, 7200}};
    EXPECT_EQ(Pieces(song), expected);
    EXPECT_EQ(lv::PageText(song), "My Song.mid - Lyravane 2 \r" + std::string("---- ---- ---- ---- \r") +
                                      "---- ---- ---- ---- \r---- ---- ---- ---- ");

    EXPECT_EQ(song.HyphenArray[0].MTC, "001.01.010");
    EXPECT_EQ(song.HyphenArray[1].MTC, "001.01.020");
    EXPECT_EQ(song.HyphenArray[2].MTC, "002.01.000");
    EXPECT_EQ(song.HyphenArray[6].MTC, "002.04.004");
    for (std::int32_t i = 0; i < song.HyphenArrayElements; ++i)
        EXPECT_EQ(song.HyphenArray[i].UndoSongPosition, song.HyphenArray[i].SongPosition) << i;

    // The closing entry is a line break at the song's end, as after lyrics.
    ASSERT_EQ(song.HyphenArray.size(), 17u);
    EXPECT_EQ(song.HyphenArray[16].Text, CR);
    EXPECT_EQ(song.HyphenArray[16].SongPosition, 7680);
}

TEST(BeatGrid, SixEightStepsInQuarterNotes)
{
    lv::Song song = MakeSong({}, 4320, 480, 6, 8); // three measures of 6/8
    lv::BuildBeatGrid(song, "C:\\Midi\\waltz.mid");
    // The break before measure 2 is placed at half its position while the grid is laid out,
    // then restored.
    const PieceList expected = {{"waltz.mid - Lyravane 2 ", 10}, {CR, 2400}, {Dash, 1680}, {Dash, 2160},
                                {Dash, 2640}, {CR, 2644}, {Dash, 3120}, {Dash, 3600}, {Dash, 4080}};
    EXPECT_EQ(Pieces(song), expected);
    EXPECT_EQ(song.HyphenArray[1].UndoSongPosition, 2400);
}

TEST(BeatGrid, FirstPositionStringsFollowTheTickDigits)
{
    struct Case {
        std::uint16_t timeBase;
        std::int32_t maxSongPosition;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {9, 9 * 4 * 4, "001.01.1", "001.01.2"},
        {96, 96 * 4 * 4, "001.01.10", "001.01.02"},
        {480, 480 * 4 * 4, "001.01.010", "001.01.020"},
        {1920, 1920 * 4 * 1200, "0001.01.0010", "0001.01.0020"}, // 1200 measures: four digits
        {19200, 19200 * 4 * 3, "001.01.00010", "001.01.00020"},
    };
    for (const Case& c : cases) {
        lv::Song song = MakeSong({}, c.maxSongPosition, c.timeBase);
        lv::BuildBeatGrid(song, "x.mid");
        ASSERT_GT(song.HyphenArrayElements, 2) << c.timeBase;
        EXPECT_EQ(song.HyphenArray[0].MTC, c.first) << c.timeBase;
        EXPECT_EQ(song.HyphenArray[1].MTC, c.second) << c.timeBase;
    }
}

TEST(BeatGrid, SongShorterThanOneMeasureHasNoGrid)
{
    lv::Song song = MakeSong({}, 1000);
    lv::BuildBeatGrid(song, "short.mid");
    EXPECT_EQ(song.HyphenArrayElements, 0);
    EXPECT_EQ(lv::PageText(song), "");
}

TEST(BeatGrid, ZeroTimeBaseGivesNoGridInsteadOfLoopingForever)
{
    lv::Song song = MakeSong({}, 7680);
    song.SourceTimeBase = 0;
    lv::BuildBeatGrid(song, "broken.mid");
    EXPECT_EQ(song.HyphenArrayElements, 0);
}

TEST(BeatGrid, OpeningWithoutUsableLyricsBuildsTheGrid)
{
    lv::Song four = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}}, 7680);
    const lv::LyricsPage page = lv::BuildLyricsPage(four, "dir/four.mid");
    EXPECT_TRUE(page.BeatGrid);
    EXPECT_FALSE(page.LineSynchronised);
    EXPECT_EQ(four.HyphenArray[0].Text, "four.mid - Lyravane 2 ");
    EXPECT_EQ(four.HyphenArrayElements, 16);

    lv::Song five = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}, {400, "e"}}, 7680);
    EXPECT_FALSE(lv::BuildLyricsPage(five, "five.mid").BeatGrid);
    EXPECT_EQ(lv::PageText(five), "abcde\r");
}

} // namespace

namespace {

// One "---- " per quarter note, a new line where the measure changes. The first line starts
// (numerator - 1) quarter notes after the credit, halved in eighths meters, so meters whose
// beat is not a quarter note start their lines off the bar: that is how the grid has always
// been laid out, and saved pages depend on it.
TEST(BeatGrid, MeterTable)
{
    struct Case {
        int numerator, denominator;
        std::int32_t measure; // ticks at 480 per quarter
        std::vector<int> dashesPerLine;
        std::vector<std::int32_t> lineStarts;
    };
    const Case cases[] = {
        {4, 4, 1920, {4, 4, 4}, {1920, 3840, 5760}},
        {3, 4, 1440, {3, 3, 3}, {1440, 2880, 4320}},
        {6, 8, 1440, {3, 3, 3}, {1680, 3120, 4560}},
        {2, 2, 1920, {1, 4, 4, 1}, {960, 1440, 3360, 5280}},
        {5, 4, 2400, {5, 5, 5}, {2400, 4800, 7200}},
        {12, 8, 2880, {6, 6, 6}, {3120, 6000, 8880}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        lv::Song song = MakeSong({}, 4 * c.measure, 480, c.numerator, c.denominator);
        lv::BuildBeatGrid(song, "m.mid");
        std::vector<int> dashes;
        std::vector<std::int32_t> lineStarts;
        for (std::int32_t i = 2; i < song.HyphenArrayElements; ++i) {
            const lv::THyphens& h = song.HyphenArray[i];
            if (h.Text != Dash)
                continue;
            if (i == 2 || song.HyphenArray[i - 1].Text == CR) {
                dashes.push_back(0);
                lineStarts.push_back(h.SongPosition);
            }
            ++dashes.back();
        }
        EXPECT_EQ(dashes, c.dashesPerLine);
        EXPECT_EQ(lineStarts, c.lineStarts);
    }
}

} // namespace
