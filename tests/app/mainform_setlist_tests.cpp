// The set list dock: adding songs through the dialog, the order buttons, opening an entry by
// double-click, Enter and N, the .m3u files through the dialogs, the next song at the natural end
// of a song (and playing it after the pause), and the list surviving a restart. The window plays
// to a recording output on a clock the test moves.
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestSupport.h"
#include "FileBytes.h"
#include "MainForm.h"
#include "SetListDock.h"

using namespace lvapp;
using namespace lvtest;

namespace {

// How playing a song ends.
constexpr int kPlayedToTheEnd = 0;
constexpr int kUserStops = 1;
constexpr int kBreaksOff = 2;

// A one-line song of 2000 ms whose lyric is its name.
Bytes SongCalled(const std::string& name)
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    t.Lyric(0, name).Lyric(480, "\r");
    t.Ev(0, {0x90, 60, 100}).Ev(480, {0x80, 60, 0});
    t.End(960);
    return Smf(0, 480, {t});
}

} // namespace

class MainFormSetListTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    TestPlayer* player = nullptr; // owned by the window
    QStringList songs;            // one.mid, two.mid, three.mid in the test's folder

    template <class T = QWidget> static T* Find(const TMainForm& f, const char* name) { return FindNamed<T>(f, name); }
    static QListWidget* Box(const TMainForm& f) { return Find<QListWidget>(f, "SetListBox"); }
    static QStringList Shown(const TMainForm& f)
    {
        QStringList titles;
        for (int i = 0; i < Box(f)->count(); ++i)
            titles << Box(f)->item(i)->text();
        return titles;
    }
    // The rows shown in bold: the current entry, and only it.
    static QList<int> BoldRows(const TMainForm& f)
    {
        QList<int> rows;
        for (int i = 0; i < Box(f)->count(); ++i)
            if (Box(f)->item(i)->font().bold())
                rows << i;
        return rows;
    }
    static void Click(const TMainForm& f, const char* button) { Find<QPushButton>(f, button)->click(); }
    static void Press(QWidget* window, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, key, m);
            QCoreApplication::sendEvent(window->windowHandle(), &e);
        }
    }
    // This Qt's test double-click sends no press before it; a real one does.
    static void DoubleClick(const TMainForm& f, int row)
    {
        QListWidget* box = Box(f);
        const QPoint at = box->visualItemRect(box->item(row)).center();
        QTest::mousePress(box->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
    }
    // A window with the three songs added through the dialog, and the dock shown.
    std::unique_ptr<TMainForm> MakeForm()
    {
        auto f = MakeTestWindow(*dir, &player);
        f->ShowSetList(true);
        dialogs.FilesToChoose = songs;
        Click(*f, "SetListAdd");
        return f;
    }
    // Plays the loaded song into its middle, as the display sees it.
    void PlayIntoTheMiddle(TMainForm& f)
    {
        f.Btn_PlayClick();
        player->Advance(1000);
        f.DisplayTimerTimer();
    }
    // ... and on past its end.
    void PlayToTheEnd(TMainForm& f)
    {
        PlayIntoTheMiddle(f);
        player->Advance(3000);
        f.DisplayTimerTimer();
    }
    QString Song(int i) const { return songs[i]; }

private slots:
    void init()
    {
        StartWindowTest(dialogs, dir);
        songs.clear();
        for (const char* name : {"one", "two", "three"})
            songs << WriteFile(dir->filePath(QStringLiteral("songs/%1.mid").arg(name)), SongCalled(name));
    }

    void addedSongsAreOrderedByTheButtons()
    {
        auto f = MakeForm();
        QCOMPARE(dialogs.OpenRequests.size(), std::size_t(1));
        QCOMPARE(dialogs.OpenRequests[0].Title, QStringLiteral("Add songs"));
        QCOMPARE(Shown(*f), (QStringList{"one", "two", "three"}));
        QVERIFY(!f->MidiFileLoaded()); // adding opens nothing
        QVERIFY(BoldRows(*f).isEmpty());

        Box(*f)->setCurrentRow(2);
        Click(*f, "SetListUp");
        QCOMPARE(Shown(*f), (QStringList{"one", "three", "two"}));
        Click(*f, "SetListUp"); // the moved song stays selected
        QCOMPARE(Shown(*f), (QStringList{"three", "one", "two"}));
        QVERIFY(!Find<QPushButton>(*f, "SetListUp")->isEnabled()); // at the top
        Click(*f, "SetListDown");
        Click(*f, "SetListDown");
        QCOMPARE(Shown(*f), (QStringList{"one", "two", "three"}));
        QVERIFY(!Find<QPushButton>(*f, "SetListDown")->isEnabled()); // at the bottom
        Box(*f)->setCurrentRow(0);
        Click(*f, "SetListRemove");
        QCOMPARE(Shown(*f), (QStringList{"two", "three"}));
        QCOMPARE(StoredRaw("SetListFiles").toString(), Song(1) + '\t' + Song(2));

        // More songs join at the end.
        dialogs.FilesToChoose = {Song(0)};
        Click(*f, "SetListAdd");
        QCOMPARE(Shown(*f), (QStringList{"two", "three", "one"}));
        // A cancelled dialog changes nothing.
        dialogs.FilesToChoose = {};
        Click(*f, "SetListAdd");
        QCOMPARE(Shown(*f), (QStringList{"two", "three", "one"}));
    }

    void doubleClickEnterAndNOpenSongsOfTheList()
    {
        auto f = MakeForm();
        DoubleClick(*f, 1);
        QCOMPARE(f->MidiFileName(), Song(1));
        QVERIFY(f->windowTitle().endsWith(Song(1)));
        QCOMPARE(BoldRows(*f), QList<int>{1});
        QCOMPARE(StoredRaw("SetListIndex").toInt(), 1);

        Press(f.get(), Qt::Key_N);
        QCOMPARE(f->MidiFileName(), Song(2));
        QCOMPARE(BoldRows(*f), QList<int>{2});
        Press(f.get(), Qt::Key_N); // the end of the list: the song stays
        QCOMPARE(f->MidiFileName(), Song(2));
        Press(f.get(), Qt::Key_N, Qt::ShiftModifier);
        QCOMPARE(f->MidiFileName(), Song(1));
        QCOMPARE(BoldRows(*f), QList<int>{1});

        // A playing song is stopped for the next one.
        f->Btn_PlayClick();
        player->Advance(500);
        Press(f.get(), Qt::Key_N);
        QCOMPARE(f->MidiFileName(), Song(2));
        QVERIFY(!player->Playing());

        // Enter in the list opens the entry there and does not start playing.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        Box(*f)->setFocus();
        Box(*f)->setCurrentRow(0);
        const int portOpens = player->Sink.Opens;
        Press(f.get(), Qt::Key_Return);
        QCOMPARE(f->MidiFileName(), Song(0));
        QCOMPARE(BoldRows(*f), QList<int>{0});
        QCOMPARE(player->Sink.Opens, portOpens); // the old song did not start for a moment
    }

    void aSongThatDoesNotOpenIsReportedAndStays()
    {
        auto f = MakeForm();
        QVERIFY(QFile::remove(Song(1)));
        DoubleClick(*f, 1);
        QCOMPARE(dialogs.Messages.size(), std::size_t(1));
        QCOMPARE(dialogs.Messages[0].Text, QStringLiteral("Cannot read file: ") + Song(1));
        QVERIFY(!f->MidiFileLoaded());
        QCOMPARE(Shown(*f), (QStringList{"one", "two", "three"}));
        QCOMPARE(BoldRows(*f), QList<int>{1}); // the evening goes on from there
        Press(f.get(), Qt::Key_N);
        QCOMPARE(f->MidiFileName(), Song(2));
    }

    void listsAreSavedAndLoadedThroughTheDialogs()
    {
        auto f = MakeForm();
        DoubleClick(*f, 1);
        const QString saved = dir->filePath("evening.m3u");
        dialogs.SaveAnswer = {saved, 0};
        Click(*f, "SetListSave");
        QCOMPARE(dialogs.SaveRequests.size(), std::size_t(1));
        QCOMPARE(dialogs.SaveRequests[0].DefaultExtension, QStringLiteral("m3u"));
        QCOMPARE(QString::fromStdString(ReadFileBytes(saved.toStdString())),
                 "#EXTM3U\n#EXTINF:-1,one\n" + Song(0) + "\n#EXTINF:-1,two\n" + Song(1) + "\n#EXTINF:-1,three\n"
                     + Song(2) + "\n");

        // Another list replaces this one; nothing of it is current yet.
        QFile other(dir->filePath("other.m3u"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("#EXTM3U\r\nsongs/three.mid\r\nhttp://example.com/live.mp3\r\nsongs/one.mid\r\n");
        other.close();
        dialogs.FileToChoose = other.fileName();
        Click(*f, "SetListLoad");
        QCOMPARE(Shown(*f), (QStringList{"three", "one"}));
        QVERIFY(BoldRows(*f).isEmpty());
        QCOMPARE(StoredRaw("SetListFiles").toString(), Song(2) + '\t' + Song(0));
        QCOMPARE(StoredRaw("SetListIndex").toInt(), -1);

        // And back to the saved one.
        dialogs.FileToChoose = saved;
        Click(*f, "SetListLoad");
        QCOMPARE(Shown(*f), (QStringList{"one", "two", "three"}));
        QVERIFY(dialogs.Messages.empty());
    }

    void listFilesThatFailAreReported()
    {
        auto f = MakeForm();
        dialogs.FileToChoose = dir->path(); // a folder is no list
        Click(*f, "SetListLoad");
        const QString under = dir->filePath("songs/one.mid/list.m3u"); // below a file: not even root writes there
        dialogs.SaveAnswer = {under, 0};
        Click(*f, "SetListSave");
        QCOMPARE(dialogs.Messages.size(), std::size_t(2));
        QVERIFY(dialogs.Messages[0].Text.startsWith("Cannot read the set list: " + dir->path()));
        QVERIFY(dialogs.Messages[1].Text.startsWith("Cannot save the set list: " + under));
        QCOMPARE(Shown(*f), (QStringList{"one", "two", "three"})); // the list is still there
    }

    void theEndOfASong_data()
    {
        QTest::addColumn<bool>("autoNext");
        QTest::addColumn<bool>("autoPlay");
        QTest::addColumn<int>("startAt");
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<bool>("plays");
        QTest::newRow("left alone") << false << false << 0 << kPlayedToTheEnd << 0 << false;
        QTest::newRow("the next one is loaded") << true << false << 0 << kPlayedToTheEnd << 1 << false;
        QTest::newRow("the next one is loaded and played") << true << true << 0 << kPlayedToTheEnd << 1 << true;
        QTest::newRow("the user's Stop is no end") << true << true << 0 << kUserStops << 0 << false;
        QTest::newRow("playing that breaks off is no end") << true << true << 0 << kBreaksOff << 0 << false;
        QTest::newRow("nothing after the last song") << true << true << 2 << kPlayedToTheEnd << 2 << false;
    }
    void theEndOfASong()
    {
        QFETCH(bool, autoNext);
        QFETCH(bool, autoPlay);
        QFETCH(int, startAt);
        QFETCH(int, ending);
        QFETCH(int, loaded);
        QFETCH(bool, plays);
        auto f = MakeForm();
        Find<QSpinBox>(*f, "SetListPause")->setValue(0);
        Find<QCheckBox>(*f, "SetListAutoNext")->setChecked(autoNext);
        Find<QCheckBox>(*f, "SetListAutoPlay")->setChecked(autoPlay);
        DoubleClick(*f, startAt);
        if (ending == kUserStops) {
            PlayIntoTheMiddle(*f);
            f->Btn_StopClick();
            f->Btn_StopClick();
            player->Advance(3000); // the time of the song's end passes
        } else if (ending == kBreaksOff) {
            PlayIntoTheMiddle(*f);
            player->Session->Stop(); // behind the window's back, as a failing port does
            f->DisplayTimerTimer();
        } else {
            PlayToTheEnd(*f);
            QVERIFY(!player->Playing()); // never at once: after the pause, which runs on the event loop
        }
        QCOMPARE(f->MidiFileName(), Song(loaded));
        QCOMPARE(BoldRows(*f), QList<int>{loaded});
        QTest::qWait(50); // the window's own timers run: the display's and the pause's
        QCOMPARE(dialogs.Messages.size(), std::size_t(ending == kBreaksOff ? 1 : 0)); // "Premature Stop ..." 
        QCOMPARE(f->MidiFileName(), Song(loaded));
        QCOMPARE(player->Playing(), plays);
        if (plays)
            QCOMPARE(Find<QLabel>(*f, "PlayLED")->property("On").toBool(), true);
        f->Btn_StopClick();
    }

    // N onto a song that does not open: the message, and the song on screen stays; the list
    // stands at the missing entry, so the next N goes on past it. An automatic next song that
    // does not open starts nothing.
    void aMissingSongKeepsTheOneOnScreen()
    {
        auto f = MakeForm();
        QFile::remove(Song(1));
        DoubleClick(*f, 0);
        const QString page = Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText();
        Press(f.get(), Qt::Key_N);
        QCOMPARE(dialogs.Messages.size(), std::size_t(1));
        QVERIFY(f->MidiFileLoaded());
        QCOMPARE(f->MidiFileName(), Song(0));
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + Song(0));
        QCOMPARE(Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText(), page);
        QCOMPARE(BoldRows(*f), QList<int>{1});
        Press(f.get(), Qt::Key_N);
        QCOMPARE(f->MidiFileName(), Song(2));

        Find<QSpinBox>(*f, "SetListPause")->setValue(0);
        Find<QCheckBox>(*f, "SetListAutoNext")->setChecked(true);
        Find<QCheckBox>(*f, "SetListAutoPlay")->setChecked(true);
        DoubleClick(*f, 0);
        PlayToTheEnd(*f);
        QCOMPARE(f->MidiFileName(), Song(0));
        QTest::qWait(50);
        QVERIFY(!player->Playing());
        QVERIFY(!Find<QTimer>(*f, "SetListPlayTimer")->isActive());
    }

    void thePauseBeforePlayingGivesWayToTheUser()
    {
        auto f = MakeForm();
        Find<QCheckBox>(*f, "SetListAutoNext")->setChecked(true);
        Find<QCheckBox>(*f, "SetListAutoPlay")->setChecked(true);
        Find<QSpinBox>(*f, "SetListPause")->setValue(7);
        auto* pause = Find<QTimer>(*f, "SetListPlayTimer");
        struct Interruption {
            const char* what;
            std::function<void(TMainForm&)> act;
        };
        const std::vector<Interruption> interruptions{
            {"Stop", [](TMainForm& w) { w.Btn_StopClick(); }},
            {"Play", [](TMainForm& w) { w.Btn_PlayClick(); }},
            {"another song of the list", [](TMainForm& w) { DoubleClick(w, 0); }},
            {"unticking the play", [](TMainForm& w) { FindNamed<QCheckBox>(w, "SetListAutoPlay")->setChecked(false); }},
        };
        for (const Interruption& i : interruptions) {
            Find<QCheckBox>(*f, "SetListAutoPlay")->setChecked(true);
            DoubleClick(*f, 0);
            PlayToTheEnd(*f);
            QVERIFY2(pause->isActive(), i.what);
            QCOMPARE(pause->interval(), 7000);
            QCOMPARE(f->MidiFileName(), Song(1));
            i.act(*f);
            QVERIFY2(!pause->isActive(), i.what);
            f->Btn_StopClick();
        }
    }

    void theListAndItsChoicesSurviveARestart()
    {
        {
            auto f = MakeForm();
            DoubleClick(*f, 2);
            Find<QCheckBox>(*f, "SetListAutoNext")->setChecked(true);
            Find<QCheckBox>(*f, "SetListAutoPlay")->setChecked(true);
            Find<QSpinBox>(*f, "SetListPause")->setValue(12);
        }
        auto again = MakeTestWindow(*dir, &player);
        QCOMPARE(Shown(*again), (QStringList{"one", "two", "three"}));
        QCOMPARE(BoldRows(*again), QList<int>{2});
        QVERIFY(Find<TSetListDock>(*again, "SetListDock")->isVisible());
        QVERIFY(Find<QAction>(*again, "MainMenu_ViewSetList")->isChecked());
        QVERIFY(Find<QCheckBox>(*again, "SetListAutoNext")->isChecked());
        QVERIFY(Find<QCheckBox>(*again, "SetListAutoPlay")->isChecked());
        QCOMPARE(Find<QSpinBox>(*again, "SetListPause")->value(), 12);
        Press(again.get(), Qt::Key_N, Qt::ShiftModifier); // the position counts from the stored one
        QCOMPARE(again->MidiFileName(), Song(1));

        // The menu item hides the dock, and so does the dock's own close button.
        Find<QAction>(*again, "MainMenu_ViewSetList")->trigger();
        QVERIFY(!Find<TSetListDock>(*again, "SetListDock")->isVisible());
        QCOMPARE(StoredRaw("SetListVisible").toBool(), false);
        again->ShowSetList(true);
        Find<TSetListDock>(*again, "SetListDock")->close();
        QVERIFY(!Find<QAction>(*again, "MainMenu_ViewSetList")->isChecked());
        QCOMPARE(StoredRaw("SetListVisible").toBool(), false);
    }

    void storedValuesOutOfRange_data()
    {
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<QVariant>("pause");
        QTest::addColumn<int>("readIndex");
        QTest::addColumn<int>("readPause");
        QTest::newRow("in range") << QVariant(1) << QVariant(0) << 1 << 0;
        QTest::newRow("past the list, pause too long") << QVariant(2) << QVariant(31) << -1 << 30;
        QTest::newRow("below none, negative pause") << QVariant(-2) << QVariant(-1) << -1 << 0;
        QTest::newRow("not numbers") << QVariant("x") << QVariant("y") << -1 << 5;
    }
    void storedValuesOutOfRange()
    {
        QFETCH(QVariant, index);
        QFETCH(QVariant, pause);
        QFETCH(int, readIndex);
        QFETCH(int, readPause);
        StoreRaw("SetListFiles", Song(0) + '\t' + Song(1));
        StoreRaw("SetListIndex", index);
        StoreRaw("SetListPause", pause);
        const AppSettings s = ReadSettingsAtStart({}).Values;
        QCOMPARE(s.SetListFiles, (QStringList{Song(0), Song(1)}));
        QCOMPARE(s.SetListIndex, readIndex);
        QCOMPARE(s.SetListPause, readPause);
        QVERIFY(!s.SetListAutoNext);
        QVERIFY(!s.SetListAutoPlay);
        QVERIFY(!s.SetListVisible);
    }

    void textsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("de") << "de"
                            << QStringList{"Setliste", "Setliste", "Hinzufügen…", "Entfernen", "Nach oben", "Nach unten",
                                           "Liste laden…", "Liste speichern…", "Nach dem Ende nächsten Titel laden",
                                           "und abspielen nach"};
        QTest::newRow("en") << "en"
                            << QStringList{"Set list", "Set list", "Add…", "Remove", "Move up", "Move down", "Load list…",
                                           "Save list…", "Load the next song at the end", "and play after"};
    }
    void textsFollowTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        StoreRaw("Lang", lang);
        auto f = MakeTestWindow(*dir, &player);
        QStringList shown{Find<TSetListDock>(*f, "SetListDock")->windowTitle(), Find<QAction>(*f, "MainMenu_ViewSetList")->text()};
        for (const char* b : {"SetListAdd", "SetListRemove", "SetListUp", "SetListDown", "SetListLoad", "SetListSave"})
            shown << Find<QPushButton>(*f, b)->text();
        shown << Find<QCheckBox>(*f, "SetListAutoNext")->text() << Find<QCheckBox>(*f, "SetListAutoPlay")->text();
        QCOMPARE(shown, texts);
        QCOMPARE(Find<QSpinBox>(*f, "SetListPause")->suffix(), QStringLiteral(" s"));
    }
};

QTEST_MAIN(MainFormSetListTests)
#include "mainform_setlist_tests.moc"
