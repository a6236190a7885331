// The library file itself: a damaged file or one of another version is set aside (renamed with
// its WAL, never deleted) and the library starts anew with a message; a database of another
// program is left alone; a sound library opens in WAL mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "FileBytes.h"
#include "LibraryFixture.h"

using namespace lv::library;
namespace fs = std::filesystem;
using lvtest::Line;
using lvtest::SongBytes;

namespace {

// The helpers below spoil a real library in controlled ways: MakeLibrary builds one, WriteFile and
// SetUserVersion damage it in place, Reopen runs LibraryDatabase::Open again, and SetAsideFiles
// and ExpectFreshLibrary check what was kept and what was rebuilt.
class LibraryRecovery : public lvtest::LibraryFixture {
protected:
    // A library with one indexed song, closed again (its WAL checkpointed into the file).
    void MakeLibrary()
    {
        Write("one.mid", SongBytes({"Only Song", Line({"only", "words", "of", "this", "song"})}));
        ASSERT_EQ(Scan().Added, 1);
        // The search was built from the database, so it is dropped before the database it came
        // from.
        search.reset();
        db.reset();
        ASSERT_FALSE(fs::exists(dbPath + "-wal"));
    }
    void WriteFile(const std::string& path, const std::string& bytes, std::streamoff at = 0)
    {
        // Opening with in|out fails when the file does not exist yet; then the bytes are written
        // as a whole new file instead.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        if (!f) {
            std::ofstream(path, std::ios::binary) << bytes;
            return;
        }
        // Overwrites in place and keeps the rest: at = 2 * 4096 = 8192 replaces bytes 8192 to
        // 12287, and the file keeps its size.
        f.seekp(at);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    }
    void SetUserVersion(int version)
    {
        SqlStatus status;
        // A bare connection sets the version behind LibraryDatabase's back; it closes when c
        // leaves scope, before the test reopens the library.
        std::optional<Connection> c = Connection::Open(dbPath, 1000, status);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->Exec("PRAGMA user_version = " + std::to_string(version)).Ok());
    }
    std::vector<std::string> SetAsideFiles()
    {
        std::vector<std::string> names;
        // Both the database copy and its -wal copy contain the marker, so each counts; sorting
        // gives a stable order.
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().find(".set-aside-") != std::string::npos)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    LibraryOpenResult Reopen(lv::Language lang = lv::Language::English)
    {
        return LibraryDatabase::Open(dbPath, lang);
    }
    // The reopened library is empty, usable, and finds the song again after a scan.
    void ExpectFreshLibrary(LibraryOpenResult& opened)
    {
        ASSERT_TRUE(opened.Db) << opened.Error;
        SqlStatus status;
        EXPECT_EQ(opened.Db->SongCount(status), 0);
        // The fixture's songs folder still holds one.mid, so exactly one song comes back.
        EXPECT_EQ(ScanFolders(*opened.Db, {PathBytes(songs)}).Added, 1);
        EXPECT_EQ(opened.Db->SongCount(status), 1);
    }
};

TEST_F(LibraryRecovery, ANewLibraryUsesWalAndKeepsItsSchemaVersion)
{
    SqlStatus status;
    EXPECT_EQ(Db().Sql().QueryText("PRAGMA journal_mode", status), "wal");
    EXPECT_EQ(Db().Sql().QueryInt("PRAGMA user_version", status), kSchemaVersion);
    db.reset();
    LibraryOpenResult again = Reopen();
    EXPECT_TRUE(again.Db);
    EXPECT_EQ(again.Message, "");
    EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(LibraryRecovery, AFileThatIsNoDatabaseIsSetAsideWithItsWalAndTheLibraryStartsAnew)
{
    Write("one.mid", SongBytes({"Only Song", Line({"only", "words", "of", "this", "song"})}));
    const std::string junk = "these are no database pages, only words\n";
    // No library was opened in this test, so dbPath does not exist and WriteFile creates it from
    // the junk alone.
    WriteFile(dbPath, junk);
    WriteFile(dbPath + "-wal", "old log");

    LibraryOpenResult opened = Reopen();
    ASSERT_TRUE(opened.Db) << opened.Error;
    // rfind(prefix, 0) == 0 is true only when Message starts with the prefix.
    EXPECT_EQ(opened.Message.rfind("The song library was damaged and has been started anew. The old file was kept as ", 0), 0u)
        << opened.Message;
    EXPECT_NE(opened.Message.find(opened.SetAsidePath), std::string::npos);
    // Renamed, not deleted: the bytes are all there, and the log went along under the same name.
    EXPECT_EQ(lvtest::ReadFileBytes(opened.SetAsidePath), junk);
    EXPECT_EQ(lvtest::ReadFileBytes(opened.SetAsidePath + "-wal"), "old log");
    // Two names: the set-aside database and the -wal that went along with it.
    EXPECT_EQ(SetAsideFiles().size(), 2u);
    ExpectFreshLibrary(opened);
}

TEST_F(LibraryRecovery, ALibraryWithADamagedPageIsSetAside)
{
    MakeLibrary();
    const auto size = fs::file_size(dbPath);
    // The test assumes 4096-byte pages and needs at least three, so the third page it damages
    // exists.
    ASSERT_GE(size, 3 * 4096u);
    const std::string before = lvtest::ReadFileBytes(dbPath);
    // 4096 bytes of 0x5A overwrite the third page.
    WriteFile(dbPath, std::string(4096, '\x5A'), 2 * 4096); // the third page: a b-tree page

    LibraryOpenResult opened = Reopen(lv::Language::German);
    ASSERT_TRUE(opened.Db) << opened.Error;
    EXPECT_EQ(opened.Message.rfind("Die Liedbibliothek war beschädigt und wurde neu angelegt.", 0), 0u) << opened.Message;
    const std::string kept = lvtest::ReadFileBytes(opened.SetAsidePath);
    EXPECT_EQ(kept.size(), before.size());
    // The first two pages match the old bytes, so the kept file is the damaged file itself, not a
    // copy rewritten by Open.
    EXPECT_EQ(kept.substr(0, 2 * 4096), before.substr(0, 2 * 4096));
    ExpectFreshLibrary(opened);
}

TEST_F(LibraryRecovery, ALibraryOfANewerVersionIsSetAsideUntouched)
{
    MakeLibrary();
    // One above the known schema version: a library from a newer program.
    SetUserVersion(int(kSchemaVersion) + 1);
    const std::string before = lvtest::ReadFileBytes(dbPath);

    LibraryOpenResult opened = Reopen();
    ASSERT_TRUE(opened.Db) << opened.Error;
    EXPECT_EQ(opened.Message.rfind("The song library was written by another version of the program and has been "
                                   "started anew. The old file was kept as ", 0),
              0u)
        << opened.Message;
    EXPECT_EQ(lvtest::ReadFileBytes(opened.SetAsidePath), before);
    ExpectFreshLibrary(opened);

    // A second damaged file later gets a name of its own beside the first.
    opened.Db.reset();
    // The count of 2 afterwards shows the second set-aside file did not replace the first.
    SetUserVersion(int(kSchemaVersion) + 7);
    EXPECT_TRUE(Reopen().Db);
    EXPECT_EQ(SetAsideFiles().size(), 2u);
}

TEST_F(LibraryRecovery, ADatabaseOfAnotherProgramIsLeftAlone)
{
    {
        SqlStatus status;
        std::optional<Connection> c = Connection::Open(dbPath, 1000, status);
        ASSERT_TRUE(c);
        // A valid database whose tables are not the library's.
        ASSERT_TRUE(c->Exec("CREATE TABLE accounts(id INTEGER); INSERT INTO accounts VALUES (7)").Ok());
    }
    const std::string before = lvtest::ReadFileBytes(dbPath);
    const LibraryOpenResult opened = Reopen();
    EXPECT_FALSE(opened.Db);
    EXPECT_EQ(opened.Error, "Cannot open the song library: the file belongs to another program");
    // The bytes are unchanged, so Open neither rewrote nor renamed the file.
    EXPECT_EQ(lvtest::ReadFileBytes(dbPath), before);
    EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(LibraryRecovery, AFolderThatDoesNotExistIsAnErrorAndNothingIsSetAside)
{
    // The parent folder is missing, so no database file can be created at this path.
    const LibraryOpenResult opened = LibraryDatabase::Open((root / "missing" / "library.sqlite3").string(),
                                                           lv::Language::English);
    EXPECT_FALSE(opened.Db);
    EXPECT_EQ(opened.Error.rfind("Cannot open the song library: ", 0), 0u) << opened.Error;
    // Nothing was set aside, so there is no message, only the error.
    EXPECT_EQ(opened.Message, "");
}

} // namespace
