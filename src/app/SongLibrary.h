#pragma once
// The window's song library: the database file in the user's data folder, the searches the dock
// runs on it as the user types, and scans of the chosen folders on a thread of their own, whose
// progress and end come back to the GUI thread as signals. The database opens when it is first
// needed; a file that was damaged or of another version has been set aside and started anew
// then, and the user is told once.
//
// Threading: every method on the GUI thread. A scan runs on its own thread with its own
// connection to the database (WAL lets the window search meanwhile); it is cancelled and waited
// for when the object goes.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "document/OpenWorkflow.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryScan.h"
#include "library/LibrarySearch.h"

namespace lvapp {

class SongLibrary : public QObject {
    Q_OBJECT
public:
    // `file`: the database; its folder is made when it is first opened.
    SongLibrary(QString file, lv::Language lang, QObject* parent = nullptr);
    ~SongLibrary() override;

    const QString& File() const { return file_; }

    // Opens the database on first use; false when it cannot be opened. What the user must hear
    // of the opening (a library set aside and started anew, or why it cannot be opened) goes to
    // OnNotice, once.
    bool Ready();
    lv::library::SearchResult Search(const lv::library::SearchRequest& request);

    // Starts a scan of `folders` (their songs read with `open`); false when one runs already or
    // the database cannot be opened.
    bool StartScan(const QStringList& folders, const lv::OpenOptions& open);
    void CancelScan();
    bool Scanning() const { return scanning_; }

    // The files of the library that could not be read, with the reason (none when the database
    // cannot be opened).
    std::vector<lv::library::FailedSong> FailedSongs();

    // Drops the songs under `folder` that lie under none of `kept`: the folder left the library.
    // False when the database refused.
    bool DropFolder(const QString& folder, const QStringList& kept);

    // The path's bytes as the system names the file, and back.
    static std::string PathBytes(const QString& path);
    static QString PathText(const std::string& bytes);

    // Told what the user must read about the database (set by the main window).
    std::function<void(const QString&)> OnNotice;
    // Runs on the scanning thread at every progress report, before it is posted (tests hold a
    // scan there until it is cancelled).
    std::function<void(const lv::library::ScanProgress&, std::stop_token)> WorkerProgressHook;

signals:
    void ScanProgressed(const lv::library::ScanProgress& progress);
    void ScanFinished(const lv::library::ScanSummary& summary);
    // Songs were written or dropped: a search shown may be out of date.
    void Changed();

private:
    void Notice(const std::string& text);
    void ScanEnded(const lv::library::ScanSummary& summary);

    QString file_;
    lv::Language lang_;
    bool tried_ = false; // opening was attempted (its notice is given once)
    std::unique_ptr<lv::library::LibraryDatabase> db_;
    std::unique_ptr<lv::library::LibrarySearch> search_;
    bool scanning_ = false;
    std::jthread worker_;
};

} // namespace lvapp
