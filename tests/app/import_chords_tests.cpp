// The chord import window: its controls in both languages, both sources on a small song and on
// the demo song, the channel toggle, the spelling boxes, OK and Cancel with the menus they give
// back, the page shown at once, the window kept across a drop, and the folder mode's import.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestSupport.h"
#include "ChordSongs.h"
#include "ImportChordsForm.h"
#include "MainForm.h"
#include "MyRegistry.h"
#include "Styles.h"
#include "WindowPlacement.h"

using namespace lvapp;
using namespace lvtest;

namespace {

// The commands the import window switches off while it is open.
const char* const kLocked[] = {"MainMenu_DateiSpeichern", "MainMenu_DateiSpeichernUnter", "MainMenu_TextImportChords",
                               "MainMenu_TextEditMTC",    "MainMenu_TextExtrPunct",       "MainMenu_TextOffset",
                               "PopupMenu_TextEditMTC"};

QString ChannelName(int j) { return QStringLiteral("CB_MidiChannel%1").arg(j, 2, 10, QLatin1Char('0')); }

} // namespace

class ImportChordsTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;

    std::unique_ptr<TMainForm> MakeForm() { return MakeTestWindow(*dir); }
    void Open(TMainForm& f, const QString& file)
    {
        dialogs.FileToChoose = file;
        f.findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
        QVERIFY(f.MidiFileLoaded());
    }
    QString Song(const QString& name, const Bytes& bytes = ChordSong()) { return WriteFile(dir->filePath(name), bytes); }
    static QAction* Item(const TMainForm& f, const char* name) { return f.findChild<QAction*>(name); }
    static QString Page(const TMainForm& f) { return f.findChild<QPlainTextEdit*>("MyMemo")->toPlainText(); }
    // The import window shown for the open song.
    static TImportChordsForm* ShowImport(TMainForm& f)
    {
        Item(f, "MainMenu_TextImportChords")->trigger();
        return FindNamed<TImportChordsForm>(f, "ImportChordsForm");
    }
    static void TickChannel(TImportChordsForm* w, int j) { w->findChild<QCheckBox*>(ChannelName(j))->setChecked(true); }

private slots:
    void init() { StartWindowTest(dialogs, dir); }

    void captions_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("texts"); // window, XF, MIDI, offset, chords, all, import, ok, cancel
        QTest::newRow("German") << "de"
                                << QStringList{" Akkorde importieren", "aus XF-Akkorde (6)", "von Midi-Spuren",
                                               "Offset (Ticks):", "Akkorde:", "Alle Kanäle", "Importieren", "OK",
                                               "Abbrechen"};
        QTest::newRow("English") << "en"
                                 << QStringList{" Import chords", "from XF chords (6)", "from MIDI tracks",
                                                "Offset compensation (ticks)", "Chords:", "All channels", "Import",
                                                "Ok", "Cancel"};
    }

    void captions()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        StoreRaw("Lang", lang);
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        TImportChordsForm* w = ShowImport(*f);
        const QStringList shown{w->windowTitle(),        w->RB_XFChords->text(),        w->RB_MidiData->text(),
                                w->L_Offset->text(),     w->L_ChordType->text(),        w->Btn_AllMidiChannels->text(),
                                w->Btn_ImportChords->text(), w->Btn_Ok->text(),         w->Btn_Cancel->text()};
        QCOMPARE(shown, texts);
        QCOMPARE(w->L_BassChannel->text(), QString("Bass"));
        QCOMPARE(w->L_Message->text(), QString("-"));
        QCOMPARE(w->CB_Flat->text(), QString("b"));
        QCOMPARE(w->CB_Sharp->text(), QString("#"));
        // Channel captions: number, sound and count; the count word is the same in both languages.
        QCOMPARE(w->CB_MidiChannel[0]->text(), QString("01"));
        QCOMPARE(w->CB_MidiChannel[1]->text(), QString("02 Piano 1 - 6 Akkorde"));
        QCOMPARE(w->CB_MidiChannel[15]->text(), QString("16"));
        for (int j = 0; j < 16; ++j)
            QCOMPARE(w->RB_BassChannel[j]->isVisible(), j != 9);
    }

    // A channel whose bank select names a keyboard voice is captioned with that voice, from the
    // voice lists the program ships (bank 8 / 32, program 113 of the Tyros3 list), as in the
    // command-line program.
    void channelCaptionsNameKeyboardVoices()
    {
        auto f = MakeForm();
        Open(*f, Song("harpsichord.mid", ChordSong(1, 8, 32, 112)));
        TImportChordsForm* w = ShowImport(*f);
        QCOMPARE(w->CB_MidiChannel[1]->text(), QString("02 Harpsichord - 6 Akkorde"));
    }

    // XF chords are offered and chosen with their estimated offset; the page shows the chords at
    // once, while the wait cursor is still up; the menus stay off until OK.
    void xfChordsOfTheSmallSong()
    {
        StoreRaw("Lang", "en");
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        const QString before = Page(*f);
        QVERIFY(Item(*f, "MainMenu_TextImportChords")->isEnabled());
        TImportChordsForm* w = ShowImport(*f);
        QVERIFY(w->isVisible());
        for (const char* name : kLocked)
            QVERIFY2(!Item(*f, name)->isEnabled(), name);
        QVERIFY(w->RB_XFChords->isEnabled() && w->RB_XFChords->isChecked());
        QVERIFY(w->E_Offset->isEnabled());
        QCOMPARE(w->E_Offset->value(), 10);
        QVERIFY(!w->CB_MidiChannel[1]->isEnabled());
        QVERIFY(!w->Btn_AllMidiChannels->isEnabled());
        QVERIFY(w->CB_Flat->isChecked() && !w->CB_Sharp->isChecked());
        QVERIFY(!w->Btn_Ok->isEnabled());

        std::vector<QString> pagesAtSignal;
        std::vector<bool> waitingAtSignal;
        connect(w, &TImportChordsForm::PageChanged, this, [&] {
            pagesAtSignal.push_back(Page(*f));
            waitingAtSignal.push_back(QApplication::overrideCursor()
                                      && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        });
        w->Btn_ImportChords->click();
        QCOMPARE(Page(*f), QString(kXFPage));
        QCOMPARE(pagesAtSignal, std::vector<QString>{QString(kXFPage)});
        QCOMPARE(waitingAtSignal, std::vector<bool>{true});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(w->Btn_Ok->isEnabled());
        QVERIFY(dialogs.Messages.empty());
        QVERIFY(Page(*f) != before);

        // A second import starts from the lyrics without chords again.
        w->Btn_ImportChords->click();
        QCOMPARE(Page(*f), QString(kXFPage));
    }

    // From MIDI tracks: nothing ticked gives the message and changes nothing; channel 2 gives the
    // chords and the status line. Both languages.
    void midiTracksOfTheSmallSong_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("noChannel");
        QTest::addColumn<QString>("status");
        QTest::newRow("German") << "de" << "Bitte wählen Sie mindestens ein Midikanal aus!"
                                << "6 unterschiedliche Akkorde erkannt";
        QTest::newRow("English") << "en" << "You have to select at least one midi channel!"
                                 << "6 different chords found";
    }

    void midiTracksOfTheSmallSong()
    {
        QFETCH(QString, lang);
        QFETCH(QString, noChannel);
        QFETCH(QString, status);
        StoreRaw("Lang", lang);
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        const QString before = Page(*f);
        TImportChordsForm* w = ShowImport(*f);
        w->RB_MidiData->click();
        QVERIFY(w->RB_MidiData->isChecked());
        QVERIFY(w->CB_MidiChannel[1]->isEnabled() && w->Btn_AllMidiChannels->isEnabled());
        QVERIFY(!w->E_Offset->isEnabled());
        QCOMPARE(w->E_Offset->value(), 0);

        w->Btn_ImportChords->click();
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Messages[0].Text, noChannel);
        QCOMPARE(Page(*f), before);
        QVERIFY(!w->Btn_Ok->isEnabled());

        TickChannel(w, 1);
        w->Btn_ImportChords->click();
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(w->L_Message->text(), status);
        QCOMPARE(Page(*f), QString(kMidiPage));
        QVERIFY(w->Btn_Ok->isEnabled());
    }

    void demoSongBothSources_data()
    {
        QTest::addColumn<bool>("fromXF");
        QTest::newRow("XF chords") << true;
        QTest::newRow("MIDI tracks") << false;
    }

    void demoSongBothSources()
    {
        QFETCH(bool, fromXF);
        StoreRaw("Lang", "en");
        auto f = MakeForm();
        Open(*f, QStringLiteral(LYRA_DATA_DIR "/demo/amazing-grace.mid"));
        TImportChordsForm* w = ShowImport(*f);
        QCOMPARE(w->RB_XFChords->text(), QString("from XF chords (19)"));
        QVERIFY(w->RB_XFChords->isChecked());
        QCOMPARE(w->CB_MidiChannel[2]->text(), QString("03 Fingered Bs"));  // the bass channel shows no count
        QVERIFY(w->RB_BassChannel[2]->isChecked());
        QCOMPARE(w->CB_MidiChannel[9]->text(), QString("10 Standard")); // nor do the drums
        if (!fromXF) {
            w->RB_MidiData->click();
            w->Btn_AllMidiChannels->click();
        }
        w->Btn_ImportChords->click();
        QVERIFY(dialogs.Messages.empty());
        // The chord lines, read from the page, carry the hymn's progression over both verses.
        const QStringList lines = Page(*f).split('\n');
        QCOMPARE(lines.value(1), QString("Amazing grace, how sweet the sound"));
        QStringList chords;
        static const QRegularExpression chordName("^[A-G](7)?$");
        for (const QString& line : lines) {
            const QStringList words = line.split(' ', Qt::SkipEmptyParts);
            if (!words.isEmpty() && words.filter(chordName).size() == words.size())
                chords << words;
        }
        QCOMPARE(chords.join(' '), QString("G C G D G G7 C G D7 G C G D G G7 C G D7 G"));
        if (!fromXF)
            QCOMPARE(w->L_Message->text(), QString("19 different chords found"));
    }

    void channelToggleCycles()
    {
        StoreRaw("Lang", "de");
        auto f = MakeForm();
        Open(*f, Song("plain.mid", ChordSong()));
        TImportChordsForm* w = ShowImport(*f);
        w->RB_MidiData->click();
        TickChannel(w, 4); // one ticked by hand: the first click still ticks all
        const QStringList captions{"Keine Kanäle", "Alle Kanäle", "Keine Kanäle"};
        for (int round = 0; round < 3; ++round) {
            w->Btn_AllMidiChannels->click();
            QCOMPARE(w->Btn_AllMidiChannels->text(), captions[round]);
            for (int j = 0; j < 16; ++j)
                QCOMPARE(w->CB_MidiChannel[j]->isChecked(), round != 1);
        }
    }

    void spellingBoxesStayExclusive_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("sharp");
        QTest::addColumn<bool>("clickFlat");
        QTest::addColumn<bool>("flatAfter");
        QTest::newRow("b on, click b") << true << false << true << true;
        QTest::newRow("b on, click #") << true << false << false << false;
        QTest::newRow("# on, click b") << false << true << true << true;
        QTest::newRow("# on, click #") << false << true << false << false;
    }

    void spellingBoxesStayExclusive()
    {
        QFETCH(bool, flat);
        QFETCH(bool, sharp);
        QFETCH(bool, clickFlat);
        QFETCH(bool, flatAfter);
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        TImportChordsForm* w = ShowImport(*f);
        w->CB_Flat->setChecked(flat);
        w->CB_Sharp->setChecked(sharp);
        QTest::mouseClick(clickFlat ? w->CB_Flat : w->CB_Sharp, Qt::LeftButton);
        QCOMPARE(w->CB_Flat->isChecked(), flatAfter);
        QCOMPARE(w->CB_Sharp->isChecked(), !flatAfter);
    }

    // OK gives every command back; "Akkorde bearbeiten" only when chords were inserted.
    void okGivesTheMenusBack_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("after an import") << true;
        QTest::newRow("without an import") << false;
    }

    void okGivesTheMenusBack()
    {
        QFETCH(bool, import);
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        TImportChordsForm* w = ShowImport(*f);
        QVERIFY(!Item(*f, "MainMenu_TextEditChords")->isEnabled());
        if (import)
            w->Btn_ImportChords->click();
        QCOMPARE(w->Btn_Ok->isEnabled(), import);
        w->Btn_Ok->setEnabled(true); // OK without an import as well
        w->Btn_Ok->click();
        QVERIFY(!w->isVisible());
        for (const char* name : kLocked)
            QVERIFY2(Item(*f, name)->isEnabled(), name);
        QCOMPARE(Item(*f, "MainMenu_TextEditChords")->isEnabled(), import);
        QCOMPARE(Item(*f, "PopupMenu_TextEditChords")->isEnabled(), import);
        QCOMPARE(Page(*f), import ? QString(kXFPage) : QString(kPlainPage));
        QVERIFY(dialogs.Questions.empty());
    }

    void cancelAsksBeforeTakingTheChordsBack_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::newRow("German, Yes") << "de" << true << "Sollen die bereits importierten Akkorde entfernt werden?";
        QTest::newRow("English, No") << "en" << false << "Remove the already imported chords?";
    }

    void cancelAsksBeforeTakingTheChordsBack()
    {
        QFETCH(QString, lang);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        StoreRaw("Lang", lang);
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        TImportChordsForm* w = ShowImport(*f);
        w->Btn_ImportChords->click();
        dialogs.Answers = {yes};
        w->Btn_Cancel->click();
        QCOMPARE(dialogs.Questions.size(), size_t(1));
        QCOMPARE(dialogs.Questions[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Questions[0].Text, question);
        QCOMPARE(Page(*f), yes ? QString(kPlainPage) : QString(kXFPage));
        QVERIFY(!w->isVisible());
        QVERIFY(!Item(*f, "MainMenu_TextEditChords")->isEnabled());
        for (const char* name : kLocked)
            QVERIFY2(Item(*f, name)->isEnabled(), name);

        // Closing the window without an import asks nothing; its close button is Cancel.
        ShowImport(*f);
        QVERIFY(w->isVisible());
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(Item(*f, "MainMenu_TextImportChords")->isEnabled());
        QCOMPARE(dialogs.Questions.size(), size_t(1) + (yes ? 0 : 1)); // No kept the chords in the page
    }

    void lyricsWithChordsAreRefused_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << "de"
                                << "Die Lyrics in diesem Midifile beinhalten bereits Akkorde\rSie sollten diese vorher entfernen!";
        QTest::newRow("English") << "en" << "The lyrics in this midifile allready contain chords.\rYou should first remove them!";
    }

    void lyricsWithChordsAreRefused()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        StoreRaw("Lang", lang);
        Track t;
        t.Tempo(0, 500000).TimeSig(0, 4, 2);
        t.Lyric(0, "Am      G ").Lyric(10, "\r").Lyric(10, "Hel").Lyric(240, "lo ").Lyric(240, "world").Lyric(480, "\r");
        t.End(960);
        auto f = MakeForm();
        Open(*f, Song("chords.mid", Smf(0, 480, {t})));
        QVERIFY(f->Document().LyricsChordsPresent());
        ShowImport(*f);
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Text, text);
        QVERIFY(!FindNamed<TImportChordsForm>(*f, "ImportChordsForm")->isVisible());
        QVERIFY(Item(*f, "MainMenu_DateiSpeichern")->isEnabled());
    }

    // A second opening for the same song shows the window again without a new analysis; a new
    // song hides it and starts over.
    void secondShowKeepsTheAnalysis()
    {
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        TImportChordsForm* w = ShowImport(*f);
        w->RB_MidiData->click();
        TickChannel(w, 1);
        w->Btn_Cancel->click();
        ShowImport(*f);
        QVERIFY(w->RB_MidiData->isChecked());
        QVERIFY(w->CB_MidiChannel[1]->isChecked());
        Open(*f, Song("other.mid"));
        QVERIFY(!w->isVisible());
        ShowImport(*f);
        QVERIFY(w->RB_XFChords->isChecked());
        QVERIFY(!w->CB_MidiChannel[1]->isChecked());
    }

    // A dropped song finds the window as it was; with XF chords chosen their import runs at once.
    void dropKeepsTheWindow_data()
    {
        QTest::addColumn<int>("shown"); // 0 hidden, 1 MIDI tracks, 2 XF chords
        QTest::newRow("hidden") << 0;
        QTest::newRow("MIDI tracks") << 1;
        QTest::newRow("XF chords") << 2;
    }

    void dropKeepsTheWindow()
    {
        QFETCH(int, shown);
        auto f = MakeForm();
        Open(*f, Song("first.mid"));
        TImportChordsForm* w = ShowImport(*f);
        if (shown == 0)
            w->Btn_Cancel->click();
        if (shown == 1)
            w->RB_MidiData->click();
        f->DropFiles({Song("second.mid")});
        QVERIFY(f->windowTitle().endsWith("second.mid"));
        QCOMPARE(w->isVisible(), shown != 0);
        QCOMPARE(Page(*f), shown == 2 ? QString(kXFPage) : QString(kPlainPage));
        QCOMPARE(w->Btn_Ok->isEnabled(), shown == 2);
        QCOMPARE(Item(*f, "MainMenu_TextImportChords")->isEnabled(), shown == 0);
    }

    // The folder mode ticks channel 16 and imports; a song that fails to open is passed silently.
    void folderModeImportsChannel16()
    {
        const QString base = dir->filePath("base");
        Song("base/10600 - Broken/a.mid", Bytes(23, 0));
        Song("base/10599 - Song/a.mid", ChordSong(15));
        StoreRaw("BaseDir", base);
        auto f = MakeForm();
        f->Btn_GoClick();
        QTRY_VERIFY_WITH_TIMEOUT(f->windowTitle().endsWith("10599 - Song/a.mid"), 5000);
        QVERIFY(dialogs.Messages.empty());
        QVERIFY(FindNamed<TImportChordsForm>(*f, "ImportChordsForm")->CB_MidiChannel[15]->isChecked());
        QCOMPARE(Page(*f), QString(kMidiPage));
    }

    // The window stands where it stood last time, and closing the program keeps where it is now.
    // The switch is stored at once; with it off the arpeggios give the plain message.
    void brokenChordsSwitch()
    {
        StoreRaw("Lang", "en");
        auto f = MakeForm();
        Open(*f, Song("arpeggio.mid", ArpeggioSong()));
        TImportChordsForm* w = ShowImport(*f);
        QVERIFY(w->CB_BrokenChords->isChecked());
        QVERIFY2(w->CB_MidiChannel[0]->text().endsWith(" - 6 Akkorde"), qPrintable(w->CB_MidiChannel[0]->text()));
        TickChannel(w, 0);
        w->Btn_ImportChords->click();
        QCOMPARE(w->L_Message->text(), QString("6 different chords found (broken chords: channel 1)"));
        QCOMPARE(Page(*f), QString(kXFPageOnTime));

        w->CB_BrokenChords->click();
        QCOMPARE(StoredRaw("BrokenChords").toInt(), 0);
        QVERIFY(!w->CB_MidiChannel[0]->text().contains("Akkorde"));
        w->Btn_ImportChords->click();
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Text, QString("Too few usable chords found!"));

        // A new window starts with the stored switch.
        dialogs.Answers = {true};
        f->close();
        auto g = MakeForm();
        Open(*g, Song("arpeggio2.mid", ArpeggioSong()));
        QVERIFY(!ShowImport(*g)->CB_BrokenChords->isChecked());
    }

    // Removing the chord lines takes the page over: the import window goes and forgets its chords.
    void chordRemovalClosesTheImportWindow()
    {
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        TImportChordsForm* w = ShowImport(*f);
        w->Btn_ImportChords->click();
        QVERIFY(!f->Document().ImportState().ChordsArray.empty());
        QVERIFY(w->isVisible());
        Item(*f, "MainMenu_TextExtrChords")->trigger();
        QVERIFY(!w->isVisible());
        QVERIFY(f->Document().ImportState().ChordsArray.empty());
        QCOMPARE(Page(*f), QString(kPlainPage)); // the chord lines went with the removal
        QVERIFY(Item(*f, "MainMenu_TextImportChords")->isEnabled());
    }

    // Never stored, the window opens fully on the screen; a stored place off every screen is not
    // used either; where it was shown is what the next start gets.
    void windowOpensOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("stored"); // (-1, -1): nothing stored
        QTest::newRow("nothing stored") << QPoint(-1, -1);
        QTest::newRow("off every screen") << QPoint(5000, 4000);
        QTest::newRow("title bar above the screen") << QPoint(10, -20);
    }
    void windowOpensOnTheScreen()
    {
        QFETCH(QPoint, stored);
        if (stored.x() >= 0 || stored.y() != -1) {
            StoreRaw("ImportChordsFormLeft", stored.x());
            StoreRaw("ImportChordsFormTop", stored.y());
        }
        auto f = MakeForm();
        Open(*f, Song("xf.mid"));
        TImportChordsForm* w = ShowImport(*f);
        const QRect screen = f->screen()->availableGeometry();
        QVERIFY2(screen.contains(w->frameGeometry()), qPrintable(QString("%1,%2 %3x%4 on %5x%6")
                                                                    .arg(w->x()).arg(w->y()).arg(w->width())
                                                                    .arg(w->height()).arg(screen.width())
                                                                    .arg(screen.height())));
        const QPoint shown = w->pos();
        dialogs.Answers = {true};
        f->close();
        QCOMPARE(QPoint(StoredRaw("ImportChordsFormLeft").toInt(), StoredRaw("ImportChordsFormTop").toInt()), shown);
    }

    // Where a dialog goes: its stored place when that lies on a screen, else beside the main
    // window where there is room (right, then left), else over it; always fully on one screen.
    void dialogPosition_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("stored"); // (-1, -1): none
        QTest::addColumn<QPoint>("expected");
        const QList<QRect> hd{QRect(0, 0, 1920, 1080)};
        const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        const QRect centred(640, 300, 640, 480);
        QTest::newRow("stored on the screen") << hd << centred << QPoint(100, 50) << QPoint(100, 50);
        QTest::newRow("stored on the second screen") << two << centred << QPoint(2000, 40) << QPoint(2000, 40);
        QTest::newRow("stored off every screen: beside") << hd << centred << QPoint(4000, 50) << QPoint(1288, 300);
        QTest::newRow("stored partly off: beside") << hd << centred << QPoint(1700, 50) << QPoint(1288, 300);
        QTest::newRow("nothing stored: to the right") << hd << centred << QPoint(-1, -1) << QPoint(1288, 300);
        QTest::newRow("no room right: to the left") << hd << QRect(1200, 300, 640, 480) << QPoint(-1, -1)
                                                    << QPoint(852, 300);
        QTest::newRow("no room beside: at the screen's right edge") << hd << QRect(0, 0, 1920, 1080)
                                                                    << QPoint(-1, -1) << QPoint(1580, 0);
        QTest::newRow("a little room on either side: the edge of the wider") << QList<QRect>{QRect(0, 0, 1280, 800)}
                                                                            << QRect(300, 160, 640, 480)
                                                                            << QPoint(-1, -1) << QPoint(940, 160);
        QTest::newRow("more room on the left: its edge") << QList<QRect>{QRect(0, 0, 1280, 800)}
                                                         << QRect(310, 160, 960, 480) << QPoint(-1, -1)
                                                         << QPoint(0, 160);
        QTest::newRow("low main window: moved up onto the screen") << hd << QRect(200, 900, 640, 480)
                                                                   << QPoint(-1, -1) << QPoint(848, 660);
    }
    void dialogPosition()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, main);
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        const std::optional<QPoint> place = stored == QPoint(-1, -1) ? std::nullopt : std::optional<QPoint>(stored);
        QCOMPARE(DialogPosition(QSize(340, 420), main, place, screens), expected);
    }

    void positionIsKept()
    {
        StoreRaw("ImportChordsFormLeft", 120);
        StoreRaw("ImportChordsFormTop", 90);
        auto f = MakeForm();
        QCOMPARE(FindNamed<TImportChordsForm>(*f, "ImportChordsForm")->pos(), QPoint(120, 90));
        FindNamed<TImportChordsForm>(*f, "ImportChordsForm")->move(200, 150);
        dialogs.Answers = {true};
        f->close();
        QCOMPARE(StoredRaw("ImportChordsFormLeft").toInt(), 200);
        QCOMPARE(StoredRaw("ImportChordsFormTop").toInt(), 150);
    }

private:
    static constexpr const char* kPlainPage = "Hello world\nsing along\n";
    // Each chord above the syllable it falls on; F comes while "world" is held and follows Am.
    static constexpr const char* kXFPage = "C  G  Am F \nHello world\nC    G    \nsing along\n";
    // The chords played on time give the same page.
    static constexpr const char* kMidiPage = kXFPage;
    static constexpr const char* kXFPageOnTime = kXFPage;
};

QTEST_MAIN(ImportChordsTests)
#include "import_chords_tests.moc"
