// Scanning folders into the library: which files count, the rescan rules (new, changed, removed,
// untouched), damaged files and unreadable folders, cancelling, and two scans at once.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

#include "LibraryFixture.h"

using namespace lv::library;
namespace fs = std::filesystem;
using lvtest::Line;
using lvtest::SongBytes;
using lvtest::SongSpec;

namespace {

// Five words at least: a song with fewer lyric events shows the beat grid, not its words.
std::string Named(const std::string& title, const std::vector<std::string>& words = Line({"la", "la", "la", "la", "la"}))
{
    return SongBytes({title, words});
}

class LibraryScan : public lvtest::LibraryFixture {};

TEST_F(LibraryScan, FindsSongFilesInEveryFolderByTheirExtensionInAnyCase)
{
    Write("a.mid", Named("Song A"));
    Write("B.MIDI", Named("Song B"));
    Write("sub/c.Kar", Named("Song C"));
    Write("sub/deeper/d.rmi", Named("Song D"));
    Write("notes.txt", Named("Not A Song"));
    Write("e.mid.bak", Named("Not A Song Either"));
    Write("sub/mid", Named("No Extension"));

    const ScanSummary s = Scan();
    EXPECT_EQ(s.Added, 4);
    EXPECT_EQ(s.Failed, 0);
    EXPECT_EQ(s.Error, "");
    EXPECT_EQ(Titles(""), (std::vector<std::string>{"Song A", "Song B", "Song C", "Song D"}));
}

TEST_F(LibraryScan, RescanReadsOnlyNewAndChangedFilesAndDropsRemovedOnes)
{
    Write("keep.mid", Named("Keep", Line({"steady", "words", "here", "and", "there"})));
    const auto change = Write("change.mid", Named("Change", Line({"old", "words", "here", "and", "there"})));
    const auto touch = Write("touch.mid", Named("Touch", Line({"same", "words", "here", "and", "there"})));
    const auto gone = Write("gone.mid", Named("Gone", Line({"vanishing", "words", "here", "and", "there"})));
    ASSERT_EQ(Scan().Added, 4);

    // Nothing changed: nothing is read.
    std::size_t toRead = 99;
    ScanOptions watch;
    watch.Progress = [&](const ScanProgress& p) {
        if (p.Current == ScanProgress::Stage::Reading)
            toRead = p.ToRead;
    };
    const ScanSummary idle = Scan(watch);
    EXPECT_EQ(toRead, 0u);
    EXPECT_EQ(idle.Added + idle.Changed + idle.Removed + idle.Failed, 0);

    // New words of another length; the same bytes with a newer time; a file gone; a new file.
    const auto oldTime = fs::last_write_time(change);
    Write("change.mid", Named("Change", Line({"brand", "new", "lines", "to", "sing", "along"})));
    fs::last_write_time(change, oldTime); // only the size tells
    Touch(touch);
    fs::remove(gone);
    Write("new.mid", Named("New"));

    const ScanSummary s = Scan(watch);
    EXPECT_EQ(toRead, 3u);
    EXPECT_EQ(s.Added, 1);
    EXPECT_EQ(s.Changed, 2);
    EXPECT_EQ(s.Removed, 1);
    EXPECT_TRUE(Titles("old").empty());
    EXPECT_EQ(Titles("brand lines"), std::vector<std::string>{"Change"});
    EXPECT_TRUE(Titles("vanishing").empty());
    EXPECT_EQ(Titles("steady"), std::vector<std::string>{"Keep"});
    EXPECT_EQ(Titles("").size(), 4u);
}

TEST_F(LibraryScan, DamagedFilesAreRecordedWithTheirReasonAndTheScanGoesOn)
{
    Write("good1.mid", Named("Good One"));
    const auto broken = Write("broken.mid", std::string("MThd\0\0\0\6", 8));
    Write("truncated.kar", Named("Truncated").substr(0, 40));
    Write("good2.mid", Named("Good Two"));

    const ScanSummary s = Scan();
    EXPECT_EQ(s.Added, 2);
    EXPECT_EQ(s.Failed, 2);
    ASSERT_EQ(s.FailedFiles.size(), 2u);
    const auto brokenEntry = std::find_if(s.FailedFiles.begin(), s.FailedFiles.end(),
                                          [&](const FailedSong& f) { return f.Path == PathBytes(broken); });
    ASSERT_NE(brokenEntry, s.FailedFiles.end());
    EXPECT_EQ(brokenEntry->Error, "Error: midi file too short!");
    SqlStatus status;
    const std::vector<FailedSong> listed = Db().FailedSongs(status);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Path, PathBytes(broken));
    EXPECT_FALSE(listed[1].Error.empty());
    // Songs that cannot be opened are not offered.
    EXPECT_EQ(Titles(""), (std::vector<std::string>{"Good One", "Good Two"}));
    EXPECT_TRUE(Titles("broken").empty());

    // A damaged file that is repaired is read again and found.
    Write("broken.mid", Named("Mended"));
    Touch(broken);
    const ScanSummary again = Scan();
    EXPECT_EQ(again.Changed, 1);
    EXPECT_EQ(Titles("mended"), std::vector<std::string>{"Mended"});
    EXPECT_EQ(Db().FailedSongs(status).size(), 1u);
}

TEST_F(LibraryScan, AFileThatCannotBeOpenedIsRecordedWithItsReason)
{
    Write("stays.mid", Named("Stays"));
    const auto vanishing = Write("vanishing.mid", Named("Vanishing"));
    ScanOptions options;
    // Gone after the listing, before any reader opens it.
    options.Progress = [&](const ScanProgress& p) {
        if (p.Current == ScanProgress::Stage::Reading && p.Read == 0)
            fs::remove(vanishing);
    };
    const ScanSummary s = Scan(options);
    EXPECT_EQ(s.Added, 1);
    ASSERT_EQ(s.FailedFiles.size(), 1u);
    EXPECT_EQ(s.FailedFiles[0].Error, "Cannot read file: " + PathBytes(vanishing));
    // The next scan drops it.
    EXPECT_EQ(Scan().Removed, 1);
    SqlStatus status;
    EXPECT_TRUE(Db().FailedSongs(status).empty());
}

TEST_F(LibraryScan, SongsOfAChosenFolderThatCannotBeReadStay)
{
    Write("away.mid", Named("Away Song"));
    ASSERT_EQ(Scan().Added, 1);
    // The folder's drive is not there today.
    fs::rename(songs, root / "elsewhere");
    const ScanSummary s = Scan();
    ASSERT_EQ(s.FolderProblems.size(), 1u);
    EXPECT_EQ(s.FolderProblems[0].Path, PathBytes(songs));
    EXPECT_NE(s.FolderProblems[0].Reason.find("Cannot read the folder"), std::string::npos);
    EXPECT_EQ(s.Removed, 0);
    EXPECT_EQ(Titles("away"), std::vector<std::string>{"Away Song"});
    // Back again, and then the file is gone for real.
    fs::rename(root / "elsewhere", songs);
    fs::remove(songs / "away.mid");
    EXPECT_EQ(Scan().Removed, 1);
}

TEST_F(LibraryScan, AFileGivenAsFolderIsReportedAndTheOtherFoldersAreScanned)
{
    const auto file = Write("one.mid", Named("One"));
    const ScanSummary s = ScanFolders(Db(), {PathBytes(file), PathBytes(songs)}, {});
    ASSERT_EQ(s.FolderProblems.size(), 1u);
    EXPECT_EQ(s.FolderProblems[0].Reason, "Not a folder");
    EXPECT_EQ(s.Added, 1);
}

// A subfolder whose path is longer than the system allows cannot be opened, by anybody: an
// unreadable folder that even a test running as root meets.
TEST_F(LibraryScan, AnUnreadableSubfolderIsReportedAndSkipped)
{
    Write("top.mid", Named("Top Song"));
    int dir = ::open(songs.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    const std::string part(200, 'd');
    std::size_t length = songs.native().size();
    while (length <= PATH_MAX) {
        ASSERT_EQ(::mkdirat(dir, part.c_str(), 0755), 0);
        const int child = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(dir);
        ASSERT_GE(child, 0);
        dir = child;
        length += part.size() + 1;
    }
    const int song = ::openat(dir, "deep.mid", O_WRONLY | O_CREAT, 0644);
    ::close(song);
    ::close(dir);

    const ScanSummary s = Scan();
    EXPECT_EQ(s.Added, 1);
    ASSERT_EQ(s.FolderProblems.size(), 1u);
    EXPECT_GT(s.FolderProblems[0].Path.size(), std::size_t(PATH_MAX));
    EXPECT_EQ(s.Error, "");
    // std::filesystem cannot remove what it cannot name; rm works from handle to handle.
    ASSERT_EQ(std::system(("rm -rf '" + (songs / part).string() + "'").c_str()), 0);
}

TEST_F(LibraryScan, ACancelledScanKeepsWhatItWroteAndTheNextScanReadsTheRest)
{
    constexpr int kSongs = 24;
    for (int i = 0; i < kSongs; ++i)
        Write("s" + std::to_string(100 + i) + ".mid", Named("Song " + std::to_string(i)));
    std::stop_source stop;
    ScanOptions options;
    options.BatchSize = 2;
    options.Threads = 2;
    options.Stop = stop.get_token();
    options.Progress = [&](const ScanProgress& p) {
        if (p.Read >= 3)
            stop.request_stop();
    };
    const ScanSummary first = Scan(options);
    EXPECT_TRUE(first.Cancelled);
    EXPECT_GE(first.Added, 3);
    EXPECT_LT(first.Added, kSongs);
    // Everything reported was committed, batch by batch.
    EXPECT_EQ(static_cast<int>(Titles("").size()), first.Added);

    const ScanSummary rest = Scan();
    EXPECT_FALSE(rest.Cancelled);
    EXPECT_EQ(rest.Added, kSongs - first.Added);
    EXPECT_EQ(Titles("").size(), std::size_t(kSongs));
}

TEST_F(LibraryScan, ProgressCountsEveryFileReadOnTheScanningThread)
{
    for (int i = 0; i < 7; ++i)
        Write("p" + std::to_string(i) + ".mid", Named("P" + std::to_string(i)));
    Write("bad.mid", "junk");
    std::vector<std::size_t> reads;
    std::vector<ScanProgress::Stage> stages;
    const auto caller = std::this_thread::get_id();
    bool sameThread = true;
    ScanOptions options;
    options.Threads = 3;
    options.BatchSize = 3;
    options.Progress = [&](const ScanProgress& p) {
        sameThread = sameThread && std::this_thread::get_id() == caller;
        stages.push_back(p.Current);
        if (p.Current == ScanProgress::Stage::Reading && !p.Path.empty())
            reads.push_back(p.Read);
        EXPECT_EQ(p.Found, stages.size() == 1 ? 0u : 8u);
    };
    Scan(options);
    EXPECT_TRUE(sameThread);
    EXPECT_EQ(reads, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(stages.front(), ScanProgress::Stage::Listing);
    EXPECT_EQ(stages.back(), ScanProgress::Stage::Done);
}

// A scan from the command line while the window searches, and a second scan on top: each with
// its own connection, as two processes would have. Nothing fails and the file stays whole.
TEST_F(LibraryScan, TwoScansAndASearchAtOnceLeaveTheLibraryWhole)
{
    constexpr int kSongs = 150;
    for (int i = 0; i < kSongs; ++i)
        Write("c" + std::to_string(i) + ".mid", Named("Concurrent " + std::to_string(i), Line({"shared", "chorus", "line", "for", "all"})));
    Db(); // the schema exists before the others come

    const auto scanInOwnConnection = [&](ScanSummary& out) {
        auto opened = LibraryDatabase::Open(dbPath, lv::Language::English);
        ASSERT_TRUE(opened.Db) << opened.Error;
        ScanOptions options;
        options.BatchSize = 1; // a transaction per song: the two writers meet often
        out = ScanFolders(*opened.Db, {PathBytes(songs)}, options);
    };
    ScanSummary a, b;
    std::atomic<bool> scanning{true};
    std::string searchError;
    std::thread searcher([&] {
        auto opened = LibraryDatabase::Open(dbPath, lv::Language::English);
        ASSERT_TRUE(opened.Db) << opened.Error;
        LibrarySearch search(*opened.Db);
        SearchRequest request;
        request.Query = "shared cho";
        while (scanning && searchError.empty())
            searchError = search.Run(request).Error;
    });
    std::thread first([&] { scanInOwnConnection(a); });
    std::thread second([&] { scanInOwnConnection(b); });
    first.join();
    second.join();
    scanning = false;
    searcher.join();

    EXPECT_EQ(a.Error, "");
    EXPECT_EQ(b.Error, "");
    EXPECT_EQ(searchError, "");
    // Both may read a song before either wrote it; the rows stay one per file.
    EXPECT_GE(a.Added + b.Added, kSongs);
    lv::library::SqlStatus status;
    EXPECT_EQ(Db().SongCount(status), kSongs);
    EXPECT_EQ(Db().Sql().QueryText("PRAGMA integrity_check", status), "ok");
    lv::library::SearchRequest all;
    all.Query = "chorus";
    all.Limit = 1000;
    EXPECT_EQ(Find(all).Hits.size(), std::size_t(kSongs));
}

} // namespace
