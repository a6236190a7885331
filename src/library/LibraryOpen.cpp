// Opening the library: the schema of a new file, and a damaged file or one of another version
// set aside (renamed, never deleted) so the library starts anew.
#include "library/LibraryDatabase.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "library/HitSnippet.h"
#include "library/PathText.h"

namespace lv::library {
namespace {

namespace fs = std::filesystem;

// External content: the words live once, in `songs`; the index refers to its rows. Accents and
// case fold away in the tokenizer, so "corazon" finds "corazón" and prefixes of two and three
// letters have their own index, so a search as you type stays fast from its first letters.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE songs(
    id INTEGER PRIMARY KEY,
    path BLOB NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    mtime_ns INTEGER NOT NULL,
    title TEXT NOT NULL,
    artist TEXT NOT NULL,
    lyrics TEXT NOT NULL,
    file_name TEXT NOT NULL,
    language TEXT NOT NULL,
    encoding TEXT NOT NULL,
    song_key TEXT,
    tempo INTEGER,
    meter TEXT,
    length_ms INTEGER,
    xf_chords INTEGER NOT NULL,
    channels INTEGER,
    melody_channel INTEGER,
    failed INTEGER NOT NULL,
    error TEXT NOT NULL
);
CREATE VIRTUAL TABLE songs_fts USING fts5(
    title, artist, lyrics, file_name,
    content='songs', content_rowid='id',
    tokenize='unicode61 remove_diacritics 2', prefix='2 3'
);
INSERT INTO songs_fts(songs_fts, rank) VALUES('rank', 'bm25(10.0, 6.0, 1.0, 3.0)');
CREATE TRIGGER songs_ai AFTER INSERT ON songs BEGIN
    INSERT INTO songs_fts(rowid, title, artist, lyrics, file_name)
    VALUES (new.id, new.title, new.artist, new.lyrics, new.file_name);
END;
CREATE TRIGGER songs_ad AFTER DELETE ON songs BEGIN
    INSERT INTO songs_fts(songs_fts, rowid, title, artist, lyrics, file_name)
    VALUES ('delete', old.id, old.title, old.artist, old.lyrics, old.file_name);
END;
CREATE TRIGGER songs_au AFTER UPDATE ON songs BEGIN
    INSERT INTO songs_fts(songs_fts, rowid, title, artist, lyrics, file_name)
    VALUES ('delete', old.id, old.title, old.artist, old.lyrics, old.file_name);
    INSERT INTO songs_fts(rowid, title, artist, lyrics, file_name)
    VALUES (new.id, new.title, new.artist, new.lyrics, new.file_name);
END;
)sql";

enum class FileState { Ready, Damaged, OtherVersion, Foreign, Failed };

struct Checked {
    FileState State = FileState::Failed;
    SqlStatus Status;
};

Checked Fail(const SqlStatus& status)
{
    return {status.Damaged() ? FileState::Damaged : FileState::Failed, status};
}

// Creates the schema in an empty file. Two processes may race to do so; the write lock decides
// and the second finds the first one's schema.
Checked CreateSchema(Connection& db)
{
    SqlStatus status = db.Exec("BEGIN IMMEDIATE");
    if (!status.Ok())
        return Fail(status);
    const auto version = db.QueryInt("PRAGMA user_version", status);
    const auto objects = version ? db.QueryInt("SELECT count(*) FROM sqlite_master", status) : std::nullopt;
    if (!objects) {
        db.Exec("ROLLBACK");
        return Fail(status);
    }
    if (*version == 0 && *objects > 0) {
        // Tables of some other program: not ours to set aside or fill.
        db.Exec("ROLLBACK");
        return {FileState::Foreign, status};
    }
    if (*version == 0) {
        status = db.Exec(kSchema);
        if (status.Ok())
            status = db.Exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        if (!status.Ok()) {
            db.Exec("ROLLBACK");
            return Fail(status);
        }
    }
    status = db.Exec("COMMIT");
    return status.Ok() ? Checked{FileState::Ready, status} : Fail(status);
}

Checked CheckFile(Connection& db)
{
    SqlStatus status;
    auto version = db.QueryInt("PRAGMA user_version", status);
    if (!version)
        return Fail(status);
    if (*version == 0) {
        Checked created = CreateSchema(db);
        if (created.State != FileState::Ready)
            return created;
        version = db.QueryInt("PRAGMA user_version", status);
        if (!version)
            return Fail(status);
    }
    if (*version != kSchemaVersion)
        return {FileState::OtherVersion, status};
    // The whole file once per opening: a damaged page found now costs a rebuild, found later it
    // would fail a scan halfway.
    const auto check = db.QueryText("PRAGMA quick_check(1)", status);
    if (!check)
        return Fail(status);
    if (*check != "ok")
        return {FileState::Damaged, status};
    const auto mode = db.QueryText("PRAGMA journal_mode = WAL", status);
    if (!mode)
        return Fail(status);
    status = db.Exec("PRAGMA synchronous = NORMAL");
    return status.Ok() ? Checked{FileState::Ready, status} : Fail(status);
}

// A file that does not even begin like a database is set aside before SQLite opens it: SQLite
// would take a short file for an empty database and delete the log beside it.
bool LooksLikeDatabase(const std::string& path)
{
    static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    std::ifstream in(PathFromBytes(path), std::ios::binary);
    if (!in)
        return true; // a new file, or one SQLite will report on
    char head[16] = {};
    in.read(head, sizeof head);
    return in.gcount() == 0 || std::string_view(head, static_cast<std::size_t>(in.gcount())) == kMagic;
}

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the file and its WAL companions under one new name, so the set-aside copy still
// opens with everything it had written. Empty on failure.
std::string SetAside(const std::string& path, std::error_code& ec)
{
    const fs::path file = PathFromBytes(path);
    std::string base = path + ".set-aside-" + TimeStamp();
    std::string target = base;
    for (int n = 2; fs::exists(PathFromBytes(target), ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file, PathFromBytes(target), ec);
    if (ec)
        return {};
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path from = PathFromBytes(path + companion);
        std::error_code ignored;
        if (fs::exists(from, ignored))
            fs::rename(from, PathFromBytes(target + companion), ignored);
    }
    return target;
}

std::string SetAsideMessage(FileState state, const std::string& target, Language lang)
{
    const std::string shown = DisplayPath(target);
    if (state == FileState::Damaged)
        return Pick(lang, "Die Liedbibliothek war beschädigt und wurde neu angelegt. Die alte Datei liegt unter ",
                    "The song library was damaged and has been started anew. The old file was kept as ") +
               shown;
    return Pick(lang,
                "Die Liedbibliothek stammt von einer anderen Programmversion und wurde neu angelegt. Die alte "
                "Datei liegt unter ",
                "The song library was written by another version of the program and has been started anew. "
                "The old file was kept as ") +
           shown;
}

} // namespace

LibraryOpenResult LibraryDatabase::Open(const std::string& path, Language lang)
{
    LibraryOpenResult result;
    const std::string cannotOpen =
        Pick(lang, "Die Liedbibliothek kann nicht geöffnet werden: ", "Cannot open the song library: ");
    // At most one file is set aside: the fresh one made after it is ours.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SqlStatus status;
        std::optional<Connection> db;
        Checked checked{FileState::Damaged, status};
        if (LooksLikeDatabase(path)) {
            db = Connection::Open(path, kBusyTimeoutMs, status);
            if (!db) {
                result.Error = cannotOpen + status.Message;
                return result;
            }
            checked = CheckFile(*db);
        }
        switch (checked.State) {
        case FileState::Ready:
            if (const SqlStatus registered = RegisterHitSnippet(*db); !registered.Ok()) {
                result.Error = cannotOpen + registered.Message;
                return result;
            }
            result.Db = std::make_unique<LibraryDatabase>(path, std::move(*db));
            return result;
        case FileState::Foreign:
            result.Error = cannotOpen +
                           Pick(lang, "die Datei gehört zu einem anderen Programm", "the file belongs to another program");
            return result;
        case FileState::Failed:
            result.Error = cannotOpen + checked.Status.Message;
            return result;
        case FileState::Damaged:
        case FileState::OtherVersion:
            break;
        }
        if (db)
            db->Close();
        std::error_code ec;
        const std::string target = SetAside(path, ec);
        if (target.empty()) {
            result.Error = cannotOpen + ec.message();
            return result;
        }
        result.SetAsidePath = target;
        result.Message = SetAsideMessage(checked.State, target, lang);
    }
    result.Error = cannotOpen + path;
    return result;
}

} // namespace lv::library
