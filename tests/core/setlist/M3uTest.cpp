#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "setlist/M3u.h"

using namespace lv;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed at its end.
class M3uFiles : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path()
              / ("lv-m3u-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string At(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

} // namespace

TEST_F(M3uFiles, WrittenListReadsBackTheSameSongs)
{
    const std::vector<SetListEntry> songs{
        {At("Amazing Grace.mid"), "Amazing Grace"},
        {At("Über den Wolken.mid"), "Über den Wolken (Reinhard, live)"},
        {"/elsewhere/#1 hit.mid", "#1 hit"}, // a "#" in a path or title is no comment
    };
    ASSERT_EQ(WriteM3uFile(At("evening.m3u"), songs), std::nullopt);
    EXPECT_EQ(lvtest::ReadFileBytes(At("evening.m3u")),
              "#EXTM3U\n#EXTINF:-1,Amazing Grace\n" + At("Amazing Grace.mid") + "\n"
              "#EXTINF:-1,Über den Wolken (Reinhard, live)\n" + At("Über den Wolken.mid") + "\n"
              "#EXTINF:-1,#1 hit\n/elsewhere/#1 hit.mid\n");
    EXPECT_FALSE(fs::exists(At("evening.m3u.part")));

    std::vector<SetListEntry> back;
    ASSERT_EQ(ReadM3uFile(At("evening.m3u"), back), std::nullopt);
    EXPECT_EQ(back, songs);
}

TEST_F(M3uFiles, RelativeSongsAreWrittenAbsolute)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const auto written = WriteM3uFile(At("l.m3u"), {{"sub/../one.mid", "one"}});
    fs::current_path(before);
    ASSERT_EQ(written, std::nullopt);
    EXPECT_EQ(lvtest::ReadFileBytes(At("l.m3u")), "#EXTM3U\n#EXTINF:-1,one\n" + At("one.mid") + "\n");
}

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

TEST(M3u, ListsInTheWindowsCodePageAreRead)
{
    const auto entries = ParseM3u("/m\xFC" "de/Lied.mid\n", "/");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Path, "/müde/Lied.mid");
}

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
        {"/plain/path.mid", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUrlToPath(c.url), c.path) << c.url;
}

TEST_F(M3uFiles, ListFilesThatCannotBeReadOrWritten)
{
    Write("plain-file", "x");
    // Under a regular file no one, not even root, can make a file.
    const auto written = WriteM3uFile(At("plain-file/list.m3u"), {{"/a.mid", "a"}});
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->Writing);
    EXPECT_EQ(written->Path, At("plain-file/list.m3u"));
    EXPECT_FALSE(written->Reason.empty());
    EXPECT_EQ(SetListFileErrorText(*written, Language::English).rfind("Cannot save the set list: " + At("plain-file/list.m3u"), 0), 0u);

    std::vector<SetListEntry> entries{{"/kept.mid", "kept"}};
    for (const std::string& unreadable : {At("no-such.m3u"), At("plain-file/list.m3u"), dir.string()}) {
        SCOPED_TRACE(unreadable);
        const auto read = ReadM3uFile(unreadable, entries);
        ASSERT_TRUE(read.has_value());
        EXPECT_FALSE(read->Writing);
        EXPECT_EQ(SetListFileErrorText(*read, Language::German).rfind("Die Setliste kann nicht gelesen werden: ", 0), 0u);
        EXPECT_EQ(entries.size(), 1u); // untouched
    }
}
