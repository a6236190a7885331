// The settings: reading them at start (defaults, kinds, the derivations), the placement checks,
// and the store that writes each value under its name and keeps the document's part in step.
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <tuple>

#include "AppSettings.h"
#include "AppTestSupport.h"
#include "MyRegistry.h"
#include "SettingsStore.h"

using namespace lvapp;
using namespace lvtest;

// Registers the setter type with Qt's meta-type system so that it can be a QTest data column
// (addColumn<Set>) and be fetched with QFETCH in storeWritesEachValueUnderItsName.
Q_DECLARE_METATYPE(std::function<void(lvapp::SettingsStore&)>)

class SettingsTests : public QObject {
    Q_OBJECT
    FakeDialogs dialogs;

private slots:
    // QtTest runs this before every test slot, so each one starts from the same empty store and an
    // empty message list.
    void init()
    {
        // The first-start test checks that the settings file does not exist yet, so no store may
        // be left over from an earlier test.
        ClearSettings();
        // A fresh FakeDialogs drops the messages of the test before; writeFailureShowsAnErrorBox
        // counts exactly one and unreadableValueGetsItsDefaultAndLaterValuesSurvive expects none.
        dialogs = FakeDialogs();
        // Installs the fake so that error boxes are recorded in dialogs.Messages and not shown.
        SetDialogs(&dialogs);
    }

    void firstStartGivesDefaultsAndCreatesEmptyStore()
    {
        const QString file = RawSettings()->fileName();
        QVERIFY(!QFileInfo::exists(file));
        // The folder passed in is what LastMidiPathSource falls back to when nothing is stored, as
        // the check below shows.
        const SettingsReadResult r = ReadSettingsAtStart("/opt/lyravane/bin");
        const AppSettings& s = r.Values;
        // With no "Lang" value stored the language stays unset; oneValueOperations shows it is
        // filled once "Lang" is written.
        QVERIFY(!r.Lang.has_value());
        QVERIFY(r.MendedFaults.isEmpty());
        QCOMPARE(s.ChordTextArray, QStringList({"Einleitung", "Intro", "Instrumental", "Refrain", "Solo"}));
        QCOMPARE(s.ChordTextArrayElm, 5);
        QCOMPARE(s.FontHeight, -16);
        QCOMPARE(s.FontSize, 12);
        QVERIFY(s.FontStyleBold);
        QVERIFY(!s.FontStyleItalic);
        QCOMPARE(s.ImportChordsFormLeft, 680);
        QCOMPARE(s.ImportChordsFormTop, 100);
        QCOMPARE(s.LastMidiPathSource, QString("/opt/lyravane/bin"));
        QCOMPARE(s.LyricsOffsetFormWidth, 720.0);
        QCOMPARE(s.LyricsOffsetFormHeight, 70.0);
        // -9999 is the value geometryCheck leaves untouched in its "no stored position" and "no
        // stored size" rows.
        QCOMPARE(s.MainFormHeight, -9999.0);
        QCOMPARE(s.MainFormLeft, -9999);
        QCOMPARE(s.PrevCommandMode, 1);
        QVERIFY(!s.UseGermanChords);
        QCOMPARE(s.VolumeValue, 100);
        // The slider position is derived from the volume: the default volume 100 puts the slider
        // at 30.
        QCOMPARE(VolumeSliderPosition(s.VolumeValue), 30);
        QVERIFY(s.VSTiEnabled);
        QVERIFY(s.BaseDir.isEmpty());
        QVERIFY(!s.MixerVisible);
        QVERIFY(!s.MelodyMuteAlways);
        QCOMPARE(s.CountIn, 0);
        QVERIFY(s.RemoteInputName.isEmpty());
        QVERIFY(s.RemoteMap.isEmpty());
        // The store exists after the first start, and reading wrote nothing into it.
        QVERIFY(QFileInfo::exists(file));
        // Defaults are only held in memory: reading creates the file but writes no key into it.
        QVERIFY(RawSettings()->allKeys().isEmpty());
    }

    void chordTextList_data()
    {
        // Each row gives the raw values stored before reading and the chord texts the read must
        // yield.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QStringList>("expected");
        // A stored counter of 0 wins over the five defaults: the list is empty.
        QTest::newRow("counter 0: an empty list, no defaults") << QVariantMap{{"ChordTextCounter", 0}} << QStringList();
        // The counter sets the length: with no "ChordText1", that slot reads as an empty string
        // and the list keeps three entries.
        QTest::newRow("missing entry reads empty")
            << QVariantMap{{"ChordTextCounter", 3}, {"ChordText0", "Bridge"}, {"ChordText2", "Coda"}}
            << QStringList({"Bridge", "", "Coda"});
        // Only entries below the counter are read: with a counter of 1, "ChordText1" is skipped.
        QTest::newRow("stale entries beyond the counter are ignored")
            << QVariantMap{{"ChordTextCounter", 1}, {"ChordText0", "Outro"}, {"ChordText1", "Old"}}
            << QStringList({"Outro"});
    }
    void chordTextList()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, expected);
        for (auto it = stored.begin(); it != stored.end(); ++it)
            StoreRaw(it.key(), it.value());
        // An empty folder is enough here: only the chord texts are checked.
        const AppSettings s = ReadSettingsAtStart({}).Values;
        QCOMPARE(s.ChordTextArray, expected);
        QCOMPARE(s.ChordTextArrayElm, expected.size());
        // The document's copy of the chord texts must keep the same number of entries as the
        // settings.
        const lv::DocumentSettings d = ToDocumentSettings(s, lv::Language::German);
        QCOMPARE(static_cast<int>(d.ChordTextArray.size()), expected.size());
    }

    void recentListIsSplitAtTabs()
    {
        // The recent files are one text with tab separators; the list keeps the stored order, b
        // before a.
        StoreRaw("LastMidifilesList", "/songs/b.mid\t/songs/a.mid");
        QCOMPARE(ReadSettingsAtStart({}).Values.LastMidifilesList, QStringList({"/songs/b.mid", "/songs/a.mid"}));
    }

    // One value that does not read costs only that value: the ones after it are still read.
    void unreadableValueGetsItsDefaultAndLaterValuesSurvive()
    {
        // "tall" and "four hundred" do not read as numbers; "700.5" stored as text still reads as
        // a real below.
        StoreRaw("FontHeight", "tall");
        StoreRaw("MainFormHeight", "four hundred");
        StoreRaw("MainFormLeft", 123);
        StoreRaw("MainFormTop", 45);
        StoreRaw("MainFormWidth", "700.5");
        StoreRaw("VolumeValue", 80);
        // "maybe" is neither a number nor a boolean, so VSTiEnabled falls back to its default,
        // true.
        StoreRaw("VSTiEnabled", "maybe");
        const SettingsReadResult r = ReadSettingsAtStart({});
        QCOMPARE(r.Values.FontHeight, -16);
        QCOMPARE(r.Values.MainFormHeight, -9999.0);
        QCOMPARE(r.Values.MainFormLeft, 123);
        QCOMPARE(r.Values.MainFormTop, 45);
        QCOMPARE(r.Values.MainFormWidth, 700.5);
        QCOMPARE(r.Values.VolumeValue, 80);
        QVERIFY(r.Values.VSTiEnabled);
        // Only the names whose values did not read are reported; MainFormWidth is absent because
        // its text parses.
        QCOMPARE(r.MendedFaults, QStringList({"FontHeight", "MainFormHeight", "VSTiEnabled"}));
        QVERIFY(dialogs.Messages.empty()); // reading errors are never shown
    }

    void prevCommandModeIsKeptInAByte()
    {
        StoreRaw("PrevCommandMode", 256);
        // The value is kept in a byte: 256 leaves only its low eight bits, 256 & 0xFF = 0.
        QCOMPARE(ReadSettingsAtStart({}).Values.PrevCommandMode, 0);
    }

    // A count-in edited by hand beyond its choices is the nearest one.
    void countInIsHeldWithinItsChoices()
    {
        StoreRaw("CountIn", 7);
        // The choices run from 0 to 2: 7 is clamped to 2 and, below, -1 to 0.
        QCOMPARE(ReadSettingsAtStart({}).Values.CountIn, 2);
        StoreRaw("CountIn", -1);
        QCOMPARE(ReadSettingsAtStart({}).Values.CountIn, 0);
    }

    void absurdChordTextCounterIsCapped()
    {
        // A counter of two billion would mean reading as many entries; it is capped at 1000 and
        // recorded as mended.
        StoreRaw("ChordTextCounter", 2000000000);
        const SettingsReadResult r = ReadSettingsAtStart({});
        QCOMPARE(r.Values.ChordTextArrayElm, 1000);
        QVERIFY(r.MendedFaults.contains("ChordTextCounter"));
    }

    void booleansAreStoredAsNumbersAndAnyNonZeroIsTrue()
    {
        WriteBoolToReg("UseGermanChords", true);
        // Booleans are written as the numbers 1 and 0, not as "true" and "false".
        QCOMPARE(StoredRaw("UseGermanChords").toString(), QString("1"));
        QVERIFY(ReadSettingsAtStart({}).Values.UseGermanChords);
        StoreRaw("UseGermanChords", 7);
        // Any non-zero number reads as true: 7 gives true even with false as the fallback.
        QVERIFY(ReadBoolFromReg("UseGermanChords", false));
        WriteBoolToReg("UseGermanChords", false);
        QCOMPARE(StoredRaw("UseGermanChords").toString(), QString("0"));
    }

    void oneValueOperations()
    {
        QVERIFY(!KeyInRegistry("Lang"));
        // With no value stored, the fallback passed in is returned.
        QCOMPARE(ReadIntFromReg("VolumeValue", 100), 100);
        QCOMPARE(ReadStrFromReg("Lang", "fallback"), QString("fallback"));
        WriteStrToReg("Lang", "de");
        // Single writes store the number as given: -5 is not clamped here and reads back
        // unchanged.
        WriteIntToReg("VolumeValue", -5);
        QVERIFY(KeyInRegistry("Lang"));
        QCOMPARE(ReadStrFromReg("Lang", {}), QString("de"));
        QCOMPARE(ReadIntFromReg("VolumeValue", 100), -5);
        // Once "Lang" is stored, the start-up read returns it as the language.
        QCOMPARE(*ReadSettingsAtStart({}).Lang, QString("de"));
    }

    void realsRoundTripInTheLocaleFormat()
    {
        // RealToText writes with the locale's decimal separator, and the start-up read gives back
        // the same value.
        WriteStrToReg("MainFormWidth", RealToText(812.25));
        QCOMPARE(ReadSettingsAtStart({}).Values.MainFormWidth, 812.25);
        // A value written under another decimal separator still reads.
        QCOMPARE(*TextToReal("812.25"), 812.25);
        // More than one separator makes the text unreadable, and the result is empty rather than a
        // partial number.
        QVERIFY(!TextToReal("12,5,3").has_value());
    }

    void writeFailureShowsAnErrorBox()
    {
        // A folder where the settings file should be makes every write fail.
        const QString file = RawSettings()->fileName();
        // A directory at the file's path makes the settings file impossible to write.
        QDir().mkpath(file);
        WriteIntToReg("VolumeValue", 10);
        // The directory is removed again so that it cannot spoil the tests that follow.
        QDir().rmdir(file);
        QCOMPARE(dialogs.Messages.size(), size_t(1));
        // The write error comes up as one box with the caption "Error".
        QCOMPARE(dialogs.Messages[0].Caption, QString("Error"));
    }

    void emptyRegPathIsRefused()
    {
        TMyRegistry reg;
        QString reported;
        // Keeps the message only when it comes as a box; any other report clears it.
        reg.OnError = [&](bool isBox, const QString& m) { reported = isBox ? m : QString(); };
        reg.RegPath = "   ";
        // A path of blanks only is refused when the registry is opened.
        reg.Open();
        QCOMPARE(reported, QString("You must insert a registry string !!"));
        // After the refusal, no value is found in it.
        QVERIFY(!reg.ValueExists({}, "Lang"));
    }

    // Every value the program changes is written at once under its stored name and in its kind.
    void storeWritesEachValueUnderItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        using Set = std::function<void(SettingsStore&)>;
        // The third column is a setter that changes one field in the store.
        QTest::addColumn<Set>("set");
        // Each helper binds a field of AppSettings and a value into a setter for one data row.
        auto text = [](QString AppSettings::*field, const QString& value) {
            return Set([field, value](SettingsStore& s) { s.Set(field, value); });
        };
        auto number = [](int AppSettings::*field, int value) {
            return Set([field, value](SettingsStore& s) { s.Set(field, value); });
        };
        // Flags are always set to true, so every flag row expects "1".
        auto flag = [](bool AppSettings::*field) { return Set([field](SettingsStore& s) { s.Set(field, true); }); };
        auto real = [](double AppSettings::*field, double value) {
            return Set([field, value](SettingsStore& s) { s.Set(field, value); });
        };
        auto list = [](QStringList AppSettings::*field) {
            // Lists are always set to the same two paths, so their rows expect them joined with a
            // tab.
            return Set([field](SettingsStore& s) { s.Set(field, QStringList{"/a.mid", "/b.mid"}); });
        };
        // Each row: the stored name, the raw text expected after the set, and the setter.
        const std::vector<std::tuple<const char*, const char*, Set>> rows{
            {"AudioOutDeviceName", "Pulse", text(&AppSettings::AudioOutDeviceName, "Pulse")},
            {"LastMidiPathSource", "/songs", text(&AppSettings::LastMidiPathSource, "/songs")},
            {"MidiOutputDeviceName", "Port", text(&AppSettings::MidiOutputDeviceName, "Port")},
            {"SoundFontFile", "/gm.sf2", text(&AppSettings::SoundFontFile, "/gm.sf2")},
            {"StageScreen", "DP-2", text(&AppSettings::StageScreen, "DP-2")},
            {"StageTheme", "light", text(&AppSettings::StageTheme, "light")},
            {"StyleDarkToLoad", "Jet", text(&AppSettings::StyleDarkToLoad, "Jet")},
            {"StyleLightToLoad", "Coral", text(&AppSettings::StyleLightToLoad, "Coral")},
            {"LyricsEncoding", "KOI8-R", text(&AppSettings::LyricsEncoding, "KOI8-R")},
            {"RemoteInputName", "Pedal", text(&AppSettings::RemoteInputName, "Pedal")},
            {"RemoteMap", "cc:1:64=PlayStop", text(&AppSettings::RemoteMap, "cc:1:64=PlayStop")},
            {"ImportChordsFormLeft", "11", number(&AppSettings::ImportChordsFormLeft, 11)},
            {"ImportChordsFormTop", "12", number(&AppSettings::ImportChordsFormTop, 12)},
            {"LyricsOffsetFormLeft", "13", number(&AppSettings::LyricsOffsetFormLeft, 13)},
            {"LyricsOffsetFormTop", "14", number(&AppSettings::LyricsOffsetFormTop, 14)},
            {"MainFormLeft", "15", number(&AppSettings::MainFormLeft, 15)},
            {"MainFormTop", "-16", number(&AppSettings::MainFormTop, -16)},
            {"SetListIndex", "2", number(&AppSettings::SetListIndex, 2)},
            {"SetListPause", "7", number(&AppSettings::SetListPause, 7)},
            {"StageFontSize", "120", number(&AppSettings::StageFontSize, 120)},
            {"VolumeValue", "25", number(&AppSettings::VolumeValue, 25)},
            {"VSTiFormLeft", "17", number(&AppSettings::VSTiFormLeft, 17)},
            {"VSTiFormTop", "18", number(&AppSettings::VSTiFormTop, 18)},
            {"CountIn", "2", number(&AppSettings::CountIn, 2)},
            {"SynthChorus", "1", flag(&AppSettings::SynthChorus)},
            {"SynthReverb", "1", flag(&AppSettings::SynthReverb)},
            {"SetListAutoNext", "1", flag(&AppSettings::SetListAutoNext)},
            {"SetListAutoPlay", "1", flag(&AppSettings::SetListAutoPlay)},
            {"SetListVisible", "1", flag(&AppSettings::SetListVisible)},
            {"LibraryVisible", "1", flag(&AppSettings::LibraryVisible)},
            {"UseGermanChords", "1", flag(&AppSettings::UseGermanChords)},
            {"KaraokeMarks", "1", flag(&AppSettings::KaraokeMarks)},
            {"BrokenChords", "1", flag(&AppSettings::BrokenChords)},
            {"VSTiEnabled", "1", flag(&AppSettings::VSTiEnabled)},
            {"MixerVisible", "1", flag(&AppSettings::MixerVisible)},
            {"MelodyMuteAlways", "1", flag(&AppSettings::MelodyMuteAlways)},
            {"LyricsOffsetFormWidth", "610", real(&AppSettings::LyricsOffsetFormWidth, 610)},
            {"MainFormHeight", "400", real(&AppSettings::MainFormHeight, 400)},
            {"MainFormWidth", "700.5", real(&AppSettings::MainFormWidth, 700.5)},
            {"LastMidifilesList", "/a.mid\t/b.mid", list(&AppSettings::LastMidifilesList)},
            {"SetListFiles", "/a.mid\t/b.mid", list(&AppSettings::SetListFiles)},
            {"LibraryFolders", "/a.mid\t/b.mid", list(&AppSettings::LibraryFolders)},
        };
        for (const auto& [name, stored, set] : rows)
            QTest::newRow(name) << QString(name) << QString(stored) << set;
    }
    void storeWritesEachValueUnderItsName()
    {
        using Set = std::function<void(SettingsStore&)>;
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(Set, set);
        lv::DocumentSettings document;
        // The store starts from the defaults, with an empty settings file and a document of its
        // own.
        SettingsStore store(ReadSettingsAtStart({}).Values, lv::Language::English, document);
        set(store);
        // The value is written at once and in its kind: numbers and flags as their number text,
        // lists joined with tabs.
        QCOMPARE(StoredRaw(name).toString(), stored);
        // Only the changed value is written; the defaults the store holds are not written along
        // with it.
        QCOMPARE(RawSettings()->allKeys(), QStringList{name}); // that value alone
    }

    // The document reads its part of the values from the store, and follows every change; a value
    // adjusted for this run is taken without being written.
    void documentFollowsTheStore()
    {
        lv::DocumentSettings document;
        // Building the store fills the document from the settings read and the language given.
        SettingsStore store(ReadSettingsAtStart({}).Values, lv::Language::German, document);
        QCOMPARE(document.CurrLanguage, lv::Language::German);
        // The five default chord texts reach the document as soon as the store is made.
        QCOMPARE(document.ChordTextArray.size(), std::size_t(5));
        store.Set(&AppSettings::UseGermanChords, true);
        store.Set(&AppSettings::LyricsEncoding, QStringLiteral("WINDOWS-1250"));
        store.Set(&AppSettings::KaraokeMarks, true);
        store.Set(&AppSettings::BrokenChords, false);
        // The chord texts are written as a counter with numbered entries and are passed on to the
        // document as well.
        store.SetChordTexts({"Bridge", "Coda"});
        QVERIFY(document.UseGermanChords);
        QCOMPARE(document.LyricsEncoding, std::string("WINDOWS-1250"));
        QVERIFY(document.KaraokeMarks);
        QVERIFY(!document.BrokenChords);
        QCOMPARE(document.ChordTextArray, (std::vector<std::string>{"Bridge", "Coda"}));
        // "ChordTextCounter" holds the length, 2, and "ChordText1" holds the second text.
        QCOMPARE(StoredRaw("ChordTextCounter").toInt(), 2);
        QCOMPARE(StoredRaw("ChordText1").toString(), QString("Coda"));

        // Adjust changes the value for this run only: the store reports the new value, but nothing
        // is written.
        store.Adjust(&AppSettings::VSTiEnabled, false);
        QVERIFY(!store.Values().VSTiEnabled);
        QVERIFY(!KeyInRegistry("VSTiEnabled"));
    }

    void geometryCheck_data()
    {
        QTest::addColumn<QRect>("desktop");
        // Left, top, width and height, with -9999 meaning that a position or size is not stored.
        QTest::addColumn<QList<double>>("stored");   // left, top, width, height
        QTest::addColumn<QList<double>>("expected");
        const QRect hd(0, 0, 1920, 1080);
        QTest::newRow("no stored position") << hd << QList<double>{-9999, 100, 640, 480} << QList<double>{-9999, 100, 640, 480};
        QTest::newRow("no stored size") << hd << QList<double>{10, 10, -9999, 480} << QList<double>{10, 10, -9999, 480};
        QTest::newRow("fits") << hd << QList<double>{100, 50, 640, 480} << QList<double>{100, 50, 640, 480};
        // A window past the right edge is moved so that its right side meets the edge: 1920 - 640
        // = 1280, and the width keeps its fraction.
        QTest::newRow("beyond the right edge") << hd << QList<double>{1905, 50, 640.7, 480} << QList<double>{1280, 50, 640.7, 480};
        QTest::newRow("left of the desktop") << hd << QList<double>{-300, 50, 640, 480} << QList<double>{0, 50, 640, 480};
        QTest::newRow("above the desktop") << hd << QList<double>{10, -40, 640, 480} << QList<double>{10, 0, 640, 480};
        // The same rule applies from the bottom: 1080 - 480 = 600, with the height left at 480.9.
        QTest::newRow("below the desktop") << hd << QList<double>{10, 1070, 640, 480.9} << QList<double>{10, 600, 640, 480.9};
        // A window larger than the desktop is cut to the desktop's size and placed at its corner.
        QTest::newRow("larger than the desktop") << hd << QList<double>{0, 0, 4000, 3000} << QList<double>{0, 0, 1920, 1080};
        QTest::newRow("second monitor on the left")
            << QRect(-1280, 0, 3200, 1080) << QList<double>{-1200, 10, 640, 480} << QList<double>{-1200, 10, 640, 480};
    }
    void geometryCheck()
    {
        QFETCH(QRect, desktop);
        QFETCH(QList<double>, stored);
        QFETCH(QList<double>, expected);
        // Left and top are whole numbers, while width and height are reals.
        StoredGeometry g{int(stored[0]), int(stored[1]), stored[2], stored[3]};
        // CheckGeometry corrects g in place; the four values are compared together afterwards.
        CheckGeometry(g, desktop);
        QCOMPARE(QList<double>({double(g.Left), double(g.Top), g.Width, g.Height}), expected);
    }

    void positionCheck_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("unset") << QPoint(-9999, 100) << QPoint(-9999, 100);
        QTest::newRow("fits") << QPoint(680, 100) << QPoint(680, 100);
        // With no size to go by, a position too far to the right goes to 0 rather than being
        // aligned to the right edge.
        QTest::newRow("beyond the right edge") << QPoint(1901, 100) << QPoint(0, 100);
        QTest::newRow("left of the desktop") << QPoint(-50, 100) << QPoint(0, 100);
        // Too low on the 1080-high desktop, the position goes to the top, 0.
        QTest::newRow("below the desktop") << QPoint(680, 1061) << QPoint(680, 0);
    }
    void positionCheck()
    {
        QFETCH(QPoint, stored);
        QFETCH(QPoint, expected);
        int left = stored.x(), top = stored.y();
        // CheckPosition corrects left and top in place against a 1920 by 1080 desktop.
        CheckPosition(left, top, QRect(0, 0, 1920, 1080));
        QCOMPARE(QPoint(left, top), expected);
    }
};

// Makes the main function that runs every test slot; the .moc file is included below because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(SettingsTests)
#include "settings_tests.moc"
