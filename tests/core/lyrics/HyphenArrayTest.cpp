/*
 * Checks BuildHyphenArray, which turns a song's lyric events into pieces, each with text, tick
 * position and a position string, followed by a closing entry at the song's end. Slashes, returns
 * and line feeds become separate break pieces placed a few ticks from their text. Comments, NULs
 * and control characters are dropped, Windows-1252 bytes become UTF-8, and too few events or
 * pieces give no array at all. Page text, character offsets, the line-synchronised check and the
 * backup copy are all read from the built array.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "LyricsFixture.h"
#include "lyrics/HyphenArray.h"
#include "util/Cp1252.h"

namespace {

using lvtest::LyricBytes;
using lvtest::MakeSong;
using lvtest::Pieces;
using PieceList = std::vector<std::pair<std::string, std::int32_t>>;

const std::string CR = "\r";

TEST(HyphenArray, WorkedExampleGivesPiecesPageAndPositions)
{
    // Worked positions: "world\r" at 240 splits into the word and a break at 244, and "/Good" at
    // 960 puts a break at 956. Because "bye" ends without a break, one is added at 3836, four
    // ticks before the 3840 end, and the closing entry sits at 3840.
    lv::Song song = MakeSong({{0, "Hel"}, {120, "lo "}, {240, "world\r"}, {960, "/Good"}, {1080, "bye"}},
                             3840);
    lv::BuildHyphenArray(song);

    const PieceList expected = {{"Hel", 0},  {"lo ", 120}, {"world", 240}, {CR, 244},
                                {CR, 956},   {"Good", 960}, {"bye", 1080}, {CR, 3836}};
    EXPECT_EQ(Pieces(song), expected);
    EXPECT_EQ(lv::PageText(song), "Hello world\r\rGoodbye\r");
    // PageText keeps the stored "\r" breaks, while the display text turns each one into a line
    // feed.
    EXPECT_EQ(lv::PageDisplayText(song), "Hello world\n\nGoodbye\n");

    // Every counted piece has its position string; the closing entry marks the song end.
    EXPECT_EQ(song.HyphenArray[0].MTC, "001.01.000");
    // At 480 ticks per quarter, tick 960 is beat 3 of measure 1, and tick 1080 lies 120 ticks past
    // it.
    EXPECT_EQ(song.HyphenArray[5].MTC, "001.03.000");
    EXPECT_EQ(song.HyphenArray[6].MTC, "001.03.120");
    // There are nine entries for eight counted pieces, because the closing entry lies past
    // HyphenArrayElements.
    ASSERT_EQ(song.HyphenArray.size(), 9u);
    EXPECT_EQ(song.HyphenArray[8].Text, CR);
    EXPECT_EQ(song.HyphenArray[8].SongPosition, 3840);
    for (const lv::THyphens& h : song.HyphenArray) {
        EXPECT_EQ(h.UndoSongPosition, 0);
        EXPECT_EQ(h.ChordLineIdx, 0);
        EXPECT_FALSE(h.XInsertBeatLyric);
    }
    EXPECT_FALSE(lv::IsLineSynchronised(song));
    // Each offset is a piece's first character in the page text, with the page length last. "Hel"
    // starts at 0, "lo " at 3, "world" at 6 and its break at 11.
    EXPECT_EQ(lv::PieceCharOffsets(song), (std::vector<std::int32_t>{0, 3, 6, 11, 12, 13, 17, 20, 21}));
}

// Five plain syllables in front of the events under test, so the five-piece minimum is met
// whatever they add.
std::vector<LyricBytes> WithLeadIn(std::vector<LyricBytes> tail)
{
    std::vector<LyricBytes> all = {{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}, {400, "e"}};
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

struct PieceCase {
    const char* name;
    std::vector<LyricBytes> tail;
    PieceList expectedTail; // the pieces after a ... e
};

class HyphenArrayPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(HyphenArrayPieces, BuildsThePieces)
{
    const PieceCase& c = GetParam();
    // The lead-in is always "a" to "e" at ticks 0 to 400; only the tail differs from case to case.
    lv::Song song = MakeSong(WithLeadIn(c.tail), 3840);
    lv::BuildHyphenArray(song);
    PieceList expected = {{"a", 0}, {"b", 100}, {"c", 200}, {"d", 300}, {"e", 400}};
    expected.insert(expected.end(), c.expectedTail.begin(), c.expectedTail.end());
    EXPECT_EQ(Pieces(song), expected);
}

// Worked rules: when the tail does not end in a break, a final one is added at 3836, four ticks
// before the end. Pieces sharing a tick move four ticks apart, so "\rab\r\rcd" at 1000 gives 1000,
// 1004, 1008, 1012 and 1016. A break of an empty line moves to four ticks before the next text,
// and two such breaks to eight and four before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HyphenArrayPieces,
    ::testing::Values(
        PieceCase{"SameTickMovesFourLater", {{1000, "x"}, {1000, "y"}}, {{"x", 1000}, {"y", 1004}, {CR, 3836}}},
        PieceCase{"SlashStartsALineFourTicksBefore", {{1000, "/Yes"}}, {{CR, 996}, {"Yes", 1000}, {CR, 3836}}},
        PieceCase{"SlashAloneIsABreak", {{1000, "/"}}, {{CR, 1000}}},
        PieceCase{"CommentAddsNothing", {{1000, "%comment"}}, {{CR, 3836}}},
        PieceCase{"WordWithReturnBreaksAfterIt", {{1000, "word\r"}}, {{"word", 1000}, {CR, 1004}}},
        PieceCase{"ReturnsSplitTheText", {{1000, "\rab\r\rcd"}},
                  {{CR, 1000}, {"ab", 1004}, {CR, 1008}, {CR, 1012}, {"cd", 1016}, {CR, 3836}}},
        // A control character never reaches the page, a carriage return beside it or not: a tab
        // shows as a blank, others are left out (a box would stand there).
        PieceCase{"ControlCharactersLeftOutBesideAReturn", {{1000, "a\tb\x01\x7F\rc\x1B"}},
                  {{"a b", 1000}, {CR, 1004}, {"c", 1008}, {CR, 3836}}},
        PieceCase{"ControlCharactersLeftOutOtherwise", {{1000, "a\x01\tb"}}, {{"a b", 1000}, {CR, 3836}}},
        PieceCase{"OnlyControlCharactersBeforeAReturn", {{1000, "\x02\x03\rx"}}, {{CR, 1000}, {"x", 1004}, {CR, 3836}}},
        // Bytes Windows-1252 leaves undefined read as C1 controls: left out too.
        PieceCase{"UndefinedWindowsBytesLeftOut", {{1000, "a\x81\x90\x9D" "b"}}, {{"ab", 1000}, {CR, 3836}}},
        PieceCase{"CutAtTheFirstNul", {{1000, std::string("ab\0cd\0", 6)}}, {{"ab", 1000}, {CR, 3836}}},
        PieceCase{"OnlyNulsAddNothing", {{1000, std::string("\0\0", 2)}}, {{CR, 3836}}},
        PieceCase{"TrailingBlankBeforeABreakGoes", {{1000, "end "}, {1100, "\r"}}, {{"end", 1000}, {CR, 1100}}},
        PieceCase{"TrailingBlankBeforeTextStays", {{1000, "one "}, {1100, "two"}},
                  {{"one ", 1000}, {"two", 1100}, {CR, 3836}}},
        PieceCase{"EmptyLineBreakMovesBeforeNextText", {{1000, "x\r"}, {1500, "\r"}, {2000, "y\r"}},
                  {{"x", 1000}, {CR, 1004}, {CR, 1996}, {"y", 2000}, {CR, 2004}}},
        PieceCase{"TwoEmptyLinesMoveBoth", {{1000, "x\r"}, {1200, "\r"}, {1400, "\r"}, {2000, "y\r"}},
                  {{"x", 1000}, {CR, 1004}, {CR, 1992}, {CR, 1996}, {"y", 2000}, {CR, 2004}}},
        PieceCase{"SpecialCharactersStay", {{1000, "\\a^<b> "}}, {{"\\a^<b>", 1000}, {CR, 3836}}},
        // The rest after a slash follows the same rules as any lyric: no return inside a piece.
        PieceCase{"SlashWithReturnSplits", {{1000, "/Good\r"}}, {{CR, 996}, {"Good", 1000}, {CR, 1004}}}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

// The "/" of the very first lyric starts the first line: there is no line before it to end.
TEST(HyphenArray, SlashOnTheFirstLyricAddsNoLineBreak)
{
    // Only the first lyric's slash is ignored. The later "/old" still puts a break at 296, four
    // ticks before it, and "dear " loses its trailing blank because a break follows it.
    lv::Song song = MakeSong({{0, "/Hel"}, {100, "lo "}, {200, "dear "}, {300, "/old "}, {400, "friend"}}, 3840);
    lv::BuildHyphenArray(song);
    const PieceList expected = {{"Hel", 0},  {"lo ", 100}, {"dear", 200},  {CR, 296},
                                {"old ", 300}, {"friend", 400}, {CR, 3836}};
    EXPECT_EQ(Pieces(song), expected);
}

TEST(HyphenArray, LineFeedIsStoredBackAsReturn)
{
    lv::Song song = MakeSong(WithLeadIn({{1000, "line\n"}, {1200, "a\r\nb"}}), 3840);
    lv::BuildHyphenArray(song);
    const auto& events = song.LyricsTrack().Events;
    // The lyric events themselves are rewritten. A lone line feed becomes a return, and a line
    // feed beside a return is dropped, with DLength following the new byte count: 5, then 3.
    EXPECT_EQ(events[7].Meta, "line\r");
    EXPECT_EQ(events[7].DLength, 5);
    EXPECT_EQ(events[8].Meta, "a\rb");
    EXPECT_EQ(events[8].DLength, 3);
    const PieceList expected = {{"a", 0}, {"b", 100}, {"c", 200}, {"d", 300}, {"e", 400}, {"line", 1000},
                                {CR, 1004}, {"a", 1200}, {CR, 1204}, {"b", 1208}, {CR, 3836}};
    EXPECT_EQ(Pieces(song), expected);
}

TEST(HyphenArray, LineFeedLeftInsideAPieceIsABlank)
{
    // Only the first line feed is dropped beside a return; the second becomes a blank.
    lv::Song song = MakeSong(WithLeadIn({{1000, "a\nb\nc\rd"}}), 3840);
    lv::BuildHyphenArray(song);
    // Index 5 is the first piece after the lead-in. The return splits "d" into its own line, and
    // the display text turns only that break, not the blank, into a line feed.
    EXPECT_EQ(song.HyphenArray[5].Text, "ab c");
    EXPECT_EQ(lv::PageText(song), "abcdeab c\rd\r");
    EXPECT_EQ(lv::PageDisplayText(song), "abcdeab c\nd\n");
    // Rewriting the lyric bytes sets TextChanged, which the next test shows stays false for
    // untouched text.
    EXPECT_TRUE(song.TextChanged);
}

TEST(HyphenArray, DroppedControlCharacterMarksTextChanged)
{
    // A clean tail leaves TextChanged false, while a single tab, which is shown as a blank, sets
    // it.
    lv::Song clean = MakeSong(WithLeadIn({{1000, "e"}}), 3840);
    lv::BuildHyphenArray(clean);
    EXPECT_FALSE(clean.TextChanged);
    lv::Song dirty = MakeSong(WithLeadIn({{1000, "e\t"}}), 3840);
    lv::BuildHyphenArray(dirty);
    EXPECT_TRUE(dirty.TextChanged);
}

TEST(HyphenArray, WindowsBytesBecomeUtf8AndQuoteMarksApostrophes)
{
    lv::Song song = MakeSong(WithLeadIn({{1000, "Gr\xFC\xDF "},
                                         {1100, "\x80"},
                                         {1200, "don`t it\xB4s I\x92m \x91q\x82"}}),
                             3840);
    lv::BuildHyphenArray(song);
    // Indexes 5 to 7 are the three tail pieces; every quote-like byte in the third becomes a plain
    // apostrophe.
    ASSERT_GE(song.HyphenArrayElements, 8);
    EXPECT_EQ(song.HyphenArray[5].Text, "Gr\u00FC\u00DF ");
    EXPECT_EQ(song.HyphenArray[6].Text, "\u20AC");
    EXPECT_EQ(song.HyphenArray[7].Text, "don't it's I'm 'q'");
}

TEST(HyphenArray, TooFewLyricsOrPiecesGiveNoArray)
{
    // Four lyric events are below the five-event minimum, so neither pieces nor a closing entry
    // are built.
    lv::Song four = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d\r"}}, 3840);
    lv::BuildHyphenArray(four);
    EXPECT_EQ(four.HyphenArrayElements, 0);
    EXPECT_TRUE(four.HyphenArray.empty());

    // Five events, but comments and empty bytes leave four pieces.
    lv::Song fewPieces = MakeSong({{0, "a"}, {100, "%b"}, {200, "%c"}, {300, std::string(1, '\0')}, {400, "d\r"}},
                                  3840);
    lv::BuildHyphenArray(fewPieces);
    EXPECT_EQ(fewPieces.HyphenArrayElements, 0);

    // Five events giving exactly five pieces are enough.
    lv::Song five = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}, {400, "e"}}, 3840);
    lv::BuildHyphenArray(five);
    // Six pieces are counted: the five letters plus the break added after "e" to close the last
    // line.
    EXPECT_EQ(five.HyphenArrayElements, 6);
}

TEST(HyphenArray, LineSynchronisedLyrics)
{
    lv::Song lines = MakeSong({{0, "First line\r"}, {960, "Second line\r"}, {1920, "Third line\r"}}, 3840);
    // Three events are too few on their own; each gives a text and a break.
    lines.LyricsTrack().Events.insert(lines.LyricsTrack().Events.end() - 1,
                                      lvtest::MetaEvent(5, "Fourth line\r", 2880));
    lines.LyricsTrack().Events.insert(lines.LyricsTrack().Events.end() - 1,
                                      lvtest::MetaEvent(5, "Fifth line", 3000));
    lv::BuildHyphenArray(lines);
    // Each of the five line events gives a text and a break, ten pieces in all; the last event
    // gets its break added at the end.
    ASSERT_EQ(lines.HyphenArrayElements, 10);
    EXPECT_TRUE(lv::IsLineSynchronised(lines));

    lv::Song syllables = MakeSong({{0, "Hel"}, {120, "lo\r"}, {960, "Good\r"}, {1920, "x\r"}, {2000, "y\r"}}, 3840);
    lv::BuildHyphenArray(syllables);
    EXPECT_FALSE(lv::IsLineSynchronised(syllables));

    EXPECT_EQ(lv::LineSynchronisedMessage(lv::Language::German),
              "Die Lyrics in diesem Midifile sind zeilenweise synchronisiert\r"
              "und somit nicht geeignet zum Einf\u00FCgen von Akkorde!");
    EXPECT_EQ(lv::LineSynchronisedMessage(lv::Language::English),
              "The Lyrics in this midifile are synch line wise\rtherefor not appropriate for inserting chords!");
}

TEST(HyphenArray, BackupCopiesTheCountedPiecesAndTheClosingEntry)
{
    lv::Song song = MakeSong({{0, "Hel"}, {120, "lo "}, {240, "world\r"}, {960, "/Good"}, {1080, "bye"}}, 3840);
    lv::BuildHyphenArray(song);
    // UndoSongPosition is carried into the backup, while ChordLineIdx comes back as 0 there.
    song.HyphenArray[2].UndoSongPosition = 77;
    song.HyphenArray[2].ChordLineIdx = 5; // working field: not part of the backup
    lv::BackupHyphens(song);
    // The backup count copies HyphenArrayElements, eight, while the vector holds nine entries
    // because the closing entry is copied too.
    ASSERT_EQ(song.BackupHyphenArrayElements, 8);
    ASSERT_EQ(song.BackupHyphenArray.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(song.BackupHyphenArray[i].Text, song.HyphenArray[i].Text);
        EXPECT_EQ(song.BackupHyphenArray[i].SongPosition, song.HyphenArray[i].SongPosition);
        EXPECT_EQ(song.BackupHyphenArray[i].MTC, song.HyphenArray[i].MTC);
    }
    EXPECT_EQ(song.BackupHyphenArray[2].UndoSongPosition, 77);
    EXPECT_EQ(song.BackupHyphenArray[2].ChordLineIdx, 0);
}

TEST(HyphenArray, MalformedLyricBytesAlwaysGiveAWellFormedPage)
{
    // A fixed seed makes every run produce the same byte sequences, so a failure can be reproduced
    // from its round number.
    std::mt19937 rng(20240611);
    // The alphabet mixes NUL, line feed, return, tab, slash, the comment sign and backtick with
    // high bytes, including ones the cases above drop or turn into apostrophes, so each special
    // path is exercised.
    const std::string alphabet = std::string("\0\n\r\t /%`ab ", 11) + "\x80\x81\x82\x8D\x90\x91\x92\x9D\x9F\xB4\xFF";
    for (int round = 0; round < 300; ++round) {
        std::vector<LyricBytes> lyrics;
        const int count = 3 + static_cast<int>(rng() % 30);
        std::int32_t pos = 0;
        for (int i = 0; i < count; ++i) {
            std::string bytes;
            const int len = 1 + static_cast<int>(rng() % 6);
            for (int k = 0; k < len; ++k)
                bytes += alphabet[rng() % alphabet.size()];
            // Steps of 0, 2 or 4 ticks put many lyrics on one tick, which forces the same-tick
            // shifting.
            pos += static_cast<std::int32_t>(rng() % 3) * 2; // clusters on one tick
            lyrics.push_back({pos, bytes});
        }
        lv::Song song = MakeSong(lyrics, pos + 10);
        lv::BuildHyphenArray(song);
        const std::int32_t n = song.HyphenArrayElements;
        // Either the five-piece minimum is missed and nothing is built, or at least five pieces
        // exist.
        ASSERT_TRUE(n == 0 || n >= 5) << "round " << round;
        if (n == 0)
            continue;
        // The shape checked for every random song: one closing entry past the count, a break as
        // the last counted piece, no return inside text pieces, a position string on each piece,
        // and strictly rising positions.
        ASSERT_EQ(song.HyphenArray.size(), static_cast<std::size_t>(n) + 1);
        EXPECT_EQ(song.HyphenArray[n - 1].Text, CR);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string& t = song.HyphenArray[i].Text;
            EXPECT_TRUE(t == CR || t.find('\r') == std::string::npos) << "round " << round;
            EXPECT_FALSE(song.HyphenArray[i].MTC.empty());
            if (i > 0) {
                EXPECT_GT(song.HyphenArray[i].SongPosition, song.HyphenArray[i - 1].SongPosition);
            }
        }
        // Every character came from a Windows-1252 byte, so the page converts back without loss.
        const std::string page = lv::PageText(song);
        EXPECT_EQ(lv::Utf8ToCp1252(page).find('?'), std::string::npos) << "round " << round;
        // The last offset must equal the page length in characters, so the offsets and the page
        // agree.
        EXPECT_EQ(lv::PieceCharOffsets(song).back(), static_cast<std::int32_t>(lv::Utf8Length(page)));
    }
}

} // namespace

namespace {

TEST(HyphenArray, PositionsAtTheTopOfTheRangeDoNotOverflow)
{
    // Sixteen ticks below the maximum leave room for only four of the four-tick shifts. With six
    // lyrics on one tick plus the final break, later entries stop at the maximum instead of
    // passing it, which is why the loop checks for non-decreasing positions.
    const std::int32_t top = std::numeric_limits<std::int32_t>::max() - 16;
    lv::Song song = MakeSong({{top, "a"}, {top, "b"}, {top, "c"}, {top, "d"}, {top, "e"}, {top, "f"}}, top, 960);
    lv::BuildHyphenArray(song);
    ASSERT_EQ(song.HyphenArrayElements, 7);
    EXPECT_EQ(song.HyphenArray[0].SongPosition, top);
    EXPECT_EQ(song.HyphenArray[6].SongPosition, std::numeric_limits<std::int32_t>::max());
    for (std::int32_t i = 1; i < 7; ++i)
        EXPECT_GE(song.HyphenArray[i].SongPosition, song.HyphenArray[i - 1].SongPosition);
}

} // namespace
