// The Playback menu in the window: A and B set where the song is, the loop on and off (its
// passage on the slider and in the menu), cleared; the jump to a measure (Ctrl+G) and one measure
// forward and back (Alt with the arrows), stopped (position and highlight move) and playing (it
// plays on from there); the count-in as a stored choice the player follows. The window plays to
// a recording output on a clock the test moves; the song is 4 measures of 2000 ms, a lyric line
// a measure.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>
#include <map>

#include "AppTestSupport.h"
#include "LoopMarker.h"
#include "MainForm.h"
#include "NewTrackBar.h"
#include "PerformerSongs.h"

using namespace lvapp;
using namespace lvtest;

Q_DECLARE_METATYPE(std::optional<int>)

class MainFormLoopTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    TestPlayer* player = nullptr; // owned by the window

    std::unique_ptr<TMainForm> MakeForm()
    {
        auto f = MakeTestWindow(*dir, &player);
        OpenInWindow(*f, dialogs, *dir, SungSong());
        return f;
    }
    static void Key(TMainForm& f, int key, Qt::KeyboardModifiers m = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QCoreApplication::sendEvent(f.windowHandle(), &e);
        QKeyEvent up(QEvent::KeyRelease, key, m);
        QCoreApplication::sendEvent(f.windowHandle(), &up);
    }
    void GoTo(TMainForm& f, int measure)
    {
        dialogs.NumberAnswers.push_back(measure);
        Key(f, Qt::Key_G, Qt::ControlModifier);
    }
    static int Slider(const TMainForm& f) { return FindNamed<TNewTrackBar>(f, "PosSlider")->value(); }
    static QString Label(const TMainForm& f) { return FindNamed<QLabel>(f, "L_SongPosition")->text(); }
    static int SelectionLine(const TMainForm& f)
    {
        const QTextCursor c = FindNamed<QPlainTextEdit>(f, "MyMemo")->textCursor();
        return c.document()->findBlock(c.selectionStart()).blockNumber();
    }
    std::optional<lv::PlayerLoop> Loop() const { return player->Session->Loop(); }
    static QAction* Command(const TMainForm& f, const char* name) { return FindNamed<QAction>(f, name); }

private slots:
    void init() { StartWindowTest(dialogs, dir); }

    void loopFromTheKeys()
    {
        auto f = MakeForm();
        const LoopMarker* marker = FindNamed<LoopMarker>(*f, "LoopMarker");
        QVERIFY(!Command(*f, "MainMenu_PlaybackLoop")->isEnabled()); // no passage yet
        GoTo(*f, 2);
        Key(*f, Qt::Key_A);
        QVERIFY(marker->isVisible()); // A alone is marked already
        GoTo(*f, 4);
        Key(*f, Qt::Key_B);
        QVERIFY(!Loop());
        QCOMPARE(Command(*f, "MainMenu_PlaybackLoop")->text(), QStringLiteral("Loop on/off (2:01 \u2013 4:01)\tL"));

        // On: the song stands at B, outside the passage, and goes to A.
        Key(*f, Qt::Key_L);
        QVERIFY(Loop());
        QCOMPARE(Loop()->StartMs, 2000);
        QCOMPARE(Loop()->EndMs, 6000);
        QCOMPARE(Loop()->Passes, -1);
        QVERIFY(Command(*f, "MainMenu_PlaybackLoop")->isChecked());
        QVERIFY(marker->On());
        QCOMPARE(marker->A(), std::optional<int>(2000));
        QCOMPARE(marker->B(), std::optional<int>(6000));
        QCOMPARE(Slider(*f), 2000);
        QCOMPARE(Label(*f), QString("2:01"));

        // Playing, the passage comes again and again; the song never gets to B.
        f->Btn_PlayClick();
        for (int i = 0; i < 100; ++i) {
            player->Advance(100);
            f->DisplayTimerTimer();
            QVERIFY(player->Playing());
            QVERIFY(player->TimePosition() >= 2000 && player->TimePosition() < 6000);
        }
        QCOMPARE(player->Session->LoopPasses(), 2);

        // Off: the song plays on past B; the ends stay marked.
        Key(*f, Qt::Key_L);
        QVERIFY(!Loop());
        QVERIFY(!marker->On());
        QVERIFY(marker->isVisible());
        // Cleared: nothing left to loop.
        Key(*f, Qt::Key_L, Qt::ShiftModifier);
        QVERIFY(!marker->isVisible());
        QVERIFY(!Command(*f, "MainMenu_PlaybackLoop")->isEnabled());
        QVERIFY(!Command(*f, "MainMenu_PlaybackLoopClear")->isEnabled());
    }

    void passageFromAAndB_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<std::optional<int>>("start");
        QTest::addColumn<std::optional<int>>("end");
        QTest::newRow("A before B") << 1 << 3 << std::optional<int>(0) << std::optional<int>(4000);
        QTest::newRow("B before A") << 4 << 2 << std::optional<int>(2000) << std::optional<int>(6000);
        QTest::newRow("A at B") << 2 << 2 << std::optional<int>() << std::optional<int>();
    }
    void passageFromAAndB()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(std::optional<int>, start);
        QFETCH(std::optional<int>, end);
        auto f = MakeForm();
        GoTo(*f, a);
        Command(*f, "MainMenu_PlaybackLoopStart")->trigger();
        GoTo(*f, b);
        Command(*f, "MainMenu_PlaybackLoopEnd")->trigger();
        QCOMPARE(Command(*f, "MainMenu_PlaybackLoop")->isEnabled(), start.has_value());
        Command(*f, "MainMenu_PlaybackLoop")->trigger();
        QCOMPARE(Loop().has_value(), start.has_value());
        if (start) {
            QCOMPARE(Loop()->StartMs, *start);
            QCOMPARE(Loop()->EndMs, *end);
        }
    }

    // Set while playing, A and B are the times heard; a loop switched on after B goes back to A
    // at once and plays on.
    void loopSetWhilePlaying()
    {
        auto f = MakeForm();
        f->Btn_PlayClick();
        player->Advance(1000);
        Key(*f, Qt::Key_A);
        player->Advance(2000);
        Key(*f, Qt::Key_B);
        Key(*f, Qt::Key_L);
        QVERIFY(Loop());
        QCOMPARE(Loop()->StartMs, 1000);
        QCOMPARE(Loop()->EndMs, 3000);
        QVERIFY(player->Playing());
        QCOMPARE(player->TimePosition(), 1000);
        player->Advance(1900);
        QCOMPARE(player->TimePosition(), 2900);
        player->Advance(200);
        QCOMPARE(player->TimePosition(), 1100);
    }

    // Stopped: the jump moves the position display, the slider and the highlight (the first
    // syllable of the measure's line), and the next play starts there.
    void goToMeasureWhileStopped()
    {
        auto f = MakeForm();
        GoTo(*f, 3);
        QCOMPARE(dialogs.NumberRequests.size(), std::size_t(1));
        const NumberRequest& asked = dialogs.NumberRequests.front();
        QCOMPARE(asked.Title, QString("Go to measure"));
        QCOMPARE(asked.Label, QStringLiteral("Measure (1 \u2013 4):"));
        QCOMPARE(asked.Value, 1);
        QCOMPARE(asked.Minimum, 1);
        QCOMPARE(asked.Maximum, 4);
        QCOMPARE(Slider(*f), 4000);
        QCOMPARE(Label(*f), QString("3:01"));
        QCOMPARE(SelectionLine(*f), 2);
        QCOMPARE(FindNamed<QPlainTextEdit>(*f, "MyMemo")->textCursor().selectedText(), QString("la "));
        QCOMPARE(player->TimePosition(), 4000);

        // Cancelled, nothing moves; the box offers the measure the song stands in.
        Key(*f, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(dialogs.NumberRequests.back().Value, 3);
        QCOMPARE(Slider(*f), 4000);
        QCOMPARE(player->TimePosition(), 4000);
    }

    // At 95 bpm a measure lasts 2526.316 ms: measure 2 starts at 2526 ms, a little before its
    // first tick. Stopped there, the display still says 2:01.
    void jumpInATempoWhoseMeasuresEndBetweenMilliseconds()
    {
        Track t;
        t.Tempo(0, 631579).TimeSig(0, 4, 2);
        for (int m = 0; m < 4; ++m)
            t.Lyric(m == 0 ? 0 : 1920, "la\r").Ev(0, {0x90, 60, 100}).Ev(0, {0x80, 60, 0});
        t.End(1920);
        auto f = MakeTestWindow(*dir, &player);
        OpenInWindow(*f, dialogs, *dir, Smf(0, 480, {t}));
        GoTo(*f, 2);
        QCOMPARE(Slider(*f), 2526);
        QCOMPARE(Label(*f), QString("2:01"));
        QCOMPARE(SelectionLine(*f), 1);
        Key(*f, Qt::Key_A);
        Key(*f, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(Slider(*f), 5053);
        QCOMPARE(Label(*f), QString("3:01"));
        Key(*f, Qt::Key_B);
        QCOMPARE(Command(*f, "MainMenu_PlaybackLoop")->text(), QStringLiteral("Loop on/off (2:01 \u2013 3:01)\tL"));
    }

    // Playing, the song plays on from the measure; what sounded is released first.
    void goToMeasureWhilePlaying()
    {
        auto f = MakeForm();
        f->Btn_PlayClick();
        player->Advance(600); // the melody's second note and the chord sound
        GoTo(*f, 3);
        QVERIFY(player->Playing());
        QCOMPARE(player->TimePosition(), 4000);
        QCOMPARE(Label(*f), QString("3:01"));
        QCOMPARE(SelectionLine(*f), 2);
        std::map<int, int> sounding; // by channel * 128 + key
        for (const auto& m : player->Sink.Sent) {
            const int kind = m[0] & 0xF0;
            if (kind == 0x90 && m[2] > 0)
                ++sounding[(m[0] & 0x0F) * 128 + m[1]];
            else if (kind == 0x80 || kind == 0x90)
                --sounding[(m[0] & 0x0F) * 128 + m[1]];
        }
        for (const auto& [key, count] : sounding)
            QVERIFY2(count == 0, "a note of before the jump hangs");
        player->Advance(500);
        QCOMPARE(player->TimePosition(), 4500);
    }

    // Alt with the arrows steps from measure start to measure start, never past the song's ends,
    // and the key goes no further: a focused slider does not move by it too.
    void measureKeys()
    {
        auto f = MakeForm();
        FindNamed<TNewTrackBar>(*f, "PosSlider")->setFocus();
        const std::vector<std::pair<Qt::Key, int>> steps{{Qt::Key_Right, 2000}, {Qt::Key_Right, 4000}, {Qt::Key_Left, 2000},
                                                          {Qt::Key_Left, 0},     {Qt::Key_Left, 0},     {Qt::Key_Right, 2000}};
        for (const auto& [key, at] : steps) {
            Key(*f, key, Qt::AltModifier);
            QCOMPARE(Slider(*f), at);
            QCOMPARE(player->TimePosition(), at);
        }
        GoTo(*f, 4);
        Key(*f, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(Slider(*f), 6000); // the last measure
        QCOMPARE(Label(*f), QString("4:01"));
        QVERIFY(!FindNamed<QTimer>(*f, "TransportTimer")->isActive());
    }

    // Two measures of 4/4: eight clicks, then the song.
    void countInReachesThePlayer()
    {
        auto clicks = [this](std::size_t from) {
            int n = 0;
            for (std::size_t i = from; i < player->Sink.Sent.size(); ++i) {
                const auto& m = player->Sink.Sent[i];
                n += m.size() == 3 && m[0] == 0x99 && m[1] == 37 && m[2] > 0;
            }
            return n;
        };
        auto f = MakeForm();
        QVERIFY(Command(*f, "MainMenu_PlaybackCountIn0")->isChecked());
        Command(*f, "MainMenu_PlaybackCountIn2")->trigger();
        QCOMPARE(StoredRaw("CountIn").toInt(), 2);
        f->Btn_PlayClick();
        player->Advance(10);
        QVERIFY(player->Session->Snapshot().CountingIn);
        QCOMPARE(player->TimePosition(), 0);
        player->Advance(4000);
        QVERIFY(!player->Session->Snapshot().CountingIn);
        QCOMPARE(clicks(0), 8);

        // From A, too.
        f->Btn_StopClick();
        GoTo(*f, 2);
        Key(*f, Qt::Key_A);
        GoTo(*f, 3);
        Key(*f, Qt::Key_B);
        Key(*f, Qt::Key_L);
        QCOMPARE(player->TimePosition(), 2000);
        const std::size_t before = player->Sink.Sent.size();
        f->Btn_PlayClick();
        player->Advance(10);
        QVERIFY(player->Session->Snapshot().CountingIn);
        QCOMPARE(clicks(before), 8);

        // None: the song starts at once.
        f->Btn_StopClick();
        f->Btn_StopClick();
        Command(*f, "MainMenu_PlaybackCountIn0")->trigger();
        const std::size_t after = player->Sink.Sent.size();
        f->Btn_PlayClick();
        player->Advance(10);
        QVERIFY(!player->Session->Snapshot().CountingIn);
        QCOMPARE(clicks(after), 0);
    }

    void storedCountInReachesThePlayerAtStart()
    {
        StoreRaw("CountIn", 1);
        auto f = MakeForm();
        QVERIFY(Command(*f, "MainMenu_PlaybackCountIn1")->isChecked());
        f->Btn_PlayClick();
        player->Advance(10);
        QVERIFY(player->Session->Snapshot().CountingIn);
        player->Advance(2000);
        QVERIFY(!player->Session->Snapshot().CountingIn);
    }

    // Another song forgets A and B: they were times of the song before.
    void newSongForgetsTheLoop()
    {
        auto f = MakeForm();
        GoTo(*f, 2);
        Key(*f, Qt::Key_A);
        GoTo(*f, 3);
        Key(*f, Qt::Key_B);
        Key(*f, Qt::Key_L);
        QVERIFY(Loop());
        OpenInWindow(*f, dialogs, *dir, SungSong());
        QVERIFY(!Loop());
        QVERIFY(!FindNamed<LoopMarker>(*f, "LoopMarker")->isVisible());
        QVERIFY(!Command(*f, "MainMenu_PlaybackLoop")->isEnabled());
    }
};

QTEST_MAIN(MainFormLoopTests)
#include "mainform_loop_tests.moc"
