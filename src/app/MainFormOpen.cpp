// Opening a song and every way into it: the Open command, the recent files and their menu, a
// dropped file, a file handed over by a second start, and the folder mode. The document runs the
// open workflow; this file shows its page, sets the window's state for the new song and falls
// back to the empty window when an open fails. A file that fails with a reading error is offered
// once more, read around its damage.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QUrl>

#include "Dialogs.h"
#include "ImportChordsForm.h"
#include "InstanceManager.h"
#include "MainForm.h"
#include "NewTrackBar.h"
#include "PageView.h"
#include "Playback.h"
#include "TransportPanel.h"
#include "document/RepairTexts.h"
#include "lyrics/HyphenArray.h"
#include "song/DamageText.h"
#include "song/MidiError.h"

namespace lvapp {

namespace {

// The hourglass for the length of an open, restored however the open ends.
class BusyCursor {
public:
    explicit BusyCursor(QWidget* text) : text_(text)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        text_->setCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        text_->unsetCursor();
        QApplication::restoreOverrideCursor();
    }

private:
    QWidget* text_;
};

// What the question before opening a damaged file lists of what a read around the damage leaves
// out; a file damaged all over is not listed whole.
constexpr std::size_t kDamagesListed = 5;

bool SameFolder(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

} // namespace

void TMainForm::DateiOeffnen(const QString& FileToOpen, lv::ReadMode mode)
{
    BusyCursor busy(page_->Widget()->viewport());
    CancelPendingPlay();
    LeaveEditModes();
    page_->Clear();
    // The open replaces the song object the player walks: the player lets go of it first.
    StopPlayerForOpen();
    if (doc_.Loaded())
        doc_.Close();
    ResetDialogsForOpen();
    midiFileName_ = FileToOpen;

    doc_.Open(FileToOpen.toStdString(), mode);
    playback_->SetSong(&doc_.GetSong());

    if (doc_.LineSynchronised())
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(lv::LineSynchronisedMessage(lang_)),
                                 Dialogs::Icon::None);

    SyncStageControls();
    ResetPerformerControls();
    page_->ShowNewSong();
    ShowOpenedSongStart();
    ShowSongTitle();
    textFileName_.clear();

    const bool hasText = doc_.GetSong().HyphenArrayElements > 0;
    if (!hasText)
        page_->Widget()->setFocus();
    editingChords_ = false;
    editingText_ = false;
    chordsEditable_ = hasText && doc_.LyricsChordsNormal();
    chordLinesRemoved_ = false;
    UpdateActions();

    // The document put the song at the top of its recent files.
    StoreRecentFiles();
    FillHistoryMenu();
}

// After a failed open the old song is gone too: the window goes back to its empty state, so no
// command works on a song that is no longer there.
void TMainForm::ShowNoSong()
{
    CancelPendingPlay();
    StopPlayerForOpen();
    if (doc_.Loaded())
        doc_.Close();
    LeaveEditModes();
    page_->Clear();
    page_->FeedStageView(0, 0);
    transport_->Slider()->setRange(0, 0);
    setWindowTitle(kTitle);
    ResetPerformerControls();
    UpdateActions();
}

void TMainForm::ShowSongTitle()
{
    QString title = kTitle + QStringLiteral(" - ") + midiFileName_;
    if (doc_.SaveReplacesDamagedFile(midiFileName_.toStdString()))
        title += QString::fromStdString(lv::RepairedTitleMark(lang_));
    setWindowTitle(title);
}

void TMainForm::StoreRecentFiles()
{
    QStringList files;
    for (const std::string& entry : doc_.Recent().Entries())
        files << QString::fromStdString(entry);
    settings_.Set(&AppSettings::LastMidifilesList, files);
}

// The folder offered next time by the Open dialog. Folders are compared as the file system
// compares them: without regard to case on Windows only, so a Linux path is never lower-cased.
void TMainForm::SetLastMidiPathSource(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (SameFolder(folder, settings_.Values().LastMidiPathSource))
        return;
#ifdef Q_OS_WIN
    settings_.Set(&AppSettings::LastMidiPathSource, folder.toLower());
#else
    settings_.Set(&AppSettings::LastMidiPathSource, folder);
#endif
}

// The folder the file dialogs start in: the last one a song came from. The program's own folder,
// where the first start leaves it, holds no songs: the demo song's folder is offered instead.
QString TMainForm::SongFolder() const
{
    const QString last = settings_.Values().LastMidiPathSource;
    const QString demo = QStringLiteral(LYRA_DATA_DIR "/demo");
    if (SameFolder(QDir::cleanPath(last), QDir::cleanPath(programFolder_)) && QFileInfo(demo).isDir())
        return demo;
    return last;
}

void TMainForm::MainMenu_DateiOeffnenClick()
{
    const ScopedFlag dialogOpen = modal_.Hold();
    const OpenFileRequest request{QStringLiteral("Datei laden"), SongFolder(),
                                  QStringLiteral("Midi Dateien (*.mid);;Alle Dateien (*.*)"), QStringLiteral("mid")};
    const QString file = CurrentDialogs().OpenFileName(this, request);
    if (!file.isEmpty())
        OpenChosenFile(file);
}

// A file the user chose from a menu: its folder becomes the Open dialog's.
void TMainForm::OpenChosenFile(const QString& file)
{
    SetLastMidiPathSource(file);
    TryOpen(file);
}

// The file is read on its own first, the song on screen untouched. When a strict read fails with
// a reading error, the user is told why and then offered the song as far as it can be read: the
// file is read once more around its damage, and the question says what that leaves out. Only the
// user's yes opens a damaged file; the folder mode (which reports nothing) passes it by.
std::optional<lv::ReadMode> TMainForm::OpensAsSong(const QString& file, bool report, lv::ReadMode mode)
{
    lv::SongDocument trial;
    trial.Settings() = doc_.Settings();
    trial.Patches() = doc_.Patches();
    QString reason;
    bool readingError = false;
    try {
        trial.Open(file.toStdString(), mode);
        return mode;
    } catch (const lv::EMidiError& e) {
        reason = QString::fromUtf8(e.what());
        readingError = true;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (report)
        ReportOpenFailure(reason);
    if (!report || !readingError || mode == lv::ReadMode::Tolerant)
        return std::nullopt;
    try {
        trial.Open(file.toStdString(), lv::ReadMode::Tolerant);
    } catch (...) {
        return std::nullopt; // nothing of it can be read
    }
    QString question = QString::fromStdString(lv::OpenDamagedQuestion(lang_));
    const std::vector<std::string> damages = lv::DamageTexts(trial.GetSong(), lang_);
    if (!damages.empty())
        question += QStringLiteral("\r");
    for (std::size_t i = 0; i < damages.size() && i < kDamagesListed; ++i)
        question += QStringLiteral("\r") + QString::fromStdString(damages[i]);
    if (damages.size() > kDamagesListed)
        question += QStringLiteral("\r…");
    const ScopedFlag questionOpen = modal_.Hold();
    if (!CurrentDialogs().Question(this, kTitle, question))
        return std::nullopt;
    return lv::ReadMode::Tolerant;
}

void TMainForm::ReportOpenFailure(const QString& reason)
{
    if (reason.isEmpty())
        return;
    const ScopedFlag messageOpen = modal_.Hold();
    CurrentDialogs().Message(this, kTitle, reason, Dialogs::Icon::None);
}

// A song that was read once opens for good; should it fail after all, the window is left without
// a song, and the user is told why (`report`).
bool TMainForm::OpenReadSong(const QString& file, bool report, lv::ReadMode mode)
{
    QString reason;
    try {
        DateiOeffnen(file, mode);
        return true;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
    }
    ShowNoSong();
    if (report)
        ReportOpenFailure(reason);
    return false;
}

// Only a file that opens replaces the song on screen: a performer never loses the song to a bad
// file. `report`: a failure is shown to the user (every open but the folder mode's).
bool TMainForm::TryOpen(const QString& file, bool report)
{
    const std::optional<lv::ReadMode> mode = OpensAsSong(file, report);
    return mode && OpenReadSong(file, report, *mode);
}

// A song that comes from outside (dropped, handed over, the set list, the folder mode) first
// stops the one that plays and rewinds it (the first Stop pauses, the second goes back to the
// start), once the new one is known to open. An open import window comes back for the new song;
// the folder mode runs its own import step instead.
bool TMainForm::StopAndOpen(const QString& file, bool folderMode, lv::ReadMode mode)
{
    const std::optional<lv::ReadMode> readAs = OpensAsSong(file, !folderMode, mode);
    if (!readAs)
        return false;
    const ImportChordsShown importShown = importForm_->State();
    if (doc_.Loaded()) {
        Btn_StopClick();
        Btn_StopClick();
    }
    const bool opened = OpenReadSong(file, !folderMode, *readAs);
    if (folderMode)
        FolderModeImport();
    else
        ResumeImportChords(importShown);
    return opened;
}

void TMainForm::MainMenu_DateiMidifile1Click(int tag)
{
    const ScopedFlag opening = modal_.Hold(); // the open may show a notice
    const auto& entries = doc_.Recent().Entries();
    if (tag >= 0 && static_cast<std::size_t>(tag) < entries.size()) {
        const QString file = QString::fromStdString(entries[static_cast<std::size_t>(tag)]);
        if (QFileInfo(file).isFile())
            OpenChosenFile(file);
    }
}

void TMainForm::FillHistoryMenu()
{
    const auto& entries = doc_.Recent().Entries();
    const std::vector<QAction*>& items = actions_.HistoryItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool present = i < entries.size();
        items[i]->setText(present ? QString::fromStdString(entries[i]) : QString());
        items[i]->setVisible(present || i == 0);
    }
    actions_.History->setVisible(!entries.empty());
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    event->acceptProposedAction();
    DropFiles(files);
}

void TMainForm::DropFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    const QString file = files.front(); // only the first dropped file counts
    raise();
    activateWindow();
    if (!QFileInfo(file).isFile())
        return;
    if (QFileInfo(file).suffix().toLower() != QLatin1String("mid")) {
        CurrentDialogs().Message(this, kTitle, Text("Dies ist kein Midifile", "This is no midi file"),
                                 Dialogs::Icon::None);
        return;
    }
    SetLastMidiPathSource(file);
    StopAndOpen(file);
}

void TMainForm::HandOver(const QString& text)
{
    const QString file = InstanceManager::FirstMidiFile(text);
    if (!file.isEmpty())
        StopAndOpen(file);
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// ---- folder mode --------------------------------------------------------------------------------

QString FolderModeSong(const QString& baseDir, int n)
{
    if (baseDir.isEmpty())
        return {};
    const QDir base(baseDir);
    const QStringList found = base.entryList({QString::number(n) + QStringLiteral(" - *")},
                                             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name);
    if (found.isEmpty())
        return {};
    const QDir folder(base.filePath(found.front()));
    const QStringList songs = folder.entryList({QStringLiteral("*.mid")}, QDir::Files | QDir::Hidden, QDir::Name);
    return songs.isEmpty() ? QString() : folder.filePath(songs.front());
}

// Walks the numbered song folders from 10600 down to 1000 and opens one song after another.
// Numbers without a folder are passed at once; the pause follows each opened song.
void TMainForm::Btn_GoClick()
{
    const QString baseDir = transport_->BaseDirField()->text();
    if (baseDir.isEmpty())
        return;
    folderNumber_ = 10600;
    folderTimer_.setSingleShot(true);
    folderTimer_.disconnect();
    connect(&folderTimer_, &QTimer::timeout, this, [this, baseDir] {
        while (folderNumber_ >= 1000) {
            const QString song = FolderModeSong(baseDir, folderNumber_--);
            if (song.isEmpty())
                continue;
            StopAndOpen(song, true);
            folderTimer_.start(2000);
            return;
        }
    });
    folderTimer_.start(0);
}

} // namespace lvapp
