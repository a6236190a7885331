/*
 * Reads and writes the rows of the songs table. Every write runs inside InTransaction, so a batch
 * either commits whole or rolls back. The insert, update and delete triggers on songs keep
 * songs_fts in step with each change. The upsert statement is prepared on the first WriteSongs
 * call and kept in upsert_ for later batches. The reads return the rows a rescan compares against
 * the disk, the failed songs, and a count of the songs that were read.
 */
#include "library/LibraryDatabase.h"

#include "library/PathText.h"

namespace lv::library {
namespace {

// On a known path the row is updated in place, so its id stays the same and the update trigger
// replaces its index entry.
constexpr std::string_view kUpsert = R"sql(
INSERT INTO songs(path, size, mtime_ns, title, artist, lyrics, file_name, language, encoding, song_key,
                  tempo, meter, length_ms, xf_chords, channels, melody_channel, failed, error)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)
ON CONFLICT(path) DO UPDATE SET
    size = excluded.size, mtime_ns = excluded.mtime_ns, title = excluded.title, artist = excluded.artist,
    lyrics = excluded.lyrics, file_name = excluded.file_name, language = excluded.language,
    encoding = excluded.encoding, song_key = excluded.song_key, tempo = excluded.tempo,
    meter = excluded.meter, length_ms = excluded.length_ms, xf_chords = excluded.xf_chords,
    channels = excluded.channels, melody_channel = excluded.melody_channel, failed = excluded.failed,
    error = excluded.error
)sql";

void BindSong(Statement& st, const SongRecord& s)
{
    // The path is stored as a blob because its bytes need not be valid UTF-8; KnownFiles and
    // FailedSongs read it back as bytes.
    st.BindBlob(1, s.File.Path);
    st.BindInt(2, s.File.Size);
    st.BindInt(3, s.File.ModifiedNs);
    st.BindText(4, s.Title);
    st.BindText(5, s.Artist);
    st.BindText(6, s.Lyrics);
    // The indexed file name is derived from the path on every write, so it always matches the
    // stored path.
    st.BindText(7, DisplayFileStem(s.File.Path));
    st.BindText(8, s.Language);
    st.BindText(9, s.Encoding);
    // A missing key or meter is stored as NULL, not as empty text.
    s.Key ? st.BindText(10, *s.Key) : st.BindNull(10);
    st.BindOptionalInt(11, s.Tempo);
    s.Meter ? st.BindText(12, *s.Meter) : st.BindNull(12);
    st.BindOptionalInt(13, s.LengthMs);
    st.BindInt(14, s.XfChords);
    st.BindOptionalInt(15, s.Channels);
    st.BindOptionalInt(16, s.MelodyChannel);
    st.BindInt(17, s.Failed);
    st.BindText(18, s.Error);
}

// Runs `body` in one write transaction; the lock is taken at BEGIN, so a busy database is
// waited for there rather than failing halfway.
template <class Body>
SqlStatus InTransaction(Connection& db, Body&& body)
{
    SqlStatus status = db.Exec("BEGIN IMMEDIATE");
    if (!status.Ok())
        return status;
    status = body();
    if (!status.Ok()) {
        // The rollback's own result is ignored; the caller gets the error that caused it.
        db.Exec("ROLLBACK");
        return status;
    }
    return db.Exec("COMMIT");
}

} // namespace

std::vector<KnownFile> LibraryDatabase::KnownFiles(SqlStatus& status)
{
    std::vector<KnownFile> files;
    Statement st = db_.Prepare("SELECT id, path, size, mtime_ns FROM songs", status);
    while (st.Valid() && st.Step(status))
        files.push_back({st.ColumnInt(0), {st.ColumnBytes(1), st.ColumnInt(2), st.ColumnInt(3)}});
    return files;
}

SqlStatus LibraryDatabase::WriteSongs(const std::vector<SongRecord>& songs)
{
    if (!upsert_.Valid()) {
        SqlStatus status;
        upsert_ = db_.Prepare(kUpsert, status);
        if (!status.Ok())
            return status;
    }
    return InTransaction(db_, [&] {
        for (const SongRecord& s : songs) {
            // All 18 parameters are bound for each song, so no value from the previous song can
            // carry over.
            BindSong(upsert_, s);
            if (SqlStatus status = upsert_.Run(); !status.Ok())
                return status;
        }
        return SqlStatus{};
    });
}

SqlStatus LibraryDatabase::RemoveSongs(const std::vector<std::int64_t>& ids)
{
    // An empty list skips both the prepare and the write lock.
    if (ids.empty())
        return {};
    SqlStatus status;
    Statement st = db_.Prepare("DELETE FROM songs WHERE id = ?1", status);
    if (!status.Ok())
        return status;
    return InTransaction(db_, [&] {
        for (std::int64_t id : ids) {
            st.BindInt(1, id);
            if (SqlStatus s = st.Run(); !s.Ok())
                return s;
        }
        return SqlStatus{};
    });
}

std::vector<FailedSong> LibraryDatabase::FailedSongs(SqlStatus& status)
{
    std::vector<FailedSong> failed;
    // failed is used as a truth value; sorting by the path blob orders the rows by raw bytes.
    Statement st = db_.Prepare("SELECT path, error FROM songs WHERE failed ORDER BY path", status);
    while (st.Valid() && st.Step(status))
        failed.push_back({st.ColumnBytes(0), st.ColumnBytes(1)});
    return failed;
}

std::int64_t LibraryDatabase::SongCount(SqlStatus& status)
{
    // When the query fails the count is 0, and status carries the error.
    return db_.QueryInt("SELECT count(*) FROM songs WHERE NOT failed", status).value_or(0);
}

} // namespace lv::library
