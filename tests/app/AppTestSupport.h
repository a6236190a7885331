#pragma once
// Helpers of the window tests: answers for the dialogs, direct access to the settings file,
// and small MIDI files written from bytes.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QStringList>
#include <deque>
#include <optional>

#include "Dialogs.h"
#include "MidiBytes.h"

namespace lvtest {

struct ShownMessage {
    QString Caption;
    QString Text;
};

// Records every message and answers every question from a queue.
class FakeDialogs : public lvapp::Dialogs {
public:
    std::vector<ShownMessage> Messages;
    std::vector<ShownMessage> Questions;
    std::deque<bool> Answers;
    // The questions with answers of their own, each with its answers; the index of the answer
    // given comes from ChoiceAnswers (none left: the box was closed, -1).
    std::vector<std::pair<ShownMessage, QStringList>> Choices;
    std::deque<int> ChoiceAnswers;
    // The number boxes asked, and their answers (none left: cancelled).
    std::vector<lvapp::NumberRequest> NumberRequests;
    std::deque<std::optional<int>> NumberAnswers;
    std::vector<lvapp::OpenFileRequest> OpenRequests;
    QString FileToChoose;
    QStringList FilesToChoose; // the answer of the dialog that takes several files
    QString FolderToChoose;    // the answer of the folder dialog
    QStringList FolderTitles;  // the folder dialogs shown
    std::vector<lvapp::SaveFileRequest> SaveRequests;
    lvapp::SaveFileAnswer SaveAnswer;
    std::optional<QFont> FontToChoose;
    std::vector<QFont> FontDialogInitial;
    std::vector<QString> OpenedDocuments;
    bool OpenDocumentWorks = true;

    void Message(QWidget*, const QString& caption, const QString& text, Icon) override
    {
        Messages.push_back({caption, text});
    }
    bool Question(QWidget*, const QString& caption, const QString& text) override
    {
        Questions.push_back({caption, text});
        if (Answers.empty())
            return false;
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    int Choice(QWidget*, const QString& caption, const QString& text, const QStringList& answers) override
    {
        Choices.push_back({{caption, text}, answers});
        if (ChoiceAnswers.empty())
            return -1;
        const int a = ChoiceAnswers.front();
        ChoiceAnswers.pop_front();
        return a;
    }
    std::optional<int> Number(QWidget*, const lvapp::NumberRequest& request) override
    {
        NumberRequests.push_back(request);
        if (NumberAnswers.empty())
            return std::nullopt;
        const std::optional<int> a = NumberAnswers.front();
        NumberAnswers.pop_front();
        return a;
    }
    QString OpenFileName(QWidget*, const lvapp::OpenFileRequest& request) override
    {
        OpenRequests.push_back(request);
        return FileToChoose;
    }
    QStringList OpenFileNames(QWidget*, const lvapp::OpenFileRequest& request) override
    {
        OpenRequests.push_back(request);
        return FilesToChoose;
    }
    QString FolderName(QWidget*, const QString& title, const QString&) override
    {
        FolderTitles << title;
        return FolderToChoose;
    }
    lvapp::SaveFileAnswer SaveFileName(QWidget*, const lvapp::SaveFileRequest& request) override
    {
        SaveRequests.push_back(request);
        return SaveAnswer;
    }
    std::optional<QFont> ChooseFont(QWidget*, const QFont& initial) override
    {
        FontDialogInitial.push_back(initial);
        return FontToChoose;
    }
    // The preview prints straight into this PDF file (when set) instead of showing itself.
    QString PrintToPdf;
    int Previews = 0;
    QString PrintDocName;     // what the printer was given before the preview
    QString PrintOutputFile;
    void PrintPreview(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override
    {
        ++Previews;
        PrintDocName = printer.docName();
        PrintOutputFile = printer.outputFileName();
        if (PrintToPdf.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintToPdf);
        paint(&printer);
    }
    bool OpenDocument(const QString& path) override
    {
        OpenedDocuments.push_back(path);
        return OpenDocumentWorks;
    }
};

// The settings file the program uses (XDG_CONFIG_HOME points at the test's own folder).
inline std::unique_ptr<QSettings> RawSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Veltrano", "Lyravane 2");
}

inline void ClearSettings()
{
    auto s = RawSettings();
    s->clear();
    s->sync();
    QFile::remove(s->fileName());
}

inline void StoreRaw(const QString& name, const QVariant& value)
{
    auto s = RawSettings();
    s->setValue(name, value);
    s->sync();
}

inline QVariant StoredRaw(const QString& name)
{
    auto s = RawSettings();
    s->sync();
    return s->value(name);
}

// A small song with two lyric lines: "Hello world" and "sing along".
inline Bytes LyricSong()
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    t.Lyric(0, "Hel").Lyric(240, "lo ").Lyric(240, "world").Lyric(480, "\r");
    t.Lyric(480, "sing ").Lyric(240, "a").Lyric(240, "long").Lyric(480, "\r");
    t.Ev(0, {0x90, 60, 100}).Ev(480, {0x80, 60, 0});
    t.End(960);
    return Smf(0, 480, {t});
}

// A song without lyrics: the page is the beat grid.
inline Bytes SongWithoutLyrics()
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    t.Ev(0, {0x90, 60, 100}).Ev(1920, {0x80, 60, 0});
    t.End(0);
    return Smf(0, 480, {t});
}

inline QString WriteFile(const QString& path, const Bytes& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

} // namespace lvtest

// ---- the playback session the window tests hand to the window --------------------------------

#include "Clock.h"
#include "MidiSink.h"
#include "Playback.h"
#include "PlaybackSession.h"

namespace lvtest {

// Keeps what the player sends, at once; its port can be made to refuse opening.
class SinkRecorder : public lv::MidiSink {
public:
    explicit SinkRecorder(const lv::Clock& clock) : clock_(clock) {}
    bool OpenWorks = true;
    bool IsOpen = false;
    int Opens = 0;
    int Closes = 0;
    std::vector<std::vector<std::uint8_t>> Sent;

    bool Open() override
    {
        ++Opens;
        IsOpen = OpenWorks;
        return IsOpen;
    }
    void Close() noexcept override
    {
        ++Closes;
        IsOpen = false;
    }
    std::int64_t NowNs() const override { return clock_.NowNs(); }
    bool Put(std::int64_t, const std::uint8_t* bytes, std::size_t n, std::uint64_t) override
    {
        if (!IsOpen)
            throw lv::MidiSinkError(lv::SinkText::ShortNotOpen);
        Sent.emplace_back(bytes, bytes + n);
        return true;
    }

private:
    const lv::Clock& clock_;
};

// The outputs of a test session: its ports (`Ports` of them, or those named in `Names`), all
// recorded in one sink on a clock that moves only when the test says so, and when `Synthesizer`
// is set a stand-in for the built-in synthesizer with a sink of its own. The session owns it (so
// it lives as long as the window); the test keeps a pointer, steps the player and reads the
// position through it.
class TestPlayer : public lv::OutputSystem {
public:
    lv::VirtualClock Clock;
    SinkRecorder Sink{Clock};
    SinkRecorder SynthSink{Clock};
    std::size_t Ports = 1;
    std::vector<std::string> Names;
    bool Synthesizer = false;
    std::vector<std::int32_t> Made; // the ports the session made an output for, by their index
    lv::PlaybackSession* Session = nullptr;

    std::vector<lv::RawPort> ListPorts() override
    {
        std::vector<lv::RawPort> out;
        for (std::size_t i = 0; i < (Names.empty() ? Ports : Names.size()); ++i)
            out.push_back({Names.empty() ? "Test Port " + std::to_string(i + 1) : Names[i], "ALSA", std::int32_t(i)});
        return out;
    }
    std::unique_ptr<lv::MidiSink> MakePort(const lv::TDeviceList& entry) override
    {
        Made.push_back(entry.DeviceID);
        return std::make_unique<Forward>(Sink);
    }
    lv::MidiSink* SynthesizerStandIn() override { return Synthesizer ? &SynthSink : nullptr; }

    // `ms` of real time pass, and the player's thread would run once.
    void Advance(int ms)
    {
        Clock.Advance(ms);
        Session->Step();
    }
    bool Playing() const { return Session->Snapshot().Playing; }
    int TimePosition() const { return Session->Snapshot().TimePosition; }
    int SongLength() const { return Session->Snapshot().SongLength; }

    // A session on a test player; `made`, when given, is told the test player; `setUp` prepares
    // it before the session looks at its ports.
    static lvapp::SessionFactory Factory(TestPlayer** made = nullptr, std::size_t ports = 1,
                                         std::function<void(TestPlayer&)> setUp = {})
    {
        return [made, ports, setUp](lv::Language lang) {
            auto outputs = std::make_unique<TestPlayer>();
            outputs->Ports = ports;
            if (setUp)
                setUp(*outputs);
            TestPlayer* player = outputs.get();
            lv::SessionOptions options;
            options.Lang = lang;
            options.Threaded = false;
            auto session = std::make_unique<lv::PlaybackSession>(std::move(outputs), options);
            player->Session = session.get();
            if (made)
                *made = player;
            return session;
        };
    }

private:
    // The session's output for a port (it lets go of one when another is chosen): passes all on.
    class Forward : public lv::MidiSink {
    public:
        explicit Forward(SinkRecorder& to) : to_(to) {}
        bool Open() override { return to_.Open(); }
        void Close() noexcept override { to_.Close(); }
        std::int64_t NowNs() const override { return to_.NowNs(); }
        bool Put(std::int64_t due, const std::uint8_t* b, std::size_t n, std::uint64_t tag) override
        {
            return to_.Put(due, b, n, tag);
        }

    private:
        SinkRecorder& to_;
    };
};

} // namespace lvtest

// ---- the start of every window test and the window most of them use ---------------------------

#include <QAction>
#include <QTemporaryDir>

#include "MainForm.h"
#include "Styles.h"

namespace lvtest {

// Each window test starts clean: no stored settings, fresh answers for the dialogs, its own
// temporary folder and the look the program starts with.
inline void StartWindowTest(FakeDialogs& dialogs, std::unique_ptr<QTemporaryDir>& dir)
{
    ClearSettings();
    dialogs = FakeDialogs();
    lvapp::SetDialogs(&dialogs);
    dir = std::make_unique<QTemporaryDir>();
    lvapp::ActivateStyle(lvapp::kStartStyle);
}

// A shown main window on the session `makeSession` makes, with "bin" in `dir` as its program
// folder and without the start-up Open dialog.
inline std::unique_ptr<lvapp::TMainForm> MakeTestWindow(const QTemporaryDir& dir, lvapp::SessionFactory makeSession)
{
    lvapp::MainFormOptions o;
    o.ProgramFolder = dir.filePath("bin");
    o.StartUpTimer = false;
    o.MakeSession = std::move(makeSession);
    QDir().mkpath(o.ProgramFolder);
    auto form = std::make_unique<lvapp::TMainForm>(lvapp::ReadSettingsAtStart(o.ProgramFolder), o);
    form->show();
    return form;
}

// The same on a recording session; `player`, when given, is told the test player (the window
// owns it with its session).
inline std::unique_ptr<lvapp::TMainForm> MakeTestWindow(const QTemporaryDir& dir, TestPlayer** player = nullptr)
{
    return MakeTestWindow(dir, TestPlayer::Factory(player));
}

// Opens `song` through the Open menu as the user would (written to "song.mid" in `dir`).
inline void OpenInWindow(lvapp::TMainForm& form, FakeDialogs& dialogs, const QTemporaryDir& dir, const Bytes& song)
{
    dialogs.FileToChoose = WriteFile(dir.filePath("song.mid"), song);
    form.findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
    if (!form.MidiFileLoaded())
        qFatal("the test song did not open");
}

// The window's child of that object name; a missing one ends the test program.
template <class T = QWidget> T* FindNamed(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child named %s", name);
    return found;
}

} // namespace lvtest
