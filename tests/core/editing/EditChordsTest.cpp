// The edit-chords mode's working copy: which lines can be typed over, the blank pieces that make
// empty lines editable, and what ending the mode writes back.
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "editing/EditChords.h"
#include "lyrics/ChordLines.h"

using namespace lv;
using namespace lvtest;

namespace {

using Strings = std::vector<std::string>;

// A chord line, a lyric line, an empty line, a chord line and a lyric line.
Bytes ChordedSong()
{
    return LyricsSong({{0, "C       G\r"}, {0, "Hel"}, {240, "lo "}, {240, "world\r"}, {480, "\r"},
                       {480, "Am\r"}, {0, "sing "}, {240, "on\r"}});
}

class EditChords : public ::testing::Test {
protected:
    SongDocument doc;
    Song& song() { return doc.GetSong(); }
};

TEST_F(EditChords, ChordLinesAndEmptyLinesAreTiedLyricLinesBracketed)
{
    Open(doc, ChordedSong());
    ASSERT_EQ(Texts(song()), (Strings{"C       G", "\r", "Hel", "lo ", "world", "\r", "\r", "Am", "\r", "sing ", "on", "\r"}));
    const EditChordsCopy copy = BeginEditChords(song(), doc.ChordRules());
    EXPECT_EQ(copy.ViewLines, (Strings{" C       G", "[Hello world]", "  ", " Am", "[sing on]"}));

    // The empty line got a blank piece 4 ticks before the second of its two breaks.
    const std::vector<THyphens>& w = copy.HyphenEditArray;
    ASSERT_EQ(w.size(), 13u);
    EXPECT_EQ(copy.HyphenEditArrayElements, 12);
    EXPECT_EQ(w[5].Text, "\r");
    EXPECT_EQ(w[6].Text, " ");
    EXPECT_EQ(w[6].SongPosition, w[7].SongPosition - 4);
    EXPECT_EQ(w[7].Text, "\r");
    std::vector<std::int32_t> tied;
    for (const THyphens& e : w)
        tied.push_back(e.ChordLineIdx);
    EXPECT_EQ(tied, (std::vector<std::int32_t>{0, -1, -1, -1, -1, -1, 2, -1, 3, -1, -1, -1, -1}));
}

TEST_F(EditChords, UnchangedViewKeepsTheTextAndTheBlankPieces)
{
    Open(doc, ChordedSong());
    const std::string page = doc.PageText();
    const EditChordsCopy copy = BeginEditChords(song(), doc.ChordRules());
    EndEditChords(song(), copy, copy.ViewLines);
    EXPECT_EQ(Texts(song()), (Strings{"C       G", "\r", "Hel", "lo ", "world", "\r", " ", "\r", "Am", "\r", "sing ", "on", "\r"}));
    // The page's last break now stands just before the song's end, the closing entry at it.
    EXPECT_EQ(song().HyphenArray[12].SongPosition, song().MaxSongPosition - 4);
    EXPECT_EQ(song().HyphenArray.back().SongPosition, song().MaxSongPosition);
    EXPECT_EQ(song().HyphenArray.size(), 14u);
    EXPECT_TRUE(song().TextChanged);
}

// What the user typed: a changed chord line, chords in the empty line, a cleared chord line and
// text typed into a bracketed lyric line (which is never read back).
TEST_F(EditChords, EditedLinesAreWrittenBack)
{
    Open(doc, ChordedSong());
    const EditChordsCopy copy = BeginEditChords(song(), doc.ChordRules());
    const Strings typed{" D       A7", "[Hexxllo world]", " F  G", " ", "[sing on]"};
    EndEditChords(song(), copy, typed);
    EXPECT_EQ(PageLines(song()), (Strings{"D       A7", "Hello world", "F  G", "", "sing on"}));
}

TEST_F(EditChords, ALeadingLineBreakGetsABlankPieceBeforeIt)
{
    Open(doc, LyricsSong({{0, "\r"}, {480, "G\r"}, {0, "la "}, {240, "la\r"}, {240, "end\r"}}));
    ASSERT_EQ(Texts(song()).front(), "\r");
    const EditChordsCopy copy = BeginEditChords(song(), doc.ChordRules());
    ASSERT_GE(copy.HyphenEditArray.size(), 2u);
    EXPECT_EQ(copy.HyphenEditArray[0].Text, " ");
    EXPECT_EQ(copy.HyphenEditArray[0].SongPosition, copy.HyphenEditArray[1].SongPosition - 4);
    EXPECT_EQ(copy.ViewLines.front(), "  ");
    EXPECT_EQ(copy.HyphenEditArray[0].ChordLineIdx, 0);
    EXPECT_EQ(copy.ViewLines[1], " G");
}

// A file's own chord line may come in several lyric events; ending the mode must not write the
// first pieces in front of the whole line once more.
TEST_F(EditChords, AChordLineOfSeveralPiecesIsWrittenOnce)
{
    Open(doc, LyricsSong({{0, "C   "}, {240, "G\r"}, {0, "Hel"}, {240, "lo\r"}, {240, "Am\r"}, {0, "sing\r"}}));
    ASSERT_EQ(PageLines(song()).front(), "C   G");
    const EditChordsCopy copy = BeginEditChords(song(), doc.ChordRules());
    EXPECT_EQ(copy.ViewLines.front(), " C   G");
    EndEditChords(song(), copy, copy.ViewLines);
    EXPECT_EQ(PageLines(song()), (Strings{"C   G", "Hello", "Am", "sing"}));
}

// The mode tests a line with a blank in front: a line that starts with a section word followed by
// chords contains chord text, so it is a lyric line here.
TEST_F(EditChords, LinesWithChordTextAreLyricLines)
{
    Open(doc, LyricsSong({{0, "Intro C G\r"}, {0, "la "}, {240, "la\r"}, {240, "C\r"}, {0, "end\r"}}));
    const EditChordsCopy copy = BeginEditChords(song(), doc.ChordRules());
    EXPECT_EQ(copy.ViewLines, (Strings{"[Intro C G]", "[la la]", " C", "[end]"}));
}

} // namespace
