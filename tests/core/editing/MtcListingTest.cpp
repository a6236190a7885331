// The MTC listing: how syllables are written, and what ending the editor makes of the lines the
// user left, changed or broke.
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "editing/MtcListing.h"
#include "editing/MtcParse.h"
#include "lyrics/ChordLines.h"

using namespace lv;
using namespace lvtest;

namespace {

using Strings = std::vector<std::string>;
const std::string kMarker(kNewLineMarker);

// "Hello world" / "sing a-long" with a hyphen and an inner blank in the syllables.
Bytes WordsSong()
{
    return LyricsSong({{0, "Hel"}, {240, "lo "}, {240, "world\r"}, {480, "sing "}, {240, "a-"}, {240, "long "},
                       {240, "to me\r"}});
}

TEST(MtcDisplayText, Notation)
{
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"lo ", "lo "},           // ends its word: unchanged
        {"Hel", "Hel-"},          // continues its word
        {"a-", "a=-"},            // a hyphen inside is "="
        {"to me", "to_me-"},      // an inner blank is "_"
        {"to me ", "to_me "},     // the last blank stays
        {"", ""},
        {"\r", kMarker},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MtcDisplayText(c.text), c.shown) << c.text;
}

TEST(MtcListing, LinesAndWidth)
{
    SongDocument doc;
    Open(doc, WordsSong());
    const Strings lines = BuildMtcListing(doc.GetSong());
    EXPECT_EQ(MtcWidth(doc.GetSong()), 10u);
    EXPECT_EQ(lines, (Strings{"001.01.000 Hel-", "001.01.240 lo ", "001.02.000 world", "001.02.004 " + kMarker,
                              "001.03.000 sing ", "001.03.240 a=-", "001.04.000 long ", "001.04.240 to_me",
                              "001.04.244 " + kMarker}));
}

TEST(MtcListing, WidthFollowsTheTimeBaseAndTheSongLength)
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    for (const char* s : {"a ", "b ", "c ", "d ", "e\r"})
        t.Lyric(96, s);
    t.Ev(96 * 4 * 1000, {0x90, 60, 0}); // 1000 measures
    t.End(0);
    SongDocument doc;
    doc.OpenBytes("long.mid", AsString(Smf(0, 96, {t})));
    EXPECT_EQ(MtcWidth(doc.GetSong()), 10u); // 4 + 1 + 2 + 1 + 2
    EXPECT_EQ(BuildMtcListing(doc.GetSong()).front(), "0001.02.00 a ");
}

TEST(MtcListing, RoundTripWithoutChangesKeepsEverySyllable)
{
    SongDocument doc;
    Open(doc, WordsSong());
    std::vector<THyphens> before = doc.GetSong().HyphenArray;
    const MtcEndResult r = doc.EndMtcEdit(doc.MtcListing());
    ASSERT_EQ(r.Status, MtcEndStatus::Done);
    const Song& song = doc.GetSong();
    ASSERT_EQ(song.HyphenArray.size(), before.size());
    // The page's last line break is the one thing that moves: to just before the song's end.
    THyphens& lastBreak = before[before.size() - 2];
    lastBreak.SongPosition = song.MaxSongPosition - 4;
    lastBreak.MTC = "004.04.476";
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(song.HyphenArray[i].Text, before[i].Text) << i;
        EXPECT_EQ(song.HyphenArray[i].SongPosition, before[i].SongPosition) << i;
        EXPECT_EQ(song.HyphenArray[i].MTC, before[i].MTC) << i;
    }
    EXPECT_EQ(doc.PageText(), "Hello world\nsing a-long to me\n");
}

// Lines of the listing as they would be after the user's edit, and the page that results.
TEST(MtcListing, EditedListings)
{
    struct Case {
        const char* what;
        Strings lines;
        Strings page;
    } cases[] = {
        {"an erased text drops its line, inside and at the end",
         {"001.01.000 Hel-", "001.01.240 lo ", "001.02.000 ", "001.02.004 " + kMarker, "001.03.004 sing ",
          "001.04.244 ", "001.04.248 " + kMarker},
         {"Hello", "sing"}},
        {"a third marker line in a row goes",
         {"001.01.000 a ", "001.01.240 b", "001.02.000 " + kMarker, "001.02.004 " + kMarker,
          "001.02.008 " + kMarker, "001.03.000 c", "001.03.004 " + kMarker},
         {"a b", "", "c"}},
        {"the beat-grid placeholder keeps its form",
         {"001.01.000 x ", "001.02.000 ----", "001.03.000 ---- ", "001.03.004 " + kMarker},
         {"x ---- ----"}},
        {"apostrophe-like marks become apostrophes",
         {"001.01.000 don`t ", "001.02.000 it\xC2\xB4s ", "001.03.000 I\xC2\x92m ", "001.03.100 we\xC2\x91re ",
          "001.03.200 o\xC2\x82k", "001.03.204 " + kMarker},
         {"don't it's I'm we're o'k"}},
        {"notation is undone; a line-ending syllable keeps no blank",
         {"001.01.000 to_me-", "001.02.000 a=-", "001.02.004 " + kMarker, "001.03.000 end"},
         {"to mea-", "end"}},
    };
    for (const Case& c : cases) {
        SongDocument doc;
        Open(doc, WordsSong());
        ASSERT_EQ(doc.EndMtcEdit(c.lines).Status, MtcEndStatus::Done) << c.what;
        EXPECT_EQ(PageLines(doc.GetSong()), c.page) << c.what;
    }
}

TEST(MtcListing, PositionsAreReadAndRepaired)
{
    SongDocument doc;
    Open(doc, WordsSong());
    const Song& song = doc.GetSong();
    const std::int32_t undoOfSecond = 77;
    doc.GetSong().HyphenArray[1].UndoSongPosition = undoOfSecond;
    const Strings lines{"001.01.000 Hel-", "001.01.240 lo ", "001.02.004 world", "001.01.100 " + kMarker,
                        "002.01.000 sing "};
    ASSERT_EQ(doc.EndMtcEdit(lines).Status, MtcEndStatus::Done);
    // A syllable moved by 4 ticks; one moved before its predecessor lands 4 ticks after it.
    EXPECT_EQ(Positions(song), (std::vector<std::int32_t>{0, 240, 484, 488, 1920, 7676}));
    EXPECT_EQ(song.HyphenArray[2].MTC, "001.02.004");
    EXPECT_EQ(song.HyphenArray[3].MTC, "001.02.008");
    // The undo position stays with a syllable that kept its place, and follows one that moved.
    EXPECT_EQ(song.HyphenArray[1].UndoSongPosition, undoOfSecond);
    EXPECT_EQ(song.HyphenArray[2].UndoSongPosition, 484);
    // The lyrics track holds the new syllables at their new places.
    const auto events = LyricEvents(song);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[2], (std::pair<std::int32_t, std::string>{484, "world"}));
}

TEST(MtcListing, TwoLinesLeaveTheEditorOn)
{
    SongDocument doc;
    Open(doc, WordsSong());
    const std::string page = doc.PageText();
    EXPECT_EQ(doc.EndMtcEdit({"001.01.000 Hel-", "001.01.240 lo "}).Status, MtcEndStatus::TooFewLines);
    EXPECT_EQ(doc.PageText(), page);
}

// A line whose position cannot be read stops the end step with the line's number as the user
// sees it (also when empty lines before it would have been dropped) and changes nothing.
TEST(MtcListing, UnreadableLinesAreNamed)
{
    const Strings broken[] = {
        {"001.01.000 Hel-", "001.01.240 lo ", "", "001.0x.000 world", "001.02.004 " + kMarker},
        {"001.01.000 Hel-", "001.01.240 lo ", "", "001:02.000 world", "001.02.004 " + kMarker},
        {"001.01.000 Hel-", "001.01.240 lo ", "", "01.02.000 world", "001.02.004 " + kMarker},
        {"001.01.000 Hel-", "001.01.240 lo ", "", "001.00.000 world", "001.02.004 " + kMarker}, // before the start
    };
    for (const Strings& lines : broken) {
        SongDocument doc;
        Open(doc, WordsSong());
        const std::string page = doc.PageText();
        const MtcEndResult r = doc.EndMtcEdit(lines);
        ASSERT_EQ(r.Status, MtcEndStatus::BadLine) << lines[3];
        EXPECT_EQ(r.LineNumber, 4);
        EXPECT_EQ(r.LineText, lines[3]);
        EXPECT_EQ(doc.PageText(), page);
        EXPECT_EQ(MtcBadLineMessage(r, Language::English),
                  "Line 4 has no readable position (measure.beat.ticks):\r" + lines[3] +
                      "\rPlease correct it and end editing again.");
        EXPECT_EQ(MtcBadLineMessage(r, Language::German),
                  "Zeile 4 hat keine lesbare Position (Takt.Schlag.Ticks):\r" + lines[3] +
                      "\rBitte korrigieren und die Bearbeitung erneut beenden.");
    }
}

TEST(MtcListing, CaretStandsAtTheEndOfTheCurrentSyllable)
{
    const Strings lines{"001.01.000 Hel-", "001.01.240 lo ", "001.02.000 world", "001.02.004 " + kMarker,
                        "a", "b", "c", "d\xC3\xA4"};
    struct Case {
        std::int32_t current, line, column, first;
    } cases[] = {{-1, 0, 0, 0}, {0, 0, 14, 0}, {1, 1, 13, 0}, {2, 2, 16, 0}, {7, 7, 2, 3}};
    for (const Case& c : cases) {
        const MtcCaret caret = MtcCaretFor(lines, c.current);
        EXPECT_EQ(caret.Line, c.line) << c.current;
        EXPECT_EQ(caret.Column, c.column) << c.current;
        EXPECT_EQ(caret.FirstVisibleLine, c.first) << c.current;
    }
}

// After an edit a fifth of the lines must be chord lines (a tenth after opening).
TEST(MtcListing, ChordLineCensusTakesAFifth)
{
    auto listing = [](int chordLines) {
        Strings lines;
        for (int i = 0; i < 10; ++i) {
            const std::string mtc = "00" + std::to_string(1 + i / 4) + ".0" + std::to_string(1 + i % 4) + ".";
            lines.push_back(mtc + "000 " + (i < chordLines ? std::string("C_G") : "la_la"));
            lines.push_back(mtc + "100 " + kMarker);
        }
        return lines;
    };
    for (const auto& [chordLines, present] : {std::pair{2, false}, std::pair{3, true}}) {
        SongDocument doc;
        Open(doc, WordsSong());
        ASSERT_EQ(doc.EndMtcEdit(listing(chordLines)).Status, MtcEndStatus::Done);
        EXPECT_EQ(doc.LyricsChordsPresent(), present) << chordLines;
        // The same page, judged as a file's own lyrics, is past the tenth already.
        EXPECT_TRUE(CensusLyricsChords(doc.GetSong(), doc.ChordRules()).LyricsChordsPresent);
    }
}

} // namespace
