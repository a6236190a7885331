// The song library in the window: its folders in the options dialog (stored, scanned on a thread
// of their own, a scan cancelled, the files it could not read), the dock that searches as the
// user types and opens a song with Enter or adds it to the set list, its database in the data
// folder the command-line program uses too, and the message of a database set aside. Each test
// builds a small library from songs written as bytes into its own folder.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

#include "AppTestSupport.h"
#include "AppTitle.h"
#include "LibraryDock.h"
#include "LibraryOptions.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "SetListDock.h"
#include "SongLibrary.h"
#include "SongSpecs.h"
#include "library/LibraryPaths.h"

using namespace lvapp;
using namespace lvtest;
namespace lib = lv::library;

namespace {

// The songs of the test's library, as bytes for WriteFile.
Bytes Song(const SongSpec& spec)
{
    const std::string bytes = SongBytes(spec);
    return Bytes(bytes.begin(), bytes.end());
}

// Sends a key to the window as the keyboard would: the player's key hook sees it first, then the
// widget with the keyboard.
void Press(QWidget& window, int key, const QString& text = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, key, m, text);
        QCoreApplication::sendEvent(window.windowHandle(), &e);
    }
}

void Type(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.toLower().unicode();
        const int key = u >= 'a' && u <= 'z' ? Qt::Key_A + (u - 'a') : u == ' ' ? Qt::Key_Space : 0;
        Press(window, key, QString(c));
    }
}

QStringList Titles(const QListWidget& results)
{
    QStringList titles;
    for (int i = 0; i < results.count(); ++i)
        titles << results.item(i)->data(TLibraryDock::TitleRole).toString();
    return titles;
}

} // namespace

class LibraryDockTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    TestPlayer* player = nullptr; // owned by the window
    QString songs;                // the library's folder
    QString grace, besame, tender; // its songs

    QString LibraryFile() const { return dir->filePath("data/library.sqlite3"); }
    std::unique_ptr<TMainForm> MakeForm()
    {
        MainFormOptions o;
        o.ProgramFolder = dir->filePath("bin");
        o.StartUpTimer = false;
        o.MakeSession = TestPlayer::Factory(&player);
        o.LibraryFile = LibraryFile();
        QDir().mkpath(o.ProgramFolder);
        auto form = std::make_unique<TMainForm>(ReadSettingsAtStart(o.ProgramFolder), o);
        form->show();
        return form;
    }
    template <class T = QWidget> static T* Find(const TMainForm& f, const char* name) { return FindNamed<T>(f, name); }
    static TLibraryOptions& Options(const TMainForm& f) { return *Find<TLibraryOptions>(f, "LibraryOptions"); }
    static TLibraryDock& Dock(const TMainForm& f) { return *Find<TLibraryDock>(f, "LibraryDock"); }

    // Adds the folder through the options dialog; `scan` answers the offer to scan it now, and
    // the test waits for that scan to end.
    void AddFolder(TMainForm& f, const QString& folder, bool scan)
    {
        f.MainMenu_OptionsClick();
        QSignalSpy finished(&f.Library(), &SongLibrary::ScanFinished);
        dialogs.FolderToChoose = folder;
        dialogs.Answers = {scan};
        Options(f).Btn_LibraryFolderAdd->click();
        if (scan)
            QVERIFY(finished.wait(10000));
        // The scan goes on without the dialog; while it is open the player's keys are off.
        Find<TOptionsForm>(f, "OptionsForm")->Btn_Cancel->click();
    }
    void ScanNow(TMainForm& f)
    {
        QSignalSpy finished(&f.Library(), &SongLibrary::ScanFinished);
        Options(f).Btn_LibraryScan->click();
        QVERIFY(finished.wait(10000));
    }
    // The window with the library scanned and its dock shown, the search field empty.
    std::unique_ptr<TMainForm> ScannedForm()
    {
        auto f = MakeForm();
        AddFolder(*f, songs, true);
        f->ShowLibrary(true);
        return f;
    }
    // Searches as the user types, and waits for the list to show what was found.
    void Search(TMainForm& f, const QString& text)
    {
        Dock(f).LibrarySearch->clear();
        Dock(f).FocusSearch();
        Type(f, text);
        QTRY_COMPARE(Dock(f).LibrarySearch->text(), text);
        QTest::qWait(TLibraryDock::kTypingPause + 50);
    }

private slots:
    void init()
    {
        StartWindowTest(dialogs, dir);
        songs = dir->filePath("songs");
        grace = WriteFile(songs + "/hymns/amazing.mid",
                          Song({"Amazing Grace", {"Amazing ", "grace ", "how ", "sweet ", "the ", "sound\r"},
                                     {"XFln:L1:Amazing Grace:John Newton:::Traditional"}, 1, false, 750000}));
        besame = WriteFile(songs + "/latin/besame.kar",
                           Song({"Bésame", {"mi ", "corazón ", "late ", "por ", "ti\r"}, {}, 0, true, 500000}));
        tender = WriteFile(songs + "/pop/tender.mid",
                           Song({"Love Me Tender", {"love ", "me ", "tender, ", "love ", "me ", "true\r"}, {}, 99, false, 600000}));
        WriteFile(songs + "/pop/broken.mid", Bytes{'M', 'T', 'h', 'd'});
    }

    // Without a file of its own the window's library is library.sqlite3 in Qt's data folder of
    // the program, which is where the command-line program looks for it.
    void libraryLiesWhereTheCommandLineLooks()
    {
        const QString organisation = QCoreApplication::organizationName();
        const QString application = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName(kOrganisationName);
        QCoreApplication::setApplicationName(kApplicationName);
        auto f = MakeTestWindow(*dir);
        const QString file = f->Library().File();
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(application);
        QCOMPARE(file, QString::fromStdString(lib::DefaultLibraryFile()));
        QVERIFY(file.endsWith("/Veltrano/Lyravane 2/library.sqlite3"));
    }

    // Folders are stored as they are added and removed, and come back at the next start; adding
    // one offers a scan.
    void foldersAreStored()
    {
        const QString karaoke = dir->filePath("karaoke");
        QDir().mkpath(karaoke);
        {
            auto f = MakeForm();
            AddFolder(*f, songs, false);
            AddFolder(*f, karaoke, false);
            AddFolder(*f, songs, false); // listed already: nothing changes, nothing is asked
            QCOMPARE(dialogs.Questions.size(), size_t(2));
            QCOMPARE(dialogs.Questions[0].Text, QString("The library's folders have changed. Scan them now?"));
            QCOMPARE(StoredRaw("LibraryFolders").toString(), songs + '\t' + karaoke);
            QVERIFY(!f->Library().Scanning());
            Options(*f).LibraryFolderList->setCurrentRow(0);
            Options(*f).Btn_LibraryFolderRemove->click();
            QCOMPARE(StoredRaw("LibraryFolders").toString(), karaoke);
        }
        auto f = MakeForm();
        f->MainMenu_OptionsClick();
        QCOMPARE(Options(*f).LibraryFolderList->count(), 1);
        QCOMPARE(Options(*f).LibraryFolderList->item(0)->text(), karaoke);
    }

    // A scan through the dialog: what it did, and the file it could not read with the reason.
    void scanReportsWhatItReadAndWhatNot()
    {
        auto f = MakeForm();
        AddFolder(*f, songs, true);
        TLibraryOptions& o = Options(*f);
        QVERIFY2(o.L_LibraryScanResult->text().startsWith("3 new, 0 changed, 0 removed, 1 unreadable ("),
                 qPrintable(o.L_LibraryScanResult->text()));
        QCOMPARE(o.LibraryFailedList->count(), 1);
        QVERIFY(!o.LibraryFailedList->isHidden());
        QVERIFY(o.LibraryFailedList->item(0)->text().startsWith("broken.mid: "));
        QVERIFY(o.LibraryFailedList->item(0)->toolTip().startsWith(songs + "/pop/broken.mid:\n"));
        QVERIFY(o.LibraryScanProgress->isHidden());
        QVERIFY(o.Btn_LibraryScanCancel->isHidden());
        QVERIFY(o.Btn_LibraryScan->isEnabled());

        // A rescan reads only what changed: the file that is gone is dropped.
        QFile::remove(tender);
        ScanNow(*f);
        QVERIFY2(o.L_LibraryScanResult->text().startsWith("0 new, 0 changed, 1 removed, 0 unreadable ("),
                 qPrintable(o.L_LibraryScanResult->text()));
        // The damaged file was not read again, and is still listed.
        QCOMPARE(o.LibraryFailedList->count(), 1);
        QVERIFY(!o.LibraryFailedList->isHidden());

        // Once mended, it is read and leaves the list.
        WriteFile(songs + "/pop/broken.mid", Song({"Mended", {"whole ", "a", "gain ", "at ", "last\r"}}));
        ScanNow(*f);
        QVERIFY2(o.L_LibraryScanResult->text().startsWith("0 new, 1 changed, 0 removed, 0 unreadable ("),
                 qPrintable(o.L_LibraryScanResult->text()));
        QVERIFY(o.LibraryFailedList->isHidden());
    }

    // The scan runs on a thread of its own: the window answers meanwhile, and Cancel ends it. A
    // cancelled scan keeps what the library had.
    void cancelledScan()
    {
        auto f = MakeForm();
        AddFolder(*f, songs, true);
        const QString added = WriteFile(songs + "/new/ballad.mid", Song({"Ballad", {"by ", "the ", "light ", "of ", "the ", "moon\r"}}));
        // The scan waits at its first file until it is told to stop.
        f->Library().WorkerProgressHook = [](const lib::ScanProgress& p, std::stop_token stop) {
            if (p.Current == lib::ScanProgress::Stage::Reading)
                while (!stop.stop_requested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        TLibraryOptions& o = Options(*f);
        QSignalSpy finished(&f->Library(), &SongLibrary::ScanFinished);
        o.Btn_LibraryScan->click();
        QVERIFY(f->Library().Scanning());
        QVERIFY(!o.LibraryScanProgress->isHidden());
        QVERIFY(!o.Btn_LibraryScanCancel->isHidden());
        QVERIFY(!o.Btn_LibraryScan->isEnabled());
        QVERIFY(!o.Btn_LibraryFolderAdd->isEnabled());
        // The window goes on: a search runs while the scan waits.
        f->ShowLibrary(true);
        Search(*f, "grace");
        QCOMPARE(Titles(*Dock(*f).LibraryResults), QStringList{"Amazing Grace"});

        o.Btn_LibraryScanCancel->click();
        QVERIFY(finished.wait(10000));
        QVERIFY(finished.at(0).at(0).value<lib::ScanSummary>().Cancelled);
        QVERIFY2(o.L_LibraryScanResult->text().startsWith("Cancelled; read until then: 0 new"),
                 qPrintable(o.L_LibraryScanResult->text()));
        QVERIFY(o.LibraryScanProgress->isHidden());
        QVERIFY(o.Btn_LibraryScan->isEnabled());
        Search(*f, "moon");
        QCOMPARE(Dock(*f).LibraryResults->count(), 0);
        Search(*f, "grace");
        QCOMPARE(Dock(*f).LibraryResults->count(), 1);

        f->Library().WorkerProgressHook = nullptr;
        ScanNow(*f);
        Search(*f, "moon");
        QCOMPARE(Titles(*Dock(*f).LibraryResults), QStringList{"Ballad"});
        QCOMPARE(Dock(*f).CurrentPath(), added);
    }

    // Typing fills the list as it goes: title, artist, key, tempo, length and the words around
    // the match; the filters narrow it.
    void searchAsYouType()
    {
        auto f = ScannedForm();
        TLibraryDock& d = Dock(*f);
        QTRY_COMPARE(d.LibraryResults->count(), 3); // all songs before anything is typed
        Search(*f, "coraz");
        QCOMPARE(Titles(*d.LibraryResults), QStringList{"Bésame"});
        QListWidgetItem* hit = d.LibraryResults->item(0);
        QCOMPARE(hit->data(TLibraryDock::DetailsRole).toString(), QString("Am · 120 BPM · 0:03"));
        QCOMPARE(hit->data(TLibraryDock::SnippetRole).toString(), QString("mi \x02" "corazón\x03 late por ti"));
        QCOMPARE(hit->data(TLibraryDock::PathRole).toString(), besame);
        QCOMPARE(d.LibraryStatus->text(), QString("1 song"));

        Search(*f, "grace amaz");
        QCOMPARE(Titles(*d.LibraryResults), QStringList{"Amazing Grace"});
        QCOMPARE(d.LibraryResults->item(0)->data(TLibraryDock::ArtistRole).toString(), QString("Traditional"));
        QCOMPARE(d.LibraryResults->item(0)->text(), QString("Amazing Grace – Traditional"));
        Search(*f, "nowhere");
        QCOMPARE(d.LibraryResults->count(), 0);
        QCOMPARE(d.LibraryStatus->text(), QString("Nothing found."));

        Search(*f, "");
        QTRY_COMPARE(d.LibraryResults->count(), 3);
        d.LibraryKey->setCurrentIndex(d.LibraryKey->findData("G"));
        QCOMPARE(Titles(*d.LibraryResults), QStringList{"Amazing Grace"});
        d.LibraryKey->setCurrentIndex(0);
        d.LibraryTempoMin->setValue(90);
        d.LibraryTempoMax->setValue(110);
        QCOMPARE(Titles(*d.LibraryResults), QStringList{"Love Me Tender"});
    }

    // Enter in the search field opens the song found, through the usual open path; the letters
    // typed there are the search's, not the player's commands, even while a song plays.
    void enterOpensTheSongAndTypingLeavesThePlayerAlone()
    {
        auto f = ScannedForm();
        OpenInWindow(*f, dialogs, *dir, LyricSong());
        f->Btn_PlayClick();
        player->Advance(100);
        QVERIFY(player->Playing());
        Search(*f, "sing"); // S would stop, N open the next song of the set list: not here
        QVERIFY(player->Playing());
        QCOMPARE(Dock(*f).LibrarySearch->text(), QString("sing"));

        Search(*f, "tender");
        Press(*f, Qt::Key_Return);
        QCOMPARE(f->MidiFileName(), tender);
        QVERIFY(!player->Playing());
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + tender);
        QCOMPARE(Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText(), QString("love me tender, love me true\n"));

        // A double-click on a result opens it too.
        Search(*f, "grace");
        QListWidget* results = Dock(*f).LibraryResults;
        const QPoint at = results->visualItemRect(results->item(0)).center();
        QTest::mousePress(results->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f->MidiFileName(), grace);
        QVERIFY(dialogs.Messages.empty());
    }

    // "+" in the result list, or the context menu, adds the song to the set list, which shows.
    void plusAddsToTheSetList()
    {
        auto f = ScannedForm();
        TLibraryDock& d = Dock(*f);
        Search(*f, "tender");
        d.LibraryResults->setFocus();
        Press(*f, Qt::Key_Plus, "+");
        Search(*f, "grace");
        FindNamed<QAction>(d, "LibraryPopup_AddToSetList")->trigger();
        const lv::SetList& list = Find<TSetListDock>(*f, "SetListDock")->List();
        QCOMPARE(list.Size(), 2);
        QCOMPARE(QString::fromStdString(list.Entries()[0].Path), tender);
        QCOMPARE(QString::fromStdString(list.Entries()[1].Path), grace);
        QVERIFY(Find<TSetListDock>(*f, "SetListDock")->isVisible());
        QCOMPARE(StoredRaw("SetListFiles").toString(), tender + '\t' + grace);
        QVERIFY(f->MidiFileName().isEmpty()); // nothing opened
    }

    // A song removed from disk since the scan is still listed; opening it says so as any open
    // does, and the song on screen stays.
    void songGoneSinceTheScanIsReported()
    {
        auto f = ScannedForm();
        OpenInWindow(*f, dialogs, *dir, LyricSong());
        const QString shown = f->MidiFileName();
        Search(*f, "tender");
        QFile::remove(tender);
        Press(*f, Qt::Key_Return);
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Text, "Cannot read file: " + tender);
        QVERIFY(dialogs.Questions.size() == 1); // the scan's offer only: nothing to repair
        QCOMPARE(f->MidiFileName(), shown);
    }

    // A folder taken out of the library takes its songs with it.
    void removedFolderLeavesTheSearch()
    {
        const QString more = dir->filePath("more");
        WriteFile(more + "/waltz.mid", Song({"Waltz", {"come ", "and ", "dance ", "with ", "me\r"}}));
        auto f = ScannedForm();
        AddFolder(*f, more, true);
        Search(*f, "dance");
        QCOMPARE(Titles(*Dock(*f).LibraryResults), QStringList{"Waltz"});
        Options(*f).LibraryFolderList->setCurrentRow(1);
        Options(*f).Btn_LibraryFolderRemove->click();
        Search(*f, "dance");
        QCOMPARE(Dock(*f).LibraryResults->count(), 0);
        Search(*f, "grace");
        QCOMPARE(Dock(*f).LibraryResults->count(), 1);
    }

    // A damaged database is set aside and started anew; the user is told once, in the window's
    // language.
    void recoveryMessageComesOnce_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("start");
        QTest::newRow("English") << "en" << "The song library was damaged and has been started anew. The old file was kept as ";
        QTest::newRow("German") << "de" << "Die Liedbibliothek war beschädigt und wurde neu angelegt. Die alte Datei liegt unter ";
    }
    void recoveryMessageComesOnce()
    {
        QFETCH(QString, lang);
        QFETCH(QString, start);
        StoreRaw("Lang", lang);
        StoreRaw("LibraryVisible", true);
        QFile junk(LibraryFile());
        QDir().mkpath(QFileInfo(junk).absolutePath());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        auto f = MakeForm();
        QTRY_COMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QVERIFY2(dialogs.Messages[0].Text.startsWith(start + LibraryFile() + ".set-aside-"),
                 qPrintable(dialogs.Messages[0].Text));
        Search(*f, "grace");
        AddFolder(*f, songs, true);
        Search(*f, "grace");
        QCOMPARE(Dock(*f).LibraryResults->count(), 1);
        QCOMPARE(dialogs.Messages.size(), size_t(1));
    }
};

QTEST_MAIN(LibraryDockTests)
#include "library_dock_tests.moc"
