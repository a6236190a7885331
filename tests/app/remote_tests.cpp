// The foot switch in the window: its part of the options dialog (learn a trigger by pressing
// the pedal, give it a command, remove it, all stored at once), its commands acting through the
// handlers the keys use, and the whole way through a real JACK server: the input of a sender
// chosen in the dialog, the controller taught and sent again, and the song starts.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "AppTestSupport.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "PerformerSongs.h"
#include "RemoteInput.h"
#include "RemotePanel.h"

#ifdef LYRA_JACK_MIDI_SEND
#include <jack/jack.h>
#include <jack/midiport.h>
#endif
#if defined(LYRA_JACK_MIDI_SEND) && defined(LYRA_HAVE_JACK)
#include "JackMidiPort.h"
#endif

using namespace lvapp;
using namespace lvtest;

namespace {

// A controller pressed on channel 1.
void Press(TMainForm& f, int controller)
{
    const std::uint8_t bytes[3] = {0xB0, std::uint8_t(controller), 127};
    f.Remote().Control().Receive(bytes, 3);
}

#ifdef LYRA_JACK_MIDI_SEND
// A JACK server of the test's own (the dummy driver, 256 frames a period), made the default of
// every client of the test program while it runs.
class JackServer {
public:
    JackServer()
    {
        const QString server = QStringLiteral("lvremote%1").arg(QCoreApplication::applicationPid());
        qputenv("JACK_DEFAULT_SERVER", server.toLatin1());
        jackd_.setStandardOutputFile(QProcess::nullDevice());
        jackd_.setStandardErrorFile(QProcess::nullDevice()); // a full pipe would stop the server
        jackd_.start(QStringLiteral("jackd"), {"-n", server, "--no-realtime", "-t", "10000", "-d", "dummy", "-r", "48000", "-p", "256"});
        if (!jackd_.waitForStarted(5000))
            return;
        QProcess wait;
        wait.start(QStringLiteral("jack_wait"), {"-w", "-t", "10"});
        up_ = wait.waitForFinished(15000) && wait.exitCode() == 0;
    }
    ~JackServer()
    {
        qunsetenv("JACK_DEFAULT_SERVER");
        jackd_.terminate();
        if (!jackd_.waitForFinished(10000))
            jackd_.kill();
    }
    bool Up() const { return up_; }

private:
    QProcess jackd_;
    bool up_ = false;
};

// A pedal's MIDI output in JACK: a client whose port the user can choose; it never sends by
// itself (the presses come from jack_midi_send). With JackPortIsInput, a MIDI input to play to.
class JackPedal {
public:
    explicit JackPedal(const char* name, JackPortFlags direction = JackPortIsOutput)
    {
        jack_status_t status{};
        client_ = jack_client_open(name, JackNoStartServer, &status);
        if (!client_)
            return;
        port_ = jack_port_register(client_, direction == JackPortIsInput ? "in" : "out", JACK_DEFAULT_MIDI_TYPE,
                                   direction, 0);
        jack_set_process_callback(client_, &JackPedal::Process, this);
        if (!port_ || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~JackPedal()
    {
        if (client_)
            jack_client_close(client_);
    }
    bool Ready() const { return client_ != nullptr; }
    QString PortName() const { return QString::fromLatin1(jack_port_name(port_)); }
    jack_client_t* Client() const { return client_; }
    int Connections() const { return jack_port_connected(port_); }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        auto* me = static_cast<JackPedal*>(self);
        if (jack_port_flags(me->port_) & JackPortIsOutput)
            jack_midi_clear_buffer(jack_port_get_buffer(me->port_, frames));
        return 0;
    }
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};
#endif

} // namespace

class RemoteTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;
    TestPlayer* player = nullptr; // owned by the window

    TRemotePanel* OpenPanel(TMainForm& f)
    {
        f.findChild<QAction*>("MainMenu_Options")->trigger();
        auto* panel = FindNamed<TRemotePanel>(f, "GB_Remote");
        FindNamed<QTabWidget>(f, "OptionsPages")->setCurrentWidget(panel->parentWidget());
        return panel;
    }
    static QPushButton* OptionsButton(const TMainForm& f, const char* name)
    {
        return FindNamed<QPushButton>(*FindNamed<TOptionsForm>(f, "OptionsForm"), name);
    }
    static QStringList Rows(const TRemotePanel& panel)
    {
        QStringList rows;
        for (int i = 0; i < panel.RemoteList->count(); ++i)
            rows << panel.RemoteList->item(i)->text();
        return rows;
    }
    // Learn mode, a press, its command, "Zuweisen".
    static void Teach(TMainForm& f, TRemotePanel& panel, const std::vector<std::uint8_t>& press, lv::RemoteCommand command)
    {
        panel.Btn_RemoteLearn->click();
        QVERIFY(f.Remote().Control().Learning());
        f.Remote().Control().Receive(press.data(), press.size());
        QTRY_VERIFY(panel.Btn_RemoteAssign->isEnabled());
        panel.CB_RemoteCommand->setCurrentIndex(int(command));
        panel.Btn_RemoteAssign->click();
    }

private slots:
    void init() { StartWindowTest(dialogs, dir); }

    void learnAssignRemoveAndStore()
    {
        auto f = MakeTestWindow(*dir, &player);
        TRemotePanel* panel = OpenPanel(*f);
        QVERIFY(panel->isVisible());
        // The foot switch has a page of its own: the dialog, with a title bar, fits a 640x480 screen.
        QVERIFY2(FindNamed<TOptionsForm>(*f, "OptionsForm")->height() <= 440,
                 qPrintable(QString::number(FindNamed<TOptionsForm>(*f, "OptionsForm")->height())));
        QCOMPARE(panel->CB_RemoteInput->itemText(0), QString("(none)"));
        QCOMPARE(panel->CB_RemoteCommand->count(), lv::kRemoteCommandCount);
        QVERIFY(!panel->Btn_RemoteAssign->isEnabled());

        panel->Btn_RemoteLearn->click();
        QCOMPARE(panel->L_RemoteTrigger->text(), QStringLiteral("Press the pedal \u2026"));
        const std::uint8_t pedal[3] = {0xB0, 64, 127};
        f->Remote().Control().Receive(pedal, 3);
        QTRY_COMPARE(panel->L_RemoteTrigger->text(), QString("Controller 64, channel 1"));
        QVERIFY(!f->Remote().Control().Learning());
        QVERIFY(!f->Remote().Control().Map().CommandOf({lv::RemoteTrigger::Kind::Control, 0, 64})); // not yet taught
        panel->CB_RemoteCommand->setCurrentIndex(int(lv::RemoteCommand::PlayStop));
        panel->Btn_RemoteAssign->click();
        QCOMPARE(Rows(*panel), QStringList{QStringLiteral("Controller 64, channel 1 \u2192 Play / Stop")});
        QCOMPARE(StoredRaw("RemoteMap").toString(), QString("cc:1:64=PlayStop"));
        QVERIFY(!panel->Btn_RemoteAssign->isEnabled());

        Teach(*f, *panel, {0x99, 36, 100}, lv::RemoteCommand::NextSong);
        QCOMPARE(Rows(*panel).size(), 2);
        QCOMPARE(StoredRaw("RemoteMap").toString(), QString("cc:1:64=PlayStop;note:10:36=NextSong"));
        // The same pedal taught again takes its new command in place of the old one.
        Teach(*f, *panel, {0xB0, 64, 127}, lv::RemoteCommand::MelodyMute);
        QCOMPARE(StoredRaw("RemoteMap").toString(), QString("note:10:36=NextSong;cc:1:64=MelodyMute"));

        panel->RemoteList->setCurrentRow(0);
        panel->Btn_RemoteRemove->click();
        QCOMPARE(Rows(*panel), QStringList{QStringLiteral("Controller 64, channel 1 \u2192 Mute melody")});
        QCOMPARE(StoredRaw("RemoteMap").toString(), QString("cc:1:64=MelodyMute"));

        // A dialog closed in learn mode ends it: the next press is a command again.
        panel->Btn_RemoteLearn->click();
        OptionsButton(*f, "Btn_Cancel")->click();
        QVERIFY(!f->Remote().Control().Learning());

        // The next start reads the map back.
        f.reset();
        auto again = MakeTestWindow(*dir, &player);
        QCOMPARE(Rows(*OpenPanel(*again)), QStringList{QStringLiteral("Controller 64, channel 1 \u2192 Mute melody")});
    }

    // Each command takes the handler its key takes; none acts while the options dialog is up.
    void commandsActThroughTheKeysHandlers()
    {
        lv::RemoteMap map;
        for (int c = 0; c < lv::kRemoteCommandCount; ++c)
            map.Learn({lv::RemoteTrigger::Kind::Control, 0, 20 + c}, lv::RemoteCommand(c));
        StoreRaw("RemoteMap", QString::fromStdString(map.ToText()));
        auto f = MakeTestWindow(*dir, &player);
        dialogs.FilesToChoose = {WriteFile(dir->filePath("one.mid"), SungSong()), WriteFile(dir->filePath("two.mid"), SungSong())};
        FindNamed<QPushButton>(*f, "SetListAdd")->click();
        f->OpenSetListEntry(0);
        auto press = [&f](lv::RemoteCommand c) {
            Press(*f, 20 + int(c));
            QCoreApplication::processEvents(); // the press comes over from the input's thread
        };

        press(lv::RemoteCommand::PlayStop);
        QVERIFY(player->Playing());
        player->Advance(700);
        press(lv::RemoteCommand::PlayStop);
        QVERIFY(!player->Playing());
        QCOMPARE(player->TimePosition(), 700);

        press(lv::RemoteCommand::TransposeUp);
        QCOMPARE(FindNamed<QSpinBox>(*f, "SpinTranspose")->value(), 1);
        QCOMPARE(player->Session->Transposition(), 1);
        press(lv::RemoteCommand::TransposeDown);
        press(lv::RemoteCommand::TransposeDown);
        QCOMPARE(player->Session->Transposition(), -1);
        press(lv::RemoteCommand::TempoUp);
        QCOMPARE(player->Session->TempoPercent(), 105);
        press(lv::RemoteCommand::TempoDown);
        press(lv::RemoteCommand::TempoDown);
        QCOMPARE(FindNamed<QSpinBox>(*f, "SpinTempo")->value(), 95);

        press(lv::RemoteCommand::MelodyMute);
        QVERIFY(player->Session->Mix()[0].Mute);
        press(lv::RemoteCommand::MelodyMute);
        QVERIFY(!player->Session->Mix()[0].Mute);

        f->SetLoopStart(); // at 700 ms
        f->MeasureStep(+1);
        f->SetLoopEnd(); // at 2000 ms
        press(lv::RemoteCommand::LoopOnOff);
        QVERIFY(player->Session->Loop());
        press(lv::RemoteCommand::LoopOnOff);
        QVERIFY(!player->Session->Loop());

        press(lv::RemoteCommand::PlayStop);
        player->Advance(300);
        press(lv::RemoteCommand::StopRewind);
        QVERIFY(!player->Playing());
        QCOMPARE(player->TimePosition(), 0);

        press(lv::RemoteCommand::NextSong);
        QVERIFY(f->MidiFileName().endsWith("two.mid"));
        press(lv::RemoteCommand::PreviousSong);
        QVERIFY(f->MidiFileName().endsWith("one.mid"));

        FindNamed<QAction>(*f, "MainMenu_Options")->trigger();
        press(lv::RemoteCommand::PlayStop);
        QVERIFY(!player->Playing());
        OptionsButton(*f, "Btn_Cancel")->click();
        press(lv::RemoteCommand::PlayStop);
        QVERIFY(player->Playing());
    }

    // A real JACK server of the test's own (the dummy driver), a pedal's output chosen in the
    // dialog, the controller taught from jack_midi_send and sent again once the dialog is
    // closed: the song starts.
    void footSwitchThroughJack()
    {
#ifndef LYRA_JACK_MIDI_SEND
        QSKIP("built without JACK");
#else
        JackServer server;
        if (!server.Up())
            QSKIP("the JACK server does not come up");

        JackPedal pedal("lvpedal");
        QVERIFY(pedal.Ready());
        auto f = MakeTestWindow(*dir, &player);
        OpenInWindow(*f, dialogs, *dir, SungSong());
        TRemotePanel* panel = OpenPanel(*f);
        const int entry = panel->CB_RemoteInput->findData(pedal.PortName());
        QVERIFY2(entry > 0, "the pedal's output is offered");
        panel->CB_RemoteInput->setCurrentIndex(entry);
        panel->CB_RemoteInputChange(entry);
        QCOMPARE(f->Remote().OpenName(), pedal.PortName());
        QCOMPARE(StoredRaw("RemoteInputName").toString(), pedal.PortName());
        QVERIFY(dialogs.Messages.empty());

        // A pedal unplugged between the list and the choice: said so, and the one chosen before
        // stays open (it is the one that learns below).
        std::optional<JackPedal> gone;
        gone.emplace("lvgone");
        QVERIFY(gone->Ready());
        panel->Refill();
        const int goneEntry = panel->CB_RemoteInput->findData(QStringLiteral("lvgone:out"));
        QVERIFY(goneEntry > 0);
        gone.reset();
        panel->CB_RemoteInput->setCurrentIndex(goneEntry);
        panel->CB_RemoteInputChange(goneEntry);
        QCOMPARE(dialogs.Messages.size(), std::size_t(1));
        QCOMPARE(dialogs.Messages.front().Text, QString("The MIDI input \"lvgone:out\" cannot be opened."));
        QCOMPARE(f->Remote().OpenName(), pedal.PortName());
        QCOMPARE(panel->CB_RemoteInput->currentData().toString(), pedal.PortName());
        QCOMPARE(StoredRaw("RemoteInputName").toString(), pedal.PortName());

        auto send = [] {
            QProcess sender;
            sender.start(QStringLiteral(LYRA_JACK_MIDI_SEND), {"Lyravane 2 remote:remote in", "B0", "40", "7F"});
            return sender.waitForFinished(15000) && sender.exitCode() == 0;
        };
        panel->Btn_RemoteLearnClick();
        QVERIFY(send());
        QTRY_COMPARE_WITH_TIMEOUT(panel->L_RemoteTrigger->text(), QString("Controller 64, channel 1"), 5000);
        panel->CB_RemoteCommand->setCurrentIndex(int(lv::RemoteCommand::PlayStop));
        panel->Btn_RemoteAssignClick();
        OptionsButton(*f, "Btn_Close")->click();

        QVERIFY(!player->Playing());
        QVERIFY(send());
        QTRY_VERIFY_WITH_TIMEOUT(player->Playing(), 5000);
        f.reset(); // the window's input leaves the server before it stops
#endif
    }

    // The output a foot switch starts: connected to its destination as it is made, and still
    // after a stop, so that a start never waits for the server's graph to take a new connection
    // (which costs a cycle or more); a connection taken away while stopped is made again at the
    // next start. A start is placed one period ahead: its first notes sound in the cycle after
    // the one the command came in.
    void jackOutputStaysConnectedForTheNextStart()
    {
#if !defined(LYRA_JACK_MIDI_SEND) || !defined(LYRA_HAVE_JACK)
        QSKIP("built without JACK");
#else
        JackServer server;
        if (!server.Up())
            QSKIP("the JACK server does not come up");
        JackPedal synth("lvsynth", JackPortIsInput); // a destination: a synthesizer's MIDI input
        QVERIFY(synth.Ready());
        const std::string destination = synth.PortName().toStdString();
        lv::JackMidiPort port(destination);
        QVERIFY2(port.Error().empty(), port.Error().c_str());
        const auto connected = [&synth] { return synth.Connections() == 1; };
        QTRY_VERIFY_WITH_TIMEOUT(connected(), 5000); // before any start
        QCOMPARE(port.StartDelayNs(), std::int64_t(256) * 1'000'000'000 / 48000);

        const std::uint8_t note[3] = {0x90, 60, 100};
        for (int play = 0; play < 2; ++play) {
            QVERIFY(port.Open());
            QVERIFY(port.Put(port.NowNs(), note, 3, 0));
            port.Close(); // a stop
            QVERIFY2(connected(), "still connected after a stop");
        }

        // A patchbay takes the connection away while stopped: the next start makes it again.
        const std::string ours = std::string(lv::JackMidiPort::kClientName) + ":out";
        QCOMPARE(jack_disconnect(synth.Client(), ours.c_str(), destination.c_str()), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!connected(), 5000);
        QVERIFY(port.Open());
        QVERIFY(connected());
        port.Close();
#endif
    }
};

QTEST_MAIN(RemoteTests)
#include "remote_tests.moc"
