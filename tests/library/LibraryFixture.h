#pragma once
// A folder of songs made by the test (each song built from bytes, so what matters is visible in
// the test) and a library database beside it; both are removed afterwards.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MidiBytes.h"

#include "library/LibraryDatabase.h"
#include "library/LibraryScan.h"
#include "library/LibrarySearch.h"
#include "library/PathText.h"

namespace lvtest {

namespace fs = std::filesystem;

constexpr int kTicks = 480;

struct SongSpec {
    std::string TrackName;          // of the first track; empty: none
    std::vector<std::string> Words; // one lyric event each, a quarter apart; "\r" ends a line
    std::vector<std::string> Texts; // text events in the first track (karaoke or XF information)
    int KeySf = 99;                 // key signature sharps (negative: flats); 99: none
    bool Minor = false;
    std::uint32_t UsPerQuarter = 500000;
};

// A format 1 song: the conductor track (name, texts, tempo, 4/4, key) and a melody track that
// plays a note under every word on channel 1.
inline std::string SongBytes(const SongSpec& s)
{
    Track conductor;
    if (!s.TrackName.empty())
        conductor.Meta(0, 0x03, s.TrackName);
    for (const std::string& t : s.Texts)
        conductor.Meta(0, 0x01, t);
    conductor.Tempo(0, s.UsPerQuarter).TimeSig(0, 4, 2);
    if (s.KeySf != 99)
        conductor.Meta(0, 0x59, std::string{char(s.KeySf), char(s.Minor ? 1 : 0)});
    conductor.End();
    Track melody;
    for (std::size_t i = 0; i < s.Words.size(); ++i)
        melody.Ev(0, {0x90, 60, 100}).Lyric(0, s.Words[i]).Ev(kTicks, {0x80, 60, 0});
    melody.End(kTicks);
    return AsString(Smf(1, kTicks, {conductor, melody}));
}

// The words of a line as lyric events, the last one ending the line.
inline std::vector<std::string> Line(const std::vector<std::string>& words)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out.push_back(words[i] + (i + 1 == words.size() ? "\r" : " "));
    return out;
}

// Lines of words as lyric events, line after line.
inline std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> lines)
{
    std::vector<std::string> out;
    for (const auto& line : lines) {
        const std::vector<std::string> words = Line(line);
        out.insert(out.end(), words.begin(), words.end());
    }
    return out;
}

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lv-library-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        songs = root / "songs";
        fs::create_directories(songs);
        dbPath = (root / "library.sqlite3").string();
    }
    void TearDown() override
    {
        search.reset();
        db.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Writes bytes to songs/<relative>, creating folders; returns the full path.
    fs::path Write(const fs::path& relative, const std::string& bytes)
    {
        const fs::path path = songs / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A modification time a full second after the file's own, so a rescan sees the change
    // even where the file system keeps whole seconds.
    static void Touch(const fs::path& path)
    {
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
    }

    lv::library::LibraryDatabase& Db()
    {
        if (!db) {
            lv::library::LibraryOpenResult opened = lv::library::LibraryDatabase::Open(dbPath, lv::Language::English);
            EXPECT_TRUE(opened.Db) << opened.Error;
            db = std::move(opened.Db);
        }
        return *db;
    }

    lv::library::ScanSummary Scan(lv::library::ScanOptions options = {})
    {
        return lv::library::ScanFolders(Db(), {lv::library::PathBytes(songs)}, options);
    }

    lv::library::SearchResult Find(const std::string& query)
    {
        lv::library::SearchRequest request;
        request.Query = query;
        return Find(request);
    }
    lv::library::SearchResult Find(const lv::library::SearchRequest& request)
    {
        if (!search)
            search = std::make_unique<lv::library::LibrarySearch>(Db());
        lv::library::SearchResult result = search->Run(request);
        EXPECT_EQ(result.Error, "") << request.Query;
        return result;
    }
    std::vector<std::string> Titles(const std::string& query)
    {
        std::vector<std::string> titles;
        for (const auto& hit : Find(query).Hits)
            titles.push_back(hit.Title);
        return titles;
    }

    fs::path root;
    fs::path songs;
    std::string dbPath;
    std::unique_ptr<lv::library::LibraryDatabase> db;
    std::unique_ptr<lv::library::LibrarySearch> search;
};

} // namespace lvtest
