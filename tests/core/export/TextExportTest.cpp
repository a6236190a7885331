/*
 * Checks the text exporters, which turn a page of lines into plain text or ChordPro. Plain text
 * joins the lines with the requested line end and ends the last line too. ChordPro adds title and
 * key directives and folds each chord line into the lyric line below it, putting every chord at
 * the character column where it stood. A chord line with no lyric under it keeps its spacing with
 * the chords bracketed, and a page without chord lines comes out unchanged.
 */
#include <gtest/gtest.h>

#include "export/TextExport.h"

using namespace lv;

namespace {
const ChordLineRules kRules = DefaultChordLineRules();
}

TEST(PlainTextExport, KeepsLinesAndUsesTheRequestedLineEnds)
{
    const std::vector<std::string> page = {"C     G", "Hello world", "", "G\xC3\xA4nse"};
    EXPECT_EQ(PlainTextExport(page, LineEnd::Lf), "C     G\nHello world\n\nG\xC3\xA4nse\n");
    EXPECT_EQ(PlainTextExport(page, LineEnd::CrLf), "C     G\r\nHello world\r\n\r\nG\xC3\xA4nse\r\n");
}

TEST(ChordProExport, ChordsGoBeforeTheSyllableUnderThem)
{
    const std::vector<std::string> page = {
        "C        G     Am7",      // Am7 stands past the end of the lyric line
        "Amazing grace",
        "",
        "F         C",
        "H\xC3\xA4user und Gr\xC3\xBC" "\xC3\x9F" "e", // columns count characters, not bytes
    };
    // Worked columns: C at column 0 goes before "A", and G at column 9 goes before the "r" at
    // index 9, which splits "grace". Am7 at column 15 lies past the 13-character lyric, so it is
    // appended at the end.
    const std::string out = ChordProExport(page, {"Amazing Grace", "G"}, kRules, LineEnd::Lf);
    EXPECT_EQ(out,
              "{title: Amazing Grace}\n"
              "{key: G}\n"
              "[C]Amazing g[G]race[Am7]\n"
              "\n"
              "[F]H\xC3\xA4user und[C] Gr\xC3\xBC\xC3\x9F" "e\n");
}

TEST(ChordProExport, ChordLinesWithoutLyricsKeepTheirLayoutAndBarMarks)
{
    const std::vector<std::string> page = {"| C    | G    |", "C   F", "", "Plain lyrics stay"};
    const std::string out = ChordProExport(page, {"", "o"}, kRules, LineEnd::CrLf);
    EXPECT_EQ(out, "| [C]    | [G]    |\r\n[C]   [F]\r\n\r\nPlain lyrics stay\r\n");
}

TEST(ChordProExport, PagesWithoutChordLinesAreUnchanged)
{
    const std::vector<std::string> page = {"Twinkle twinkle", "little star"};
    EXPECT_EQ(ChordProExport(page, {}, kRules, LineEnd::Lf), "Twinkle twinkle\nlittle star\n");
}

TEST(TitleFromFileName, DropsFolderAndExtension)
{
    EXPECT_EQ(TitleFromFileName("/home/u/Songs/Amazing Grace.mid"), "Amazing Grace");
    EXPECT_EQ(TitleFromFileName("C:\\Midi\\song.v2.mid"), "song.v2");
    EXPECT_EQ(TitleFromFileName(".hidden"), ".hidden");
}
