// A damaged song in the window: every way a song opens shows the reading error, then offers what
// can be read; only Yes replaces the song on screen. The title marks the damaged file, and saving
// over it asks first. The damaged files are small songs cut or mis-measured in the test.
#include <QAction>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "AppTestSupport.h"
#include "FileBytes.h"
#include "MainForm.h"
#include "document/SongDocument.h"
#include "song/MidiError.h"

using namespace lvapp;
using namespace lvtest;

namespace {

// Two lines of words in a track of their own after the conductor track: "Hello world" and
// "sing along". The melody chunk starts at byte 14 + 8 + the conductor's length.
Bytes TwoLineSong(std::size_t* melodyChunk = nullptr)
{
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(2880);
    Track melody;
    const char* words[] = {"Hel", "lo ", "world\r", "sing ", "a", "long\r"};
    for (const char* word : words)
        melody.Ev(0, {0x90, 60, 100}).Lyric(0, word).Ev(240, {0x80, 60, 0});
    melody.End(0);
    if (melodyChunk)
        *melodyChunk = 14 + 8 + conductor.body.size();
    return Smf(1, 480, {conductor, melody});
}

// Cut inside the second line: its last word and the end of the track are gone; the rest stays.
Bytes CutShort()
{
    Bytes b = TwoLineSong();
    b.resize(b.size() - 12);
    return b;
}

// The melody chunk claims far more bytes than the file has; every event is still there.
Bytes LengthPastTheEnd()
{
    std::size_t chunk = 0;
    Bytes b = TwoLineSong(&chunk);
    b[chunk + 4] = 0x10; // the length's high byte
    return b;
}

QString StrictError(const QString& path, lv::Language lang)
{
    lv::SongDocument doc;
    doc.Settings().CurrLanguage = lang;
    try {
        doc.Open(path.toStdString());
    } catch (const lv::EMidiError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// The fake answers, and the order in which messages and questions came.
class OrderedDialogs : public FakeDialogs {
public:
    QStringList Order;
    void Message(QWidget* parent, const QString& caption, const QString& text, Icon icon) override
    {
        Order << "message";
        FakeDialogs::Message(parent, caption, text, icon);
    }
    bool Question(QWidget* parent, const QString& caption, const QString& text) override
    {
        Order << "question";
        return FakeDialogs::Question(parent, caption, text);
    }
};

QString Page(const TMainForm& f) { return FindNamed<QPlainTextEdit>(f, "MyMemo")->toPlainText(); }

} // namespace

class DamagedFileTests : public QObject {
    Q_OBJECT
    OrderedDialogs dialogs;
    std::unique_ptr<QTemporaryDir> dir;

    QString Write(const QString& name, const Bytes& bytes) { return WriteFile(dir->filePath(name), bytes); }
    void OpenByDialog(TMainForm& f, const QString& file)
    {
        dialogs.FileToChoose = file;
        FindNamed<QAction>(f, "MainMenu_DateiOeffnen")->trigger();
    }
    // A window with `damaged` (written to damaged.mid, `file`) opened around its damage.
    std::unique_ptr<TMainForm> OpenRepaired(const Bytes& damaged, QString& file)
    {
        file = Write("damaged.mid", damaged);
        auto f = MakeTestWindow(*dir);
        dialogs.Answers = {true};
        OpenByDialog(*f, file);
        if (!f->Document().Repaired())
            qFatal("the damaged test song did not open around its damage");
        return f;
    }

private slots:
    void init()
    {
        StartWindowTest(dialogs, dir);
        dialogs.Order.clear();
    }

    // Each way into a song, with a good song on screen: the error as for any file that does not
    // open, then the question; No keeps the good song, Yes opens what the damaged file holds.
    void everyWayAsksAfterTheError_data()
    {
        using Way = std::function<void(TMainForm&, const QString&)>;
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<Bytes>("damaged");
        QTest::addColumn<QString>("page"); // what the read around the damage keeps
        const Way menu = [this](TMainForm& f, const QString& file) { OpenByDialog(f, file); };
        const Way recent = [](TMainForm& f, const QString&) { f.MainMenu_DateiMidifile1Click(1); };
        const Way drop = [](TMainForm& f, const QString& file) { f.DropFiles({file}); };
        const Way handOver = [](TMainForm& f, const QString& file) { f.HandOver(file + "\r\n"); };
        const Way setList = [](TMainForm& f, const QString&) { f.OpenSetListEntry(0); };
        const QString cut = "Hello world\nsing a\n";
        const QString whole = "Hello world\nsing along\n";
        QTest::newRow("Open dialog") << menu << "en" << CutShort() << cut;
        QTest::newRow("recent file") << recent << "en" << LengthPastTheEnd() << whole;
        QTest::newRow("dropped") << drop << "en" << CutShort() << cut;
        QTest::newRow("handed over") << handOver << "en" << LengthPastTheEnd() << whole;
        QTest::newRow("set list, German") << setList << "de" << CutShort() << cut;
    }
    void everyWayAsksAfterTheError()
    {
        using Way = std::function<void(TMainForm&, const QString&)>;
        QFETCH(Way, way);
        QFETCH(QString, lang);
        QFETCH(Bytes, damaged);
        QFETCH(QString, page);
        const bool german = lang == "de";
        const QString good = Write("good.mid", LyricSong());
        const QString bad = Write("damaged.mid", damaged);
        StoreRaw("Lang", lang);
        StoreRaw("LastMidifilesList", good + '\t' + bad);
        StoreRaw("SetListFiles", bad);
        auto f = MakeTestWindow(*dir);
        OpenByDialog(*f, good);
        QVERIFY(f->MidiFileLoaded());
        const QString goodPage = Page(*f);
        const QString error = StrictError(bad, german ? lv::Language::German : lv::Language::English);
        QVERIFY(!error.isEmpty());
        const QString question = german ? "Die Datei ist beschädigt. Soll geöffnet werden, was sich lesen lässt?"
                                        : "The file is damaged. Open what can be read?";

        dialogs.Answers = {false};
        way(*f, bad);
        QCOMPARE(dialogs.Order, (QStringList{"message", "question"}));
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Text, error);
        QCOMPARE(dialogs.Questions.size(), size_t(1));
        QCOMPARE(dialogs.Questions[0].Caption, QString(" Lyravane 2"));
        QVERIFY2(dialogs.Questions[0].Text.startsWith(question + "\r\r"), qPrintable(dialogs.Questions[0].Text));
        // What the read around the damage leaves out is named by track.
        QVERIFY(dialogs.Questions[0].Text.contains(german ? "Spur 2" : "Track 2"));
        QCOMPARE(f->MidiFileName(), good);
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + good);
        QCOMPARE(Page(*f), goodPage);

        dialogs.Answers = {true};
        way(*f, bad);
        QCOMPARE(dialogs.Messages.size(), size_t(2));
        QCOMPARE(dialogs.Messages[1].Text, error);
        QCOMPARE(dialogs.Questions.size(), size_t(2));
        QVERIFY(f->MidiFileLoaded());
        QVERIFY(f->Document().Repaired());
        QCOMPARE(f->MidiFileName(), bad);
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + bad + (german ? " [repariert]" : " [repaired]"));
        QCOMPARE(Page(*f), page);
        QVERIFY(FindNamed<QAction>(*f, "MainMenu_DateiSpeichern")->isEnabled());
        QVERIFY(!f->IgnorePlayerCommands());
    }

    // Nothing to offer: a file too short to hold a song, and a file that is gone, are reported
    // and no question follows.
    void unreadableFileIsNotOffered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("too short") << "short.mid" << true;
        QTest::newRow("gone") << "gone.mid" << false;
    }
    void unreadableFileIsNotOffered()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        const QString file = written ? Write(name, Bytes(23, 0)) : dir->filePath(name);
        auto f = MakeTestWindow(*dir);
        dialogs.Answers = {true};
        OpenByDialog(*f, file);
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QVERIFY(dialogs.Questions.empty());
        QVERIFY(!f->MidiFileLoaded());
    }

    // Save over the damaged file asks; No writes nothing, Yes writes the repaired song, after
    // which the file opens without complaint and the mark is gone.
    void savingOverTheDamagedFileAsksFirst()
    {
        QString bad;
        auto f = OpenRepaired(CutShort(), bad);
        const std::string before = ReadFileBytes(bad.toStdString());

        dialogs.Answers = {false};
        f->MainMenu_DateiSpeichernClick();
        QCOMPARE(dialogs.Questions.size(), size_t(2));
        QCOMPARE(dialogs.Questions[1].Text,
                 QString("This song was repaired from a damaged file. Save it over the damaged file?"));
        QCOMPARE(ReadFileBytes(bad.toStdString()), before);
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + bad + " [repaired]");

        dialogs.Answers = {true};
        f->MainMenu_DateiSpeichernClick();
        QCOMPARE(dialogs.Questions.size(), size_t(3));
        QVERIFY(ReadFileBytes(bad.toStdString()) != before);
        QCOMPARE(StrictError(bad, lv::Language::English), QString());
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + bad);
        // Once replaced, the file is no longer the damaged one: a second save just saves.
        f->MainMenu_DateiSpeichernClick();
        QCOMPARE(dialogs.Questions.size(), size_t(3));
        QCOMPARE(dialogs.Messages.size(), size_t(1)); // only the reading error at the start
    }

    // Saving under another name leaves the damaged file alone and asks nothing; the title names
    // the new file, which is whole.
    void saveAsElsewhereLeavesTheDamagedFile()
    {
        QString bad;
        auto f = OpenRepaired(LengthPastTheEnd(), bad);
        const std::string before = ReadFileBytes(bad.toStdString());
        const QString copy = dir->filePath("mended.mid");
        dialogs.SaveAnswer = {copy, 1};
        f->MainMenu_DateiSpeichernUnterClick();
        QCOMPARE(dialogs.Questions.size(), size_t(1));
        QCOMPARE(ReadFileBytes(bad.toStdString()), before);
        QCOMPARE(StrictError(copy, lv::Language::English), QString());
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + copy);
    }

    // A reading choice reopens the repaired song as it was read, without asking again.
    void readingChoiceReopensTheRepairedSong()
    {
        QString bad;
        auto f = OpenRepaired(CutShort(), bad);
        FindNamed<QAction>(*f, "MainMenu_TextKaraokeMarks")->trigger();
        QCOMPARE(dialogs.Questions.size(), size_t(1));
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QVERIFY(f->Document().Repaired());
        QCOMPARE(f->windowTitle(), " Lyravane 2 - " + bad + " [repaired]");
    }
};

QTEST_MAIN(DamagedFileTests)
#include "damaged_file_tests.moc"
