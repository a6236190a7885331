// Removing chord lines and punctuation: which words make a chord line, which characters stay, and
// the pages the two commands leave.
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "editing/Removals.h"
#include "lyrics/ChordLines.h"

using namespace lv;
using namespace lvtest;

namespace {

using Strings = std::vector<std::string>;

TEST(RemovableChordLine, Words)
{
    struct Case {
        const char* text;
        bool chordLine;
    } cases[] = {
        {"C  G  Am  F", true}, {"C/E", true},     {"C7/9", true},      // C7/9 through C9
        {"|: C :|", true},     {"::||", true},    {"- / C", true},     {"", true},
        {"Intro", false},      {"Intro C G", false}, {"H7", false},    // no German names here
        {"cc C", false},       {"Cx", false},     {"/E", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRemovableChordLine(c.text), c.chordLine) << c.text;
}

TEST(Punctuation, KeptCharacters)
{
    EXPECT_EQ(WithoutPunctuation("Hello, world!"), "Hello world");
    EXPECT_EQ(WithoutPunctuation("don't (x) #1 a-b/c:d_e|f *"), "don't (x) #1 a-b/c:d_e|f *");
    EXPECT_EQ(WithoutPunctuation("ÄÖÜß àáâä èéê ìíî òóôö ùúûü"), "ÄÖÜß àáâä èéê ìíî òóôö ùúûü");
    EXPECT_EQ(WithoutPunctuation("C+ D° E. F; \"G\" A=B & [x] {y} <z>"), "C D E F G AB  x y z");
    EXPECT_EQ(WithoutPunctuation("Ñoño É ø € ☺"), "oo    ");
}

// A page with chord lines, a labelled chord line, a section word and empty lines.
Bytes ChordPage()
{
    return LyricsSong({{0, "C       G\r"}, {0, "Hel"}, {240, "lo, "}, {240, "world!\r"}, {480, "\r"}, {0, "\r"},
                       {480, "Intro\r"}, {0, "|: Am :|\r"}, {0, "Intro C G\r"}, {0, "sing\r"}});
}

TEST(ChordRemoval, ChordLinesAndEmptyLinesGo)
{
    SongDocument doc;
    Open(doc, ChordPage());
    ASSERT_EQ(PageLines(doc.GetSong()),
              (Strings{"C       G", "Hello, world!", "", "", "Intro", "|: Am :|", "Intro C G", "sing"}));
    const Strings listing = doc.BeginChordRemoval();
    ASSERT_EQ(doc.EndMtcEdit(listing).Status, MtcEndStatus::Done);
    // The first line is a chord line too; the section word and the labelled line stay.
    EXPECT_EQ(PageLines(doc.GetSong()), (Strings{"Hello, world!", "Intro", "Intro C G", "sing"}));
    EXPECT_FALSE(doc.LyricsChordsPresent());
}

TEST(PunctuationRemoval, EverySyllableIsFiltered)
{
    SongDocument doc;
    Open(doc, LyricsSong({{0, "Oh, "}, {240, "say!"}, {240, "\r"}, {0, "can "}, {240, "!"}, {240, "you "}, {240, "see?\r"},
                          {240, "well-"}, {240, "\r"}, {0, "\xE9 \xF1\r"}}));
    ASSERT_EQ(doc.EndMtcEdit(doc.PunctuationRemovalListing()).Status, MtcEndStatus::Done);
    // The first syllable loses its comma like the others; "!" alone disappears; a hyphen that ends
    // a line stays; a letter with a tilde goes.
    EXPECT_EQ(PageLines(doc.GetSong()), (Strings{"Oh say", "can you see", "well-", "é"}));
}

} // namespace
