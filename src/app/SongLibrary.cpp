/*
 * Wraps the song library database for the window. Ready opens it lazily and at most once, and
 * Search, FailedSongs and DropFolder all go through Ready first, so each returns empty or false
 * when opening failed. StartScan runs ScanFolders on a jthread that opens its own connection by
 * path. That thread throttles progress and posts both progress and the final summary back to this
 * object as queued calls. ScanEnded then runs on the GUI thread: it clears scanning_, joins the
 * thread and signals Changed. The destructor stops and joins a scan that is still running.
 */
#include "SongLibrary.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>

#include "library/FolderWalk.h"

namespace lvapp {

namespace lib = lv::library;

namespace {

// Progress comes to the window at most this often: a scan of thousands of small files would
// otherwise flood the GUI thread with events it cannot draw anyway.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

} // namespace

SongLibrary::SongLibrary(QString file, lv::Language lang, QObject* parent)
    : QObject(parent), file_(std::move(file)), lang_(lang)
{
}

// The scan stops at its next file and keeps what it has written; the window does not wait for
// the rest of it.
SongLibrary::~SongLibrary()
{
    // A joinable thread may also be a scan that has already finished but whose ScanEnded has not
    // run yet; stopping it then does nothing and the join returns at once.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

// The library code works on these system path bytes, and PathText turns them back into text, so
// the paths in stored rows match what scans write.
std::string SongLibrary::PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString SongLibrary::PathText(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

void SongLibrary::Notice(const std::string& text)
{
    // Empty texts are dropped, so an opening with nothing to report gives no notice.
    if (OnNotice && !text.empty())
        OnNotice(QString::fromStdString(text));
}

bool SongLibrary::Ready()
{
    if (db_)
        return true;
    // tried_ makes a failed open final for this object: later calls return false without retrying
    // and without repeating the notice.
    if (tried_)
        return false;
    tried_ = true;
    // The database's folder has to exist before Open can create the file in it.
    QDir().mkpath(QFileInfo(file_).absolutePath());
    lib::LibraryOpenResult opened = lib::LibraryDatabase::Open(PathBytes(file_), lang_);
    // Message is passed on even when the open succeeded; Notice drops it when it is empty.
    Notice(opened.Message);
    if (!opened.Db) {
        Notice(opened.Error);
        return false;
    }
    db_ = std::move(opened.Db);
    // The search is built on *db_; db_ is declared before search_, so it is destroyed after it.
    search_ = std::make_unique<lib::LibrarySearch>(*db_);
    return true;
}

lib::SearchResult SongLibrary::Search(const lib::SearchRequest& request)
{
    if (!Ready())
        return {};
    return search_->Run(request);
}

bool SongLibrary::StartScan(const QStringList& folders, const lv::OpenOptions& open)
{
    // Ready is checked here, before any thread starts, so a database that cannot be opened is
    // refused at once; the worker still opens its own connection.
    if (scanning_ || !Ready())
        return false;
    if (worker_.joinable())
        worker_.join(); // the last scan's thread, ended already
    std::vector<std::string> roots;
    for (const QString& folder : folders)
        roots.push_back(PathBytes(folder));
    scanning_ = true;
    // The lambda takes copies of the roots, the options, the file path and the language, and a
    // copy of the hook as it is now, so a hook set later does not reach this scan.
    worker_ = std::jthread([this, roots, open, path = PathBytes(file_), lang = lang_,
                            hook = WorkerProgressHook](std::stop_token stop) {
        lib::ScanSummary summary;
        lib::LibraryOpenResult opened = lib::LibraryDatabase::Open(path, lang);
        if (!opened.Db) {
            summary.Error = opened.Error;
        } else {
            // posted starts at the clock's epoch and stage at Done, so the first report either
            // differs in stage or lies long past the interval, and is posted.
            auto posted = std::chrono::steady_clock::time_point{};
            auto stage = lib::ScanProgress::Stage::Done;
            lib::ScanOptions options;
            options.Open = open;
            options.Stop = stop;
            options.Progress = [&](const lib::ScanProgress& p) {
                if (hook)
                    hook(p, stop);
                const auto now = std::chrono::steady_clock::now();
                // A report is dropped only when it is in the same stage as the last posted one and
                // comes within 50 ms of it. Example: reports at 0, 20 and 60 ms in one stage post
                // the first and the third; a report in a new stage is posted at once.
                if (p.Current == stage && now - posted < kProgressInterval)
                    return;
                posted = now;
                stage = p.Current;
                // p is captured by value, so the call that runs later on the GUI thread holds its
                // own copy of the progress.
                QMetaObject::invokeMethod(this, [this, p] { emit ScanProgressed(p); }, Qt::QueuedConnection);
            };
            summary = lib::ScanFolders(*opened.Db, roots, options);
        }
        // The summary is posted even when opening failed, with only Error set, so such a scan also
        // ends through ScanEnded and clears scanning_.
        QMetaObject::invokeMethod(this, [this, summary] { ScanEnded(summary); }, Qt::QueuedConnection);
    });
    return true;
}

void SongLibrary::CancelScan()
{
    // This only asks the scan to stop; scanning_ stays true until ScanEnded arrives with what the
    // scan has written so far.
    if (scanning_)
        worker_.request_stop();
}

void SongLibrary::ScanEnded(const lib::ScanSummary& summary)
{
    scanning_ = false;
    // The worker posts this call as its last step, so the join waits at most for its lambda to
    // return.
    if (worker_.joinable())
        worker_.join();
    emit ScanFinished(summary);
    // Changed follows every ended scan, cancelled or failed ones too, since any part of a scan may
    // have written rows.
    emit Changed();
}

std::vector<lib::FailedSong> SongLibrary::FailedSongs()
{
    if (!Ready())
        return {};
    lib::SqlStatus status;
    return db_->FailedSongs(status);
}

bool SongLibrary::DropFolder(const QString& folder, const QStringList& kept)
{
    if (!Ready())
        return false;
    // The folder as the scan names it (absolute, no trailing separator), so the rows it wrote
    // are found by their path.
    const std::string root = PathBytes(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    std::vector<std::string> keptRoots;
    for (const QString& k : kept)
        keptRoots.push_back(PathBytes(QDir::cleanPath(QFileInfo(k).absoluteFilePath())));
    lib::SqlStatus status;
    // Every known file is read and filtered here in memory; a failed read leaves the library
    // unchanged and returns false.
    const std::vector<lib::KnownFile> known = db_->KnownFiles(status);
    if (!status.Ok())
        return false;
    std::vector<std::int64_t> gone;
    for (const lib::KnownFile& k : known) {
        const std::string& path = k.File.Path;
        // Example: dropping /music while /music/live stays listed removes /music/a.txt but keeps
        // /music/live/b.txt, as far as IsInside judges these paths.
        if (!lib::IsInside(path, root))
            continue;
        const bool keptElsewhere = std::any_of(keptRoots.begin(), keptRoots.end(),
                                               [&](const std::string& r) { return lib::IsInside(path, r); });
        if (!keptElsewhere)
            gone.push_back(k.Id);
    }
    // Nothing to remove counts as success and sends no Changed.
    if (gone.empty())
        return true;
    if (!db_->RemoveSongs(gone).Ok())
        return false;
    emit Changed();
    return true;
}

} // namespace lvapp
