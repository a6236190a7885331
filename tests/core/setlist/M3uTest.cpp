/*
 * Tests reading and writing M3U set list files. `WriteM3uFile` and `ReadM3uFile` work on real
 * files and return `std::nullopt` on success, or an error that tells whether it was writing, which
 * path, and why. `ParseM3u` and `FormatM3u` work on text alone; `ParseM3u` resolves relative
 * entries against the folder it is given. `FileUrlToPath` turns a local `file:` URL into a path,
 * or returns an empty string. Tests that touch the disk use the `M3uFiles` fixture, so each gets a
 * fresh folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "setlist/M3u.h"

using namespace lv;
namespace fs = std::filesystem;

namespace lv {
// Entries in failure messages as text, not bytes.
void PrintTo(const SetListEntry& e, std::ostream* os)
{
    *os << '{' << testing::PrintToString(e.Path) << ", " << testing::PrintToString(e.Title) << '}';
}
} // namespace lv

namespace {

// A folder of its own for each test, removed at its end.
class M3uFiles : public testing::Test {
protected:
    // The test's own folder, set in `SetUp`; every path the test uses is built under it with `At`.
    fs::path dir;
    void SetUp() override
    {
        // The folder is named after the running test, so two tests never share files.
        dir = fs::temp_directory_path()
              / ("lv-m3u-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A folder left behind by an earlier run that stopped early is cleared before it is
        // reused.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // An absolute path inside the test's folder, in the same form the expected file text and
    // entries use.
    std::string At(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode writes the bytes as given, so CR LF line ends and the UTF-8 byte order mark
        // reach the file unchanged.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

} // namespace

// A written list must hold exactly the expected text and read back as the same entries. It covers
// non-ASCII names, a comma inside a title, and a `#` at the start of a title line.
TEST_F(M3uFiles, WrittenListReadsBackTheSameSongs)
{
    const std::vector<SetListEntry> songs{
        {At("Amazing Grace.mid"), "Amazing Grace"},
        {At("Über den Wolken.mid"), "Über den Wolken (Reinhard, live)"},
        {"/elsewhere/#1 hit.mid", "#1 hit"}, // a "#" in a path or title is no comment
    };
    // `std::nullopt` means the write succeeded; the asserts after it read the file, so they must
    // not run on failure.
    ASSERT_EQ(WriteM3uFile(At("evening.m3u"), songs), std::nullopt);
    // The expected format: an `#EXTM3U` header, then an `#EXTINF:-1,` title line and a path line
    // for each entry, with LF line ends.
    EXPECT_EQ(lvtest::ReadFileBytes(At("evening.m3u")),
              "#EXTM3U\n#EXTINF:-1,Amazing Grace\n" + At("Amazing Grace.mid") + "\n"
              "#EXTINF:-1,Über den Wolken (Reinhard, live)\n" + At("Über den Wolken.mid") + "\n"
              "#EXTINF:-1,#1 hit\n/elsewhere/#1 hit.mid\n");
    // No file with a `.part` suffix may remain beside the list after a successful write.
    EXPECT_FALSE(fs::exists(At("evening.m3u.part")));

    std::vector<SetListEntry> back;
    ASSERT_EQ(ReadM3uFile(At("evening.m3u"), back), std::nullopt);
    EXPECT_EQ(back, songs);
}

// A relative song path is resolved against the working directory and normalised when it is
// written. Here `sub/../one.mid`, written from inside the test folder, becomes that folder's
// `one.mid`.
TEST_F(M3uFiles, RelativeSongsAreWrittenAbsolute)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const auto written = WriteM3uFile(At("l.m3u"), {{"sub/../one.mid", "one"}});
    // The working directory is restored before any assert can end the test early, so later tests
    // do not run inside a folder that `TearDown` removes.
    fs::current_path(before);
    ASSERT_EQ(written, std::nullopt);
    EXPECT_EQ(lvtest::ReadFileBytes(At("l.m3u")), "#EXTM3U\n#EXTINF:-1,one\n" + At("one.mid") + "\n");
}

// A list written by another program. It has a byte order mark, CR LF ends, comment and blank
// lines, and paths relative to the list's own folder, one with blanks around it. It also has
// percent-escaped `file:` URLs, one with host `localhost`, an `http` stream, and a file that does
// not exist.
TEST_F(M3uFiles, HandWrittenListFromAnotherProgram)
{
    fs::create_directories(dir / "lists");
    Write("lists/gig.m3u",
          "\xEF\xBB\xBF#EXTM3U\r\n"
          "# opening set\r\n"
          "\r\n"
          "#EXTINF:215,Opener\r\n"
          "songs/first.mid\r\n"
          "  ../second.mid  \r\n"
          "file:///home/me/My%20Songs/K%C3%B6nig%20der%20Welt.mid\r\n"
          "#EXTINF:-1,Radio\r\n"
          "http://radio.example.com/stream.mp3\r\n"
          "/gone/missing.mid\r\n"
          "file://localhost/srv/x.mid");
    std::vector<SetListEntry> entries;
    // Relative entries resolve against the `lists` folder: `songs/first.mid` lands under it, and
    // `../second.mid` lands in the test folder. Missing files are kept. An entry without a title
    // line gets its file name, minus the extension, as its title.
    ASSERT_EQ(ReadM3uFile(At("lists/gig.m3u"), entries), std::nullopt);
    const std::vector<SetListEntry> expected{
        {At("lists/songs/first.mid"), "Opener"},
        {At("second.mid"), "second"},
        {"/home/me/My Songs/König der Welt.mid", "König der Welt"},
        {"/gone/missing.mid", "missing"}, // no title from the skipped stream's line
        {"/srv/x.mid", "x"},
    };
    EXPECT_EQ(entries, expected);
}

// The byte 0xFC cannot start valid UTF-8 there, so the line is read in the Windows code page and
// the path comes out in UTF-8.
TEST(M3u, ListsInTheWindowsCodePageAreRead)
{
    const auto entries = ParseM3u("/m\xFC" "de/Lied.mid\n", "/");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Path, "/müde/Lied.mid");
}

// Each case pairs a URL with the path expected from it. An empty expected path means the input is
// refused: a host other than `localhost`, or no `file:` URL at all. The scheme matches regardless
// of case, and an escape is decoded only when it is valid.
TEST(M3u, FileUrls)
{
    struct Case {
        const char* url;
        const char* path;
    };
    const std::vector<Case> cases{
        {"file:///a%20b/c.mid", "/a b/c.mid"},
        {"FILE:///x.mid", "/x.mid"},
        {"file://localhost/y.mid", "/y.mid"},
        {"file:///100%25%zz.mid", "/100%%zz.mid"}, // a broken escape stays as written
        {"file:///end%2", "/end%2"},
        {"file://server/share/z.mid", ""},          // another host
        {"file:///a%20", "/a "},                    // a blank at the end is part of the name
        {"file:///M%FCde.mid", "/Müde.mid"},        // escaped in the Windows code page
        {"file:///M%C3%BCde.mid", "/Müde.mid"},
        // No control character enters a path: the escape stays as written.
        {"file:///a%00b.mid", "/a%00b.mid"},
        {"file:///a%09b.mid", "/a%09b.mid"},
        {"file:///a%0D%0Ab%7F.mid", "/a%0D%0Ab%7F.mid"},
        {"/plain/path.mid", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUrlToPath(c.url), c.path) << c.url;
}

// Reading and writing failures. A list under a regular file cannot be written. For reading, a
// missing file, that same impossible path, and a folder all fail.
TEST_F(M3uFiles, ListFilesThatCannotBeReadOrWritten)
{
    Write("plain-file", "x");
    // Under a regular file no one, not even root, can make a file.
    const auto written = WriteM3uFile(At("plain-file/list.m3u"), {{"/a.mid", "a"}});
    // The error names the path that was given and a non-empty reason, and is marked as a writing
    // error.
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->Writing);
    EXPECT_EQ(written->Path, At("plain-file/list.m3u"));
    EXPECT_FALSE(written->Reason.empty());
    // `rfind(prefix, 0) == 0` checks that the English text starts with the prefix followed by the
    // path. Whatever follows it is not checked.
    EXPECT_EQ(SetListFileErrorText(*written, Language::English).rfind("Cannot save the set list: " + At("plain-file/list.m3u"), 0), 0u);

    std::vector<SetListEntry> entries{{"/kept.mid", "kept"}};
    // `entries` is filled in advance so each failed read can be shown to leave the caller's list
    // as it was.
    for (const std::string& unreadable : {At("no-such.m3u"), At("plain-file/list.m3u"), dir.string()}) {
        SCOPED_TRACE(unreadable);
        const auto read = ReadM3uFile(unreadable, entries);
        ASSERT_TRUE(read.has_value());
        EXPECT_FALSE(read->Writing);
        // The German text is checked the same way, by prefix only.
        EXPECT_EQ(SetListFileErrorText(*read, Language::German).rfind("Die Setliste kann nicht gelesen werden: ", 0), 0u);
        EXPECT_EQ(entries.size(), 1u); // untouched
    }
}

// The encoding is chosen line by line, not once for the whole file. The middle title and path, in
// the Windows code page, still decode correctly between UTF-8 lines.
TEST(M3u, EachLineIsReadInItsOwnEncoding)
{
    // Written by two programs: UTF-8 lines around one in the Windows code page.
    const auto entries = ParseM3u("#EXTINF:-1,\xC3\x9C" "ber den Wolken\n/s/\xC3\x9C" "ber.mid\n"
                                  "#EXTINF:-1,M\xFC" "de\n/s/M\xFC" "de.mid\n"
                                  "/s/Gr\xC3\xBC\xC3\x9F" "e.mid\n",
                                  "/");
    const std::vector<SetListEntry> expected{
        {"/s/Über.mid", "Über den Wolken"}, {"/s/Müde.mid", "Müde"}, {"/s/Grüße.mid", "Grüße"}};
    EXPECT_EQ(entries, expected);
}

// Every line-end style gives the same two entries: the `#EXTINF` title applies only to the next
// path, so `/b.mid` takes its title from the file name.
TEST(M3u, LineEnds)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases{
        {"LF", "#EXTINF:-1,One\n/a.mid\n/b.mid\n"},
        {"CR LF", "#EXTINF:-1,One\r\n/a.mid\r\n/b.mid\r\n"},
        {"CR alone", "#EXTINF:-1,One\r/a.mid\r/b.mid"},
        {"mixed, a CR inside a line ends it", "#EXTINF:-1,One\r\n/a.mid\r/b.mid\n"},
    };
    const std::vector<SetListEntry> expected{{"/a.mid", "One"}, {"/b.mid", "b"}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseM3u(c.text, "/"), expected) << c.name;
}

// For each case the first reading is pinned. Its formatted text must parse back to the same
// entries even against another base folder, which works because every path is already absolute.
// Formatting that second reading must repeat the saved text exactly, so a load/save cycle is
// stable after one pass.
TEST(M3u, LoadSaveLoadGivesTheSameList)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<SetListEntry> read; // the first reading
    };
    // In "control characters", the raw 0x01 in a plain path comes back as `%01`. In "CR line
    // ends", the trailing blank of the title is dropped. The dot-folder URL is normalised to
    // `/s/a.mid`.
    const std::vector<Case> cases{
        {"a blank at the end of a name", "file:///s/Song%20\n", {{"/s/Song ", "Song "}}},
        {"blanks around a name", "file:///s/%20Song%20.mid\n", {{"/s/ Song .mid", " Song "}}},
        {"a percent sign and a hash", "/s/100%25 #1.mid\n", {{"/s/100%25 #1.mid", "100%25 #1"}}},
        {"decoded percent and hash", "file:///s/100%25%20%231.mid\n", {{"/s/100% #1.mid", "100% #1"}}},
        {"a name that looks like a URL", "file:///s/http://x.mid\n", {{"/s/http:/x.mid", "x"}}},
        {"control characters", "file:///a%09b%00.mid\n/c\x01" "d.mid\n",
         {{"/a%09b%00.mid", "a%09b%00"}, {"/c%01d.mid", "c%01d"}}},
        {"mixed encodings and a title", "#EXTINF:-1,K\xF6nig\n/s/K\xF6nig.mid\n/s/\xC3\x9C" "ber.mid\n",
         {{"/s/König.mid", "König"}, {"/s/Über.mid", "Über"}}},
        {"CR line ends", "#EXTM3U\r#EXTINF:-1,Opener \r/s/a.mid\r", {{"/s/a.mid", "Opener"}}},
        {"a dot folder", "file:///s/./x/../a.mid\n", {{"/s/a.mid", "a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SetListEntry> first = ParseM3u(c.text, "/");
        EXPECT_EQ(first, c.read);
        const std::string saved = FormatM3u(first);
        EXPECT_EQ(ParseM3u(saved, "/elsewhere"), first) << saved;
        EXPECT_EQ(FormatM3u(ParseM3u(saved, "/elsewhere")), saved);
    }
}

// Only names that would not survive a plain read, such as one ending in a blank, are written as
// escaped `file:` URLs. An inner blank, a `%` or a non-ASCII letter stays plain. In the expected
// text, the URL entry has no `#EXTINF` line, while the plain entries keep theirs.
TEST(M3u, NamesThatDoNotReadBackPlainAreWrittenAsUrls)
{
    EXPECT_EQ(FormatM3u({{"/s/Song ", "Song "}, {"/s/a b.mid", "a b"}, {"/s/Über%.mid", "Ü"}}),
              "#EXTM3U\nfile:///s/Song%20\n#EXTINF:-1,a b\n/s/a b.mid\n#EXTINF:-1,Ü\n/s/Über%.mid\n");
}
