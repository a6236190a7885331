// Opening a song and every way into it: the Open command, the recent files and their menu, a
// dropped file, a file handed over by a second start, and the folder mode. The document runs the
// open workflow; this file shows its page, enables the commands that fit the song and falls back
// to the empty window when an open fails.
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
#include "lyrics/HyphenArray.h"
#include "MainForm.h"
#include "MyRegistry.h"
#include "NewTrackBar.h"
#include "ScopedFlag.h"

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

bool SameFolder(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

} // namespace

void TMainForm::DateiOeffnen(const QString& FileToOpen)
{
    BusyCursor busy(MyMemo->viewport());
    CancelSetListPlay();
    LeaveEditModes();
    MyMemo->clear();
    // The open replaces the song object the player walks: the player lets go of it first.
    StopPlayerForOpen();
    if (doc_.Loaded())
        doc_.Close();
    ResetDialogsForOpen();
    MidiFileName = FileToOpen;

    doc_.Open(FileToOpen.toStdString());
    Player().SetSong(&doc_.GetSong());

    if (doc_.LineSynchronised())
        CurrentDialogs().Message(this, kTitle,
                                 QString::fromStdString(lv::LineSynchronisedMessage(lang_)),
                                 Dialogs::Icon::None);

    SyncStageControls();
    MyMemo->setPlainText(QString::fromStdString(doc_.PageText()));
    MyMemo->setProperty("hasPopup", true);
    QTextCursor start(MyMemo->document());
    MyMemo->setTextCursor(start);
    MyMemo->verticalScrollBar()->setValue(0);

    SetTextCommands(true);
    CurrentTimeZone = 0;
    CurrentTempo = doc_.GetSong().TempoArray.empty() ? 0 : doc_.GetSong().TempoArray[0].Tempo;
    PrevMeasure = 1;
    PrevBeat = 1;
    CurrentHyphen = -1;
    CurrentLine = 0;
    FirstLine = true;
    FirstVisibleLine = 0;
    ShowTempoHint();
    L_SongPosition->setText(QStringLiteral("1:01"));
    PosSlider->setRange(0, qMax(0, doc_.GetSong().SongLength));
    PosSlider->setToolTip(QStringLiteral("0 ms"));
    PosSlider->setValue(0);
    setWindowTitle(kTitle + QStringLiteral(" - ") + MidiFileName);
    TextFileName.clear();

    Item("MainMenu_TextEditChords")->setText(Text("Akkorde bearbeiten", "Edit chords"));
    Item("MainMenu_TextEditMTC")->setText(Text("Bearbeiten mit MTC", "Edit with MTC"));
    QAction* popupMtc = findChild<QAction*>(QStringLiteral("PopupMenu_TextEditMTC"));
    popupMtc->setText(Item("MainMenu_TextEditMTC")->text());

    const bool hasText = doc_.GetSong().HyphenArrayElements > 0;
    if (!hasText)
        MyMemo->setFocus();
    for (const char* name : {"MainMenu_TextEditMTC", "MainMenu_TextPrint", "MainMenu_TextSpeichern",
                             "MainMenu_TextExtrChords", "MainMenu_TextExtrPunct", "MainMenu_TextOffset"})
        Item(name)->setEnabled(hasText);
    popupMtc->setEnabled(hasText);
    EditingChords = false;
    EditingText = false;

    const bool chordsEditable = hasText && doc_.LyricsChordsNormal();
    Item("MainMenu_TextEditChords")->setEnabled(chordsEditable);
    findChild<QAction*>(QStringLiteral("PopupMenu_TextEditChords"))->setEnabled(chordsEditable);

    // The document put the song at the top of its recent files.
    WriteStrToReg(QStringLiteral("LastMidifilesList"), QString::fromStdString(doc_.Recent().Joined()));
    FillHistoryMenu();
}

// After a failed open the old song is gone too: the window goes back to its empty state, so no
// command works on a song that is no longer there.
void TMainForm::ShowNoSong()
{
    CancelSetListPlay();
    StopPlayerForOpen();
    if (doc_.Loaded())
        doc_.Close();
    LeaveEditModes();
    MyMemo->clear();
    FeedStageView(0, 0);
    MyMemo->setProperty("hasPopup", false);
    SetTextCommands(false);
    PosSlider->setRange(0, 0);
    setWindowTitle(kTitle);
}

void TMainForm::SetTextCommands(bool loaded)
{
    Item("MainMenu_DateiSpeichern")->setEnabled(loaded);
    Item("MainMenu_DateiSpeichernUnter")->setEnabled(loaded);
    Item("MainMenu_Text")->setEnabled(loaded);
    Item("MainMenu_TextImportChords")->setEnabled(loaded);
    Item("MainMenu_TextSchriftAuswahl")->setEnabled(loaded);
    if (!loaded) {
        for (const char* name : {"MainMenu_TextEditChords", "MainMenu_TextEditMTC", "MainMenu_TextPrint",
                                 "MainMenu_TextSpeichern", "MainMenu_TextExtrChords", "MainMenu_TextExtrPunct",
                                 "MainMenu_TextOffset"})
            Item(name)->setEnabled(false);
        findChild<QAction*>(QStringLiteral("PopupMenu_TextEditChords"))->setEnabled(false);
        findChild<QAction*>(QStringLiteral("PopupMenu_TextEditMTC"))->setEnabled(false);
    }
}

// The folder offered next time by the Open dialog. Folders are compared as the file system
// compares them: without regard to case on Windows only, so a Linux path is never lower-cased.
void TMainForm::SetLastMidiPathSource(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (SameFolder(folder, settings_.LastMidiPathSource))
        return;
#ifdef Q_OS_WIN
    settings_.LastMidiPathSource = folder.toLower();
#else
    settings_.LastMidiPathSource = folder;
#endif
    WriteStrToReg(QStringLiteral("LastMidiPathSource"), settings_.LastMidiPathSource);
}

void TMainForm::MainMenu_DateiOeffnenClick()
{
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    const OpenFileRequest request{QStringLiteral("Datei laden"), settings_.LastMidiPathSource,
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

// A failed open leaves the window without a song, and the user is told why: the reading error
// carries its text for the user.
void TMainForm::TryOpen(const QString& file, bool report)
{
    QString reason;
    try {
        DateiOeffnen(file);
        return;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
    }
    ShowNoSong();
    if (report && !reason.isEmpty()) {
        const ScopedFlag messageOpen(IgnorePlayerCommands);
        CurrentDialogs().Message(this, kTitle, reason, Dialogs::Icon::None);
    }
}

// A song that comes from outside (dropped, handed over, the folder mode) first stops the one that
// plays and rewinds it: the first Stop pauses, the second goes back to the start. An open import
// window comes back for the new song; the folder mode runs its own import step instead.
void TMainForm::StopAndOpen(const QString& file, bool folderMode)
{
    const ImportChordsShown importShown = ImportChordsForm->State();
    if (doc_.Loaded()) {
        Btn_StopClick();
        Btn_StopClick();
    }
    TryOpen(file, !folderMode);
    if (folderMode)
        FolderModeImport();
    else
        ResumeImportChords(importShown);
}

void TMainForm::MainMenu_DateiMidifile1Click(int tag)
{
    const ScopedFlag opening(IgnorePlayerCommands); // the open may show a notice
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
    for (std::size_t i = 0; i < HistoryItems.size(); ++i) {
        const bool present = i < entries.size();
        HistoryItems[i]->setText(present ? QString::fromStdString(entries[i]) : QString());
        HistoryItems[i]->setVisible(present || i == 0);
    }
    Item("MainMenu_DateiHistory")->setVisible(!entries.empty());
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
    const QString baseDir = E_BaseDir->text();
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
