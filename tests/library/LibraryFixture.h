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

#include "SongSpecs.h"

#include "library/LibraryDatabase.h"
#include "library/LibraryScan.h"
#include "library/LibrarySearch.h"
#include "library/PathText.h"

namespace lvtest {

namespace fs = std::filesystem;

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
