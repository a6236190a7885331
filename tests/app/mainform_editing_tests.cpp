// The text editing commands in the window: the edit-chords mode with its key rules, the MTC
// editor with its message for an unreadable line, the removals, opening a song during a mode,
// and printing the chord sheet.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "AppTestSupport.h"
#include "ChordSheet.h"
#include "NewTrackBar.h"

using namespace lvapp;
using namespace lvtest;

namespace {

// Lyrics that carry their own chord lines, chord line above lyric line, one of them empty.
Bytes ChordedSong()
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    t.Lyric(0, "C       G\r").Lyric(0, "Hel").Lyric(240, "lo ").Lyric(240, "world\r").Lyric(480, "\r");
    t.Lyric(0, "la ").Lyric(240, "la\r").Lyric(240, "Am\r").Lyric(0, "sing ").Lyric(240, "on\r");
    t.Ev(0, {0x90, 60, 100}).Ev(3840, {0x80, 60, 0});
    t.End(0);
    return Smf(0, 480, {t});
}

// Chord lines, but an empty line puts the second one on an odd line.
Bytes IrregularChords()
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    t.Lyric(0, "C       G\r").Lyric(0, "Hel").Lyric(240, "lo ").Lyric(240, "world\r").Lyric(480, "\r");
    t.Lyric(480, "Am\r").Lyric(0, "sing ").Lyric(240, "on\r");
    t.End(960);
    return Smf(0, 480, {t});
}

// Two verses with their own chord lines, two empty lines between them.
Bytes TwoVerses()
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    t.Lyric(0, "C       G\r").Lyric(0, "Hel").Lyric(240, "lo ").Lyric(240, "world\r").Lyric(480, "\r").Lyric(480, "\r");
    t.Lyric(480, "Am      F\r").Lyric(0, "sing ").Lyric(240, "a").Lyric(240, "long\r");
    t.Ev(0, {0x90, 60, 100}).Ev(3840, {0x80, 60, 0});
    t.End(0);
    return Smf(0, 480, {t});
}

// Reads line n of the page as Qt stores it, one text block per line, counted from 0; the line's
// break is not part of the returned text.
QString Line(const QPlainTextEdit* memo, int n) { return memo->document()->findBlockByNumber(n).text(); }

// Puts the caret at the start of the given line, or at its end when atEnd is set, so the following
// key clicks land on a known spot of a chosen line.
void CaretTo(QPlainTextEdit* memo, int line, bool atEnd)
{
    const QTextBlock block = memo->document()->findBlockByNumber(line);
    QTextCursor c(block);
    if (atEnd)
        c.movePosition(QTextCursor::EndOfBlock);
    memo->setTextCursor(c);
}

} // namespace

// Each test builds its own window over songs written as MIDI files into the temporary folder, then
// drives it through its named actions and slots. It checks the page text, the menu states and the
// messages the fake dialogs record.
class MainFormEditingTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    // Every song, saved copy and printed PDF of a test is written under this folder; Song and the
    // save paths build on it.
    std::unique_ptr<QTemporaryDir> dir;

    std::unique_ptr<TMainForm> MakeForm() { return MakeTestWindow(*dir); }
    // Finds a child of the window by its object name. A missing name stops the whole run through
    // qFatal instead of failing one check, because every later step would use the null pointer.
    template <class T = QAction> static T* Find(const TMainForm& f, const char* name)
    {
        T* found = f.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child named %s", name);
        return found;
    }
    QString Song(const QString& name, const Bytes& bytes) { return WriteFile(dir->filePath(name), bytes); }
    // Opening goes through the real menu command; the fake dialogs hand it the chosen file. A
    // failed QVERIFY here returns from this helper only, and QtTest still marks the calling test
    // as failed.
    void Open(TMainForm& f, const QString& file)
    {
        dialogs.FileToChoose = file;
        Find(f, "MainMenu_DateiOeffnen")->trigger();
        QVERIFY(f.MidiFileLoaded());
    }
    // SaveAnswer carries the target path, so Save As writes to the file without a real dialog.
    void SaveAs(TMainForm& f, const QString& file)
    {
        dialogs.SaveAnswer = {file, 1};
        Find(f, "MainMenu_DateiSpeichernUnter")->trigger();
    }
    QPlainTextEdit* Memo(const TMainForm& f) { return Find<QPlainTextEdit>(f, "MyMemo"); }

private slots:
    // QtTest runs init before every test function, so each test starts from the state
    // StartWindowTest sets up.
    void init() { StartWindowTest(dialogs, dir); }

    void editChordsNeedsChords_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("irregular");
        QTest::addColumn<QString>("expected");
        // The plain song has no chord lines, so the command answers that chords must be imported
        // first.
        QTest::newRow("de") << "de" << false << "Bitte zuerst Akkorde importieren!";
        QTest::newRow("en") << "en" << false << "First import chords!";
        // IrregularChords has chord lines, but one sits on an odd line, so the answer is a
        // different message.
        QTest::newRow("de irregular") << "de" << true
                                      << "Die Akkord-Zeilen sind nicht korrekt platziert\rdaher keine Bearbeitung möglich!";
        QTest::newRow("en irregular") << "en" << true
                                      << "Chord lines are not at right places.\rTherefor no editing posible!";
    }
    void editChordsNeedsChords()
    {
        QFETCH(QString, lang);
        QFETCH(bool, irregular);
        QFETCH(QString, expected);
        StoreRaw("Lang", lang);
        auto f = MakeForm();
        // Both songs leave the menu command disabled: the plain one has no chords, the irregular
        // one has misplaced chord lines.
        Open(*f, irregular ? Song("irregular.mid", IrregularChords()) : Song("plain.mid", LyricSong()));
        QCOMPARE(f->Document().LyricsChordsPresent(), irregular);
        QVERIFY(!Find(*f, "MainMenu_TextEditChords")->isEnabled());
        // The slot is called directly. Triggering a disabled QAction does nothing, so the message
        // would never show.
        f->MainMenu_TextEditChordsClick();
        QVERIFY(!f->EditingChords());
        // Exactly one message box must appear, and the mode must stay off.
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Messages[0].Text, expected);
    }

    void editChordsModeShowsTheLinesAndSetsTheMenus()
    {
        StoreRaw("Lang", "de");
        auto f = MakeForm();
        Open(*f, Song("chorded.mid", ChordedSong()));
        QVERIFY(Find(*f, "MainMenu_TextEditChords")->isEnabled());
        Find(*f, "MainMenu_TextEditChords")->trigger();
        QVERIFY(f->EditingChords());
        QPlainTextEdit* memo = Memo(*f);
        // ChordedSong gives six lines, chord lines on even rows 0, 2 and 4 and lyric lines on odd
        // rows. In the mode each chord line gains a leading space and each lyric line is
        // bracketed; the empty chord line on row 2 shows as two spaces.
        QCOMPARE(memo->toPlainText(), QString(" C       G\n[Hello world]\n  \n[la la]\n Am\n[sing on]"));
        // The page's "tag" property is 1 while chords are edited and 0 afterwards.
        QCOMPARE(memo->property("tag").toInt(), 1);
        QCOMPARE(Find(*f, "MainMenu_TextEditChords")->text(), QString("Bearbeitung der Akkorde beenden"));
        QCOMPARE(Find(*f, "PopupMenu_TextEditChords")->text(), QString("Bearbeitung der Akkorde beenden"));
        for (const char* name : {"MainMenu_TextEditMTC", "MainMenu_TextImportChords", "MainMenu_TextPrint",
                                 "MainMenu_TextSpeichern", "MainMenu_TextExtrChords", "MainMenu_TextExtrPunct",
                                 "MainMenu_TextOffset", "PopupMenu_TextEditMTC"})
            QVERIFY2(!Find(*f, name)->isEnabled(), name);
        // The lyric lines are drawn white on silver.
        const QTextLayout* layout = memo->document()->findBlockByNumber(1).layout();
        QVERIFY(!layout->formats().isEmpty());
        QCOMPARE(layout->formats().front().format.background().color(), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(layout->formats().front().format.foreground().color(), QColor(0xFF, 0xFF, 0xFF));

        Find(*f, "MainMenu_TextEditChords")->trigger();
        QVERIFY(!f->EditingChords());
        // Leaving the mode removes the brackets and one leading space per chord line. The empty
        // chord line comes back as a single space, and the text gains a final newline.
        QCOMPARE(memo->toPlainText(), QString("C       G\nHello world\n \nla la\nAm\nsing on\n"));
        QCOMPARE(Find(*f, "MainMenu_TextEditChords")->text(), QString("Akkorde bearbeiten"));
        for (const char* name : {"MainMenu_TextEditMTC", "MainMenu_TextPrint", "MainMenu_TextSpeichern",
                                 "MainMenu_TextExtrChords", "MainMenu_TextExtrPunct", "PopupMenu_TextEditMTC",
                                 "PopupMenu_TextEditChords"})
            QVERIFY2(Find(*f, name)->isEnabled(), name);
        // The page is read-only again outside the mode, whatever line the caret stood on.
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->property("tag").toInt(), 0);
    }

    // No key splits or joins a line; odd lines (lyric lines) take no typing.
    void keysKeepEveryLine()
    {
        auto f = MakeForm();
        Open(*f, Song("chorded.mid", ChordedSong()));
        Find(*f, "MainMenu_TextEditChords")->trigger();
        QPlainTextEdit* memo = Memo(*f);
        const QString before = memo->toPlainText();
        // A clipboard with a line break lets the paste below check that pasting cannot add a line.
        QApplication::clipboard()->setText("X\nY");

        CaretTo(memo, 0, true);
        QVERIFY(!memo->isReadOnly());
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(memo, Qt::Key_Delete);                  // at the end of the line
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);  // paste
        CaretTo(memo, 2, false);
        QTest::keyClick(memo, Qt::Key_Backspace);               // at the start of the line
        CaretTo(memo, 4, false);
        QTest::keyClick(memo, Qt::Key_Backspace);
        // A selection across line breaks cannot be typed over, though it ends on an even line.
        QTextCursor across(memo->document()->findBlockByNumber(2));
        // Moving down two blocks from row 2 while keeping the anchor selects through row 4, an
        // even line. The selection still spans line breaks.
        across.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        memo->setTextCursor(across);
        QVERIFY(memo->isReadOnly());
        QTest::keyClicks(memo, "z");
        // After every key above the text is unchanged, and there are still six blocks.
        QCOMPARE(memo->toPlainText(), before);
        QCOMPARE(memo->blockCount(), 6);

        // Row 1 is a lyric line, so the page turns read-only and the typed "zz" is dropped.
        CaretTo(memo, 1, false);
        QVERIFY(memo->isReadOnly());
        QTest::keyClicks(memo, "zz");
        QCOMPARE(memo->toPlainText(), before);
        // Up moves the caret to chord row 0, and the page becomes editable again. The read-only
        // state follows the caret line.
        QTest::keyClick(memo, Qt::Key_Up); // the caret moves by keyboard on a read-only line too
        QVERIFY(!memo->isReadOnly());
    }

    // A chord line typed over reaches the page, the saved file and the file opened again.
    void editedChordLineIsSaved()
    {
        auto f = MakeForm();
        Open(*f, Song("chorded.mid", ChordedSong()));
        Find(*f, "MainMenu_TextEditChords")->trigger();
        QPlainTextEdit* memo = Memo(*f);
        CaretTo(memo, 0, true);
        // The caret is at the end of " C       G", so " F" gives "C       G F" once the leading
        // space is stripped.
        QTest::keyClicks(memo, " F");
        CaretTo(memo, 2, true);
        // The empty chord row shows as two spaces; typing at its end and leaving the mode gives "
        // Dm".
        QTest::keyClicks(memo, "Dm");
        Find(*f, "MainMenu_TextEditChords")->trigger();
        const QString page("C       G F\nHello world\n Dm\nla la\nAm\nsing on\n");
        QCOMPARE(memo->toPlainText(), page);
        const QString copy = dir->filePath("edited.mid");
        SaveAs(*f, copy);
        // Opening another song in between makes the last check read the saved file, not the text
        // still in memory.
        Open(*f, Song("other.mid", LyricSong()));
        Open(*f, copy);
        QCOMPARE(Memo(*f)->toPlainText(), page);
    }

    void openingASongLeavesTheModes()
    {
        auto f = MakeForm();
        Open(*f, Song("chorded.mid", ChordedSong()));
        Find(*f, "MainMenu_TextEditChords")->trigger();
        // Opening a song while chords are edited must end the mode: tag back to 0, read-only, and
        // no highlight formats on the new page.
        Open(*f, Song("plain.mid", LyricSong()));
        QVERIFY(!f->EditingChords());
        QPlainTextEdit* memo = Memo(*f);
        QCOMPARE(memo->property("tag").toInt(), 0);
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->toPlainText(), QString("Hello world\nsing along\n"));
        QVERIFY(memo->document()->findBlockByNumber(0).layout()->formats().isEmpty());

        // The MTC editor must end in the same way when a song is opened, and Save must be enabled
        // again.
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QVERIFY(f->EditingText());
        Open(*f, Song("chorded.mid", ChordedSong()));
        QVERIFY(!f->EditingText());
        QVERIFY(memo->isReadOnly());
        QCOMPARE(Find(*f, "MainMenu_TextEditMTC")->text(), QString("Edit with MTC"));
        QVERIFY(Find(*f, "MainMenu_DateiSpeichern")->isEnabled());
    }

    // Moving a syllable in the listing moves its lyric event in the saved file.
    void mtcEditMovesASyllable()
    {
        auto f = MakeForm();
        Open(*f, Song("plain.mid", LyricSong()));
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QVERIFY(f->EditingText());
        QPlainTextEdit* memo = Memo(*f);
        QCOMPARE(Find(*f, "MainMenu_TextEditMTC")->text(), QString("End editing with MTC"));
        QCOMPARE(Find(*f, "PopupMenu_TextEditMTC")->text(), QString("End editing with MTC"));
        // Save and chord editing stay disabled while the timed listing is open; the listing itself
        // is editable.
        QVERIFY(!Find(*f, "MainMenu_DateiSpeichern")->isEnabled());
        QVERIFY(!Find(*f, "MainMenu_TextEditChords")->isEnabled());
        QVERIFY(!memo->isReadOnly());
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Listing rows are "measure.beat.ticks text"; row 2 holds "world" at measure 1, beat 2,
        // tick 0.
        QCOMPARE(Line(memo, 2), QString("001.02.000 world"));

        // The slider moves no highlight into the listing.
        const int caret = memo->textCursor().position();
        // Moving the slider to 900 must leave the caret where it was, so the highlight does not
        // move into the listing.
        Find<TNewTrackBar>(*f, "PosSlider")->setValue(900);
        QCOMPARE(memo->textCursor().position(), caret);

        QTextCursor c(memo->document()->findBlockByNumber(2));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The selection covers the whole row, so the row is replaced by the same syllable 100
        // ticks later.
        c.insertText("001.02.100 world");
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QVERIFY(!f->EditingText());
        // Leaving the editor shows the plain lyric page again; timing changes do not alter the
        // text.
        QCOMPARE(memo->toPlainText(), QString("Hello world\nsing along\n"));
        QVERIFY(Find(*f, "MainMenu_DateiSpeichern")->isEnabled());
        QCOMPARE(Find(*f, "MainMenu_TextEditMTC")->text(), QString("Edit with MTC"));

        const QString copy = dir->filePath("moved.mid");
        SaveAs(*f, copy);
        Open(*f, copy);
        const lv::Song& song = f->Document().GetSong();
        QCOMPARE(QString::fromStdString(song.HyphenArray[2].Text), QString("world"));
        // With beats of 480 ticks, beat 2 of measure 1 starts at tick 480, and 480 + 100 = 580.
        QCOMPARE(song.HyphenArray[2].SongPosition, 580);
    }

    // Into the MTC editor and out again without a change: the page and the commands are as they
    // were (the end step's clean-up would take one of the two empty lines and, with it, the
    // regular layout the chord editing needs).
    void mtcRoundTripWithoutAChangeKeepsPageAndCommands()
    {
        auto f = MakeForm();
        Open(*f, Song("verses.mid", TwoVerses()));
        const QString page = Memo(*f)->toPlainText();
        // Rows 0 and 4 hold chords, with two empty rows between the verses, so the chord rows stay
        // on even lines.
        QCOMPARE(page, QString("C       G\nHello world\n\n\nAm      F\nsing along\n"));
        // Records each action's name with its enabled state, so the lists before and after can be
        // compared whole.
        auto commands = [&] {
            QStringList states;
            for (const char* name : {"MainMenu_TextEditChords", "MainMenu_TextImportChords", "MainMenu_TextExtrChords",
                                     "MainMenu_TextExtrPunct", "MainMenu_TextOffset", "MainMenu_DateiSpeichern",
                                     "PopupMenu_TextEditChords"})
                states << QString("%1 %2").arg(name).arg(Find(*f, name)->isEnabled());
            return states;
        };
        const QStringList before = commands();
        QVERIFY(Find(*f, "MainMenu_TextEditChords")->isEnabled());
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QVERIFY(f->EditingText());
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QVERIFY(!f->EditingText());
        QCOMPARE(Memo(*f)->toPlainText(), page);
        QCOMPARE(commands(), before);
        // The chord layout must still count as regular after an unchanged round trip.
        QVERIFY(f->Document().LyricsChordsNormal());
        // An edit still goes through the end step.
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        CaretTo(Memo(*f), 0, true);
        // One typed character counts as a change, so the end step runs and the page is rebuilt.
        Memo(*f)->insertPlainText("x");
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QVERIFY(!f->EditingText());
        QVERIFY(Memo(*f)->toPlainText() != page);
    }

    void unreadableMtcLineIsNamed_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de") << "de"
                            << "Zeile 3 hat keine lesbare Position (Takt.Schlag.Ticks):\r001.0x.000 world\r"
                               "Bitte korrigieren und die Bearbeitung erneut beenden.";
        QTest::newRow("en") << "en"
                            << "Line 3 has no readable position (measure.beat.ticks):\r001.0x.000 world\r"
                               "Please correct it and end editing again.";
    }
    void unreadableMtcLineIsNamed()
    {
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        StoreRaw("Lang", lang);
        auto f = MakeForm();
        Open(*f, Song("plain.mid", LyricSong()));
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QPlainTextEdit* memo = Memo(*f);
        QTextCursor c(memo->document()->findBlockByNumber(2));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // "0x" is not a readable beat, so this row cannot be turned back into a position.
        c.insertText("001.0x.000 world");
        const QString listing = memo->toPlainText();
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Messages[0].Text, expected);
        // The refused end leaves the editor open, the listing as typed and the page editable, so
        // the row can be corrected and the end tried again.
        QVERIFY(f->EditingText());
        QCOMPARE(memo->toPlainText(), listing);
        QVERIFY(!memo->isReadOnly());
    }

    void removingChordLines()
    {
        StoreRaw("Lang", "de");
        auto f = MakeForm();
        Open(*f, Song("chorded.mid", ChordedSong()));
        Find(*f, "MainMenu_TextExtrChords")->trigger();
        QVERIFY(!f->EditingText());
        // Only the lyric rows 1, 3 and 5 remain; the three chord rows, the empty one included, are
        // gone.
        QCOMPARE(Memo(*f)->toPlainText(), QString("Hello world\nla la\nsing on\n"));
        // With no chord lines left, removing chords, saving the text and editing chords are
        // disabled, while Save stays enabled.
        QVERIFY(!Find(*f, "MainMenu_TextExtrChords")->isEnabled());
        QVERIFY(!Find(*f, "MainMenu_TextSpeichern")->isEnabled());
        QVERIFY(!Find(*f, "MainMenu_TextEditChords")->isEnabled());
        QVERIFY(Find(*f, "MainMenu_TextExtrPunct")->isEnabled());
        QVERIFY(Find(*f, "MainMenu_DateiSpeichern")->isEnabled());

        // During the MTC editor the command is refused.
        Find(*f, "MainMenu_TextEditMTC")->trigger();
        // The slot is called directly while the MTC editor is open. It must answer with a message
        // and leave the editor open.
        f->MainMenu_TextExtrChordsClick();
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        QCOMPARE(dialogs.Messages[0].Text, QString("Bitte zuerst Bearbeitung beenden!"));
        QVERIFY(f->EditingText());
    }

    void removingPunctuation()
    {
        auto f = MakeForm();
        Track t;
        t.Tempo(0, 500000).TimeSig(0, 4, 2);
        // Each line ends with "\r", so "say!" and "see?" close the two page lines.
        t.Lyric(0, "Oh, ").Lyric(240, "say!\r").Lyric(240, "can ").Lyric(240, "you ").Lyric(240, "see?\r");
        t.End(960);
        Open(*f, Song("punct.mid", Smf(0, 480, {t})));
        Find(*f, "MainMenu_TextExtrPunct")->trigger();
        QVERIFY(!f->EditingText());
        // Commas, "!" and "?" are removed, and the spaces between syllables stay.
        QCOMPARE(Memo(*f)->toPlainText(), QString("Oh say\ncan you see\n"));
        // Removing punctuation stays available afterwards, and so does saving the text.
        QVERIFY(Find(*f, "MainMenu_TextExtrPunct")->isEnabled());
        QVERIFY(Find(*f, "MainMenu_TextSpeichern")->isEnabled());
    }

    // A line too long for the paper is cut at the margin by the columns it takes in the
    // fixed-pitch font, never wrapped.
    void cutLinesCountDisplayColumns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("printed");
        QTest::newRow("fits") << "C   G" << 5 << "C   G";
        // "C   G7" takes 6 columns and 5 fit; the cut mark takes the last column, so 4 characters
        // stay.
        QTest::newRow("one too many") << "C   G7" << 5 << QString("C   ") + QChar(lvprint::kCutMark);
        // Each character takes two columns. "愛し" fills 4 and the mark the fifth; a third character
        // would need 7.
        QTest::newRow("wide characters take two") << QString::fromUtf8("愛してる") << 6
                                                  << QString::fromUtf8("愛し") + QChar(lvprint::kCutMark);
        // "a愛" takes 3 columns. "し" would reach 5 and leave no room for the mark, so it is dropped
        // whole.
        QTest::newRow("a wide one straddling the mark goes") << QString::fromUtf8("a愛して") << 5
                                                             << QString::fromUtf8("a愛") + QChar(lvprint::kCutMark);
        // The combining graves and dots take no column, so "Hà Nọi" needs exactly 6.
        QTest::newRow("combining marks take none") << QString::fromUtf8("Ha\u0300 No\u0323i") << 6
                                                   << QString::fromUtf8("Ha\u0300 No\u0323i");
        // At 5 columns "Hà N" takes 4 plus the mark. The "o" goes out together with the dot below
        // it.
        QTest::newRow("a mark stays with its letter") << QString::fromUtf8("Ha\u0300 No\u0323i") << 5
                                                      << QString::fromUtf8("Ha\u0300 N") + QChar(lvprint::kCutMark);
    }
    void cutLinesCountDisplayColumns()
    {
        QFETCH(QString, line);
        QFETCH(int, columns);
        QFETCH(QString, printed);
        QCOMPARE(lvprint::CutLine(line, columns), printed);
    }

    // The chord sheet goes through the preview; printed into a PDF it holds the title, the page
    // number and the chord lines over their lyric lines.
    void printingWritesTheChordSheet()
    {
        // The test stops with the message below when pdftotext cannot be found on the PATH.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
        auto f = MakeForm();
        Open(*f, Song("chorded.mid", ChordedSong()));
        dialogs.PrintToPdf = dir->filePath("sheet.pdf");
        Find(*f, "MainMenu_TextPrint")->trigger();
        // Printing goes through exactly one preview. Afterwards the window does not ignore player
        // commands.
        QCOMPARE(dialogs.Previews, 1);
        QVERIFY(!f->IgnorePlayerCommands());
        // The print dialog offers the song's name, in the song's folder, as the PDF file.
        QCOMPARE(dialogs.PrintDocName, QString("chorded"));
        QCOMPARE(dialogs.PrintOutputFile, dir->filePath("chorded.pdf"));
        QProcess p;
        // "-layout" keeps the columns of the page, so a chord line stays a line of its own above
        // its lyric line. "-" sends the text to standard output.
        p.start(pdftotext, {"-layout", dialogs.PrintToPdf, "-"});
        // The tool gets 20000 ms; a hang fails the test instead of blocking the run.
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("Lyravane 2 - chorded.mid"), qPrintable(text));
        QVERIFY2(text.contains("Page 1 of 1"), qPrintable(text));
        const QStringList lines = text.split('\n');
        // Finds the "C       G" chord line by pattern, since the PDF text may pad the start of the
        // line. The next line must be its lyric line.
        const qsizetype chords = lines.indexOf(QRegularExpression("^\\s*C\\s+G$"));
        QVERIFY2(chords >= 0, qPrintable(text));
        QVERIFY(lines[chords + 1].trimmed() == "Hello world");
    }
};

// QTEST_MAIN builds the application and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainFormEditingTests)
#include "mainform_editing_tests.moc"
