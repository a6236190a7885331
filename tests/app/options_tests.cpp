// The options dialog: its controls in both languages and their arrangement, the chord-text words
// stored sorted on confirming, the German chord names with and without imported chords, Cancel
// storing nothing, the notices, and a switch of the destination to the synthesizer and back.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QtTest>

#include "AppTestSupport.h"
#include "ChordSongs.h"
#include "ImportChordsForm.h"
#include "MainForm.h"
#include "OptionsForm.h"

using namespace lvapp;
using namespace lvtest;

namespace {

// The page as it reads after the imported chords have been removed: the lyric lines alone.
constexpr const char* kPlainPage = "Hello world\nsing along\n";
// The page the chord import makes from ChordSong: each lyric line has a chord line above it. The
// germanChordNames test checks this right after importing.
constexpr const char* kXFPage = "C  G  Am F \nHello world\nC    G    \nsing along\n";

// Copies the item texts in row order, so a whole list can be checked with one QCOMPARE.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Reads the words back the way they are stored: a counter, then one key per word, ChordText0 up to
// the counter minus one. A missing counter reads as 0, which gives an empty list.
QStringList StoredWords()
{
    QStringList words;
    const int n = StoredRaw("ChordTextCounter").toInt();
    for (int i = 0; i < n; ++i)
        words << StoredRaw(QStringLiteral("ChordText%1").arg(i)).toString();
    return words;
}

} // namespace

// The init slot gives every test function and every data row a new temporary directory. Through
// dialogs, tests queue answers and the file to open, and read back the questions and messages that
// were shown.
class OptionsTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;
    // Held by pointer so that init can put a new directory in place for each run. Window files and
    // settings paths are taken from it.
    std::unique_ptr<QTemporaryDir> dir;

    // Opens the dialog through its menu action and finds it by object name. It returns nullptr
    // when the dialog is missing or hidden, so the caller's QVERIFY(w) fails instead of crashing.
    static TOptionsForm* ShowOptions(TMainForm& f)
    {
        f.findChild<QAction*>("MainMenu_Options")->trigger();
        auto* w = f.findChild<TOptionsForm*>("OptionsForm");
        return w && w->isVisible() ? w : nullptr;
    }
    // The text of the main window's page editor, found by its object name.
    static QString Page(const TMainForm& f) { return f.findChild<QPlainTextEdit*>("MyMemo")->toPlainText(); }

private slots:
    // Qt Test calls init before every test function and before every data row.
    void init() { StartWindowTest(dialogs, dir); }

    // The captions are listed in the same order as the shown list in controls. The leading and
    // trailing spaces in the group titles belong to the expected text.
    void controls_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("German") << "de"
                                << QStringList{" Einstellungen",
                                               "Akkorde in deutscher Schreibweise (H)",
                                               "SoundFont-Synthesizer verwenden",
                                               "Menüs und Texte in Englisch",
                                               " Texte in Akkordzeilen ",
                                               "Hinzufügen",
                                               "Löschen",
                                               " MIDI-Ausgabe ",
                                               "Port",
                                               "Audio",
                                               "Ok",
                                               "Abbrechen"};
        QTest::newRow("English") << "en"
                                 << QStringList{" Options",
                                                "Use german chord names (H)",
                                                "Use the SoundFont synthesizer",
                                                "Menues and text in english",
                                                " Text in chord lines ",
                                                "Append",
                                                "Delete",
                                                " Midi output ",
                                                "Port",
                                                "Audio",
                                                "Close",
                                                "Cancel"};
    }

    // The captions, the language box ticked for English, and the arrangement: three groups on the
    // first page (the song library has the second) over the two buttons; the word field over its
    // list, each with its button to the right; the port row over the audio row.
    void controls()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, texts);
        // The language is stored before the window is made, so the window starts in that language.
        StoreRaw("Lang", lang);
        auto f = MakeTestWindow(*dir);
        TOptionsForm* w = ShowOptions(*f);
        QVERIFY(w);
        // The dialog is not modal, so the main window stays usable while it shows;
        // transportKeysWaitWhileShown depends on this.
        QVERIFY(!w->isModal());
        const QStringList shown{w->windowTitle(),
                                w->CB_UseGermanChords->text(),
                                w->CB_VSTiEnabled->text(),
                                w->CB_SwitchToEnglish->text(),
                                w->GB_TextPermitedInTranspose->title(),
                                w->Btn_ChordTextAppend->text(),
                                w->Btn_ChordTextDelete->text(),
                                w->GB_MidiOutput->title(),
                                w->findChild<QLabel*>("L_MidiPort")->text(),
                                w->findChild<QLabel*>("L_AudioPort")->text(),
                                w->Btn_Close->text(),
                                w->Btn_Cancel->text()};
        QCOMPARE(shown, texts);
        QCOMPARE(w->CB_SwitchToEnglish->isChecked(), lang == "en");
        QVERIFY(!w->CB_VSTiEnabled->isEnabled()); // no synthesizer in a test run

        auto* pages = FindNamed<QTabWidget>(*w, "OptionsPages");
        // The dialog opens on the first tab, which holds the three groups checked below.
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->tabText(0), QString(lang == "de" ? "Allgemein" : "General"));
        QCOMPARE(pages->tabText(1), QString(lang == "de" ? "Fernbedienung" : "Remote control"));
        QVERIFY(pages->widget(1)->findChild<QWidget*>("GB_Remote"));
        QCOMPARE(pages->tabText(2), QString(lang == "de" ? "Liedbibliothek" : "Song library"));
        QCOMPARE(pages->widget(2)->objectName(), QString("LibraryOptions"));
        // The tab widget ends above the buttons, so the buttons sit outside every page.
        QVERIFY(pages->geometry().bottom() < w->Btn_Close->y());
        // The first page must have a vertical box layout. qobject_cast gives null for any other
        // layout, and the QVERIFY below catches that.
        auto* top = qobject_cast<QVBoxLayout*>(pages->widget(0)->layout());
        QVERIFY(top);
        QCOMPARE(top->itemAt(0)->widget(), w->GB_Options);
        QCOMPARE(top->itemAt(1)->widget(), w->GB_TextPermitedInTranspose);
        QCOMPARE(top->itemAt(2)->widget(), w->GB_MidiOutput);
        QVERIFY(w->Btn_Close->y() > w->GB_MidiOutput->geometry().bottom());
        QVERIFY(w->Btn_Close->x() < w->Btn_Cancel->x());
        QVERIFY(w->CB_UseGermanChords->y() < w->CB_VSTiEnabled->y());
        QVERIFY(w->CB_VSTiEnabled->y() < w->CB_SwitchToEnglish->y());
        // Grid positions are (row, column): row 0 holds the word field and Append, row 1 holds the
        // list and Delete.
        auto* words = qobject_cast<QGridLayout*>(w->GB_TextPermitedInTranspose->layout());
        QCOMPARE(words->itemAtPosition(0, 0)->widget(), w->E_ChordText);
        QCOMPARE(words->itemAtPosition(0, 1)->widget(), w->Btn_ChordTextAppend);
        QCOMPARE(words->itemAtPosition(1, 0)->widget(), w->ChordTextList);
        QCOMPARE(words->itemAtPosition(1, 1)->widget(), w->Btn_ChordTextDelete);
        // Only column 1 is checked: the port box is in row 0 and the audio box in row 1.
        auto* outputs = qobject_cast<QGridLayout*>(w->GB_MidiOutput->layout());
        QCOMPARE(outputs->itemAtPosition(0, 1)->widget(), w->CB_MidiOutput);
        QCOMPARE(outputs->itemAtPosition(1, 1)->widget(), w->CB_AudioOutput);
        // Each of these controls must lie wholly inside the dialog. On failure the object name is
        // printed.
        for (QWidget* control : std::initializer_list<QWidget*>{w->Btn_Close, w->Btn_Cancel, w->CB_SwitchToEnglish})
            QVERIFY2(w->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }

    // Each row gives a word to append (empty means none), how many top rows to delete, and the
    // list expected to be stored.
    void chordTextsStoredSorted_data()
    {
        QTest::addColumn<QString>("append");
        QTest::addColumn<int>("deletions");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("unchanged") << "" << 0
                                   << QStringList{"Einleitung", "Instrumental", "Intro", "Refrain", "Solo"};
        // Sorting ignores case, so "bridge" comes before "Einleitung" because b precedes e. A
        // case-sensitive sort would put it last, after every capitalised word.
        QTest::newRow("a word in lower case") << "bridge" << 0
                                              << QStringList{"bridge", "Einleitung", "Instrumental", "Intro",
                                                             "Refrain", "Solo"};
        // Five deletions remove all five default words, so the stored list is empty.
        QTest::newRow("emptied") << "" << 5 << QStringList{};
    }

    // Confirming stores the counter and every word in the list's order, which ignores letter case;
    // the next start reads that list back, an empty one as well.
    void chordTextsStoredSorted()
    {
        QFETCH(QString, append);
        QFETCH(int, deletions);
        QFETCH(QStringList, stored);
        auto f = MakeTestWindow(*dir);
        TOptionsForm* w = ShowOptions(*f);
        QVERIFY(w);
        // A fresh start offers these five default words.
        QCOMPARE(Items(w->ChordTextList), (QStringList{"Einleitung", "Instrumental", "Intro", "Refrain", "Solo"}));
        if (!append.isEmpty()) {
            w->E_ChordText->setText(append);
            w->Btn_ChordTextAppend->click();
            // Appending empties the field, ready for the next word.
            QVERIFY(w->E_ChordText->text().isEmpty());
        }
        // Each pass selects row 0 and clicks it, which copies the word into the field, then
        // deletes it. Deletions never exceed the count, so item(0) exists on every pass.
        for (int i = 0; i < deletions; ++i) {
            w->ChordTextList->setCurrentRow(0);
            emit w->ChordTextList->itemClicked(w->ChordTextList->item(0));
            QCOMPARE(w->E_ChordText->text(), w->ChordTextList->item(0)->text()); // the click shows the word
            w->Btn_ChordTextDelete->click();
            QVERIFY(w->E_ChordText->text().isEmpty());
        }
        w->Btn_ChordTextDelete->click(); // nothing selected: nothing deleted
        // The extra Delete click removed nothing: the count still matches the expected list.
        QCOMPARE(w->ChordTextList->count(), int(stored.size()));
        // Nothing is stored before Ok: the counter key is still absent.
        QVERIFY(!StoredRaw("ChordTextCounter").isValid());

        w->Btn_Close->click();
        QVERIFY(!w->isVisible());
        // The counter matches the word count, which is 0 for the emptied row.
        QCOMPARE(StoredRaw("ChordTextCounter").toInt(), int(stored.size()));
        QCOMPARE(StoredWords(), stored);
        // Reads the settings the way a new start does, from the bin folder of the test directory.
        // Both the count and the words must match what was stored.
        const SettingsReadResult next = ReadSettingsAtStart(dir->filePath("bin"));
        QCOMPARE(next.Values.ChordTextArrayElm, int(stored.size()));
        QCOMPARE(next.Values.ChordTextArray, stored);

        // Opened again, the dialog shows what was confirmed.
        w = ShowOptions(*f);
        QCOMPARE(Items(w->ChordTextList), stored);
    }

    // The answers go to the fake dialogs' questions in order. The question is the expected first
    // one (empty means none asked); switched is the expected setting; page is the expected page
    // text.
    void germanChordNames_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("song");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<QString>("page");
        // Inside dialog text, \r marks a line break.
        const QString de = "Sie wollen die deutsche Schreibweise der Akkorde einschalten.\rDabei werden die bereits "
                           "erkannten und eingefügten Akkorde entfernt.\r\rSoll die deutsche Schreibweise der Akkorde "
                           "einschaltet werden?";
        const QString en = "You want to enable the german chord symbols.\rTherefor the already imported chords will be "
                           "removed.\r\rShould the german chord symbols be enabled?";
        // Yes to the switch, then Yes to the import window's removal: the page loses its chord
        // lines.
        QTest::newRow("Yes, chords removed") << "de" << true << QList<bool>{true, true} << de << true << kPlainPage;
        // Yes to the switch, then No to the removal: the chords stay, but the setting still
        // changes.
        QTest::newRow("Yes, chords kept") << "en" << true << QList<bool>{true, false} << en << true << kXFPage;
        // One answer, so only one question is asked, and No leaves both the setting and the page
        // as they were.
        QTest::newRow("No") << "de" << true << QList<bool>{false} << de << false << kXFPage;
        // No song loaded, so no question is asked and the setting changes directly.
        QTest::newRow("no song") << "de" << false << QList<bool>{} << "" << true << "";
    }

    // With imported chords in the page the switch asks first; Yes hands over to the import
    // window's cancel, which asks about the chords itself, and the setting changes whatever that
    // answer; No changes nothing. Without a song nothing is asked.
    void germanChordNames()
    {
        QFETCH(QString, lang);
        QFETCH(bool, song);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, question);
        QFETCH(bool, switched);
        QFETCH(QString, page);
        StoreRaw("Lang", lang);
        auto f = MakeTestWindow(*dir);
        // Opens the chord song through the fake file dialog, imports its chords and confirms, so
        // the page holds chord lines.
        if (song) {
            dialogs.FileToChoose = WriteFile(dir->filePath("xf.mid"), ChordSong());
            f->findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
            QVERIFY(f->MidiFileLoaded());
            f->findChild<QAction*>("MainMenu_TextImportChords")->trigger();
            FindNamed<TImportChordsForm>(*f, "ImportChordsForm")->Btn_ImportChords->click();
            FindNamed<TImportChordsForm>(*f, "ImportChordsForm")->Btn_Ok->click();
            QCOMPARE(Page(*f), QString(kXFPage));
        }
        TOptionsForm* w = ShowOptions(*f);
        QVERIFY(w);
        QVERIFY(!w->CB_UseGermanChords->isChecked());
        w->CB_UseGermanChords->click();
        // The answers are queued only now, just before Close, because the question comes when
        // confirming, not when ticking.
        dialogs.Answers.assign(answers.begin(), answers.end());
        w->Btn_Close->click();

        // There is one question per queued answer: two when the import window asks too, one for
        // No, none without a song.
        QCOMPARE(int(dialogs.Questions.size()), int(answers.size()));
        if (!question.isEmpty()) {
            QCOMPARE(dialogs.Questions[0].Caption, QString(" Lyravane 2"));
            QCOMPARE(dialogs.Questions[0].Text, question);
        }
        // Both the window's and the document's settings follow the switch. The key is written only
        // when switched and stays absent otherwise.
        QCOMPARE(f->Settings().UseGermanChords, switched);
        QCOMPARE(f->Document().Settings().UseGermanChords, switched);
        QCOMPARE(StoredRaw("UseGermanChords").isValid(), switched);
        if (switched)
            QCOMPARE(StoredRaw("UseGermanChords").toBool(), true);
        // The page is compared only when a song was loaded; the row without a song expects no
        // page.
        if (song)
            QCOMPARE(Page(*f), page);
        QVERIFY(!w->isVisible());
    }

    // Every change in the dialog, then Cancel (or Escape): nothing is stored or applied; the
    // language notice has been shown already.
    void cancelStoresNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelStoresNothing()
    {
        QFETCH(bool, escape);
        StoreRaw("Lang", "de");
        auto f = MakeTestWindow(*dir);
        // The keys are taken after the window is made, so whatever the start-up writes is part of
        // the baseline.
        const QStringList keysBefore = RawSettings()->allKeys();
        TOptionsForm* w = ShowOptions(*f);
        QVERIFY(w);
        // The language notice appears at the click, before anything is confirmed.
        w->CB_SwitchToEnglish->click();
        QCOMPARE(int(dialogs.Messages.size()), 1);
        QCOMPARE(dialogs.Messages[0].Text, QString("Der Wechsel zur englischen Sprache erfolgt\rnach einem Neustart vom Lyravane."));
        w->CB_UseGermanChords->click();
        w->E_ChordText->setText("Bridge");
        w->Btn_ChordTextAppend->click();
        if (escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->Btn_Cancel->click();
        QVERIFY(!w->isVisible());
        // The same key set proves that cancelling wrote no new key.
        QCOMPARE(RawSettings()->allKeys(), keysBefore);
        QVERIFY(!f->Settings().UseGermanChords);
        // The five default words are still in force; the appended word is gone.
        QCOMPARE(f->Settings().ChordTextArray.size(), 5);

        // Opened again, the dialog shows the settings in force, not what was cancelled.
        w = ShowOptions(*f);
        QVERIFY(!w->CB_SwitchToEnglish->isChecked());
        QVERIFY(!w->CB_UseGermanChords->isChecked());
        QCOMPARE(w->ChordTextList->count(), 5);
    }

    void language_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QString>("notice");
        // An invalid QVariant stands for a key that was never written.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("German to English")
            << "de" << true << "Der Wechsel zur englischen Sprache erfolgt\rnach einem Neustart vom Lyravane."
            << QVariant("en");
        QTest::newRow("English to German")
            << "en" << true << "Please restart the Lyravane to switch to german language." << QVariant("de");
        QTest::newRow("unchanged") << "en" << false << "" << QVariant();
    }

    // Ok stores the language only when the box differs from the running language, which stays.
    void language()
    {
        QFETCH(QString, lang);
        QFETCH(bool, toggle);
        QFETCH(QString, notice);
        QFETCH(QVariant, stored);
        StoreRaw("Lang", lang);
        auto f = MakeTestWindow(*dir);
        {
            auto raw = RawSettings(); // only what Ok writes is looked at
            // Removing Lang means the later StoredRaw sees only what Ok wrote, not the value put
            // there before the window was made.
            raw->remove("Lang");
            raw->sync();
        }
        TOptionsForm* w = ShowOptions(*f);
        if (toggle)
            w->CB_SwitchToEnglish->click();
        // A notice appears only when the box is toggled.
        QCOMPARE(int(dialogs.Messages.size()), toggle ? 1 : 0);
        if (toggle)
            QCOMPARE(dialogs.Messages[0].Text, notice);
        w->Btn_Close->click();
        // For the unchanged row both sides are invalid, because Ok wrote no Lang key.
        QCOMPARE(StoredRaw("Lang"), stored);
        // The running language stays the one the window started with; a switch waits for a
        // restart.
        QCOMPARE(f->Lang(), lang == "de" ? lv::Language::German : lv::Language::English);
    }

    void synthesizerNotices_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("notice");
        QTest::newRow("German, ticked") << "de" << true
                                        << "Der SoundFont-Synthesizer wird nach einem Neustart vom Lyravane verwendet.";
        QTest::newRow("German, cleared") << "de" << false
                                         << "Beim nächsten Start wird der SoundFont-Synthesizer nicht mehr verwendet.";
        QTest::newRow("English, ticked") << "en" << true
                                         << "The SoundFont synthesizer will be used after you restart the Lyravane.";
        QTest::newRow("English, cleared")
            << "en" << false << "After you restart the Lyravane the SoundFont synthesizer will not be used anymore.";
    }

    // The synthesizer box tells when its change takes effect; Ok stores it.
    void synthesizerNotices()
    {
        QFETCH(QString, lang);
        QFETCH(bool, tick);
        QFETCH(QString, notice);
        StoreRaw("Lang", lang);
        // The stored value starts opposite to the target, so the click below moves to tick.
        StoreRaw("VSTiEnabled", !tick);
        auto f = MakeTestWindow(*dir);
        TOptionsForm* w = ShowOptions(*f);
        w->CB_VSTiEnabled->setEnabled(true); // as with a SoundFont and an audio device
        // Setting the box to the stored value makes sure the click flips it to tick. Exactly one
        // message is expected afterwards.
        w->CB_VSTiEnabled->setChecked(!tick);
        w->CB_VSTiEnabled->click();
        QCOMPARE(int(dialogs.Messages.size()), 1);
        QCOMPARE(dialogs.Messages[0].Caption, QString(" Lyravane 2"));
        QCOMPARE(dialogs.Messages[0].Text, notice);
    }

    // The list is the player's destinations; of two of the same name the later is chosen. Picking
    // "SoundFont Synth" switches at once: the volume label shows, the audio row appears and the
    // dialog grows; a port takes it back. Cancel keeps the switch but stores no name; Ok stores it.
    void destinationSwitch()
    {
        StoreRaw("MidiOutputDeviceName", "Beta");
        // Two ports of the same name and, as a run with a loaded synthesizer lists it,
        // "SoundFont Synth".
        TestPlayer* player = nullptr; // owned by the window
        // The factory gives the player two ports named Beta and the synthesizer, and fills player
        // with the player it made.
        auto f = MakeTestWindow(*dir, TestPlayer::Factory(&player, 0, [](TestPlayer& p) {
            p.Names = {"Alpha", "Beta", "Beta"};
            p.Synthesizer = true;
        }));
        player->Made.clear(); // the start-up's own choice of the saved port
        TOptionsForm* w = ShowOptions(*f);
        QVERIFY(w);
        // Three ports plus "SoundFont Synth" make four entries, with the synthesizer last at index
        // 3.
        QCOMPARE(w->CB_MidiOutput->count(), 4);
        QCOMPARE(w->CB_MidiOutput->itemText(3), QString("SoundFont Synth"));
        // Beta sits at indexes 1 and 2; the later one, 2, is chosen.
        QCOMPARE(w->CB_MidiOutput->currentIndex(), 2);
        QCOMPARE(w->MidiOutputDeviceName, QString("Beta"));
        QVERIFY(!w->CB_AudioOutput->isVisible() && !w->L_AudioPort->isVisible());
        QVERIFY(!FindNamed(*f, "L_Volume")->isVisible());
        // The sizes with a port chosen are recorded so they can be compared after switching back.
        const int portHeight = w->height();
        const int portButtons = w->Btn_Close->y();
        const int portGroup = w->GB_MidiOutput->height();

        w->CB_MidiOutput->setCurrentIndex(3);
        // QComboBox emits activated only on a user's choice, not on setCurrentIndex, so the test
        // emits it itself.
        emit w->CB_MidiOutput->activated(3);
        QCOMPARE(w->MidiOutputDeviceName, QString("SoundFont Synth"));
        QVERIFY(w->CB_AudioOutput->isVisible() && w->L_AudioPort->isVisible());
        QVERIFY(FindNamed(*f, "L_Volume")->isVisible());
        QVERIFY(player->Session->SynthesizerChosen());
        QVERIFY(w->height() > portHeight);
        QVERIFY(w->Btn_Close->y() > portButtons);
        QVERIFY(w->GB_MidiOutput->height() > portGroup);
        QVERIFY(w->GB_MidiOutput->geometry().bottom() < w->Btn_Close->y());
        // Choosing the synthesizer opens no port, so Made stays empty.
        QVERIFY(player->Made.empty());

        w->CB_MidiOutput->setCurrentIndex(0);
        emit w->CB_MidiOutput->activated(0);
        // Choosing the first port makes exactly that port, index 0.
        QCOMPARE(player->Made, std::vector<std::int32_t>{0});
        QVERIFY(!player->Session->SynthesizerChosen());
        QVERIFY(!FindNamed(*f, "L_Volume")->isVisible());
        QVERIFY(!w->CB_AudioOutput->isVisible());
        // Switching back restores the height and button position exactly.
        QCOMPARE(w->height(), portHeight);
        QCOMPARE(w->Btn_Close->y(), portButtons);

        w->CB_MidiOutput->setCurrentIndex(3);
        emit w->CB_MidiOutput->activated(3);
        // Cancel after choosing the synthesizer keeps the live switch, but the stored name stays
        // Beta.
        w->Btn_Cancel->click();
        QVERIFY(player->Session->SynthesizerChosen());
        QVERIFY(!StoredRaw("MidiOutputDeviceName").toString().isEmpty());
        QCOMPARE(StoredRaw("MidiOutputDeviceName").toString(), QString("Beta"));

        w = ShowOptions(*f); // the name in force is still "Beta"
        // The dialog again selects the later Beta, since the name in force did not change.
        QCOMPARE(w->CB_MidiOutput->currentIndex(), 2);
        w->CB_MidiOutput->setCurrentIndex(3);
        emit w->CB_MidiOutput->activated(3);
        // Ok stores the synthesizer's name, both in the settings file and in the window's
        // settings.
        w->Btn_Close->click();
        QCOMPARE(StoredRaw("MidiOutputDeviceName").toString(), QString("SoundFont Synth"));
        QCOMPARE(f->Settings().MidiOutputDeviceName, QString("SoundFont Synth"));
    }

    // While the dialog shows, the transport keys wait; the menu item brings it to the front.
    void transportKeysWaitWhileShown()
    {
        TestPlayer* player = nullptr; // owned by the window
        // This overload fills player with the player the window made.
        auto f = MakeTestWindow(*dir, &player);
        dialogs.FileToChoose = WriteFile(dir->filePath("song.mid"), LyricSong());
        f->findChild<QAction*>("MainMenu_DateiOeffnen")->trigger();
        QVERIFY(f->MidiFileLoaded());
        TOptionsForm* w = ShowOptions(*f);
        QVERIFY(w);
        // A Space press and release while the dialog shows does not start playback.
        f->KeyHookAppKeyDown(Qt::Key_Space, Qt::NoModifier, false);
        f->KeyHookAppKeyUp(Qt::Key_Space, Qt::NoModifier, false);
        QVERIFY(!player->Playing());
        w->Btn_Cancel->click();
        // With the dialog closed, the same keys start playback.
        f->KeyHookAppKeyDown(Qt::Key_Space, Qt::NoModifier, false);
        f->KeyHookAppKeyUp(Qt::Key_Space, Qt::NoModifier, false);
        QVERIFY(player->Playing());
    }
};

// QTEST_MAIN provides main, which makes the application object and runs every private slot. The
// moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(OptionsTests)
#include "options_tests.moc"
