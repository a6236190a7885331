// The main window: captions in both languages, initial states, opening songs every way, the
// recent files, dropping, closing, styles, the font rule, the manual and the about box, and the
// player's keyboard commands kept off while a dialog is open.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <map>
#include <stdexcept>

#include "AboutForm.h"
#include "AppTestSupport.h"
#include "MainForm.h"
#include "MyRegistry.h"
#include "NewTrackBar.h"
#include "ScopedFlag.h"
#include "Styles.h"

using namespace lvapp;
using namespace lvtest;

namespace {

// The recorded answers of FakeDialogs (every file and font dialog cancelled), or a failure when
// `Fail` is set; each time notes whether the window's player commands were off meanwhile.
class WatchingDialogs : public FakeDialogs {
public:
    // Keeps a reference to the window rather than a copy, so the window must outlive this object.
    // In dialogsGiveThePlayerCommandsBack the watcher is declared after the window and so is
    // destroyed first.
    explicit WatchingDialogs(const TMainForm& form) : form_(form) {}
    // When true, every overridden dialog call still records its entry and then throws
    // std::runtime_error instead of answering. This lets the test drive each handler out through
    // an exception.
    bool Fail = false;
    // Gets one entry per dialog call, in call order. Each entry is the window's
    // IgnorePlayerCommands() value at the moment the dialog would have opened. A handler that
    // shows exactly one dialog while its guard is up leaves {true}.
    std::vector<bool> IgnoredWhileOpen;

    // Samples the window's state first, then returns whatever FakeDialogs answers, such as the
    // file set in FileToChoose.
    QString OpenFileName(QWidget* parent, const OpenFileRequest& request) override
    {
        Watch();
        return FakeDialogs::OpenFileName(parent, request);
    }
    // Same pattern for the save dialog: record, maybe throw, then return the base answer
    // (SaveAnswer).
    SaveFileAnswer SaveFileName(QWidget* parent, const SaveFileRequest& request) override
    {
        Watch();
        return FakeDialogs::SaveFileName(parent, request);
    }
    // Same pattern for the font dialog; the base answer comes from FakeDialogs, where FontToChoose
    // set to nullopt stands for a cancelled dialog.
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override
    {
        Watch();
        return FakeDialogs::ChooseFont(parent, initial);
    }

private:
    // Runs before the base call, so the flag is read while the handler is inside its dialog step.
    // The throw comes after the push_back, so the failing rows also leave exactly one entry to
    // check.
    void Watch()
    {
        IgnoredWhileOpen.push_back(form_.IgnorePlayerCommands());
        if (Fail)
            throw std::runtime_error("the dialog could not be shown");
    }
    // Only read, through IgnorePlayerCommands(); the watcher never changes the window.
    const TMainForm& form_;
};

} // namespace

// Each test function and data row begins in init() with fresh FakeDialogs answers and a fresh
// temporary folder. Settings written with StoreRaw before MakeForm therefore shape only the window
// built in that test.
class MainFormTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    // Handed to StartWindowTest by reference in init(), which supplies the folder that the songs,
    // the program folder and the files written by the window go into.
    std::unique_ptr<QTemporaryDir> dir;

    // Builds a visible window over the settings read from its program folder. Options left empty
    // default to dir/bin, and every window gets the recording player, so nothing reaches a real
    // MIDI port.
    std::unique_ptr<TMainForm> MakeForm(MainFormOptions o = {})
    {
        // The default program folder sits inside the temporary folder, which is where the manual
        // tests write bin/Bedienungsanleitung.html and bin/Operating Manual.html.
        if (o.ProgramFolder.isEmpty())
            o.ProgramFolder = dir->filePath("bin");
        // Creates the folder whether it was defaulted or passed in; mkpath succeeds when it
        // already exists.
        QDir().mkpath(o.ProgramFolder);
        // The window plays to a recording output, never to the machine's MIDI ports.
        o.MakeSession = TestPlayer::Factory();
        // Settings are read once, at construction. A StoreRaw after this line does not reach this
        // window, only the next MakeForm, which is how the recent-files, close and font tests
        // check the next start.
        auto form = std::make_unique<TMainForm>(ReadSettingsAtStart(o.ProgramFolder), o);
        // Shown so that isVisible() reports the widgets' own visibility; on a hidden window every
        // child would report false.
        form->show();
        return form;
    }
    // Turns off the start-up timer, which otherwise shows the open dialog on its own and adds a
    // request to dialogs.OpenRequests in the middle of a test.
    static MainFormOptions NoTimer()
    {
        MainFormOptions o;
        o.StartUpTimer = false;
        return o;
    }
    // Looks a child up by objectName and defaults to QAction because most lookups are menu items.
    // A missing name stops the whole run with qFatal instead of leading to a null dereference
    // later.
    template <class T = QAction> static T* Find(const TMainForm& f, const char* name)
    {
        T* found = f.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child named %s", name);
        return found;
    }
    // Writes the bytes under the temporary folder, subfolders included (as in "Lieder/Hello.mid"),
    // and returns the path WriteFile gives back. The default content is LyricSong(), the song most
    // tests open.
    QString Song(const QString& name, const Bytes& bytes = LyricSong()) { return WriteFile(dir->filePath(name), bytes); }
    // The answer is set before the menu action fires, so the window's open handler receives
    // exactly this path. An empty path still makes the window issue a request, which
    // openDialogOffersTheLastFolder relies on.
    void OpenByDialog(TMainForm& f, const QString& file)
    {
        dialogs.FileToChoose = file;
        Find(f, "MainMenu_DateiOeffnen")->trigger();
    }

private slots:
    // QtTest calls init() before every test function and again before every data row, so rows
    // never share answers or files.
    void init() { StartWindowTest(dialogs, dir); }

    // Each row yields two test rows, one German and one English. Where the third column repeats
    // the second, as for the history, the styles and the popup's MTC item, the caption is the same
    // in both languages.
    void captions_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const QList<std::array<const char*, 3>> rows = {
            {"MainMenu_Datei", " Datei ", "File"},
            {"MainMenu_DateiOeffnen", "Öffnen", "Open"},
            {"MainMenu_DateiHistory", "Zuletzt verwendet", "Zuletzt verwendet"},
            {"MainMenu_DateiSpeichern", "Speichern", "Save"},
            {"MainMenu_DateiSpeichernUnter", "Speichern unter", "Save as ..."},
            {"MainMenu_DateiProgrammBeenden", "Programm beenden", "Exit"},
            {"MainMenu_Text", " Text ", " Text "},
            {"MainMenu_TextImportChords", "Akkorde importieren", "Import chords"},
            {"MainMenu_TextEditChords", "Akkorde bearbeiten", "Edit chords"},
            {"MainMenu_TextExtrChords", "Akkordzeilen entfernen", "Remove chords"},
            {"MainMenu_TextEditMTC", "Bearbeiten mit MTC", "Edit with MTC"},
            {"MainMenu_TextExtrPunct", "Satzzeichen entfernen", "Remove punctuation"},
            {"MainMenu_TextPrint", "Text drucken", "Print text"},
            {"MainMenu_TextSpeichern", "Text speichern", "Save text"},
            {"MainMenu_TextOffset", "Lyrics zeitlich verschieben", "Lyrics offset"},
            {"MainMenu_TextSchriftAuswahl", "Schrift auswählen", "Font"},
            {"MainMenu_Options", " Einstellungen ", "Options"},
            {"MainMenu_Styles", " Styles ", " Styles "},
            {"MainMenu_StylesDark", "Dunkel", "Dunkel"},
            {"MainMenu_StylesLight", "Hell", "Hell"},
            {"MainMenu_Help", " Hilfe ", "Help"},
            {"MainMenu_HelpManual", "Bedienungsanleitung", "Manual"},
            {"MainMenu_HelpInfo", "Info über Lyravane 2", "About Lyravane 2"},
            {"PopupMenu_TextEditChords", "Akkorde bearbeiten", "Edit chords"},
            {"PopupMenu_TextEditMTC", "Text bearbeiten mit MTC", "Text bearbeiten mit MTC"},
        };
        // The row name carries the language and the object name, so a failing row names the item
        // at once, for example "en MainMenu_DateiOeffnen".
        for (const auto& r : rows) {
            QTest::addRow("de %s", r[0]) << "de" << r[0] << QString::fromUtf8(r[1]);
            QTest::addRow("en %s", r[0]) << "en" << r[0] << QString::fromUtf8(r[2]);
        }
    }
    // The language is stored before the window is built, because it is read only at start-up.
    void captions()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        StoreRaw("Lang", lang);
        auto f = MakeForm(NoTimer());
        // CurrLanguage() reports the German names "Deutsch" and "Englisch", whichever language the
        // interface uses.
        QCOMPARE(f->CurrLanguage(), lang == "de" ? QString("Deutsch") : QString("Englisch"));
        // Find takes a const char*, so the QString from the data row is converted to Latin-1
        // first.
        QCOMPARE(Find(*f, name.toLatin1().constData())->text(), caption);
    }

    // Compares the order of items and the places of the separators, not their captions. The Text
    // menu's last two items, the encoding choice and the karaoke-marks switch, are checked here
    // only for where they stand.
    void menuSeparatorsStandWhereTheyBelong()
    {
        auto f = MakeForm(NoTimer());
        // Maps each action to its objectName and each separator to "-", so one list comparison
        // covers the order and the grouping.
        auto layout = [&](const char* menu) {
            QStringList items;
            for (QAction* a : Find<QMenu>(*f, menu)->actions())
                items << (a->isSeparator() ? QString("-") : a->objectName());
            return items;
        };
        QCOMPARE(layout("MainMenu_Datei"),
                 QStringList({"MainMenu_DateiOeffnen", "MainMenu_DateiHistory", "-", "MainMenu_DateiSpeichern",
                              "MainMenu_DateiSpeichernUnter", "-", "MainMenu_DateiProgrammBeenden"}));
        QCOMPARE(layout("MainMenu_Text"),
                 QStringList({"MainMenu_TextImportChords", "-", "MainMenu_TextEditChords", "MainMenu_TextExtrChords", "-",
                              "MainMenu_TextEditMTC", "MainMenu_TextExtrPunct", "-", "MainMenu_TextPrint",
                              "MainMenu_TextSpeichern", "-", "MainMenu_TextOffset", "MainMenu_TextSchriftAuswahl", "-",
                              "MainMenu_TextEncoding", "MainMenu_TextKaraokeMarks"}));
        QCOMPARE(layout("MainMenu_Help"), QStringList({"MainMenu_HelpManual", "-", "MainMenu_HelpInfo"}));
    }

    // Whatever is stored decides over the system locale: "en" wins on a German system and "de"
    // wins on an American one. A stored name beginning "Deutsch" counts as German and "Englisch"
    // counts as English. With nothing stored, de_AT gives German while en_US and fr_FR give
    // English.
    void languageRule_data()
    {
        // A QVariant column, so that an invalid variant, meaning no stored value, stays distinct
        // from any stored string.
        QTest::addColumn<QVariant>("lang"); // invalid: no stored value
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("german");
        QTest::newRow("en") << QVariant("en") << "de_DE" << false;
        QTest::newRow("de") << QVariant("de") << "en_US" << true;
        QTest::newRow("a German name") << QVariant("Deutsch (Österreich)") << "en_US" << true;
        QTest::newRow("another name") << QVariant("Englisch") << "de_DE" << false;
        QTest::newRow("missing, English (United States)") << QVariant() << "en_US" << false;
        QTest::newRow("missing, German (Austria)") << QVariant() << "de_AT" << true;
        QTest::newRow("missing, French") << QVariant() << "fr_FR" << false;
    }
    void languageRule()
    {
        QFETCH(QVariant, lang);
        QFETCH(QString, system);
        QFETCH(bool, german);
        // Turns the invalid variant into std::nullopt, the missing setting that
        // LanguageFromSetting receives.
        const std::optional<QString> stored = lang.isValid() ? std::optional<QString>(lang.toString()) : std::nullopt;
        QCOMPARE(LanguageFromSetting(stored, QLocale(system)) == lv::Language::German, german);
    }

    // A fresh window with no settings and no song: every named control exists, the song-dependent
    // commands are off, and the view has the fixed font the chord columns need.
    void startsEmptyWithEveryControl()
    {
        auto f = MakeForm(NoTimer());
        // QVERIFY2 takes the name as its message, so a missing widget is reported by name.
        for (const char* name : {"PanelTop", "Logo", "PlayLED", "Btn_Play", "Btn_Stop", "Btn_Rew", "Btn_Frwd",
                                 "L_SongPosition", "L_LyricsOffset", "L_Volume", "PanelSlider", "PosSlider", "E_BaseDir",
                                 "Btn_Go", "PanelLeft", "PanelRight", "PanelBottom", "MyMemo", "PrintMemo",
                                 "PanelVolume", "VolSlider", "LB_StylesDark", "LB_StylesLight", "PopupMenu_Text"})
            QVERIFY2(f->findChild<QWidget*>(name), name);
        QCOMPARE(f->windowTitle(), QString(" Lyravane 2"));
        QCOMPARE(f->CurrLanguage(), QString("Englisch")); // no "Lang": the system's, en_US here
        // Matches the no-geometry case; storedGeometryPlacesTheWindow covers the stored case.
        QCOMPARE(f->size(), QSize(640, 480)); // no stored geometry: the designed size, centred
        // These widgets exist but start hidden, checked one by one with the name as the failure
        // text.
        for (const char* hidden : {"E_BaseDir", "Btn_Go", "L_Volume", "PanelVolume", "PrintMemo"})
            QVERIFY2(!Find<QWidget>(*f, hidden)->isVisible(), hidden);
        QVERIFY(Find(*f, "MainMenu_DateiOeffnen")->isEnabled());
        // Saving needs a song, and so does the whole Text menu below.
        QVERIFY(!Find(*f, "MainMenu_DateiSpeichern")->isEnabled());
        QVERIFY(!Find(*f, "MainMenu_Text")->isEnabled());
        QVERIFY(!Find(*f, "MainMenu_TextSchriftAuswahl")->isVisible());
        // The history item stays hidden while the fresh settings hold no recent files;
        // openShowsTheSongsPage shows it after one opening.
        QVERIFY(!Find(*f, "MainMenu_DateiHistory")->isVisible());
        QVERIFY(Find(*f, "MainMenu_Options")->isEnabled());
        // The volume slider's starting value with no stored setting.
        QCOMPARE(Find<TNewTrackBar>(*f, "VolSlider")->value(), 30);
        // The position slider's dynamic MouseIsDown property starts false, meaning no drag is in
        // progress.
        QCOMPARE(Find<TNewTrackBar>(*f, "PosSlider")->property("MouseIsDown").toBool(), false);

        auto* memo = Find<QPlainTextEdit>(*f, "MyMemo");
        // Read-only and unwrapped, so the chord line keeps its columns above the lyric line.
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(memo->font().family(), QString("Courier New"));
        // QFontInfo checks the font actually resolved, not only the requested family, so a
        // substitute font still has to be fixed-pitch.
        QVERIFY(QFontInfo(memo->font()).fixedPitch());
        QCOMPARE(memo->font().pointSize(), 12);
        QVERIFY(memo->font().bold());
        // The selection stays visible when the view loses the focus.
        QCOMPARE(memo->palette().color(QPalette::Inactive, QPalette::Highlight),
                 memo->palette().color(QPalette::Active, QPalette::Highlight));
    }

    // Left and top are stored as integers; width and height are stored as text. "400.7" gives a
    // height of 400, not 401, so the fraction is cut off rather than rounded.
    void storedGeometryPlacesTheWindow()
    {
        StoreRaw("MainFormLeft", 20);
        StoreRaw("MainFormTop", 30);
        StoreRaw("MainFormWidth", "500");
        StoreRaw("MainFormHeight", "400.7");
        auto f = MakeForm(NoTimer());
        QCOMPARE(f->size(), QSize(500, 400));
        QCOMPARE(f->pos(), QPoint(20, 30));
    }

    void startUpTimerShowsTheOpenDialog()
    {
        auto f = MakeForm();
        // Right after construction no request has been made yet: the timer fires later, and QTRY
        // waits up to 3000 ms for exactly one request.
        QVERIFY(dialogs.OpenRequests.empty());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.OpenRequests.size(), size_t(1), 3000);
        const OpenFileRequest& r = dialogs.OpenRequests[0];
        // The caption stays German even though, with nothing stored, this test runs with the
        // English interface.
        QCOMPARE(r.Title, QString("Datei laden"));
        // The program's folder holds no songs: a first start offers the demo song's.
        QCOMPARE(r.Folder, QString(LYRA_DATA_DIR "/demo"));
        // Two filters separated by ";;", MIDI files first, so they are the ones preselected.
        QCOMPARE(r.Filter, QString("Midi Dateien (*.mid);;Alle Dateien (*.*)"));
    }

    // Once a song was opened, its folder is the one offered.
    void openDialogOffersTheLastFolder()
    {
        // Opens one song from a subfolder, then asks again with an empty answer only to read the
        // folder the second request offers.
        auto f = MakeForm(NoTimer());
        OpenByDialog(*f, Song("Lieder/Hello.mid"));
        OpenByDialog(*f, QString());
        QCOMPARE(dialogs.OpenRequests.back().Folder, dir->filePath("Lieder"));
    }

    // A message box is wide enough for its caption, also with a short text: the title bar does
    // not cut the program's name.
    void messageBoxShowsItsWholeCaption()
    {
        // Switches to the real dialogs. Message() then runs a modal loop until the single-shot
        // timer below reads the box and accepts it.
        SetDialogs(nullptr); // the real boxes
        auto f = MakeForm(NoTimer());
        int width = 0;
        QString caption;
        // Fires inside the box's modal loop. If no message box is active after 50 ms it returns
        // and leaves width and caption empty, so the checks below fail instead of hanging.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            width = box->width();
            caption = box->windowTitle();
            box->accept();
        });
        CurrentDialogs().Message(f.get(), TMainForm::kTitle, "Dies ist kein Midifile", Dialogs::Icon::None);
        // Put back before any check, because a failing QCOMPARE returns from the test at once.
        SetDialogs(&dialogs);
        QCOMPARE(caption, QString(" Lyravane 2"));
        // the caption beside a title bar's icon and three buttons
        QVERIFY2(width >= f->fontMetrics().horizontalAdvance(caption) + 3 * 32 + 24, qPrintable(QString::number(width)));
    }

    // With FileToOpen set the song is opened at start and the start-up open dialog is never shown,
    // even though the timer stays on.
    void songOnTheCommandLineIsOpenedInsteadOfTheDialog()
    {
        MainFormOptions o;
        o.FileToOpen = Song("Demo.mid");
        auto f = MakeForm(o);
        // Opening from the command line happens after construction, so the check waits for it for
        // up to 3000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(f->MidiFileLoaded(), 3000);
        // Leaves extra time in which a late start-up dialog would have been recorded, before
        // checking that none was.
        QTest::qWait(400);
        QVERIFY(dialogs.OpenRequests.empty());
    }

    void openShowsTheSongsPage()
    {
        StoreRaw("Lang", "de");
        auto f = MakeForm(NoTimer());
        const QString file = Song("Lieder/Hello.mid");
        OpenByDialog(*f, file);
        QVERIFY(f->MidiFileLoaded());
        const QString page = Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText();
        // The page shown is the document's own PageText(), converted to a QString unchanged.
        QCOMPARE(page, QString::fromStdString(f->Document().PageText()));
        QCOMPARE(page, QString("Hello world\nsing along\n"));
        // The caption is the program name, " - ", then the full path of the song.
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + file);
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->text(), QString("1:01"));
        QCOMPARE(Find<TNewTrackBar>(*f, "PosSlider")->toolTip(), QString("0 ms"));
        QVERIFY(Find(*f, "MainMenu_Text")->isEnabled());
        QVERIFY(Find(*f, "MainMenu_TextEditMTC")->isEnabled());
        QVERIFY(Find(*f, "MainMenu_TextPrint")->isEnabled());
        QCOMPARE(Find(*f, "PopupMenu_TextEditMTC")->text(), QString("Bearbeiten mit MTC"));
        QVERIFY(Find(*f, "MainMenu_DateiHistory")->isVisible());
        // The first recent-files item shows the full path; with one song opened, the second item
        // stays hidden.
        QCOMPARE(Find(*f, "MainMenu_DateiMidifile1")->text(), file);
        QVERIFY(!Find(*f, "MainMenu_DateiMidifile2")->isVisible());
        // The recent list is stored as one string; with several files they are joined by tabs, as
        // recentFiles shows.
        QCOMPARE(StoredRaw("LastMidifilesList").toString(), file);
        // The folder keeps its case: Linux file names are case-sensitive.
        QCOMPARE(StoredRaw("LastMidiPathSource").toString(), dir->filePath("Lieder"));
    }

    // Text > Encoding and the karaoke-marks switch store their choice and open the song again,
    // read the new way.
    void readingChoicesReopenTheSong()
    {
        // The lyric pieces are 240 ticks apart at 480 ticks per quarter, so a new piece comes
        // every half beat.
        auto f = MakeForm(NoTimer());
        Track t;
        t.Tempo(0, 500000);
        // "Привет мир и снова" in Windows-1251, with two lines marked by a leading "<".
        for (const char* piece : {"\xCF\xF0\xE8", "\xE2\xE5\xF2 ", "<\xEC\xE8\xF0 ", "<\xE8 ", "\xF1\xED\xEE\xE2\xE0"})
            t.Lyric(240, piece);
        t.End(480);
        OpenByDialog(*f, Song("cyrillic.mid", Smf(0, 480, {t})));
        auto page = [&] { return Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText(); };
        // Captures the automatic reading so that switching back can be compared with it.
        const QString automatic = page();

        // The encoding is part of the action's object name. Triggering it stores the choice and
        // reads the song again with that encoding.
        Find(*f, "MainMenu_TextEncoding_WINDOWS-1251")->trigger();
        QCOMPARE(StoredRaw("LyricsEncoding").toString(), QString("WINDOWS-1251"));
        QVERIFY(f->MidiFileLoaded());
        QCOMPARE(page(), QString::fromUtf8("Привет <мир <и снова\n"));

        // With the marks on, each leading "<" begins a new line, so "Привет <мир <и снова" becomes
        // three lines and the marks themselves disappear.
        Find(*f, "MainMenu_TextKaraokeMarks")->trigger();
        QCOMPARE(StoredRaw("KaraokeMarks").toBool(), true);
        QCOMPARE(page(), QString::fromUtf8("Привет\nмир\nи снова\n"));

        // The marks are turned off again before returning to automatic, so the page can equal the
        // very first reading.
        Find(*f, "MainMenu_TextKaraokeMarks")->trigger();
        Find(*f, "MainMenu_TextEncoding_auto")->trigger();
        QCOMPARE(StoredRaw("LyricsEncoding").toString(), QString("auto"));
        QCOMPARE(page(), automatic);
    }

    // Every lyric event here is a whole line ending in "\r", one per 480 ticks, which the window
    // reports as line-synchronised.
    void lineSynchronisedLyricsAreReported()
    {
        StoreRaw("Lang", "de");
        auto f = MakeForm(NoTimer());
        Track t;
        t.Tempo(0, 500000);
        for (const char* line : {"Amazing grace\r", "how sweet\r", "the sound\r", "that saved\r", "a wretch\r"})
            t.Lyric(480, line);
        t.End(480);
        OpenByDialog(*f, Song("lines.mid", Smf(0, 480, {t})));
        QVERIFY(f->MidiFileLoaded()); // opening goes on after the notice
        // Exactly one notice. Its "\r" is the line break within the message text.
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Messages[0].Text, QString("Die Lyrics in diesem Midifile sind zeilenweise synchronisiert\r"
                                                   "und somit nicht geeignet zum Einfügen von Akkorde!"));
    }

    // A song with no lyrics still gets a page, so it can be edited with MTC, while chord editing
    // stays off.
    void songWithoutLyricsCanBeEditedWithMtc()
    {
        auto f = MakeForm(NoTimer());
        OpenByDialog(*f, Song("grid.mid", SongWithoutLyrics()));
        QVERIFY(f->MidiFileLoaded());
        QVERIFY(!Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText().isEmpty());
        QVERIFY(Find(*f, "MainMenu_TextEditMTC")->isEnabled());
        QVERIFY(!Find(*f, "MainMenu_TextEditChords")->isEnabled());
    }

    // A file that does not open never costs the song on screen: the user reads why (the reading
    // error's own text) and the song stays as it was, page, title, commands and all.
    void failedOpenTellsWhy_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << "de" << "Fehler in der Mididatei: Datei zu kurz!";
        QTest::newRow("English") << "en" << "Error: midi file too short!";
    }

    void failedOpenTellsWhy()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        StoreRaw("Lang", lang);
        auto f = MakeForm(NoTimer());
        const QString good = Song("good.mid");
        OpenByDialog(*f, good);
        QVERIFY(f->MidiFileLoaded());
        const QString page = Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText();
        // 23 zero bytes, which the reader rejects with the too-short error named in the data row.
        Bytes shortFile(23, 0);
        OpenByDialog(*f, Song("short.mid", shortFile));
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Messages[0].Text, text);
        // Run twice, after the failed menu opening and after the failed drop, so both paths are
        // held to the same check.
        auto keptTheGoodSong = [&] {
            QVERIFY(f->MidiFileLoaded());
            QCOMPARE(f->MidiFileName(), good);
            QCOMPARE(f->windowTitle(), " Lyravane 2 - " + good);
            QCOMPARE(Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText(), page);
            QVERIFY(Find(*f, "MainMenu_Text")->isEnabled());
            QVERIFY(Find(*f, "MainMenu_TextEditMTC")->isEnabled());
            QCOMPARE(Find(*f, "MainMenu_DateiMidifile1")->text(), good); // not a recent file
        };
        keptTheGoodSong();
        // No busy cursor is left behind by the failed reading.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The player's keyboard commands are back on after the failure.
        QVERIFY(!f->IgnorePlayerCommands());

        // The same file dropped on the window: told as well, and the song stays.
        f->DropFiles({dir->filePath("short.mid")});
        QCOMPARE(dialogs.Messages.size(), size_t(2));
        QCOMPARE(dialogs.Messages[1].Text, text);
        keptTheGoodSong();
    }

    // Without a song before, a file that does not open leaves the window empty.
    void failedFirstOpenLeavesTheWindowEmpty()
    {
        // The same short file as in failedOpenTellsWhy, but with no song before it.
        auto f = MakeForm(NoTimer());
        OpenByDialog(*f, Song("short.mid", Bytes(23, 0)));
        QVERIFY(!f->MidiFileLoaded());
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(f->windowTitle(), QString(" Lyravane 2"));
        QVERIFY(Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText().isEmpty());
        QVERIFY(!Find(*f, "MainMenu_Text")->isEnabled());
    }

    // Qt's own buttons and dialogs speak the interface language.
    void standardButtonsFollowTheLanguage_data()
    {
        // The captions come from Qt's own translation. "&Ja" and "&Yes" keep the ampersand that
        // marks the keyboard accelerator.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << "de" << "&Ja" << "Abbrechen";
        QTest::newRow("English") << "en" << "&Yes" << "Cancel";
    }

    void standardButtonsFollowTheLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, yes);
        QFETCH(QString, cancel);
        StoreRaw("Lang", lang);
        auto f = MakeForm(NoTimer());
        // A plain QMessageBox with the window as parent, built directly with no dialog layer, so
        // only Qt's translation is checked.
        QMessageBox box(f.get());
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
    }

    void saveAsWritesTheChosenFormatAndBecomesTheSong()
    {
        auto f = MakeForm(NoTimer());
        const QString original = Song("orig.mid");
        OpenByDialog(*f, original);
        QVERIFY(Find(*f, "MainMenu_DateiSpeichern")->isEnabled());
        const QString copy = dir->filePath("copy.mid");
        // SaveAnswer is a path and a filter index. Index 1 picks "Midi Format 1" even though the
        // dialog proposed index 0.
        dialogs.SaveAnswer = {copy, 1};
        Find(*f, "MainMenu_DateiSpeichernUnter")->trigger();
        const SaveFileRequest& r = dialogs.SaveRequests.at(0);
        QCOMPARE(r.Title, QString("Datei speichern"));
        QCOMPARE(r.Filters, QStringList({"Midi Format 0 (*.mid)", "Midi Format 1 (*.mid)"}));
        // Index 0 is the proposal because the song opened is format 0, the song's own format.
        QCOMPARE(r.SelectedFilter, 0); // the song's own format
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + copy);
        // The copy becomes the current song and the top recent entry.
        QCOMPARE(Find(*f, "MainMenu_DateiMidifile1")->text(), copy);
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The first 14 bytes are the MIDI header chunk: "MThd", a 4-byte length, then the format
        // as a big-endian 16-bit value. Byte 9 is its low byte.
        const QByteArray head = saved.read(14);
        QCOMPARE(head.left(4), QByteArray("MThd"));
        QCOMPARE(int(head[9]), 1); // format 1 as chosen
        const QString page = Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText();
        // Reading the copy back gives the same page, so the format change kept the lyrics.
        OpenByDialog(*f, copy);
        QCOMPARE(Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText(), page);

        // A folder that does not exist: the user is told, the song stays what it was.
        dialogs.SaveAnswer = {dir->filePath("no/such/folder/x.mid"), 0};
        Find(*f, "MainMenu_DateiSpeichernUnter")->trigger();
        // A save that cannot be written brings one message, and the caption still names the copy,
        // not the failed path.
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QVERIFY(!dialogs.Messages[0].Text.isEmpty());
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + copy);
    }

    void saveTextWritesThePage()
    {
        auto f = MakeForm(NoTimer());
        OpenByDialog(*f, Song("words.mid"));
        const QString target = dir->filePath("words.txt");
        dialogs.SaveAnswer = {target, 0};
        Find(*f, "MainMenu_TextSpeichern")->trigger();
        const SaveFileRequest& r = dialogs.SaveRequests.at(0);
        // The title has a leading space, like the window caption.
        QCOMPARE(r.Title, QString(" Text speichern"));
        // The proposal is the song's own path with .txt instead of .mid.
        QCOMPARE(r.InitialPath, target); // the song's name with .txt
        QCOMPARE(r.Filters, QStringList({"Textdateien (*.txt)", "Alle Dateien (*.*)"}));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly | QIODevice::Text));
        // Trimmed on both sides, so a line end at the end of the file does not matter.
        QCOMPARE(QString::fromUtf8(saved.readAll()).trimmed(), Find<QPlainTextEdit>(*f, "MyMemo")->toPlainText().trimmed());
        QCOMPARE(f->TextFileName(), target);
    }

    // The list keeps nine entries, newest first. Opening song0 to song9 keeps 9 down to 1, and
    // song0 falls off. Reopening song5 moves it to the top without a duplicate: 5, 9, 8, 7, 6, 4,
    // 3, 2, 1.
    void recentFiles()
    {
        auto f = MakeForm(NoTimer());
        QStringList files;
        for (int i = 0; i < 10; ++i)
            files << Song(QString("song%1.mid").arg(i));
        for (const QString& file : files)
            OpenByDialog(*f, file);
        OpenByDialog(*f, files[5]); // again: moves to the top, no second entry
        QStringList expected{files[5], files[9], files[8], files[7], files[6], files[4], files[3], files[2], files[1]};
        // The stored form of the list is tab-separated, in the order of the menu.
        QCOMPARE(StoredRaw("LastMidifilesList").toString().split('\t'), expected);
        for (int k = 1; k <= 9; ++k) {
            QAction* item = Find(*f, QString("MainMenu_DateiMidifile%1").arg(k).toLatin1().constData());
            QCOMPARE(item->text(), expected[k - 1]);
            QVERIFY(item->isVisible());
        }
        // An entry whose file went away does nothing when chosen.
        QFile::remove(files[9]);
        // Entry 2 is song9, whose file was just removed, so the title stays on song5.
        Find(*f, "MainMenu_DateiMidifile2")->trigger();
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + files[5]);
        // Entry 3 is song8, which still exists and opens; it now moves to the top of the list.
        Find(*f, "MainMenu_DateiMidifile3")->trigger();
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + files[8]);

        // The next start drops the missing file from the list.
        auto next = MakeForm(NoTimer());
        QCOMPARE(Find(*next, "MainMenu_DateiMidifile1")->text(), files[8]);
        QCOMPARE(Find(*next, "MainMenu_DateiMidifile2")->text(), files[5]);
        QVERIFY(!Find(*next, "MainMenu_DateiMidifile9")->isVisible());
    }

    void dropping_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message");
        QTest::newRow("de") << "de" << "Dies ist kein Midifile";
        QTest::newRow("en") << "en" << "This is no midi file";
    }
    void dropping()
    {
        QFETCH(QString, lang);
        QFETCH(QString, message);
        StoreRaw("Lang", lang);
        auto f = MakeForm(NoTimer());
        // Holds the same song bytes as the .mid files, yet is refused with the message, so the
        // refusal comes from the name and not the content.
        const QString text = Song("notes.txt");
        const QString midi = Song("first.mid");
        // Only the first dropped file is looked at, so the valid MIDI file after it is not opened.
        f->DropFiles({text, midi}); // only the first counts
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Messages[0].Text, message);
        QVERIFY(!f->MidiFileLoaded());

        const QString second = Song("second.mid");
        // The first file is a MIDI file and opens; the second is ignored.
        f->DropFiles({midi, second});
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + midi);
        // A missing file is passed over without a message, so the count stays at one.
        f->DropFiles({dir->filePath("gone.mid")}); // a missing file changes nothing
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + midi);
        QCOMPARE(dialogs.Messages.size(), size_t(1));
    }

    void handOverOpensOnlyAnExistingMidiFile()
    {
        auto f = MakeForm(NoTimer());
        const QString midi = Song("handed.mid");
        // Lines end in "\r\n". A relative name is not opened.
        f->HandOver("relative.mid\r\n");
        QVERIFY(!f->MidiFileLoaded());
        // Only the first line ending in .mid is tried. It is missing, so the existing song after
        // it stays unopened.
        f->HandOver(dir->filePath("missing.mid") + "\r\n" + midi + "\r\n"); // the first .mid line decides
        QVERIFY(!f->MidiFileLoaded());
        // Lines that are not .mid files, an option and a text file, are skipped before the song is
        // found.
        f->HandOver("--verbose\r\n" + dir->filePath("notes.txt") + "\r\n" + midi + "\r\n");
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + midi);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No keeps the program open and stores nothing") << false;
        QTest::newRow("Yes stores the placement") << true;
    }
    void closeQuestion()
    {
        QFETCH(bool, answer);
        StoreRaw("Lang", "en");
        auto f = MakeForm(NoTimer());
        // Moved and resized first, so the "Yes" row can find this placement stored.
        f->resize(700, 500);
        f->move(40, 50);
        dialogs.Answers = {answer};
        // Sent directly instead of calling close(), so isAccepted() shows the answer: accepted on
        // Yes, ignored on No.
        QCloseEvent close;
        QApplication::sendEvent(f.get(), &close);
        QCOMPARE(close.isAccepted(), answer);
        QCOMPARE(dialogs.Questions.size(), size_t(1));
        QCOMPARE(dialogs.Questions[0].Text, QString("Terminate program?"));
        QCOMPARE(dialogs.Questions[0].Caption, QString(" Lyravane 2"));
        // The question does not leave the player's keys off, whichever answer was given.
        QVERIFY(!f->IgnorePlayerCommands());
        if (!answer) {
            // On No, no window placement is written, the import window's included.
            for (const char* name : {"MainFormLeft", "MainFormTop", "MainFormWidth", "MainFormHeight", "ImportChordsFormLeft"})
                QVERIFY2(!KeyInRegistry(name), name);
            return;
        }
        // Left and top are read back as integers; width and height are text parsed as numbers, the
        // same forms storedGeometryPlacesTheWindow writes.
        QCOMPARE(ReadIntFromReg("MainFormLeft", 0), f->x());
        QCOMPARE(ReadIntFromReg("MainFormTop", 0), f->y());
        QCOMPARE(*TextToReal(ReadStrFromReg("MainFormWidth", {})), 700.0);
        QCOMPARE(*TextToReal(ReadStrFromReg("MainFormHeight", {})), 500.0);
        // The import window's place, never shown: where it would open.
        QCOMPARE(ReadIntFromReg("ImportChordsFormLeft", -1), FindNamed(*f, "ImportChordsForm")->x());
        // A window built next, still inside this test, reads the stored size.
        auto next = MakeForm(NoTimer());
        QCOMPARE(next->size(), QSize(700, 500));
    }

    void styleMenus()
    {
        auto f = MakeForm(NoTimer());
        auto ticked = [&] {
            QStringList names;
            for (const char* menu : {"MainMenu_StylesDark", "MainMenu_StylesLight"})
                for (QAction* a : Find<QMenu>(*f, menu)->actions())
                    if (a->isChecked())
                        names << a->text();
            return names;
        };
        // 31 dark and 30 light entries, 61 in all, the same total as the style name lists in
        // everyStyleHasItsOwnLook.
        QCOMPARE(Find<QMenu>(*f, "MainMenu_StylesDark")->actions().size(), 31);
        QCOMPARE(Find<QMenu>(*f, "MainMenu_StylesLight")->actions().size(), 30);
        // With nothing stored, one style is ticked across both menus: the start look.
        QCOMPARE(ticked(), QStringList({"Sapphire Kamri"}));

        QAction* jet = nullptr;
        for (QAction* a : Find<QMenu>(*f, "MainMenu_StylesDark")->actions())
            if (a->text() == "Jet")
                jet = a;
        jet->trigger();
        QCOMPARE(ticked(), QStringList({"Jet"}));
        // Choosing the style sets the application-wide palette, compared here by its Window
        // colour.
        QCOMPARE(ActiveStyleName(), QString("Jet"));
        QCOMPARE(QApplication::palette().color(QPalette::Window), StylePalette("Jet").color(QPalette::Window));
        QCOMPARE(StoredRaw("StyleDarkToLoad").toString(), QString("Jet"));
        // The light choice is stored as empty when a dark style is chosen, so only one of the two
        // keys holds a name.
        QCOMPARE(StoredRaw("StyleLightToLoad").toString(), QString());
        // Black text would vanish on the dark look: the view shows the look's text colour.
        auto* memo = Find<QPlainTextEdit>(*f, "MyMemo");
        // Lightness runs from 0 to 255; the gap of more than 96 between text and background holds
        // on the dark look.
        QVERIFY(qAbs(memo->palette().color(QPalette::Text).lightness() - memo->palette().color(QPalette::Base).lightness()) > 96);
    }

    // With both keys set the light style is the one applied, and only it is ticked.
    void bothStoredStylesLetTheLightOneWin()
    {
        StoreRaw("StyleDarkToLoad", "Obsidian");
        StoreRaw("StyleLightToLoad", "Coral");
        auto f = MakeForm(NoTimer());
        QCOMPARE(ActiveStyleName(), QString("Coral"));
        QStringList ticked;
        for (const char* menu : {"MainMenu_StylesDark", "MainMenu_StylesLight"})
            for (QAction* a : Find<QMenu>(*f, menu)->actions())
                if (a->isChecked())
                    ticked << a->text();
        QCOMPARE(ticked, QStringList({"Coral"}));
    }

    // An unknown stored name does not change the look; the start style stays.
    void unknownStoredStyleKeepsTheStartLook()
    {
        StoreRaw("StyleDarkToLoad", "Neon Nonsense");
        auto f = MakeForm(NoTimer());
        QCOMPARE(ActiveStyleName(), QString("Sapphire Kamri"));
    }

    void everyStyleHasItsOwnLook()
    {
        QSet<QString> faces;
        // The face of a palette is the names of four of its colours, joined by spaces. Two styles
        // count as alike only when all four colours match.
        auto face = [](const QPalette& p) {
            QStringList c;
            for (auto role : {QPalette::Window, QPalette::Base, QPalette::Text, QPalette::Highlight})
                c << p.color(role).name();
            return c.join(' ');
        };
        for (const QString& name : DarkStyleNames()) {
            // The dark styles have a Window lightness below 128 and the light ones above it, so a
            // style at exactly 128 fails either check.
            QVERIFY2(StylePalette(name).color(QPalette::Window).lightness() < 128, qPrintable(name));
            faces << face(StylePalette(name));
        }
        for (const QString& name : LightStyleNames()) {
            QVERIFY2(StylePalette(name).color(QPalette::Window).lightness() > 128, qPrintable(name));
            faces << face(StylePalette(name));
        }
        // As many distinct faces as styles means no two styles share all four colours.
        QCOMPARE(faces.size(), DarkStyleNames().size() + LightStyleNames().size());
        QCOMPARE(DarkStyleNames().size() + LightStyleNames().size(), 61);
    }

    void fontRule_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("message");
        QTest::newRow("de") << "de"
                            << "Die Schriftart sollte von \"Courier New\" nicht verändert werden\r"
                               "da ansonsten die Verteilung der Akkorde nicht mehr pasen würde.";
        QTest::newRow("en") << "en"
                            << "The font should not be changed from \"Courier New\"\r"
                               "else the chords position will not match anymore.";
    }
    void fontRule()
    {
        QFETCH(QString, lang);
        QFETCH(QString, message);
        StoreRaw("Lang", lang);
        auto f = MakeForm(NoTimer());
        // The dialog's answer is a different family, size and weight; only the family is refused.
        dialogs.FontToChoose = QFont("Arial", 14, QFont::Bold);
        // The menu item is hidden (an invisible action cannot be triggered): call its handler.
        f->MainMenu_TextSchriftAuswahlClick();
        // The dialog opens with the font the view has now.
        QCOMPARE(dialogs.FontDialogInitial.at(0).family(), QString("Courier New"));
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Text, message);
        // The view keeps Courier New but takes the size and the weight chosen, 14 and bold.
        const QFont shown = Find<QPlainTextEdit>(*f, "MyMemo")->font();
        QCOMPARE(shown.family(), QString("Courier New"));
        QCOMPARE(shown.pointSize(), 14);
        QVERIFY(shown.bold());
        QCOMPARE(StoredRaw("FontName").toString(), QString("Courier New"));
        QCOMPARE(ReadIntFromReg("FontSize", 0), 14);
        QVERIFY(ReadBoolFromReg("FontStyleBold", false));
        // The font height is stored as a negative number.
        QVERIFY(ReadIntFromReg("FontHeight", 0) < 0);
        // The next start shows the stored font.
        auto next = MakeForm(NoTimer());
        QCOMPARE(Find<QPlainTextEdit>(*next, "MyMemo")->font().pointSize(), 14);
    }

    void cancelledFontDialogStoresNothing()
    {
        auto f = MakeForm(NoTimer());
        // An empty optional makes FakeDialogs answer as if the dialog were cancelled.
        dialogs.FontToChoose.reset();
        f->MainMenu_TextSchriftAuswahlClick();
        // The dialog was shown once, but cancelling brings no warning and stores no font setting.
        QCOMPARE(dialogs.FontDialogInitial.size(), size_t(1));
        QVERIFY(dialogs.Messages.empty());
        QVERIFY(!KeyInRegistry("FontName"));
        QVERIFY(!KeyInRegistry("FontSize"));
    }

    // Every command that opens a file or font dialog keeps the player's keys off while the
    // dialog is open, and gives them back when the user cancels (the handler returns early) and
    // when the dialog fails (an exception leaves the handler).
    void dialogsGiveThePlayerCommandsBack_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fails");
        for (const char* command : {"MainMenu_DateiOeffnen", "MainMenu_DateiSpeichernUnter", "MainMenu_TextSpeichern",
                                    "MainMenu_TextSchriftAuswahl"}) {
            QTest::addRow("%s cancelled", command) << command << false;
            QTest::addRow("%s fails", command) << command << true;
        }
    }
    void dialogsGiveThePlayerCommandsBack()
    {
        QFETCH(QString, command);
        QFETCH(bool, fails);
        // Maps each command's name to its handler, so every row calls the handler directly instead
        // of triggering the action.
        const std::map<QString, void (TMainForm::*)()> handlers{
            {"MainMenu_DateiOeffnen", &TMainForm::MainMenu_DateiOeffnenClick},
            {"MainMenu_DateiSpeichernUnter", &TMainForm::MainMenu_DateiSpeichernUnterClick},
            {"MainMenu_TextSpeichern", &TMainForm::MainMenu_TextSpeichernClick},
            {"MainMenu_TextSchriftAuswahl", &TMainForm::MainMenu_TextSchriftAuswahlClick},
        };
        auto f = MakeForm(NoTimer());
        OpenByDialog(*f, Song("song.mid"));
        QVERIFY(f->MidiFileLoaded());
        // Made after the song was opened, so the opening done by OpenByDialog goes through the
        // plain dialogs and adds no entry.
        WatchingDialogs watching(*f);
        watching.Fail = fails;
        SetDialogs(&watching);
        // The handler is called directly: an exception must not travel through Qt's signals.
        const auto run = handlers.at(command);
        if (fails)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, (f.get()->*run)());
        else
            (f.get()->*run)();
        // The plain dialogs go back before the checks, since a failing QCOMPARE returns at once.
        SetDialogs(&dialogs);
        // One dialog call, during which the player's keys were off.
        QCOMPARE(watching.IgnoredWhileOpen, std::vector<bool>({true}));
        // The keys are on again whether the handler returned early or left by an exception, and
        // the song stays loaded.
        QVERIFY(!f->IgnorePlayerCommands());
        QVERIFY(f->MidiFileLoaded());
    }

    // A flag raised again inside a raised scope stays raised until the outer scope ends.
    void nestedScopedFlagKeepsTheOuterOne()
    {
        bool flag = false;
        {
            const ScopedFlag outer(flag);
            {
                const ScopedFlag inner(flag);
                QVERIFY(flag);
            }
            QVERIFY(flag);
        }
        QVERIFY(!flag);
    }

    // In German the manual is looked for as Bedienungsanleitung.html in the program folder.
    // Without the file the message has the caption "Error" and the path in quotes, and nothing is
    // opened.
    void manual()
    {
        StoreRaw("Lang", "de");
        auto f = MakeForm(NoTimer());
        const QString path = dir->filePath("bin/Bedienungsanleitung.html");
        Find(*f, "MainMenu_HelpManual")->trigger();
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString("Error"));
        QCOMPARE(dialogs.Messages[0].Text, "Datei \"" + path + "\" nicht gefunden!");
        QVERIFY(dialogs.OpenedDocuments.empty());

        // Any existing file is enough; it is handed to the desktop through OpenDocument, with no
        // new message.
        WriteFile(path, {'<', 'p', '>'});
        Find(*f, "MainMenu_HelpManual")->trigger();
        QCOMPARE(dialogs.OpenedDocuments, std::vector<QString>({path}));
        QCOMPARE(dialogs.Messages.size(), size_t(1));

        // Without a desktop handler the manual shows in a window of our own.
        const std::string html = "<html><body><h1>Bedienung</h1></body></html>";
        WriteFile(path, Bytes(html.begin(), html.end()));
        // When the desktop cannot open it the window shows its own viewer, still with no message.
        dialogs.OpenDocumentWorks = false;
        Find(*f, "MainMenu_HelpManual")->trigger();
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        auto* viewer = f->findChild<QDialog*>("ManualViewer");
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QString(" Lyravane 2 - Bedienungsanleitung"));
        auto* browser = viewer->findChild<QTextBrowser*>("ManualBrowser");
        QCOMPARE(browser->source(), QUrl::fromLocalFile(path));
        QCOMPARE(browser->toPlainText().trimmed(), QString("Bedienung"));
        // A second request reuses the viewer instead of making another one.
        Find(*f, "MainMenu_HelpManual")->trigger(); // the same window again
        QCOMPARE(f->findChildren<QDialog*>("ManualViewer").size(), 1);
    }

    // The program's own manual in the viewer: it opens at its top left, and its pictures fit the
    // window, so nothing needs scrolling sideways.
    void manualViewerShowsTheManualFromItsStart()
    {
        StoreRaw("Lang", "en");
        auto f = MakeForm(NoTimer());
        const QDir docs(LYRA_DATA_DIR "/../docs");
        // The real English manual and its PNG pictures are copied into the program folder, so the
        // viewer shows what a user would see.
        QVERIFY(QFile::copy(docs.filePath("Operating Manual.html"), dir->filePath("bin/Operating Manual.html")));
        QDir().mkpath(dir->filePath("bin/images"));
        for (const QString& image : QDir(docs.filePath("images")).entryList({"*.png"}, QDir::Files))
            QFile::copy(docs.filePath("images/" + image), dir->filePath("bin/images/" + image));
        dialogs.OpenDocumentWorks = false;
        Find(*f, "MainMenu_HelpManual")->trigger();
        auto* browser = f->findChild<QTextBrowser*>("ManualBrowser");
        QVERIFY(browser);
        // Lets the layout settle before the scroll bars are read.
        QApplication::processEvents();
        QCOMPARE(browser->horizontalScrollBar()->value(), 0);
        // A horizontal maximum of 0 means the page, pictures included, is no wider than the view.
        QCOMPARE(browser->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(browser->verticalScrollBar()->value(), 0);
    }

    void installedManualIsFoundInTheShareFolder()
    {
        StoreRaw("Lang", "en");
        auto f = MakeForm(NoTimer());
        // With neither file there, the answer is the path beside the program.
        QCOMPARE(f->ManualPath(), dir->filePath("bin/Operating Manual.html")); // neither exists yet
        const QString installed = WriteFile(dir->filePath("share/doc/lyravane/Operating Manual.html"), {'<'});
        // Only the copy under share/doc/lyravane exists, so it is chosen.
        QCOMPARE(f->ManualPath(), installed);
        const QString beside = WriteFile(dir->filePath("bin/Operating Manual.html"), {'<'});
        // With both present, the one beside the program wins.
        QCOMPARE(f->ManualPath(), beside);
    }

    void manualErrorTexts()
    {
        // The German out-of-resources text does not contain the path; the other two texts quote
        // it.
        const QString p = "/x/Operating Manual.html";
        QCOMPARE(ManualErrorText(ManualFailure::AccessDenied, p, lv::Language::English),
                 "Access denied on file \"" + p + "\" !");
        QCOMPARE(ManualErrorText(ManualFailure::NotFound, p, lv::Language::English), "File \"" + p + "\" not found!");
        QCOMPARE(ManualErrorText(ManualFailure::OutOfResources, p, lv::Language::German),
                 QString("Kein Speicher oder Resourcen übrig!"));
    }

    void aboutBox()
    {
        StoreRaw("Lang", "en");
        auto f = MakeForm(NoTimer());
        QString caption, version, hint;
        // Fires inside the about box's modal loop, reads the caption, the version line and its
        // hint, then closes the box with OK.
        QTimer::singleShot(50, [&] {
            auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
            if (!about)
                return;
            caption = about->windowTitle();
            version = about->L_Version->text();
            hint = about->L_Version->toolTip();
            about->findChild<QPushButton*>("Btn_OK")->click();
        });
        Find(*f, "MainMenu_HelpInfo")->trigger();
        QCOMPARE(caption, QString("About Lyravane 2"));
        // The version line ends with " - Version " and the built-in version, and contains the
        // current year.
        QVERIFY2(version.endsWith(" - Version " LYRA_VERSION), qPrintable(version));
        QVERIFY(version.contains(QString::number(QDate::currentDate().year())));
        QCOMPARE(hint, f->WindowsVersion());
        // The hint is the text WindowsVersion() returns: not empty and at most 51 characters.
        QVERIFY(!hint.isEmpty() && hint.size() <= 51);
        // With an empty version the German text says the version is unknown and carries the year
        // passed in.
        QCOMPARE(TAboutForm::VersionText({}, 2026, lv::Language::German), QString("© Veltrano 2026 - unbekannte Version!"));
    }

    void folderModeFindsTheNumberedSongFolder()
    {
        // The folders are named "number - title". A number matches only the whole leading number,
        // so 105990 is never taken for 10599.
        const QString base = dir->filePath("base");
        Song("base/10599 - First Song/b.mid");
        Song("base/10599 - First Song/a.mid");
        Song("base/1000 - Last/z.mid");
        Song("base/2000 - Empty/readme.txt");
        Song("base/105990 - Wrong Number/c.mid");
        // Of the two songs the one first by name is taken, a.mid, even though b.mid was written
        // first.
        QCOMPARE(FolderModeSong(base, 10599), base + "/10599 - First Song/a.mid");
        QCOMPARE(FolderModeSong(base, 1000), base + "/1000 - Last/z.mid");
        // A matching folder without a .mid file gives an empty result, as do a number that has no
        // folder and an empty base folder.
        QCOMPARE(FolderModeSong(base, 2000), QString());
        QCOMPARE(FolderModeSong(base, 10600), QString());
        QCOMPARE(FolderModeSong(QString(), 1000), QString());

        // With the base folder stored, the hidden field shows it, and Go ends with the First Song
        // folder's a.mid open. The title is awaited for up to 3000 ms.
        StoreRaw("BaseDir", base);
        auto f = MakeForm(NoTimer());
        QCOMPARE(Find<QLineEdit>(*f, "E_BaseDir")->text(), base);
        f->Btn_GoClick();
        QTRY_COMPARE_WITH_TIMEOUT(f->windowTitle(), " Lyravane 2 - " + base + "/10599 - First Song/a.mid", 3000);
    }
};

// Builds the QApplication and runs every private slot with its data rows. The moc include follows
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainFormTests)
#include "mainform_tests.moc"
