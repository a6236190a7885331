// Save, then reopen: the page comes back as it was shown, whatever the lyric bytes held.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "MidiBytes.h"
#include "ScratchDir.h"

#include "document/SongDocument.h"
#include "lyrics/HyphenArray.h"
#include "lyrics/InsertLyrics.h"

using namespace lv;

namespace {

struct Opened {
    std::string page, encoding;
};

// The song of these lyric events (after five plain syllables), opened with `encoding` forced
// ("auto" detects), then saved in both formats and each file opened again as a user would.
struct RoundTrip {
    Opened shown;
    std::vector<Opened> reopened; // format 0, format 1
    std::vector<std::string> saved;
};

RoundTrip SaveAndReopen(const std::vector<std::string>& lyrics, const std::string& encoding = "auto")
{
    lvtest::Track t;
    for (const char* s : {"Hel", "lo ", "my ", "dear ", "friend\r"})
        t.Lyric(120, s);
    for (const std::string& s : lyrics)
        t.Lyric(240, s);
    t.End(480);
    SongDocument doc;
    doc.Settings().LyricsEncoding = encoding;
    doc.OpenBytes("song.mid", lvtest::AsString(lvtest::Smf(0, 480, {t})));
    RoundTrip r{{doc.PageText(), doc.GetSong().LyricsEncoding}, {}, {}};
    const lvtest::ScratchDir scratch;
    const std::string path = scratch.File("saved.mid");
    for (const MidiSaveFormat format : {MidiSaveFormat::Format0, MidiSaveFormat::Format1}) {
        EXPECT_TRUE(doc.SaveMidi(path, format).Ok());
        r.saved.push_back(lvtest::ReadFileBytes(path));
        SongDocument back;
        back.OpenBytes("song.mid", r.saved.back());
        r.reopened.push_back({back.PageText(), back.GetSong().LyricsEncoding});
    }
    return r;
}

TEST(PageRoundTrip, TheSavedSongShowsTheSamePageAgain)
{
    struct Case {
        const char* name;
        std::vector<std::string> lyrics;
        const char* encoding; // forced, or "auto"
        std::string page;     // after "Hello my dear friend\n"
        const char* read;     // the encoding the page was read in
    };
    const Case cases[] = {
        {"control characters beside a return", {"a\tb\x01\x1B\rc"}, "auto", "a b\nc\n", "WINDOWS-1252"},
        {"a line feed left in a piece", {"a\nb\nc\rd"}, "auto", "ab c\nd\n", "WINDOWS-1252"},
        {"a slash after a return", {"x\r/y"}, "auto", "x\n/y\n", "WINDOWS-1252"},
        {"a percent sign after a return", {"x\r%y ", "z"}, "auto", "x\n%y z\n", "WINDOWS-1252"},
        {"a slash twice", {"//y"}, "auto", "\n/y\n", "WINDOWS-1252"},
        {"blanks before a break", {"word  ", "\r", "more   \r"}, "auto", "word \nmore  \n", "WINDOWS-1252"},
        // Bytes the encoding leaves undefined show as U+FFFD, and go back as such bytes.
        {"malformed UTF-8", {"Gr\xC3\xBC\xC3\x9F", "e\xFF\r"}, "UTF-8", "Grü\u00DFe\uFFFD\n", "UTF-8"},
        {"undefined in Windows-1251", {"\xCF\x98\r"}, "windows-1251", "\u041F\uFFFD\n", "WINDOWS-1251"},
        // Chosen by the user, not what the detector finds in these bytes: the file names it.
        {"Windows-1250 chosen", {"Kr\xE8", "ma\r"}, "windows-1250", "Kr\u010Dma\n", "WINDOWS-1250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundTrip r = SaveAndReopen(c.lyrics, c.encoding);
        EXPECT_EQ(r.shown.page, "Hello my dear friend\n" + c.page);
        EXPECT_EQ(r.shown.encoding, c.read);
        for (std::size_t f = 0; f < r.reopened.size(); ++f) {
            EXPECT_EQ(r.reopened[f].page, r.shown.page) << "format " << f;
            EXPECT_EQ(r.reopened[f].encoding, r.shown.encoding) << "format " << f;
        }
    }
}

TEST(PageRoundTrip, TheEncodingIsNamedOnlyWhereTheBytesWouldBeReadOtherwise)
{
    const std::string data = "\x7DLyricsEncoding:WINDOWS-1250";
    const std::string mark = "\xFF\x7F" + std::string(1, char(data.size())) + data;
    const RoundTrip chosen = SaveAndReopen({"Kr\xE8", "ma\r"}, "windows-1250");
    for (const std::string& bytes : chosen.saved)
        EXPECT_NE(bytes.find(mark), std::string::npos);
    const RoundTrip detected = SaveAndReopen({"Kr\xE8", "ma\r"});
    EXPECT_EQ(detected.shown.encoding, "WINDOWS-1252");
    for (const std::string& bytes : detected.saved)
        EXPECT_EQ(bytes.find("LyricsEncoding"), std::string::npos);

    // Read back, the mark is taken out of the song: a second save writes one mark, not two.
    SongDocument doc;
    doc.OpenBytes("song.mid", chosen.saved[1]);
    for (const TMyTrack& trk : doc.GetSong().MidiTrack)
        for (const TypMidiEvent& e : trk.Events)
            EXPECT_EQ(e.Meta.find("LyricsEncoding"), std::string::npos);
    const lvtest::ScratchDir scratch;
    const std::string path = scratch.File("again.mid");
    ASSERT_TRUE(doc.SaveMidi(path, MidiSaveFormat::Format1).Ok());
    const std::string again = lvtest::ReadFileBytes(path);
    EXPECT_EQ(again, chosen.saved[1]);
}

// A syllable the user gave a leading "/" or "%" in the middle of a line is kept as text: it goes
// into the event of the syllable before it, and the page reads the same.
TEST(PageRoundTrip, AnEditedSyllableThatStartsWithAMarkStaysText)
{
    lvtest::Track t;
    for (const char* s : {"one ", "two ", "three\r", "four ", "five\r"})
        t.Lyric(120, s);
    t.End(480);
    SongDocument doc;
    doc.OpenBytes("song.mid", lvtest::AsString(lvtest::Smf(0, 480, {t})));
    Song& song = doc.GetSong();
    ASSERT_EQ(song.HyphenArray[1].Text, "two ");
    song.HyphenArray[1].Text = "/two ";
    song.HyphenArray[4].Text = "%four ";
    ASSERT_TRUE(InsertLyrics(song));
    const std::string page = PageText(song);
    EXPECT_EQ(page, "one /two three\r%four five\r");
    BuildHyphenArray(song);
    EXPECT_EQ(PageText(song), page);
}

} // namespace
