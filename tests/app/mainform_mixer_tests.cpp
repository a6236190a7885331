// The channel mixer and the melody mute in the window: every strip's change reaches the player at
// once (a mute while playing releases the channel's notes), the strips stay through seeking,
// tempo, key and Stop/Play, a new song starts at rest but for the melody while its switch is on,
// the melody command follows the song, and the lights follow the notes heard. The window plays
// to a recording output on a clock the test moves.
#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "AppTestSupport.h"
#include "melody/ChannelActivity.h"
#include "MainForm.h"
#include "MixerDock.h"
#include "PerformerSongs.h"

using namespace lvapp;
using namespace lvtest;

namespace {

using Msg = std::vector<std::uint8_t>;

template <class T> T* Strip(const TMainForm& f, const char* part, int channel)
{
    return FindNamed<T>(f, QStringLiteral("Mixer%1%2").arg(QLatin1String(part)).arg(channel).toLatin1().constData());
}

bool NoteOnOf(const Msg& m, int channel) { return m.size() == 3 && m[0] == (0x90 | channel) && m[2] > 0; }

// The melody on channel 3 over chords on channel 4 (as the user counts them).
SungSongShape OtherChannels()
{
    SungSongShape s;
    s.MelodyChannel = 2;
    s.ChordChannel = 3;
    return s;
}

} // namespace

class MainFormMixerTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    TestPlayer* player = nullptr; // owned by the window

    std::unique_ptr<TMainForm> MakeForm(const Bytes& song = SungSong())
    {
        auto f = MakeTestWindow(*dir, &player);
        OpenInWindow(*f, dialogs, *dir, song);
        return f;
    }
    lv::MixerState Mix() const { return player->Session->Mix(); }
    std::vector<Msg> SentFrom(std::size_t index) const
    {
        const auto& sent = player->Sink.Sent;
        return {sent.begin() + std::ptrdiff_t(index), sent.end()};
    }
    static void Key(TMainForm& f, int key, Qt::KeyboardModifiers m = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QCoreApplication::sendEvent(f.windowHandle(), &e);
    }

private slots:
    void init() { StartWindowTest(dialogs, dir); }

    // The chords on channel 2 sound when it is muted: their note-offs go out at once, then the
    // sustain pedal is lifted, and no note of the channel follows until it is heard again.
    void muteWhilePlayingReleasesTheChannelsNotes()
    {
        auto f = MakeForm();
        f->Btn_PlayClick();
        player->Advance(250);
        const std::size_t before = player->Sink.Sent.size();
        Strip<QToolButton>(*f, "Mute", 2)->click();
        QVERIFY(Mix()[1].Mute);
        const std::vector<Msg> released = SentFrom(before);
        QCOMPARE(released.size(), std::size_t(4));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(released[std::size_t(i)][0] == 0x81 || (released[std::size_t(i)][0] == 0x91 && released[std::size_t(i)][2] == 0),
                     "a note-off of channel 2");
        QCOMPARE(released[3], (Msg{0xB1, 64, 0}));

        player->Advance(2500); // past the next measure's chord
        for (const Msg& m : SentFrom(before))
            QVERIFY(!NoteOnOf(m, 1));
        const std::size_t muted = player->Sink.Sent.size();
        Strip<QToolButton>(*f, "Mute", 2)->click();
        QVERIFY(!Mix()[1].Mute);
        player->Advance(2000);
        const std::vector<Msg> heard = SentFrom(muted);
        QVERIFY(std::any_of(heard.begin(), heard.end(), [](const Msg& m) { return NoteOnOf(m, 1); }));
    }

    void soloAndFaderReachThePlayerAtOnce()
    {
        auto f = MakeForm();
        f->Btn_PlayClick();
        player->Advance(100);
        Strip<QToolButton>(*f, "Solo", 1)->click();
        QVERIFY(Mix()[0].Solo);
        QVERIFY(lv::Audible(Mix(), 0));
        QVERIFY(!lv::Audible(Mix(), 1));

        const std::size_t before = player->Sink.Sent.size();
        Strip<QSlider>(*f, "Volume", 1)->setValue(50);
        QCOMPARE(Mix()[0].Volume, 50);
        // The song's own volume (100) under the fader, sent at once.
        const std::vector<Msg> sent = SentFrom(before);
        QVERIFY(std::find(sent.begin(), sent.end(), Msg{0xB0, 7, lv::ScaledVolume(100, 50)}) != sent.end());
        QCOMPARE(Strip<QSlider>(*f, "Volume", 1)->toolTip(), QString("50 %"));
    }

    void stripsStayThroughSeekTempoKeyAndStopPlay()
    {
        auto f = MakeForm();
        Strip<QToolButton>(*f, "Mute", 2)->click();
        Strip<QToolButton>(*f, "Solo", 1)->click();
        Strip<QSlider>(*f, "Volume", 1)->setValue(70);
        const lv::MixerState set = Mix();

        f->Btn_PlayClick();
        player->Advance(300);
        f->MeasureStep(+1);
        FindNamed<QSpinBox>(*f, "SpinTempo")->setValue(80);
        FindNamed<QSpinBox>(*f, "SpinTranspose")->setValue(3);
        f->Btn_StopClick();
        f->Btn_PlayClick();
        player->Advance(300);
        f->Btn_StopClick();
        f->Btn_StopClick(); // back to the start

        for (int ch = 0; ch < 16; ++ch) {
            QCOMPARE(Mix()[std::size_t(ch)].Mute, set[std::size_t(ch)].Mute);
            QCOMPARE(Mix()[std::size_t(ch)].Solo, set[std::size_t(ch)].Solo);
            QCOMPARE(Mix()[std::size_t(ch)].Volume, set[std::size_t(ch)].Volume);
        }
        QVERIFY(Strip<QToolButton>(*f, "Mute", 2)->isChecked());
        QVERIFY(Strip<QToolButton>(*f, "Solo", 1)->isChecked());
        QCOMPARE(Strip<QSlider>(*f, "Volume", 1)->value(), 70);
    }

    // Another song starts with every channel heard; the switch keeps the melody muted, in every
    // song it opens, on the channel that song sings on.
    void newSongResetsAllButTheMelodyMuteSwitch()
    {
        auto f = MakeForm();
        Strip<QToolButton>(*f, "Mute", 2)->click();
        Strip<QSlider>(*f, "Volume", 1)->setValue(40);
        Key(*f, Qt::Key_M);
        QVERIFY(Mix()[0].Mute);

        OpenInWindow(*f, dialogs, *dir, SungSong(OtherChannels()));
        QCOMPARE(f->MelodyChannel(), std::optional<int>(3));
        for (int ch = 0; ch < 16; ++ch) {
            QVERIFY(!Mix()[std::size_t(ch)].Mute && !Mix()[std::size_t(ch)].Solo);
            QCOMPARE(Mix()[std::size_t(ch)].Volume, 100);
        }
        QVERIFY(!Strip<QToolButton>(*f, "Mute", 2)->isChecked());
        QCOMPARE(Strip<QSlider>(*f, "Volume", 1)->value(), 100);

        // Switched on, it mutes the open song's melody at once and is stored.
        FindNamed<QAction>(*f, "MainMenu_PlaybackMelodyMuteAlways")->trigger();
        QVERIFY(Mix()[2].Mute);
        QCOMPARE(StoredRaw("MelodyMuteAlways").toInt(), 1);

        OpenInWindow(*f, dialogs, *dir, SungSong());
        QVERIFY(Mix()[0].Mute);
        QVERIFY(!Mix()[2].Mute);
        QVERIFY(Strip<QToolButton>(*f, "Mute", 1)->isChecked());
        QVERIFY(FindNamed<QAction>(*f, "MainMenu_PlaybackMelodyMute")->isChecked());

        // A song nobody sings in has nothing to mute.
        OpenInWindow(*f, dialogs, *dir, SongWithoutLyrics());
        for (int ch = 0; ch < 16; ++ch)
            QVERIFY(!Mix()[std::size_t(ch)].Mute);

        // Off again: the next song's melody is heard.
        FindNamed<QAction>(*f, "MainMenu_PlaybackMelodyMuteAlways")->trigger();
        OpenInWindow(*f, dialogs, *dir, SungSong());
        QVERIFY(!Mix()[0].Mute);
    }

    void melodyCommandFollowsTheSong_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("sung");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("info");
        QTest::newRow("melody, English") << "en" << true << "Melody on channel 3" << "Melody: channel 3";
        QTest::newRow("melody, German") << "de" << true << "Melodie auf Kanal 3" << "Melodie: Kanal 3";
        QTest::newRow("none, English") << "en" << false << "No melody channel found" << "No melody found";
        QTest::newRow("none, German") << "de" << false << "Keine Melodiestimme gefunden" << "Keine Melodie gefunden";
    }
    void melodyCommandFollowsTheSong()
    {
        QFETCH(QString, lang);
        QFETCH(bool, sung);
        QFETCH(QString, hint);
        QFETCH(QString, info);
        StoreRaw("Lang", lang);
        auto f = MakeTestWindow(*dir, &player);
        auto* command = FindNamed<QAction>(*f, "MainMenu_PlaybackMelodyMute");
        QVERIFY(!command->isEnabled()); // no song yet
        OpenInWindow(*f, dialogs, *dir, sung ? SungSong(OtherChannels()) : SongWithoutLyrics());
        QCOMPARE(command->isEnabled(), sung);
        QCOMPARE(command->toolTip(), hint);
        QCOMPARE(FindNamed<QLabel>(*f, "MixerMelodyInfo")->text(), info);
        auto* dockButton = FindNamed<QToolButton>(*f, "MixerMelodyMute");
        QCOMPARE(dockButton->isEnabled(), sung);
        QCOMPARE(Strip<QLabel>(*f, "Name", 3)->text().endsWith(QStringLiteral("\u266A")), sung);

        // The key, the menu and the dock's button are one command.
        Key(*f, Qt::Key_M);
        QCOMPARE(Mix()[2].Mute, sung);
        QCOMPARE(dockButton->isChecked(), sung);
        QCOMPARE(Strip<QToolButton>(*f, "Mute", 3)->isChecked(), sung);
        if (sung) {
            dockButton->click();
            QVERIFY(!Mix()[2].Mute);
            QVERIFY(!command->isChecked());
            // Its strip is the same mute.
            Strip<QToolButton>(*f, "Mute", 3)->click();
            QVERIFY(command->isChecked());
        }
    }

    void dockComesFromTheViewMenuAndIsKept()
    {
        auto f = MakeTestWindow(*dir, &player);
        auto* item = FindNamed<QAction>(*f, "MainMenu_ViewMixer");
        QVERIFY(!FindNamed<TMixerDock>(*f, "MixerDock")->isVisible());
        item->trigger();
        QVERIFY(FindNamed<TMixerDock>(*f, "MixerDock")->isVisible());
        QCOMPARE(StoredRaw("MixerVisible").toInt(), 1);
        f.reset();
        f = MakeTestWindow(*dir, &player);
        QVERIFY(FindNamed<TMixerDock>(*f, "MixerDock")->isVisible());
        FindNamed<TMixerDock>(*f, "MixerDock")->close(); // its own close button
        QVERIFY(!FindNamed<QAction>(*f, "MainMenu_ViewMixer")->isChecked());
        QCOMPARE(StoredRaw("MixerVisible").toInt(), 0);
    }

    void stripsNameTheChannelsSounds()
    {
        auto f = MakeForm();
        QCOMPARE(Strip<QLabel>(*f, "Name", 1)->text(), QStringLiteral("01 Flute \u266A"));
        QCOMPARE(Strip<QLabel>(*f, "Name", 2)->text(), QString("02 Strings"));
        QCOMPARE(Strip<QLabel>(*f, "Name", 5)->text(), QString("05"));
        QVERIFY(!Strip<QLabel>(*f, "Name", 5)->isEnabled()); // no notes on it
    }

    // The melody's notes last 250 ms of each 500 ms beat; the chords nearly the whole measure.
    void lightsFollowTheNotesHeardWhilePlaying()
    {
        auto f = MakeForm();
        const TMixerDock* dock = FindNamed<TMixerDock>(*f, "MixerDock");
        auto lit = [dock] {
            QString on;
            for (int ch = 0; ch < 16; ++ch)
                if (dock->Lit(ch))
                    on += QString::number(ch + 1) + ' ';
            return on.trimmed();
        };
        f->Btn_PlayClick();
        player->Advance(100);
        f->DisplayTimerTimer();
        QCOMPARE(lit(), QString("1 2"));
        player->Advance(200); // 300 ms: between two melody notes
        f->DisplayTimerTimer();
        QCOMPARE(lit(), QString("2"));
        f->Btn_StopClick();
        QCOMPARE(lit(), QString());
    }

    // The lights' own reading of a song: a key struck again before its note-off sounds until the
    // last one ends, a note never ended sounds to the song's end, a hit without length is lit a
    // moment. Channel 1: key 60 on at 0 and 100 ms, off at 200 and 300 ms; key 62 from 1000 ms
    // with its note-on and note-off together; channel 2: key 40 from 500 ms, never ended.
    void activityOfChannels_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("sounding");
        QTest::newRow("struck twice, the first off") << 0 << 250 << true;
        QTest::newRow("struck twice, both off") << 0 << 300 << false;
        QTest::newRow("between notes") << 0 << 700 << false;
        QTest::newRow("a hit without length") << 0 << 1000 + lv::ChannelActivity::kMinLitMs - 1 << true;
        QTest::newRow("after the hit") << 0 << 1000 + lv::ChannelActivity::kMinLitMs << false;
        QTest::newRow("before its first note") << 1 << 499 << false;
        QTest::newRow("never ended") << 1 << 1900 << true;
        QTest::newRow("a channel without notes") << 2 << 600 << false;
    }
    void activityOfChannels()
    {
        QFETCH(int, channel);
        QFETCH(int, ms);
        QFETCH(bool, sounding);
        Track t; // 1 tick = 1 ms (500 ticks a quarter at 120 bpm)
        t.Tempo(0, 500000);
        t.Ev(0, {0x90, 60, 100}).Ev(100, {0x90, 60, 100}).Ev(100, {0x80, 60, 0}).Ev(100, {0x90, 60, 0});
        t.Ev(200, {0x91, 40, 90}).Ev(500, {0x90, 62, 100}).Ev(0, {0x80, 62, 0});
        t.End(1000);
        auto f = MakeForm(Smf(0, 500, {t}));
        const lv::ChannelActivity activity(f->Document().GetSong());
        QCOMPARE(activity.Sounding(channel, ms), sounding);
    }
};

QTEST_MAIN(MainFormMixerTests)
#include "mainform_mixer_tests.moc"
