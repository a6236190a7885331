// The transposition and tempo controls beside the transport: the spin boxes, their keys, the page
// and key in the new key, the position following the tempo, and the question before a transposed
// save. The stage view: following the player, its keys, and its stored theme and size. The window
// plays to a recording output on a clock the test moves.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestSupport.h"
#include "MainForm.h"
#include "NewTrackBar.h"
#include "StageView.h"
#include "song/MidiVocabulary.h"

using namespace lvapp;
using namespace lvtest;

namespace lv {
// How QCOMPARE prints a stage frame: current line [sung] | next lines.
char* toString(const StageFrame& f)
{
    std::string text = f.Current.Chords + " / " + f.Current.Lyrics + " [" + std::to_string(f.SungChars) + "]";
    for (const StageLine& next : f.Next)
        text += " | " + next.Chords + " / " + next.Lyrics;
    return qstrdup(text.c_str());
}
} // namespace lv

namespace {

// In F with its own chord line; 120 bpm, 480 ticks per quarter: 500 ms per beat. A note on
// channel 1 at the start and one at 1000 ms.
Bytes ChordSong()
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2).Meta(0, 0x59, std::string{char(-1), 0});
    t.Lyric(0, "F    C/E  Dm\r");
    t.Ev(0, {0x90, 65, 100}).Lyric(0, "Sing ").Lyric(240, "a").Lyric(240, "long ").Lyric(480, "with ");
    t.Ev(0, {0x80, 65, 0}).Ev(0, {0x90, 60, 90}).Lyric(480, "me\r").Ev(480, {0x80, 60, 0});
    t.End(960);
    return Smf(0, 480, {t});
}

// Three lyric lines, the first with a chord line; 500 ms per beat, a syllable every beat.
Bytes ThreeLineSong()
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    t.Lyric(0, "C       G\r").Lyric(0, "One ").Lyric(480, "two\r").Lyric(480, "three ").Lyric(480, "four\r");
    t.Lyric(480, "five\r").Ev(0, {0x90, 60, 90}).Ev(480, {0x80, 60, 0});
    t.End(480);
    return Smf(0, 480, {t});
}

} // namespace

class MainFormStageTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    TestPlayer* player = nullptr; // owned by the window

    std::unique_ptr<TMainForm> MakeForm()
    {
        auto form = MakeTestWindow(*dir, &player);
        OpenInWindow(*form, dialogs, *dir, ChordSong());
        return form;
    }
    template <class T = QWidget> static T* Find(const TMainForm& f, const char* name) { return FindNamed<T>(f, name); }
    static void Press(QWidget* window, int key, Qt::KeyboardModifiers m = Qt::ControlModifier)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, key, m);
            QCoreApplication::sendEvent(window->windowHandle(), &e);
        }
    }
    static QString Page(const TMainForm& f) { return Find<QPlainTextEdit>(f, "MyMemo")->toPlainText(); }
    static QString FirstLine(const TMainForm& f) { return Page(f).section(QChar('\n'), 0, 0); }

private slots:
    void init() { StartWindowTest(dialogs, dir); }

    void transposeKeysMoveThePageTheKeyAndThePlayer()
    {
        auto f = MakeForm();
        auto* spin = Find<QSpinBox>(*f, "SpinTranspose");
        QCOMPARE(spin->text(), QStringLiteral("\u00B10"));
        QCOMPARE(Find<QLabel>(*f, "L_Key")->text(), QStringLiteral("F"));
        Press(f.get(), Qt::Key_Up);
        Press(f.get(), Qt::Key_Up);
        QCOMPARE(spin->text(), QStringLiteral("+2"));
        QCOMPARE(player->Session->Transposition(), 2);
        QCOMPARE(Find<QLabel>(*f, "L_Key")->text(), QStringLiteral("G"));
        QCOMPARE(FirstLine(*f), QStringLiteral("G    D/F# Em"));
        for (int i = 0; i < 3; ++i)
            Press(f.get(), Qt::Key_Down);
        QCOMPARE(spin->text(), QStringLiteral("-1"));
        QCOMPARE(FirstLine(*f), QStringLiteral("E    B/D# C#m"));
        QCOMPARE(Find<QLabel>(*f, "L_Key")->text(), QStringLiteral("E"));
        spin->setValue(0);
        QCOMPARE(FirstLine(*f), QStringLiteral("F    C/E  Dm"));
        // Without Ctrl the arrows are not the transposition's.
        Press(f.get(), Qt::Key_Up, Qt::NoModifier);
        QCOMPARE(spin->value(), 0);
    }

    void tempoKeysStepByFiveWithinFiftyToTwoHundred()
    {
        auto f = MakeForm();
        auto* spin = Find<QSpinBox>(*f, "SpinTempo");
        QCOMPARE(spin->value(), 100);
        Press(f.get(), Qt::Key_Right);
        QCOMPARE(spin->value(), 105);
        QCOMPARE(player->Session->TempoPercent(), 105);
        for (int i = 0; i < 20; ++i)
            Press(f.get(), Qt::Key_Left);
        QCOMPARE(spin->value(), 50);
        QCOMPARE(player->Session->TempoPercent(), 50);
        spin->setValue(93); // typed: lands on the grid
        QCOMPARE(player->Session->TempoPercent(), 95);
    }

    // A newly opened song starts at 100 % and in its own key, whatever the song before had.
    void newSongStartsAtTheNormalTempoAndKey()
    {
        auto f = MakeForm();
        for (int i = 0; i < 20; ++i)
            Press(f.get(), Qt::Key_Right);
        Press(f.get(), Qt::Key_Up);
        QCOMPARE(player->Session->TempoPercent(), 200);
        OpenInWindow(*f, dialogs, *dir, ThreeLineSong());
        QCOMPARE(Find<QSpinBox>(*f, "SpinTempo")->value(), 100);
        QCOMPARE(player->Session->TempoPercent(), 100);
        QCOMPARE(Find<QSpinBox>(*f, "SpinTranspose")->value(), 0);
        QCOMPARE(player->Session->Transposition(), 0);
        // The hint of the position follows the new song at its normal tempo.
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->toolTip(), QStringLiteral("Tempo: 120"));
    }

    // The transport's keys act on the song and never open a menu, also while the menu bar holds
    // the keyboard (a menu opened with the mouse and closed with Esc).
    void transportKeysNeverOpenAMenu()
    {
        auto f = MakeForm();
        auto* bar = f->findChild<QMenuBar*>();
        QAction* text = Find<QAction>(*f, "MainMenu_Text");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(text).center());
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right}) {
            Press(f.get(), key);
            QVERIFY2(!QApplication::activePopupWidget(), "a menu opened");
        }
        QCOMPARE(player->Session->Transposition(), -1);
        QCOMPARE(player->Session->TempoPercent(), 105);
    }

    void positionAndHighlightFollowTheTempo()
    {
        auto f = MakeForm();
        Find<QSpinBox>(*f, "SpinTempo")->setValue(50);
        f->Btn_PlayClick();
        player->Advance(1000);
        f->DisplayTimerTimer();
        auto* slider = Find<TNewTrackBar>(*f, "PosSlider");
        QCOMPARE(slider->value(), 500);                  // song time: half of the real second
        QCOMPARE(slider->toolTip(), QStringLiteral("1.000 s")); // the time the listener heard
        QCOMPARE(Find<QLabel>(*f, "L_SongPosition")->toolTip(), QStringLiteral("Tempo: 60")); // and its beat
        // The sung part of the line is the song's at 500 ms ("with " at 1000 ms is still to come).
        QCOMPARE(Find<QPlainTextEdit>(*f, "MyMemo")->textCursor().selectedText(), QStringLiteral("Sing along "));
        // Faster now: the position goes on from where it was.
        Find<QSpinBox>(*f, "SpinTempo")->setValue(200);
        player->Advance(0); // the next tick takes the new tempo
        player->Advance(100);
        f->DisplayTimerTimer();
        QCOMPARE(slider->value(), 700);
        f->Btn_StopClick();
    }

    // The three answers say what they do: save transposed, save as it was, or save nothing.
    void savingTransposedAsksFirst_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("firstNote");
        QTest::addColumn<QString>("chordLine");
        QTest::newRow("transposed") << "en" << 0 << 67 << QStringLiteral("G    D/F# Em");
        QTest::newRow("as it was") << "en" << 1 << 65 << QStringLiteral("F    C/E  Dm");
        QTest::newRow("cancel") << "de" << 2 << -1 << QString();
        QTest::newRow("box closed") << "de" << -1 << -1 << QString();
    }
    void savingTransposedAsksFirst()
    {
        QFETCH(QString, lang);
        QFETCH(int, answer);
        QFETCH(int, firstNote);
        QFETCH(QString, chordLine);
        StoreRaw("Lang", lang);
        auto f = MakeForm();
        Find<QSpinBox>(*f, "SpinTranspose")->setValue(2);
        QFile::remove(dir->filePath("song.mid"));
        if (answer >= 0)
            dialogs.ChoiceAnswers = {answer};
        f->findChild<QAction*>("MainMenu_DateiSpeichern")->trigger();
        QCOMPARE(dialogs.Choices.size(), std::size_t(1));
        const auto& [question, answers] = dialogs.Choices[0];
        QCOMPARE(question.Caption, QStringLiteral(" Lyravane 2"));
        if (lang == "en") {
            QCOMPARE(question.Text, QStringLiteral("Save transposed?"));
            QCOMPARE(answers, (QStringList{"Save transposed", "Save as it was", "Cancel"}));
        } else {
            QCOMPARE(question.Text, QStringLiteral("Transponiert speichern?"));
            QCOMPARE(answers, (QStringList{"Transponiert speichern", "Ohne Transposition speichern", "Abbrechen"}));
        }
        if (firstNote < 0) {
            QVERIFY(!QFile::exists(dir->filePath("song.mid"))); // nothing saved
            return;
        }
        lv::SongDocument back;
        back.Open(dir->filePath("song.mid").toStdString());
        QCOMPARE(QString::fromStdString(back.PageText()).section(QChar('\n'), 0, 0), chordLine);
        int note = -1;
        for (const lv::TypMidiEvent& e : back.GetSong().MidiTrack[0].Events)
            if (note < 0 && e.DType == lv::midi::kChannelEvent && lv::midi::Kind(e.Command) == lv::midi::kNoteOn)
                note = e.Value[0];
        QCOMPARE(note, firstNote);
        // The window still shows the song transposed.
        QCOMPARE(FirstLine(*f), QStringLiteral("G    D/F# Em"));
    }

    // ---- the stage view

    // Not transposed, a save asks nothing.
    void savingUntransposedAsksNothing()
    {
        auto f = MakeForm();
        f->findChild<QAction*>("MainMenu_DateiSpeichern")->trigger();
        QVERIFY(dialogs.Choices.empty());
        QVERIFY(dialogs.Questions.empty());
    }

    void stageViewFollowsThePlayer()
    {
        auto f = MakeTestWindow(*dir, &player);
        OpenInWindow(*f, dialogs, *dir, ThreeLineSong());
        Press(f.get(), Qt::Key_F11, Qt::NoModifier);
        QVERIFY(f->findChild<TStageView*>("StageView") && f->findChild<TStageView*>("StageView")->isVisible());
        QVERIFY(f->findChild<QAction*>("MainMenu_ViewStage")->isChecked());
        using Line = lv::StageLine;
        QCOMPARE(f->findChild<TStageView*>("StageView")->Frame(), (lv::StageFrame{Line{"C       G", "One two"}, 0,
                                                         {Line{"", "three four"}, Line{"", "five"}}}));
        f->Btn_PlayClick();
        player->Advance(600); // "two" is sung from 500 ms
        f->DisplayTimerTimer();
        QCOMPARE(f->findChild<TStageView*>("StageView")->Frame().SungChars, 7);
        player->Advance(500); // the second line's first syllable
        f->DisplayTimerTimer();
        QCOMPARE(f->findChild<TStageView*>("StageView")->Frame(), (lv::StageFrame{Line{"", "three four"}, 6, {Line{"", "five"}}}));
        f->Btn_StopClick();
        f->Btn_StopClick(); // back to the start
        QCOMPARE(f->findChild<TStageView*>("StageView")->Frame().Current.Lyrics, std::string("One two"));
        QCOMPARE(f->findChild<TStageView*>("StageView")->Frame().SungChars, 0);
        // A new key shows at once.
        Press(f.get(), Qt::Key_Up);
        QCOMPARE(QString::fromStdString(f->findChild<TStageView*>("StageView")->Frame().Current.Chords), QStringLiteral("Db      Ab"));
    }

    void stageViewDrawsTheSungPartInItsColour()
    {
        auto f = MakeTestWindow(*dir, &player);
        OpenInWindow(*f, dialogs, *dir, ThreeLineSong());
        f->ShowStageView(true);
        auto sungPixels = [&] {
            const QImage image = f->findChild<TStageView*>("StageView")->grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y) == QColor(0x30, 0xE0, 0xFF);
            return n;
        };
        QCOMPARE(sungPixels(), 0);
        f->Btn_PlayClick();
        player->Advance(600);
        f->DisplayTimerTimer();
        QVERIFY(sungPixels() > 0);
        f->Btn_StopClick();
    }

    void stageScreenChoice_data()
    {
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("windowScreen");
        QTest::addColumn<int>("chosen");
        const QStringList two{"HDMI-1", "DP-2"};
        QTest::newRow("the stored one") << two << "DP-2" << 1 << 1;
        QTest::newRow("the stored one, on the window's screen too") << two << "HDMI-1" << 0 << 0;
        QTest::newRow("none stored: beside the window") << two << "" << 0 << 1;
        QTest::newRow("the stored one gone: beside the window") << two << "VGA-1" << 1 << 0;
        QTest::newRow("one screen") << QStringList{"eDP-1"} << "DP-2" << 0 << 0;
    }
    void stageScreenChoice()
    {
        QFETCH(QStringList, screens);
        QFETCH(QString, stored);
        QFETCH(int, windowScreen);
        QFETCH(int, chosen);
        QCOMPARE(ChooseStageScreen(screens, stored, windowScreen, 0), chosen);
    }

    void stageViewKeysAndStoredLook()
    {
        auto f = MakeForm();
        Press(f.get(), Qt::Key_F11, Qt::NoModifier);
        TStageView* view = f->findChild<TStageView*>("StageView");
        QCOMPARE(view->FontPixels(), TStageView::kDefaultFontPixels);
        QCOMPARE(view->CurrentTheme(), TStageView::Theme::Dark);
        Press(f.get(), Qt::Key_Plus);
        Press(f.get(), Qt::Key_Plus);
        Press(f.get(), Qt::Key_Minus);
        QCOMPARE(view->FontPixels(), TStageView::kDefaultFontPixels + TStageView::kFontStepPixels);
        QCOMPARE(StoredRaw("StageFontSize").toInt(), view->FontPixels());
        // Ctrl with the keypad's plus is the transport's fast run, not the size.
        Press(f.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        Press(f.get(), Qt::Key_Plus, Qt::KeypadModifier); // the key's release ends the run
        QCOMPARE(view->FontPixels(), TStageView::kDefaultFontPixels + TStageView::kFontStepPixels);
        f->findChild<QAction*>("MainMenu_ViewStageLight")->trigger();
        QCOMPARE(view->CurrentTheme(), TStageView::Theme::Light);
        QCOMPARE(StoredRaw("StageTheme").toString(), QStringLiteral("light"));

        // Esc in the stage view leaves it; F11 brings it back and takes it away.
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->isVisible());
        QVERIFY(!f->findChild<QAction*>("MainMenu_ViewStage")->isChecked());
        Press(f.get(), Qt::Key_F11, Qt::NoModifier);
        QVERIFY(view->isVisible());
        Press(view, Qt::Key_F11, Qt::NoModifier); // from the stage view too
        QVERIFY(!view->isVisible());

        // The next start shows the stored look.
        f.reset();
        auto again = MakeForm();
        again->ShowStageView(true);
        QCOMPARE(again->findChild<TStageView*>("StageView")->FontPixels(), TStageView::kDefaultFontPixels + TStageView::kFontStepPixels);
        QCOMPARE(again->findChild<TStageView*>("StageView")->CurrentTheme(), TStageView::Theme::Light);
        QVERIFY(again->findChild<QAction*>("MainMenu_ViewStageLight")->isChecked());
    }
};

QTEST_MAIN(MainFormStageTests)
#include "mainform_stage_tests.moc"
