#pragma once
// The song library's database: one SQLite file with a row per song file and a full-text index
// over title, artist, words and file name. WAL mode and a busy timeout let a scan in one process
// write while another process searches.
//
// Threading: one LibraryDatabase per thread (a scan opens its own for its writer; a window
// opens one for its searches). Nothing here is shared between objects but the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/SongRecord.h"
#include "library/Sqlite.h"
#include "util/Language.h"

namespace lv::library {

// Kept in PRAGMA user_version. A file with another number was written by another version of
// the program: it is set aside and the library rebuilt.
inline constexpr std::int64_t kSchemaVersion = 1;

// How long a writer waits for another process's transaction before giving up.
inline constexpr int kBusyTimeoutMs = 10000;

// A row as a rescan compares it with the file on disk.
struct KnownFile {
    std::int64_t Id = 0;
    SongFile File;
};

struct FailedSong {
    std::string Path; // the path's bytes
    std::string Error;
};

class LibraryDatabase;

struct LibraryOpenResult {
    std::unique_ptr<LibraryDatabase> Db; // null when the file could not be opened at all
    // For the user, when a damaged file or one of another version was set aside and the
    // library started anew (it names where the old file went).
    std::string Message;
    std::string SetAsidePath; // the old file's new name, when it was set aside
    std::string Error;        // why Db is null
};

class LibraryDatabase {
public:
    // Opens or creates the library at `path` (its folder must exist). Messages are in `lang`.
    static LibraryOpenResult Open(const std::string& path, Language lang);

    const std::string& Path() const { return path_; }

    std::vector<KnownFile> KnownFiles(SqlStatus& status);
    // Adds or replaces the songs (by path) in one transaction: a batch is there or not at all.
    SqlStatus WriteSongs(const std::vector<SongRecord>& songs);
    SqlStatus RemoveSongs(const std::vector<std::int64_t>& ids);

    std::vector<FailedSong> FailedSongs(SqlStatus& status);
    // Songs that were read, not counting the failed ones.
    std::int64_t SongCount(SqlStatus& status);

    // For the search and for tests that look at the rows themselves.
    Connection& Sql() { return db_; }

    // Open() makes these, once the file is known to be a library of this version.
    LibraryDatabase(std::string path, Connection db) : path_(std::move(path)), db_(std::move(db)) {}

private:
    std::string path_;
    Connection db_;
    Statement upsert_;
};

} // namespace lv::library
