// What the library keeps of one song: title and artist from the best source the file has, the
// words without chord lines, key, tempo, meter, length and channels, and a damaged file's reason.
#include <gtest/gtest.h>

#include "LibraryFixture.h"

#include "library/SongAnalysis.h"
#include "library/SongNames.h"

using namespace lv;
using namespace lv::library;
using lvtest::Line;
using lvtest::SongBytes;
using lvtest::SongSpec;

namespace {

// Wraps AnalyseSong with the bytes' own size and a zero time; the patch tables are built once and
// shared by every call, and lang picks the language of the error text.
SongRecord Analyse(const std::string& bytes, const std::string& path = "/songs/Some File.mid",
                   Language lang = Language::English)
{
    static const PatchTables patches;
    OpenOptions options;
    options.CurrLanguage = lang;
    return AnalyseSong({path, std::int64_t(bytes.size()), 0}, bytes, patches, options);
}

// One name case: its label, the song to build, and the title and artist expected.
struct NamesCase {
    const char* name;
    SongSpec spec;
    const char* title;
    const char* artist;
};

// Lets googletest print a failing case by its label instead of the struct's bytes.
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.name; }

class SongNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(SongNamesTest, TakeTheBestSourceTheFileHas)
{
    const NamesCase& c = GetParam();
    const SongRecord r = Analyse(SongBytes(c.spec));
    ASSERT_FALSE(r.Failed) << r.Error;
    EXPECT_EQ(r.Title, c.title);
    EXPECT_EQ(r.Artist, c.artist);
}

const std::vector<std::string> kSung = Line({"la", "la", "la", "la", "la", "la"});

// In an XFln line, after the prefix, field 1 is the title, 2 the composer and 5 the performer; a
// performer wins over a composer, the XFhd performer fills a line that has none, the first two @T
// lines give title then artist, and names are trimmed or read as Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Sources, SongNamesTest,
    ::testing::Values(
        NamesCase{"KaraokeTitleLines",
                  {"Track One", kSung, {"@KMIDI KARAOKE FILE", "@LENGL", "@TRiver Song", "@TThe Rowers", "@TSeq by X", "\\Ri", "ver"}},
                  "River Song", "The Rowers"},
        NamesCase{"XfInformationLine",
                  {"Track One", kSung, {"XFhd:1999//::Pop::1:no:Hd Composer::::Hd Prog", "XFln:L1:Blue Night:Ln Composer:::Ln Singer:Prog"}},
                  "Blue Night", "Ln Singer"},
        NamesCase{"XfHeaderPerformerWhenTheLineHasNone",
                  {"Night Drive", kSung, {"XFhd:1999//::Pop::1:no:Hd Composer:::Hd Singer:Prog", "XFln:L1:::::"}},
                  "Night Drive", "Hd Singer"},
        NamesCase{"XfComposerWhenNoPerformerIsNamed",
                  {"Track", kSung, {"XFln:L1:Megalo:Ln Composer::::"}}, "Megalo", "Ln Composer"},
        NamesCase{"KaraokeTitleCompletedByXfPerformer",
                  {"", kSung, {"@KMIDI KARAOKE FILE", "@TOnly A Title", "XFln:L1:Other:::: Xf Singer :"}},
                  "Only A Title", "Xf Singer"},
        NamesCase{"FirstTrackName", {"  Moon River  ", kSung, {}}, "Moon River", ""},
        NamesCase{"FileNameWhenTheTrackNameIsBlank", {"   ", kSung, {}}, "Some File", ""},
        NamesCase{"FileNameWhenNothingIsNamed", {"", {}, {}}, "Some File", ""},
        NamesCase{"Windows1252TrackName", {"Caf\xE9 Ol\xE9", kSung, {}}, "Café Olé", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongAnalysis, FileNameInAnOldCodePageBecomesTheTitle)
{
    const SongRecord r = Analyse(SongBytes({}), "/songs/Se\xF1or.mid");
    // The byte \xF1 in the name is read as ñ for the title, and the extension is dropped.
    EXPECT_EQ(r.Title, "Señor");
    EXPECT_EQ(r.File.Path, "/songs/Se\xF1or.mid"); // the bytes that open the file stay as they were
}

TEST(SongAnalysis, LyricsAreThePageWithoutChordLines)
{
    SongSpec spec;
    spec.Words = lvtest::Lines({{"C", "G", "Am"}, {"Hello", "darkness"}, {"F", "C"}, {"my", "old", "friend"}});
    const SongRecord r = Analyse(SongBytes(spec));
    // The lines "C G Am" and "F C" hold only chord names and are left out; the other lines are
    // joined with newlines.
    EXPECT_EQ(r.Lyrics, "Hello darkness\nmy old friend");
}

TEST(SongAnalysis, ParagraphsKeepOneBlankLineAndOuterBlankLinesGo)
{
    SongSpec spec;
    spec.Words = {"\r", "one\r", "\r", "\r", "two\r", "\r"};
    // Each "\r" ends a line: blank, one, blank, blank, two, blank becomes one, a single blank
    // line, two, and the outer blanks go.
    EXPECT_EQ(Analyse(SongBytes(spec)).Lyrics, "one\n\ntwo");
}

TEST(SongAnalysis, ASongWithoutWordsHasNoLyricsThoughItsPageShowsTheBeatGrid)
{
    const SongRecord r = Analyse(SongBytes({"Instrumental"}));
    ASSERT_FALSE(r.Failed);
    // A title alone gives no words, so Lyrics stays empty.
    EXPECT_EQ(r.Lyrics, "");
}

TEST(SongAnalysis, DescribesKeyTempoMeterLengthAndLanguage)
{
    SongSpec spec;
    spec.Words = Line({"one", "two", "three", "four"});
    spec.Texts = {"@KMIDI KARAOKE FILE", "@LDEUT", "\\eins", "/zwei"};
    spec.KeySf = -3;
    spec.Minor = true;
    spec.UsPerQuarter = 600000; // 100 BPM
    const SongRecord r = Analyse(SongBytes(spec));
    ASSERT_FALSE(r.Failed) << r.Error;
    // Three flats with the minor flag give C minor.
    EXPECT_EQ(r.Key, "Cm");
    EXPECT_EQ(r.Tempo, 100);
    EXPECT_EQ(r.Meter, "4/4");
    EXPECT_EQ(r.LengthMs, 5 * 600); // four notes of a quarter each and a quarter to the end
    // The language is the text after "@L" in the karaoke header.
    EXPECT_EQ(r.Language, "DEUT");
    EXPECT_EQ(r.Encoding, "WINDOWS-1252");
    EXPECT_FALSE(r.XfChords);
    EXPECT_FALSE(r.MelodyChannel.has_value());
}

TEST(SongAnalysis, TheChannelThatSingsTheWordsIsTheMelody)
{
    // The fixture's melody track plays a note under every word on channel 1.
    const SongRecord sung = Analyse(SongBytes({"", Line({"a", "ma", "zing", "grace", "how", "sweet", "the", "sound"})}));
    EXPECT_EQ(sung.MelodyChannel, 1);
    EXPECT_FALSE(Analyse(SongBytes({"", {}})).MelodyChannel.has_value()) << "no words, no melody";
}

TEST(SongAnalysis, WithoutKeySignatureTheKeyIsUnknown)
{
    // The spec sets no KeySf here, so Key has no value at all.
    EXPECT_FALSE(Analyse(SongBytes({"", Line({"a", "b"})})).Key.has_value());
}

TEST(SongAnalysis, CountsChannelsThatSoundNotes)
{
    // Channel 1 and 10 play; channel 3 sends only a note-on of velocity 0 (a note-off) and a
    // program change, which sound nothing.
    lvtest::Track t;
    // The note-ons at velocity 100 and 90 (0x90, 0x99) count; 0x92 at velocity 0 and the 0xC3
    // program change do not, leaving two channels.
    t.Ev(0, {0x90, 60, 100}).Ev(0, {0x99, 36, 90}).Ev(0, {0x92, 64, 0}).Ev(0, {0xC3, 5}).Ev(480, {0x80, 60, 0}).End();
    const SongRecord r = Analyse(lvtest::AsString(lvtest::Smf(0, 480, {t})));
    ASSERT_FALSE(r.Failed) << r.Error;
    EXPECT_EQ(r.Channels, 2);
}

TEST(SongAnalysis, ADamagedFileIsRecordedWithItsReasonInTheScansLanguage)
{
    // Bytes that start like a MIDI header but are too short to read still get a record, titled
    // from the file name and without lyrics.
    const SongRecord english = Analyse("MThd too short", "/songs/broken.kar");
    EXPECT_TRUE(english.Failed);
    EXPECT_EQ(english.Error, "Error: midi file too short!");
    EXPECT_EQ(english.Title, "broken");
    EXPECT_EQ(english.Lyrics, "");
    // The same failure with German as the scan's language gives the reason in German.
    EXPECT_EQ(Analyse("MThd too short", "/songs/broken.kar", Language::German).Error,
              "Fehler in der Mididatei: Datei zu kurz!");
}

TEST(SongAnalysis, XfInformationFields)
{
    // After the prefix, the text is split at each colon and empty fields are kept: "L1:Song::"
    // gives four fields.
    EXPECT_EQ(XfInfoFields("XFln:L1:Song::", "XFln:"), (std::vector<std::string>{"L1", "Song", "", ""}));
    // A text that does not start with the prefix gives no fields.
    EXPECT_TRUE(XfInfoFields("XFhd:a:b", "XFln:").empty());
}

} // namespace
