#pragma once
// The song library's page of the options dialog: the folders the library is scanned from (added
// and removed at once, like the destinations, and stored as they change), "scan now" with a
// progress bar and a cancel button, and after a scan what it did, and which files of the library
// (and folders) could not be read, with the reason. The scan runs on its own thread (SongLibrary); the dialog and the
// window stay usable and the scan goes on when the dialog is closed.
//
// Threading: GUI thread only.
#include <QWidget>
#include <functional>

#include "document/OpenWorkflow.h"
#include "library/LibraryScan.h"
#include "util/Language.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace lvapp {

class ModalState;
class SettingsStore;
class SongLibrary;

class TLibraryOptions : public QWidget {
    Q_OBJECT
public:
    TLibraryOptions(QWidget* parent, lv::Language lang, SettingsStore& settings, SongLibrary& library, ModalState& modal);

    // How the scan reads songs: the reading settings the window opens songs with (set by the
    // main window).
    std::function<lv::OpenOptions()> ReadingOptions;

    // Shows the stored folders (the dialog opens).
    void Refresh();

    void Btn_LibraryFolderAddClick();
    void Btn_LibraryFolderRemoveClick();
    void Btn_LibraryScanClick();
    void Btn_LibraryScanCancelClick();

    QListWidget* LibraryFolderList = nullptr;
    QPushButton* Btn_LibraryFolderAdd = nullptr;
    QPushButton* Btn_LibraryFolderRemove = nullptr;
    QPushButton* Btn_LibraryScan = nullptr;
    QPushButton* Btn_LibraryScanCancel = nullptr;
    QProgressBar* LibraryScanProgress = nullptr;
    QLabel* L_LibraryScanResult = nullptr;
    QListWidget* LibraryFailedList = nullptr; // the files and folders that could not be read

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Text(const char* german, const char* english) const;
    void StoreFolders(const QStringList& folders);
    void ScanProgressed(const lv::library::ScanProgress& progress);
    void ScanFinished(const lv::library::ScanSummary& summary);
    // Every file of the library that could not be read, and the folders the last scan could not.
    void ShowFailures();
    void UpdateControls();

    lv::Language lang_;
    SettingsStore& settings_;
    SongLibrary& library_;
    ModalState& modal_;
    std::vector<lv::library::FolderProblem> folderProblems_; // of the last scan
};

} // namespace lvapp
