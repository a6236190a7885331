// The lyrics offset window: the range list, the caption, the live offset of the highlight and
// its end when the window closes, moving the syllables, the "L" label and the stored geometry.
// The move itself (tempo changes, the floor, the order rule) is tested in the core.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestSupport.h"
#include "LyricsOffsetForm.h"
#include "MainForm.h"
#include "MyRegistry.h"
#include "NewTrackBar.h"
#include "Styles.h"

using namespace lvapp;
using namespace lvtest;

class LyricsOffsetTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;

    // A window with the two-line song ("Hello world", "sing along"; 120 bpm, 480 ticks per
    // quarter: "Hel" at 0 ms, "world" at 500 ms) loaded, or none.
    std::unique_ptr<TMainForm> MakeForm(bool withSong = true)
    {
        auto form = MakeTestWindow(*dir);
        if (withSong) {
            dialogs.FileToChoose = WriteFile(dir->filePath("song.mid"), LyricSong());
            form->findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
            if (!form->MidiFileLoaded())
                qFatal("the test song did not open");
        }
        return form;
    }
    static TLyricsOffsetForm* ShowOffset(TMainForm& f)
    {
        f.findChild<QAction*>("MainMenu_TextOffset")->trigger();
        return FindNamed<TLyricsOffsetForm>(f, "LyricsOffsetForm");
    }
    // The text the highlight selects after the position slider moved to `ms`.
    static QString SelectedAt(TMainForm& f, int ms)
    {
        FindNamed<QSlider>(f, "PosSlider")->setValue(ms);
        return f.findChild<QPlainTextEdit*>("MyMemo")->textCursor().selectedText();
    }

private slots:
    void init() { StartWindowTest(dialogs, dir); }

    void captions_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("texts"); // range label, apply, close
        QTest::newRow("German") << "de" << QStringList{"Bereich (+/-)", "Übernehmen", "Schliessen"};
        QTest::newRow("English") << "en" << QStringList{"Range (+/-)", "Move lyrics", "Close"};
    }

    void captions()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        StoreRaw("Lang", lang);
        auto f = MakeForm();
        TLyricsOffsetForm* w = ShowOffset(*f);
        QVERIFY(w->isVisible());
        QCOMPARE((QStringList{w->L_Range->text(), w->Btn_OK->text(), w->Btn_Close->text()}), texts);
        QCOMPARE(w->windowTitle(), QString(" Versatz: 0 ms"));
        QCOMPARE(w->CB_Range->count(), 3);
        QCOMPARE(w->CB_Range->itemText(0), QString("  100"));
        QCOMPARE(w->CB_Range->currentIndex(), 1);
        // Moving the slider names the offset, in the same words in both languages.
        w->OffsetSlider->setValue(-250);
        QCOMPARE(w->windowTitle(), QString("Lyrics-Versatz: -250 ms"));
        QCOMPARE(f->LyricsOffset(), -250);
    }

    void rangeList_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("range");
        QTest::newRow("  100") << 0 << 100;
        QTest::newRow("1000") << 1 << 1000;
        QTest::newRow("9000") << 2 << 9000;
    }

    void rangeList()
    {
        QFETCH(int, item);
        QFETCH(int, range);
        auto f = MakeForm();
        TLyricsOffsetForm* w = ShowOffset(*f);
        w->CB_Range->setCurrentIndex(2);
        w->OffsetSlider->setValue(9000);
        w->CB_Range->setCurrentIndex(item);
        QCOMPARE(w->OffsetSlider->minimum(), -range);
        QCOMPARE(w->OffsetSlider->maximum(), range);
        // A narrower range takes the slider, the caption and the live offset along.
        QCOMPARE(w->OffsetSlider->value(), range);
        QCOMPARE(w->windowTitle(), QString("Lyrics-Versatz: %1 ms").arg(range));
        QCOMPARE(f->LyricsOffset(), range);
    }

    // Opening puts the slider at 0 and the range at ±1000 again; every way of closing ends the
    // live offset, and the highlight follows it while the window is open.
    void liveOffsetOnlyWhileOpen_data()
    {
        QTest::addColumn<bool>("byButton"); // "Schliessen", or Escape
        QTest::newRow("Schliessen") << true;
        QTest::newRow("Escape") << false;
    }

    void liveOffsetOnlyWhileOpen()
    {
        QFETCH(bool, byButton);
        auto f = MakeForm();
        QCOMPARE(SelectedAt(*f, 100), QString("Hel"));
        TLyricsOffsetForm* w = ShowOffset(*f);
        w->CB_Range->setCurrentIndex(2);
        w->OffsetSlider->setValue(400);
        QCOMPARE(f->LyricsOffset(), 400);
        QCOMPARE(SelectedAt(*f, 101), QString("Hello world")); // 501 ms: "world"
        if (byButton)
            w->Btn_Close->click();
        else
            QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(f->LyricsOffset(), 0);
        QCOMPARE(SelectedAt(*f, 100), QString("Hel"));

        ShowOffset(*f);
        QCOMPARE(w->OffsetSlider->value(), 0);
        QCOMPARE(w->CB_Range->currentIndex(), 1);
        QCOMPARE(w->OffsetSlider->maximum(), 1000);
        QCOMPARE(f->LyricsOffset(), 0);
    }

    // "Übernehmen" moves every syllable (here 200 ms later: 192 ticks at 120 bpm), puts the slider
    // back to 0 and stays open; at 0 it does nothing.
    void applyMovesTheSyllables()
    {
        auto f = MakeForm();
        const lv::Song& song = f->Document().GetSong();
        std::vector<int> before;
        for (int i = 0; i < song.HyphenArrayElements; ++i)
            before.push_back(song.HyphenArray[std::size_t(i)].SongPosition);
        const QString page = f->findChild<QPlainTextEdit*>("MyMemo")->toPlainText();
        TLyricsOffsetForm* w = ShowOffset(*f);

        w->Btn_OK->click();
        for (int i = 0; i < song.HyphenArrayElements; ++i)
            QCOMPARE(song.HyphenArray[std::size_t(i)].SongPosition, before[std::size_t(i)]);

        w->OffsetSlider->setValue(-200);
        w->Btn_OK->click();
        for (int i = 0; i < song.HyphenArrayElements; ++i)
            QCOMPARE(song.HyphenArray[std::size_t(i)].SongPosition, before[std::size_t(i)] + 192);
        QCOMPARE(w->OffsetSlider->value(), 0);
        QCOMPARE(w->windowTitle(), QString("Lyrics-Versatz: 0 ms"));
        QCOMPARE(f->LyricsOffset(), 0);
        QVERIFY(w->isVisible());
        QCOMPARE(f->findChild<QPlainTextEdit*>("MyMemo")->toPlainText(), page);
        QCOMPARE(SelectedAt(*f, 300), QString("Hel")); // "lo " was at 250 ms, now at 450 ms
    }

    // A small window beside the song: no buttons to minimise or maximise it, never wider than the
    // main window.
    void windowStaysSmall()
    {
        auto f = MakeForm();
        TLyricsOffsetForm* w = ShowOffset(*f);
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(w->width() <= f->width());
        f->resize(500, f->height());
        w->Btn_Close->click();
        ShowOffset(*f);
        QVERIFY(w->width() <= 500);
    }

    // The "L" label opens the window only when the menu item could.
    void labelOpensLikeTheMenu()
    {
        auto f = MakeForm(false);
        QTest::mouseClick(FindNamed(*f, "L_LyricsOffset"), Qt::LeftButton);
        QVERIFY(!FindNamed<TLyricsOffsetForm>(*f, "LyricsOffsetForm")->isVisible());
        dialogs.FileToChoose = WriteFile(dir->filePath("song.mid"), LyricSong());
        f->findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
        QTest::mouseClick(FindNamed(*f, "L_LyricsOffset"), Qt::LeftButton);
        QVERIFY(FindNamed<TLyricsOffsetForm>(*f, "LyricsOffsetForm")->isVisible());
    }

    // A new song puts the slider back to 0 (the window may stay open).
    void newSongResetsTheOffset()
    {
        auto f = MakeForm();
        TLyricsOffsetForm* w = ShowOffset(*f);
        w->CB_Range->setCurrentIndex(0);
        w->OffsetSlider->setValue(80);
        f->findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
        QCOMPARE(w->OffsetSlider->value(), 0);
        QCOMPARE(w->CB_Range->currentIndex(), 1);
        QCOMPARE(f->LyricsOffset(), 0);
    }

    // Where it stood and how wide it was come back at the next start; never stored, it is
    // centred on the main window.
    void geometryIsKept()
    {
        {
            auto f = MakeForm(false);
            const QPoint centre = f->geometry().center();
            // (within the width of a window frame)
            QVERIFY((FindNamed<TLyricsOffsetForm>(*f, "LyricsOffsetForm")->geometry().center() - centre).manhattanLength() <= 8);
            // The stored 720 at most as wide as the main window (640 at its designed size).
            QCOMPARE(FindNamed<TLyricsOffsetForm>(*f, "LyricsOffsetForm")->width(), f->width());
            QCOMPARE(f->width(), 640);
        }
        StoreRaw("LyricsOffsetFormLeft", 40);
        StoreRaw("LyricsOffsetFormTop", 30);
        StoreRaw("LyricsOffsetFormWidth", "500");
        {
            auto f = MakeForm();
            TLyricsOffsetForm* w = FindNamed<TLyricsOffsetForm>(*f, "LyricsOffsetForm");
            QCOMPARE(w->pos(), QPoint(40, 30));
            ShowOffset(*f);
            QCOMPARE(w->width(), 500);
            w->resize(610, w->height());
            w->move(70, 60);
            w->Btn_Close->click();
            ShowOffset(*f);
            QCOMPARE(w->width(), 610); // the width of the last closing
        }
        QCOMPARE(StoredRaw("LyricsOffsetFormLeft").toInt(), 70);
        QCOMPARE(StoredRaw("LyricsOffsetFormTop").toInt(), 60);
        QCOMPARE(StoredRaw("LyricsOffsetFormWidth").toString(), QString("610"));
    }
};

QTEST_MAIN(LyricsOffsetTests)
#include "lyrics_offset_tests.moc"
