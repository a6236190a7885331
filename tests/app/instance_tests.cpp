// One program per user: a second start of the real program hands its file to this process,
// which plays the first instance.
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "AppTestSupport.h"
#include "InstanceManager.h"
#include "MainForm.h"
#include "Styles.h"

using namespace lvapp;
using namespace lvtest;

// Each test makes this process the first instance by calling InstanceManager::Claim. Second starts
// and raw clients then reach it through the local socket named by DefaultKey.
class InstanceTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;

    // Starts the program a second time and waits for it to end.
    static int SecondStart(const QStringList& args, const QString& workingDir)
    {
        // Returns the second process's exit code. It returns -1 if the process crashes or is still
        // running after 15 s, so a hang makes the compare with 0 fail.
        QProcess p;
        p.setWorkingDirectory(workingDir);
        p.start(QStringLiteral(LYRA_APP_BINARY), args);
        // The hand-over is answered from this process's event loop, so spin it while waiting.
        QElapsedTimer t;
        t.start();
        // This polls both sides. processEvents lets the InstanceManager in this process answer the
        // hand-over, and waitForFinished(20) blocks at most 20 ms.
        while (p.state() != QProcess::NotRunning && t.elapsed() < 15000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            p.waitForFinished(20);
        }
        if (p.state() != QProcess::NotRunning) {
            // The process is killed and reaped so that no stray program stays up after the test.
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Sends the given bytes as a client of the first instance and returns its reply. It returns
    // "no connection" if connecting takes over 2 s, and an empty array if nothing arrives within 3
    // s or the server drops the connection.
    static QByteArray Exchange(const QByteArray& raw)
    {
        QLocalSocket s;
        s.connectToServer(InstanceManager::DefaultKey());
        if (!s.waitForConnected(2000))
            return "no connection";
        s.write(raw);
        s.flush();
        QElapsedTimer t;
        t.start();
        // The loop stops at the first byte of a reply, at a disconnect or at 3 s.
        while (s.bytesAvailable() == 0 && s.state() == QLocalSocket::ConnectedState && t.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            s.waitForReadyRead(20);
        }
        return s.readAll();
    }

private slots:
    void init()
    {
        // Settings are cleared so that no stored value leaks between tests, and message boxes go
        // to the fake dialogs.
        ClearSettings();
        SetDialogs(&dialogs);
    }

    void secondStartHandsItsFileToTheFirstAndEnds()
    {
        QTemporaryDir dir;
        const QString song = WriteFile(dir.filePath("Hand Over.mid"), LyricSong());
        ActivateStyle(kStartStyle);
        MainFormOptions o;
        o.ProgramFolder = dir.filePath("bin");
        o.StartUpTimer = false;
        o.MakeSession = TestPlayer::Factory();
        // The first instance claims the key before the window exists; the hand-over handler is
        // attached only after the form is built.
        InstanceManager first;
        QVERIFY(first.Claim({}));
        TMainForm form(ReadSettingsAtStart(o.ProgramFolder), o);
        first.SetHandOverHandler([&form](const QString& text) { form.HandOver(text); });

        // Only this user may reach the socket.
        const QFileInfo socket(QDir::temp().filePath(InstanceManager::DefaultKey()));
        QVERIFY(socket.exists());
        // The socket file must have no read or write bits for group or others.
        QVERIFY(!(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));

        // A relative name is made absolute by the second start, whose folder differs.
        QCOMPARE(SecondStart({"Hand Over.mid", "--ignored"}, dir.path()), 0);
        // Each argument arrives made absolute against the second start's folder, one per line,
        // each ended by CR LF. The option "--ignored" comes through as well, as dir/--ignored.
        QCOMPARE(first.LastText(), song + "\r\n" + dir.filePath("--ignored") + "\r\n");
        // The form opened the handed-over song, so its title names the absolute path.
        QCOMPARE(form.windowTitle(), " Lyravane 2 - " + song);
    }

    void secondStartWithoutArgumentsJustEnds()
    {
        InstanceManager first;
        QVERIFY(first.Claim({}));
        int calls = 0;
        first.SetHandOverHandler([&](const QString&) { ++calls; });
        QCOMPARE(SecondStart({}, QDir::tempPath()), 0);
        // With no arguments, the second start exits with 0 and the handler is never called.
        QCOMPARE(calls, 0);
    }

    void receiverAcceptsOnlyText()
    {
        InstanceManager first;
        QVERIFY(first.Claim({}));
        QStringList received;
        first.SetHandOverHandler([&](const QString& text) { received << text; });
        // Each frame is a 4-byte big-endian length followed by the payload. For example, the 14
        // bytes of "/songs/a.mid\r\n" get the prefix 00 00 00 0E.
        auto frame = [](const QByteArray& payload) {
            QByteArray out(4, '\0');
            qToBigEndian<quint32>(quint32(payload.size()), out.data());
            return out + payload;
        };
        // A reply of "1" means the text was accepted and "0" means it was refused. Text with
        // control bytes, or text starting with bytes FF FE, is refused, so only the first text
        // reaches the handler.
        QCOMPARE(Exchange(frame("/songs/a.mid\r\n")), QByteArray("1"));
        QCOMPARE(Exchange(frame(QByteArray("/songs/\x01\x02.mid\r\n", 17))), QByteArray("0"));
        QCOMPARE(Exchange(frame("\xff\xfe/songs/b.mid\r\n")), QByteArray("0"));
        // A length beyond any list of file names drops the connection without an answer.
        QByteArray huge(4, '\0');
        // A declared length of kMaxHandOver + 1 makes the server drop the connection with no reply
        // at all.
        qToBigEndian<quint32>(quint32(InstanceManager::kMaxHandOver + 1), huge.data());
        QCOMPARE(Exchange(huge + "x"), QByteArray());
        QCOMPARE(received, QStringList({"/songs/a.mid\r\n"}));
    }

    void textsArrivingBeforeTheWindowAreKept()
    {
        InstanceManager first;
        QVERIFY(first.Claim({}));
        QByteArray payload = "/songs/early.mid\r\n";
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(payload.size()), out.data());
        // The text is accepted while no handler is set. It is held and delivered during
        // SetHandOverHandler itself, because got is checked right after that call.
        QCOMPARE(Exchange(out + payload), QByteArray("1"));
        QString got;
        first.SetHandOverHandler([&](const QString& text) { got = text; });
        QCOMPARE(got, QString("/songs/early.mid\r\n"));
    }

    // A first instance that crashed leaves its lock and socket file behind; the next start must
    // still become the first instance instead of waiting for a program that is gone.
    void leftoversOfACrashedFirstInstanceAreTakenOver()
    {
        // Running "true" gives the id of a process that has already ended; 999999 stands in if no
        // id is reported.
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        QFile lock(QDir::temp().filePath(InstanceManager::DefaultKey() + ".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lock is written line by line with the process id, a name, the host name and the
        // machine id, the way a crashed instance leaves it.
        lock.write(QByteArray::number(deadPid) + "\nlyravane\n" + QSysInfo::machineHostName().toUtf8() + "\n"
                   + QSysInfo::machineUniqueId() + "\n");
        lock.close();
        QFile socket(QDir::temp().filePath(InstanceManager::DefaultKey()));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        InstanceManager first;
        // Claim succeeds despite the stale lock and the empty socket file, and it serves the
        // socket again.
        QVERIFY(first.Claim({}));
        QString got;
        first.SetHandOverHandler([&](const QString& text) { got = text; });
        QByteArray payload = "/songs/after-crash.mid\r\n";
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(payload.size()), out.data());
        QCOMPARE(Exchange(out + payload), QByteArray("1"));
        QCOMPARE(got, QString(payload));
    }

    void firstMidiFileRule()
    {
        QTemporaryDir dir;
        const QString a = WriteFile(dir.filePath("a.MID"), {0});
        const QString b = WriteFile(dir.filePath("b.mid"), {0});
        // "-x" is passed over, and the upper-case extension is accepted. A missing file ends the
        // search with an empty string even though b.mid exists, and a folder gives an empty string
        // too.
        QCOMPARE(InstanceManager::FirstMidiFile("-x\r\n" + a + "\r\n" + b + "\r\n"), a);
        QCOMPARE(InstanceManager::FirstMidiFile(dir.filePath("gone.mid") + "\r\n" + b + "\r\n"), QString());
        QCOMPARE(InstanceManager::FirstMidiFile("b.mid\r\n"), QString()); // relative names are refused
        QCOMPARE(InstanceManager::FirstMidiFile(dir.path() + "\r\n"), QString());
    }
};

QTEST_MAIN(InstanceTests)
#include "instance_tests.moc"
