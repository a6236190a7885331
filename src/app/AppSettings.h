#pragma once
// Every stored setting of the program as plain values, read once at start and handed to the
// settings store (SettingsStore.h), which writes them when the user changes them; reading writes
// nothing.
//
// Threading: GUI thread only.
#include <optional>

#include <QLocale>
#include <QRect>
#include <QString>
#include <QStringList>

#include "MidiSink.h"
#include "document/SongDocument.h"

namespace lvapp {

struct AppSettings {
    QString AudioOutDeviceName;
    int ChordTextArrayElm = -1;
    QStringList ChordTextArray;
    int FontCharset = 0;
    int FontColor = 0; // 0x00BBGGRR
    int FontHeight = -16;
    int FontSize = 12;
    bool FontStyleBold = true;
    bool FontStyleItalic = false;
    bool FontStyleStrikeout = false;
    bool FontStyleUnderline = false;
    int ImportChordsFormLeft = 680;
    int ImportChordsFormTop = 100;
    bool ImportChordsFormStored = false; // not stored: both values above were read, not defaulted
    QStringList LastMidifilesList;
    QString LastMidiPathSource; // default: the program's folder
    int LyricsOffsetFormLeft = -9999;
    int LyricsOffsetFormTop = -9999;
    double LyricsOffsetFormWidth = 720;
    double LyricsOffsetFormHeight = 70; // not stored
    double MainFormHeight = -9999;
    int MainFormLeft = -9999;
    int MainFormTop = -9999;
    double MainFormWidth = -9999;
    QString MidiOutputDeviceName;
    std::uint8_t PrevCommandMode = 1;
    QString SoundFontFile;       // the synthesizer's SoundFont; empty: the search list
    bool SynthChorus = true;
    bool SynthReverb = true;
    // The set list: its songs in order (stored joined by tabs), the current one (-1: none), and
    // what happens at the end of a song. The pause is in seconds, 0 ... 30.
    QStringList SetListFiles;
    int SetListIndex = -1;
    bool SetListAutoNext = false;
    bool SetListAutoPlay = false;
    int SetListPause = 5;
    bool SetListVisible = false;
    // The song library: the folders it is scanned from (stored joined by tabs), and its dock.
    QStringList LibraryFolders;
    bool LibraryVisible = false;
    int StageFontSize = 96;       // pixels of the stage view's current line
    QString StageScreen;          // the screen the stage view opens on; empty: one beside the window
    QString StageTheme = QStringLiteral("dark"); // or "light"
    QString StyleDarkToLoad;
    QString StyleLightToLoad;
    bool UseGermanChords = false;
    QString LyricsEncoding = QStringLiteral("auto"); // or the encoding forced on lyric bytes
    bool KaraokeMarks = false;                       // "\" and "<" in lyrics mark paragraphs and lines
    bool BrokenChords = true;                        // the chord import may name arpeggios and picking
    int VolumeValue = 100;
    // How far ahead the player hands messages to an output that places them at their time (JACK,
    // the synthesizer), in ms: a pause of the machine shorter than this is not heard.
    int LookAheadMs = int(lv::kDefaultLookAheadMs);
    bool VSTiEnabled = true;
    int VSTiFormLeft = 0; // where the synthesizer window was
    int VSTiFormTop = 0;
    // The base folder of the hidden folder mode; empty keeps the mode idle.
    QString BaseDir;
    // The performer's controls: the mixer dock shown, the melody muted in every song opened, the
    // measures of the count-in (0 ... 2), and the foot switch's MIDI input (its name; empty:
    // none) and taught triggers (the map's text).
    bool MixerVisible = false;
    bool MelodyMuteAlways = false;
    int CountIn = 0;
    QString RemoteInputName;
    QString RemoteMap;
};

// What reading at start found.
struct SettingsReadResult {
    AppSettings Values;
    std::optional<QString> Lang;   // the stored "Lang", when the value exists
    QStringList MendedFaults;      // values that existed but could not be read; each got its default
};

inline constexpr int kMaxSetListPause = 30;
inline constexpr int kMinLookAheadMs = 20;
inline constexpr int kMaxLookAheadMs = 2000;
inline constexpr int kMaxCountIn = 2;

// The chord-text words used while the user has never stored a list of them.
QStringList DefaultChordTexts();

// Reads every value on its own: an unreadable value gets its default and is noted, the values
// after it are still read. `programFolder` is the default of LastMidiPathSource.
SettingsReadResult ReadSettingsAtStart(const QString& programFolder);

// The derivations that need no screen: the chord-text defaults and the recent-file list split.
void ApplyDerivations(AppSettings& s);

// The position of the volume slider for a stored volume (0 at the top is loudest).
inline int VolumeSliderPosition(int volumeValue) { return 130 - volumeValue; }

// Window placement checks against the virtual desktop of all monitors.
struct StoredGeometry {
    int Left = -9999;
    int Top = -9999;
    double Width = -9999;
    double Height = -9999;
};
void CheckGeometry(StoredGeometry& g, const QRect& desktop);
void CheckPosition(int& left, int& top, const QRect& desktop);

// The part of the settings the document reads.
lv::DocumentSettings ToDocumentSettings(const AppSettings& s, lv::Language language);

// The interface language: the stored "Lang" ("de" means German), else the system's language.
lv::Language LanguageFromSetting(const std::optional<QString>& lang, const QLocale& system);

} // namespace lvapp
