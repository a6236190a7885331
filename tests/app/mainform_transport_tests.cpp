// The main window's transport: Play, Stop (pause, then rewind), Rew and Frwd, the position
// slider, the play lamp, the menus while playing, the position label and the selection of the
// sung part of the line, the end of the song, the keyboard commands and the volume. The window
// plays to a recording output on a clock the test moves; the display tick is called directly.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>
#include <cmath>

#include "AppTestSupport.h"
#include "MainForm.h"
#include "MyRegistry.h"
#include "NewTrackBar.h"
#include "PageView.h"
#include "Styles.h"
#include "VolumeGain.h"

using namespace lvapp;
using namespace lvtest;

// Each test builds a fresh window through MakeForm, with a fake player whose clock moves only when
// PlayFor advances it; PlayFor then calls the display tick by hand. The helpers read results back
// from the window's named children: the painted colour of the lamp, whether the menus are enabled,
// and the selection in the lyrics memo. Keys go to the window's native handle, so they take the
// same route as real key presses. init hands the fake dialogs and the temporary folder to
// StartWindowTest before each test. MakeForm dereferences that folder, so no window can be built
// before init has run.
class MainFormTransportTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    // TestPlayer::Factory gets this address, so the session the newest window creates is reachable
    // from the test. The pointer is stale once that form is destroyed.
    TestPlayer* player = nullptr; // owned by the window

    // A window with the two-line song loaded ("Hello world", "sing along"; 120 bpm, 4/4,
    // 480 ticks per quarter: 500 ms per beat).
    std::unique_ptr<TMainForm> MakeForm(const Bytes& song = LyricSong(), std::size_t ports = 1)
    {
        MainFormOptions o;
        o.ProgramFolder = dir->filePath("bin");
        // With the start-up timer off, no timed start-up step runs behind the test's back.
        o.StartUpTimer = false;
        // ports is the number of MIDI outputs the fake player offers. 0 leaves the window with no
        // port, as the nothing-to-play-to and no-message-at-start tests need.
        o.MakeSession = TestPlayer::Factory(&player, ports);
        QDir().mkpath(o.ProgramFolder);
        // The settings are read from the program folder before the window is constructed, so
        // values stored beforehand (such as "Lang") take effect at once.
        auto form = std::make_unique<TMainForm>(ReadSettingsAtStart(o.ProgramFolder), o);
        form->show();
        // An empty song skips loading, which leaves a window with no file open.
        if (!song.empty()) {
            dialogs.FileToChoose = WriteFile(dir->filePath("song.mid"), song);
            // Opening goes through the same menu action a user would take; the fake dialog answers
            // with FileToChoose.
            form->findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
            // qFatal ends the whole run rather than one test, because every later check assumes
            // that a song is loaded.
            if (!form->MidiFileLoaded())
                qFatal("the test song did not open");
        }
        return form;
    }
    // T defaults to QWidget, so Find(*f, "L_Volume") needs no type. A missing child stops the run
    // at once instead of handing back a null pointer to dereference.
    template <class T = QWidget> static T* Find(const TMainForm& f, const char* name)
    {
        T* found = f.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child named %s", name);
        return found;
    }
    // Time passes while playing and the display shows it.
    void PlayFor(TMainForm& f, int ms)
    {
        // One call means one display tick. To let the window see a point in between, make two
        // calls (1000 then 3000) rather than one call of 4000.
        player->Advance(ms);
        f.DisplayTimerTimer();
    }
    static QColor Lamp(const TMainForm& f)
    {
        QLabel* led = Find<QLabel>(f, "PlayLED");
        // Samples the centre pixel of the grabbed label, so the test compares the colour actually
        // painted, not a stored property.
        return led->grab().toImage().pixelColor(led->width() / 2, led->height() / 2);
    }
    static bool MenusEnabled(const TMainForm& f)
    {
        const bool file = Find<QAction>(f, "MainMenu_Datei")->isEnabled();
        const bool options = Find<QAction>(f, "MainMenu_Options")->isEnabled();
        const bool text = Find<QAction>(f, "MainMenu_Text")->isEnabled();
        const bool popup = Find<QPlainTextEdit>(f, "MyMemo")->property("hasPopup").toBool();
        // The three main menus and the memo's popup must switch together. If they ever differ, the
        // run stops, so the single bool returned stands for all four.
        if (file != options || file != text || file != popup)
            qFatal("the menus disagree");
        return file;
    }
    static QString Selected(const TMainForm& f)
    {
        return Find<QPlainTextEdit>(f, "MyMemo")->textCursor().selectedText();
    }
    static int SelectionLine(const TMainForm& f)
    {
        const QTextCursor c = Find<QPlainTextEdit>(f, "MyMemo")->textCursor();
        // Block numbers count from 0, so the first lyrics line is 0.
        return c.document()->findBlock(c.selectionStart()).blockNumber();
    }
    static int SelectionStartColumn(const TMainForm& f)
    {
        const QTextCursor c = Find<QPlainTextEdit>(f, "MyMemo")->textCursor();
        // The selection start minus the start of its block; the tests expect 0, meaning the
        // highlight begins at the start of the line.
        return c.selectionStart() - c.document()->findBlock(c.selectionStart()).position();
    }
    // A key as it reaches the window that has the keyboard.
    static void Key(QWidget* window, QEvent::Type type, int key, Qt::KeyboardModifiers m = {}, bool repeat = false)
    {
        // The text is empty, so only the key code and modifiers count. repeat marks auto-repeat
        // events, which the window must ignore.
        QKeyEvent e(type, key, m, QString(), repeat);
        QCoreApplication::sendEvent(window->windowHandle(), &e);
    }
    static void Press(QWidget* w, int key, Qt::KeyboardModifiers m = {}) { Key(w, QEvent::KeyPress, key, m); }
    static void Release(QWidget* w, int key, Qt::KeyboardModifiers m = {}) { Key(w, QEvent::KeyRelease, key, m); }
    static int AllNotesOff(const SinkRecorder& sink)
    {
        int n = 0;
        for (const auto& m : sink.Sent)
            n += m.size() == 3 && (m[0] & 0xF0) == 0xB0 && m[1] == 123;
        return n;
    }

private slots:
    // QtTest runs init before every test function, which gives each test a fresh temporary folder
    // and the shared fake dialogs.
    void init() { StartWindowTest(dialogs, dir); }

    void firstStopPausesSecondStopRewinds()
    {
        auto f = MakeForm();
        auto* slider = Find<TNewTrackBar>(*f, "PosSlider");
        const QColor silver("silver"), lime("lime");
        QCOMPARE(Lamp(*f), silver);
        QVERIFY(MenusEnabled(*f));

        f->Btn_PlayClick();
        QVERIFY(player->Playing());
        QCOMPARE(Lamp(*f), lime);
        QVERIFY(!MenusEnabled(*f));
        QVERIFY(Find<QTimer>(*f, "DisplayTimer")->isActive());
        // 1200 ms at 500 ms per beat is beat index 2 of the first measure, so the label reads
        // 1:03. The tooltip writes times of a second or more as seconds with three decimals.
        PlayFor(*f, 1200);
        QCOMPARE(slider->value(), 1200);
        QCOMPARE(slider->toolTip(), QString("1.200 s"));
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->text(), QString("1:03"));
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->toolTip(), QString("Tempo: 120"));

        // The first Stop only pauses: the position is kept, the output is closed and every channel
        // is sent All Notes Off.
        f->Btn_StopClick(); // pause
        QVERIFY(!player->Playing());
        QCOMPARE(player->TimePosition(), 1200);
        QCOMPARE(slider->value(), 1200);
        QCOMPARE(Lamp(*f), silver);
        QVERIFY(MenusEnabled(*f));
        QVERIFY(!Find<QTimer>(*f, "DisplayTimer")->isActive());
        QCOMPARE(AllNotesOff(player->Sink), 16);
        QVERIFY(!player->Sink.IsOpen);

        // 1200 ms kept from the pause plus 300 ms played gives 1500.
        f->Btn_PlayClick(); // resumes where it paused
        PlayFor(*f, 300);
        QCOMPARE(slider->value(), 1500);
        f->Btn_StopClick();
        // A Stop while already paused goes back to 0 and clears the memo's selection.
        f->Btn_StopClick(); // rewind
        QCOMPARE(player->TimePosition(), 0);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(slider->toolTip(), QString("0 ms"));
        // The slider going back to 0 shows the start as the position display writes it.
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->text(), QString("1:01"));
        QCOMPARE(Selected(*f), QString());
        QCOMPARE(SelectionLine(*f), 0);
    }

    // Play at a time t of the music; the text runs 50 ms ahead of it.
    void displaySelectsTheSungPartOfTheLine_data()
    {
        QTest::addColumn<int>("timeMs");
        QTest::addColumn<int>("offsetMs"); // the lyrics offset window's live value
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("line");
        // Syllables at ticks 0 "Hel", 240 "lo ", 480 "world", 960 line break, 1440 "sing ",
        // 1680 "a", 1920 "long"; one tick is 500/480 ms.
        QTest::newRow("the first syllable at the start") << 0 << 0 << "Hel" << 0;
        QTest::newRow("50 ms before a syllable it is selected") << 450 << 0 << "Hello world" << 0;
        QTest::newRow("just before the lead it is not yet") << 449 << 0 << "Hello " << 0;
        // 950 + 50 = 1000 ms, which is tick 960, the line break; the first line stays fully
        // selected until the next line's first syllable.
        QTest::newRow("the line break keeps the whole line") << 950 << 0 << "Hello world" << 0;
        QTest::newRow("the next line starts with its first syllable") << 1450 << 0 << "sing " << 1;
        // 1950 + 50 = 2000 ms, which is tick 1920 ("long"), so the selection covers the whole
        // second line.
        QTest::newRow("the next line through its last syllable") << 1950 << 0 << "sing along" << 1;
        QTest::newRow("an offset moves the highlight earlier") << 50 << 400 << "Hello world" << 0;
        QTest::newRow("... by exactly the offset") << 49 << 400 << "Hello " << 0;
        QTest::newRow("a negative offset moves it later") << 850 << -400 << "Hello world" << 0;
        QTest::newRow("... by exactly the offset too") << 849 << -400 << "Hello " << 0;
    }
    void displaySelectsTheSungPartOfTheLine()
    {
        QFETCH(int, timeMs);
        QFETCH(int, offsetMs);
        QFETCH(QString, selected);
        QFETCH(int, line);
        auto f = MakeForm();
        // Moving the offset slider changes the live lyrics offset straight away, as the next check
        // shows.
        Find<QSlider>(*f, "OffsetSlider")->setValue(offsetMs); // as the lyrics offset window tries it
        QCOMPARE(f->LyricsOffset(), offsetMs);
        f->Btn_PlayClick();
        PlayFor(*f, timeMs);
        QCOMPARE(Selected(*f), selected);
        QCOMPARE(SelectionLine(*f), line);
        QCOMPARE(SelectionStartColumn(*f), 0);
        // The page view's current line must follow the memo's selected line.
        QCOMPARE(f->Page().CurrentLine(), line);
    }

    // Twelve lines of one syllable each: the current line stays five lines below the top.
    void displayScrollsTheCurrentLineFiveBelowTheTop()
    {
        Track t;
        // 500000 µs per quarter is 120 bpm, and TimeSig(0, 4, 2) is 4/4 (denominator 2 to the
        // power of 2).
        t.Tempo(0, 500000).TimeSig(0, 4, 2);
        for (int i = 0; i < 12; ++i)
            t.Lyric(i == 0 ? 0 : 240, QString("line%1").arg(i).toStdString()).Lyric(240, "\r");
        t.End(480);
        auto f = MakeForm(Smf(0, 480, {t}));
        // The height leaves room for fewer lines than the song has, so the memo must scroll.
        f->resize(640, 200); // room for fewer lines than the song has
        f->Btn_PlayClick();
        PlayFor(*f, 8 * 500 - 50); // line 8 starts at tick 3840
        QCOMPARE(Selected(*f), QString("line8"));
        QCOMPARE(SelectionLine(*f), 8);
        QCOMPARE(Find<QPlainTextEdit>(*f, "MyMemo")->verticalScrollBar()->value(), 3);
    }

    // Each row maps a position to measure:beat at 500 ms per beat in 4/4. For example, 3999 ms is
    // beat index 7, which is measure 2, beat 4. Times under a second are shown in ms.
    void sliderShowsTimeMeasureAndBeatWhileStopped_data()
    {
        QTest::addColumn<int>("timeMs");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("label");
        QTest::newRow("just before beat 2") << 499 << "499 ms" << "1:01";
        QTest::newRow("beat 2") << 500 << "500 ms" << "1:02";
        QTest::newRow("measure 2") << 2000 << "2.000 s" << "2:01";
        QTest::newRow("the last beat") << 3999 << "3.999 s" << "2:04";
    }
    void sliderShowsTimeMeasureAndBeatWhileStopped()
    {
        QFETCH(int, timeMs);
        QFETCH(QString, hint);
        QFETCH(QString, label);
        auto f = MakeForm();
        auto* slider = Find<TNewTrackBar>(*f, "PosSlider");
        // The song's end is 8 beats of 500 ms.
        QCOMPARE(slider->maximum(), 4000); // the end of the track
        slider->setValue(timeMs);
        QCOMPARE(slider->toolTip(), hint);
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->text(), label);
        // Moving the slider while stopped only updates the display; it never starts the player.
        QVERIFY(!player->Playing());
    }

    void naturalEndShowsNoMessageAndReturnsToTheStart()
    {
        auto f = MakeForm();
        auto* slider = Find<TNewTrackBar>(*f, "PosSlider");
        f->Btn_PlayClick();
        PlayFor(*f, 1000);
        // This call's 3000 ms carries the clock past the end, so this tick sees the song finished.
        PlayFor(*f, 3000); // past the end at 4000 ms
        QVERIFY(dialogs.Messages.empty());
        QVERIFY(!player->Playing());
        QCOMPARE(player->TimePosition(), 0);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(slider->toolTip(), QString("0 ms"));
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->text(), QString("1.01"));
        QCOMPARE(Lamp(*f), QColor("silver"));
        QVERIFY(MenusEnabled(*f));
        QVERIFY(!Find<QTimer>(*f, "DisplayTimer")->isActive());
        QCOMPARE(Selected(*f), QString());
        // The stopped window follows the slider again.
        slider->setValue(2000);
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->text(), QString("2:01"));
        // And the next Play starts from the beginning, not from the end.
        f->Btn_PlayClick();
        PlayFor(*f, 100);
        QVERIFY(player->Playing());
    }

    // The message gives the position and the song length in ms. A port that fails to open adds a
    // first message before the premature-stop one.
    void prematureStopShowsWhereItStopped_data()
    {
        QTest::addColumn<bool>("portOpens");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("stopped in mid-song") << true << QStringList{"Premature Stop at 1000 from 4000"};
        QTest::newRow("the port does not open")
            << false << QStringList{"Playing is NOT TRUE ... ?!?!?!?", "Premature Stop at 0 from 4000"};
    }
    void prematureStopShowsWhereItStopped()
    {
        QFETCH(bool, portOpens);
        QFETCH(QStringList, messages);
        auto f = MakeForm();
        player->Sink.OpenWorks = portOpens;
        f->Btn_PlayClick();
        if (portOpens) {
            PlayFor(*f, 1000);
            // The session stops without the window being told, so only the next display tick can
            // notice.
            player->Session->Stop(); // playing ends behind the window's back
        }
        // Called directly so the check runs whether or not the display timer was started.
        f->DisplayTimerTimer();
        QStringList shown;
        for (const ShownMessage& m : dialogs.Messages) {
            shown << m.Text;
            QCOMPARE(m.Caption, QString(" Lyravane 2"));
        }
        QCOMPARE(shown, messages);
        // Player commands are ignored only while a message is up (see messagesKeepTheKeysOff) and
        // are allowed again afterwards.
        QVERIFY(!f->IgnorePlayerCommands());
        QCOMPARE(player->TimePosition(), 0);
        QCOMPARE(Lamp(*f), QColor("silver"));
        QVERIFY(MenusEnabled(*f));
        QCOMPARE(Find<TNewTrackBar>(*f, "PosSlider")->value(), 0);
    }

    // With neither a MIDI port nor the synthesizer, Play says once, in the window's language, what
    // is missing; the lamp stays off and nothing waits for a song that never started.
    void playWithNothingToPlayToSaysWhatIsMissing_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("start");
        QTest::newRow("German") << "de" << "Es gibt nichts, wohin der Song gespielt werden kann";
        QTest::newRow("English") << "en" << "There is nothing to play the song to";
    }
    void playWithNothingToPlayToSaysWhatIsMissing()
    {
        QFETCH(QString, lang);
        QFETCH(QString, start);
        // Stored before the window is made, because the window reads its language from the
        // settings when it is constructed.
        StoreRaw("Lang", lang);
        auto f = MakeForm(LyricSong(), 0);
        dialogs.Messages.clear(); // the start-up's notice
        f->Btn_PlayClick();
        QCOMPARE(int(dialogs.Messages.size()), 1);
        // Only the start of the message is compared, so whatever it says after that is left open.
        QVERIFY(dialogs.Messages[0].Text.startsWith(start));
        QVERIFY(!player->Playing());
        QCOMPARE(Lamp(*f), QColor("silver"));
        QVERIFY(MenusEnabled(*f));
        // No display runs to find a song that never started ("Premature Stop ...").
        QVERIFY(!f->findChild<QTimer*>("DisplayTimer")->isActive());
    }

    // Holding Rew or Frwd moves 300 ms per tick, faster with Shift or Ctrl; letting go seeks
    // there and does not resume playing.
    void rewAndFrwd_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("modifierKey");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("seekedTo");
        QTest::newRow("Frwd") << "Btn_Frwd" << 0 << 50 << 1600;
        QTest::newRow("Frwd with Shift") << "Btn_Frwd" << int(Qt::Key_Shift) << 20 << 1600;
        QTest::newRow("Frwd with Ctrl") << "Btn_Frwd" << int(Qt::Key_Control) << 5 << 1600;
        QTest::newRow("Rew") << "Btn_Rew" << 0 << 50 << 400;
    }
    void rewAndFrwd()
    {
        QFETCH(QString, button);
        QFETCH(int, modifierKey);
        QFETCH(int, interval);
        QFETCH(int, seekedTo);
        auto f = MakeForm();
        auto* transport = Find<QTimer>(*f, "TransportTimer");
        f->Btn_PlayClick();
        PlayFor(*f, 1000);
        // The modifier reaches the window as a key event, because the mouse press below carries no
        // modifiers.
        if (modifierKey)
            Press(f.get(), modifierKey);
        auto* b = Find<QPushButton>(*f, button.toLatin1().constData());
        // Pressing the button pauses the song and starts the transport timer. The ticks are then
        // called by hand, so the timer never fires on its own.
        QTest::mousePress(b, Qt::LeftButton);
        QVERIFY(!player->Playing()); // paused for the seek
        QCOMPARE(player->TimePosition(), 1000);
        QVERIFY(transport->isActive());
        f->TransportTimerTimer();
        f->TransportTimerTimer();
        QCOMPARE(transport->interval(), interval);
        QCOMPARE(Find<TNewTrackBar>(*f, "PosSlider")->value(), seekedTo);
        // Releasing seeks to the slider's value and leaves the song paused, even though it was
        // playing before the press.
        QTest::mouseRelease(b, Qt::LeftButton);
        QVERIFY(!transport->isActive());
        QCOMPARE(player->TimePosition(), seekedTo);
        QVERIFY(!player->Playing());
        if (modifierKey)
            Release(f.get(), modifierKey);
        // The modifier let go, the next run is at the plain speed again.
        QTest::mousePress(b, Qt::LeftButton);
        QCOMPARE(transport->interval(), 50);
        QTest::mouseRelease(b, Qt::LeftButton);
    }

    void rewindStopsAtTheStart()
    {
        auto f = MakeForm();
        // From 500 ms, three ticks of 300 would reach -400; the rewind stops at 0 and the label
        // shows the first beat.
        Find<TNewTrackBar>(*f, "PosSlider")->setValue(500);
        f->Btn_RewMouseDown();
        for (int i = 0; i < 3; ++i)
            f->TransportTimerTimer();
        QCOMPARE(Find<TNewTrackBar>(*f, "PosSlider")->value(), 0);
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->text(), QString("1:01"));
    }

    // A press on the thumb drags it and playing resumes on release; a press beside it runs the
    // transport until the release.
    void sliderPresses()
    {
        auto f = MakeForm();
        auto* slider = Find<TNewTrackBar>(*f, "PosSlider");
        auto* transport = Find<QTimer>(*f, "TransportTimer");
        const int y = slider->height() / 2;
        // A rough x position of the thumb: the value scaled to the slider's width. For example,
        // 1000 of 4000 on a 400-pixel slider gives 100. qint64 keeps value times width from
        // overflowing int.
        auto thumb = [&] { return int(qint64(slider->value()) * slider->width() / slider->maximum()); };

        f->Btn_PlayClick();
        PlayFor(*f, 1000);
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(thumb(), y));
        QVERIFY(!player->Playing());
        QVERIFY(!transport->isActive());
        slider->setValue(2000); // dragged
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(thumb(), y));
        // The song was playing when the thumb was grabbed, so releasing resumes it from the new
        // value.
        QVERIFY(player->Playing());
        QCOMPARE(player->TimePosition(), 2000);
        f->Btn_StopClick();

        // A press 20 pixels right of the thumb runs the transport forwards: one tick takes 2000 to
        // 2300.
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(thumb() + 20, y));
        QVERIFY(transport->isActive());
        f->TransportTimerTimer();
        QCOMPARE(slider->value(), 2300); // forwards
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(thumb() + 20, y));
        QVERIFY(!transport->isActive());
        QCOMPARE(player->TimePosition(), 2300);
        QVERIFY(!player->Playing()); // it was not playing when grabbed

        // A press 6 pixels left of the thumb runs it backwards: 2300 - 300 = 2000.
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(thumb() - 6, y));
        QVERIFY(transport->isActive());
        f->TransportTimerTimer();
        QCOMPARE(slider->value(), 2000); // backwards
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(thumb() - 6, y));
    }

    // Space toggles between play and stop. Enter, numeric Enter and P only play; S, Insert and
    // numeric 0 only stop. KeypadModifier is what tells numeric 0 from the 0 in the top row, which
    // does nothing.
    void keysPlayAndStop_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("plays");
        QTest::addColumn<bool>("stops");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true << false;
        QTest::newRow("numeric Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << false;
        QTest::newRow("P") << int(Qt::Key_P) << 0 << true << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true << true;
        QTest::newRow("S") << int(Qt::Key_S) << 0 << false << true;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << false << true;
        QTest::newRow("numeric 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << false << true;
        QTest::newRow("0 above the letters") << int(Qt::Key_0) << 0 << false << false;
        QTest::newRow("A") << int(Qt::Key_A) << 0 << false << false;
    }
    void keysPlayAndStop()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, plays);
        QFETCH(bool, stops);
        const auto m = Qt::KeyboardModifiers(modifiers);
        auto f = MakeForm();
        Press(f.get(), key, m);
        Release(f.get(), key, m);
        QCOMPARE(player->Playing(), plays);
        // Starting with the button puts every row in the playing state before its stop check.
        f->Btn_PlayClick();
        PlayFor(*f, 100);
        Press(f.get(), key, m);
        Release(f.get(), key, m);
        QCOMPARE(player->Playing(), !stops);
    }

    // A key held down repeats; the player acts on the first press only.
    void heldKeyActsOnce()
    {
        auto f = MakeForm();
        Press(f.get(), Qt::Key_Space);
        QVERIFY(player->Playing());
        // Auto-repeat events carry repeat = true and must neither toggle again nor end the seek;
        // only the real release and a new press count.
        for (int i = 0; i < 3; ++i) { // X11 repeats as release and press pairs
            Key(f.get(), QEvent::KeyRelease, Qt::Key_Space, {}, true);
            Key(f.get(), QEvent::KeyPress, Qt::Key_Space, {}, true);
        }
        QVERIFY(player->Playing());
        Release(f.get(), Qt::Key_Space);
        Press(f.get(), Qt::Key_Space);
        QVERIFY(!player->Playing());

        // Page Up held: the seek runs through the repeats and ends with the real release.
        auto* transport = Find<QTimer>(*f, "TransportTimer");
        // Page Up runs the transport forwards from the paused position 0: two ticks of 300 give
        // 600.
        Press(f.get(), Qt::Key_PageUp);
        QVERIFY(transport->isActive());
        f->TransportTimerTimer();
        Key(f.get(), QEvent::KeyRelease, Qt::Key_PageUp, {}, true);
        Key(f.get(), QEvent::KeyPress, Qt::Key_PageUp, {}, true);
        QVERIFY(transport->isActive());
        f->TransportTimerTimer();
        Release(f.get(), Qt::Key_PageUp);
        QVERIFY(!transport->isActive());
        QCOMPARE(player->TimePosition(), 600); // two ticks from the start
    }

    void numericMinusRewindsUntilReleased()
    {
        auto f = MakeForm();
        Find<TNewTrackBar>(*f, "PosSlider")->setValue(1000);
        Press(f.get(), Qt::Key_Minus, Qt::KeypadModifier);
        // One tick back from 1000 ms gives 700.
        f->TransportTimerTimer();
        Release(f.get(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(player->TimePosition(), 700);
        // Without KeypadModifier this is the minus key among the letters, which starts no
        // transport.
        Press(f.get(), Qt::Key_Minus); // the minus of the letter keys seeks nothing
        QVERIFY(!Find<QTimer>(*f, "TransportTimer")->isActive());
    }

    void keysWaitWhileADialogOrEditModeHasTheKeyboard_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::newRow("a modal dialog") << "IgnorePlayerCommands";
        QTest::newRow("chord editing") << "EditingChords";
        QTest::newRow("text editing") << "EditingText";
        QTest::newRow("a menu item under the cursor (Enter only)") << "menu";
    }
    void keysWaitWhileADialogOrEditModeHasTheKeyboard()
    {
        QFETCH(QString, owner);
        // A song with its own chord line, so that the chords can be edited.
        Track t;
        t.Tempo(0, 500000).TimeSig(0, 4, 2);
        // The first line holds only chord names, which gives the song a chord line for chord
        // editing. The note on and note off events sit among the syllables.
        t.Lyric(0, "F    C/E  Dm\r").Ev(0, {0x90, 65, 100}).Lyric(0, "Sing ").Lyric(240, "a").Lyric(240, "long ");
        t.Lyric(480, "with ").Ev(0, {0x80, 65, 0}).Lyric(480, "me\r");
        t.End(480);
        auto f = MakeForm(Smf(0, 480, {t}));
        if (owner == "IgnorePlayerCommands") {
            // Enter pressed while the Open dialog is up.
            struct PressingDialogs : FakeDialogs {
                TMainForm* form = nullptr;
                // Starts true, so the check below fails if the dialog was never asked;
                // OpenRequests confirms that it was asked once.
                bool playedWhileOpen = true;
                QString OpenFileName(QWidget* parent, const OpenFileRequest& request) override
                {
                    Press(form, Qt::Key_Return);
                    // Enter would start playing, which would start the display timer; the timer
                    // must still be off while the modal Open dialog is up.
                    playedWhileOpen = form->findChild<QTimer*>("DisplayTimer")->isActive();
                    return FakeDialogs::OpenFileName(parent, request);
                }
            } pressing;
            pressing.form = f.get();
            SetDialogs(&pressing);
            Find<QAction>(*f, "MainMenu_DateiOeffnen")->trigger();
            // The real fakes go back before pressing leaves scope, so the window never keeps a
            // pointer to the destroyed local object.
            SetDialogs(&dialogs);
            QCOMPARE(pressing.OpenRequests.size(), std::size_t(1));
            QVERIFY(!pressing.playedWhileOpen);
            QVERIFY(!player->Playing());
            return;
        } else if (owner == "EditingChords") {
            Find<QAction>(*f, "MainMenu_TextEditChords")->trigger();
            QVERIFY(f->EditingChords());
        } else if (owner == "EditingText") {
            Find<QAction>(*f, "MainMenu_TextEditMTC")->trigger();
            QVERIFY(f->EditingText());
        } else {
            // Emitting hovered tells the window that a menu item is under the cursor, so Enter
            // belongs to the menu.
            emit Find<QMenu>(*f, "MainMenu_Datei")->hovered(Find<QAction>(*f, "MainMenu_DateiOeffnen"));
        }
        Press(f.get(), Qt::Key_Return);
        QVERIFY(!player->Playing());
        if (owner == "menu") {
            // Only Enter waits for the menu; P still reaches the player.
            Press(f.get(), Qt::Key_P); // other keys still work
            QVERIFY(player->Playing());
        }
    }

    // The hook sees keys meant for any window of the program, and the key still arrives.
    void keysStillReachTheFocusedWidget()
    {
        auto f = MakeForm();
        QLineEdit edit;
        edit.show();
        edit.setFocus();
        // The key goes to a separate top-level line edit. The text "p" lets the edit insert it,
        // and the window's hook acts on it as well.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_P, {}, QStringLiteral("p"));
        QCoreApplication::sendEvent(edit.windowHandle(), &press);
        QCOMPARE(edit.text(), QString("p"));
        QVERIFY(player->Playing());
    }

    void messagesKeepTheKeysOff()
    {
        auto f = MakeForm();
        struct Watching : FakeDialogs {
            TMainForm* form = nullptr;
            std::vector<bool> ignored;
            void Message(QWidget* p, const QString& c, const QString& t, Icon i) override
            {
                ignored.push_back(form->IgnorePlayerCommands());
                FakeDialogs::Message(p, c, t, i);
            }
        } watching;
        watching.form = f.get();
        SetDialogs(&watching);
        // A port that fails to open makes the play attempt and the following display tick show two
        // messages. Both must appear while player commands are ignored.
        player->Sink.OpenWorks = false;
        f->Btn_PlayClick();
        f->DisplayTimerTimer();
        SetDialogs(&dialogs);
        QCOMPARE(watching.ignored, std::vector<bool>({true, true}));
        QVERIFY(!f->IgnorePlayerCommands());
    }

    void openingAnotherSongPlaysTheNewOne()
    {
        auto f = MakeForm();
        Track t;
        t.Tempo(0, 500000).TimeSig(0, 4, 2);
        t.Ev(0, {0x90, 72, 90}).Ev(480, {0x80, 72, 0});
        t.End(0);
        dialogs.FileToChoose = WriteFile(dir->filePath("other.mid"), Smf(0, 480, {t}));
        f->findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
        // After another file is opened, the slider's range is set from the new song's length.
        QCOMPARE(Find<TNewTrackBar>(*f, "PosSlider")->maximum(), player->SongLength());
        f->Btn_PlayClick();
        PlayFor(*f, 10);
        // The new song's only note is on at tick 0, so 10 ms of playing must have sent it.
        const std::vector<std::uint8_t> noteOn{0x90, 72, 90};
        QVERIFY(std::find(player->Sink.Sent.begin(), player->Sink.Sent.end(), noteOn) != player->Sink.Sent.end());
    }

    void noPortNoMessageAtStart()
    {
        // With no song and no port, the start-up stays silent and the driver is reported as not
        // ready.
        auto f = MakeForm({}, 0);
        QVERIFY(dialogs.Messages.empty());
        QVERIFY(!f->MidiDriverReady());
    }

    void closingStopsThePlayingSong()
    {
        auto f = MakeForm();
        f->Btn_PlayClick();
        PlayFor(*f, 100);
        SinkRecorder* sink = &player->Sink;
        const int before = AllNotesOff(*sink);
        // Queues a yes for the question the window may ask before it closes.
        dialogs.Answers = {true};
        QVERIFY(f->close());
        // Closing while playing sends another All Notes Off to all 16 channels and stops the
        // player.
        QCOMPARE(AllNotesOff(*sink), before + 16);
        QVERIFY(!player->Playing());
    }

    // The top panel at every width the window allows, with and without the set list beside the
    // page: every control (the volume label too, as with the synthesizer) is shown whole on the
    // panel and none covers another.
    void topPanelKeepsEveryControlReachable_data()
    {
        QTest::addColumn<bool>("dock");
        QTest::newRow("without the set list") << false;
        QTest::newRow("with the set list") << true;
    }
    void topPanelKeepsEveryControlReachable()
    {
        QFETCH(bool, dock);
        auto f = MakeForm();
        f->ShowSetList(dock);
        QApplication::processEvents();
        auto* panel = Find<QWidget>(*f, "PanelTop");
        // Shown by hand, as it would be while the synthesizer plays, so its space is counted too.
        Find<QLabel>(*f, "L_Volume")->show();
        const int minimum = f->minimumSizeHint().width();
        QVERIFY(minimum <= 640);
        const char* controls[] = {"PlayLED", "L_LyricsOffset", "Btn_Play", "Btn_Stop", "Btn_Rew", "Btn_Frwd",
                                  "SpinTranspose", "SpinTempo", "L_Key", "L_Volume", "L_SongPosition", "PanelSlider"};
        // Steps of 7 pixels below 800 and 61 above, so the narrow widths, where crowding is
        // likeliest, are checked most densely.
        for (int width = minimum; width <= 1400; width += width < 800 ? 7 : 61) {
            f->resize(width, 480);
            QApplication::processEvents();
            // The window must accept every width from its minimum size hint upwards; a larger
            // actual width is allowed.
            QVERIFY2(f->width() >= width, qPrintable(QString("the window refused %1").arg(width)));
            std::vector<std::pair<QString, QRect>> shown;
            for (const char* name : controls) {
                QWidget* w = Find<QWidget>(*f, name);
                const QRect place = w->geometry();
                const QString where = QString("%1 at %2: %3,%4 %5x%6 on %7x%8")
                                          .arg(name).arg(f->width()).arg(place.x()).arg(place.y())
                                          .arg(place.width()).arg(place.height()).arg(panel->width()).arg(panel->height());
                QVERIFY2(w->isVisibleTo(panel) && !place.isEmpty(), qPrintable(where));
                QVERIFY2(panel->rect().contains(place), qPrintable(where));
                // Each control is compared with every one placed before it, so any overlap between
                // any two fails the test.
                for (const auto& [other, otherPlace] : shown)
                    QVERIFY2(!otherPlace.intersects(place), qPrintable(where + " covers " + other));
                shown.emplace_back(name, place);
            }
            // The slider is wide enough to aim at.
            QVERIFY(Find<QWidget>(*f, "PosSlider")->width() >= 80);
        }
    }

    void volume_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<double>("decibels");
        // The gain in decibels is 20·log10 of VolumeGain, checked to within 0.005 dB: 100 gives 0
        // dB, 130 gives +6 dB, 25 gives -15 dB and 1 gives -34.2 dB.
        QTest::newRow("100 is unity") << 100 << 0.0;
        QTest::newRow("130 is the top") << 130 << 6.0;
        QTest::newRow("25") << 25 << -15.0;
        QTest::newRow("1") << 1 << -34.2;
    }
    void volume()
    {
        QFETCH(int, value);
        QFETCH(double, decibels);
        QVERIFY(qAbs(20 * std::log10(VolumeGain(value)) - decibels) < 0.005);
    }

    void volumeSliderAndPanel()
    {
        // A volume of 0 gives a gain of exactly 0, that is, silence.
        QCOMPARE(VolumeGain(0), 0.0);
        auto f = MakeForm({});
        QVERIFY(!Find(*f, "L_Volume")->isVisible()); // until the synthesizer plays
        auto* panel = Find(*f, "PanelVolume");
        // Each click on the volume label toggles the volume panel.
        QTest::mouseClick(Find(*f, "L_Volume"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QTest::mouseClick(Find(*f, "L_Volume"), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        auto* slider = Find<TNewTrackBar>(*f, "VolSlider");
        // The slider runs upside down from the stored value. Both checks fit 130 minus the
        // position: 0 stores 130, and 105 stores 25.
        slider->setValue(0); // the top is loudest
        QCOMPARE(ReadIntFromReg("VolumeValue", -1), 130);
        slider->setValue(105);
        QCOMPARE(ReadIntFromReg("VolumeValue", -1), 25);
    }
};

// QTEST_MAIN supplies a main with a QApplication, which the widgets need. The .moc include that
// follows is required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MainFormTransportTests)
#include "mainform_transport_tests.moc"
