/*
 * Holds the program's settings in memory and writes each change at once under its stored name,
 * found by looking the field's member pointer up in the table for its type. Each Set first changes
 * the value in memory. The text, integer and boolean setters then rebuild the document's settings
 * from all values, while the real and list setters leave them as they are. SetChordTexts and
 * SetFont write their group of names directly instead of through the tables.
 */
#include "SettingsStore.h"

#include "MyRegistry.h"

namespace lvapp {

namespace {

// Pairs a member pointer of AppSettings with the name it is written under; there is one table per
// stored type.
template <class T> struct StoredName {
    T AppSettings::*Field;
    const char* Name;
};

// The stored name of every value the program writes, by its field.
const StoredName<QString> kTexts[] = {
    {&AppSettings::AudioOutDeviceName, "AudioOutDeviceName"},
    {&AppSettings::LastMidiPathSource, "LastMidiPathSource"},
    {&AppSettings::MidiOutputDeviceName, "MidiOutputDeviceName"},
    {&AppSettings::SoundFontFile, "SoundFontFile"},
    {&AppSettings::StageScreen, "StageScreen"},
    {&AppSettings::StageTheme, "StageTheme"},
    {&AppSettings::StyleDarkToLoad, "StyleDarkToLoad"},
    {&AppSettings::StyleLightToLoad, "StyleLightToLoad"},
    {&AppSettings::LyricsEncoding, "LyricsEncoding"},
    {&AppSettings::RemoteInputName, "RemoteInputName"},
    {&AppSettings::RemoteMap, "RemoteMap"},
};
const StoredName<int> kIntegers[] = {
    {&AppSettings::FontCharset, "FontCharset"},
    {&AppSettings::FontColor, "FontColor"},
    {&AppSettings::FontHeight, "FontHeight"},
    {&AppSettings::FontSize, "FontSize"},
    {&AppSettings::ImportChordsFormLeft, "ImportChordsFormLeft"},
    {&AppSettings::ImportChordsFormTop, "ImportChordsFormTop"},
    {&AppSettings::LyricsOffsetFormLeft, "LyricsOffsetFormLeft"},
    {&AppSettings::LyricsOffsetFormTop, "LyricsOffsetFormTop"},
    {&AppSettings::MainFormLeft, "MainFormLeft"},
    {&AppSettings::MainFormTop, "MainFormTop"},
    {&AppSettings::SetListIndex, "SetListIndex"},
    {&AppSettings::SetListPause, "SetListPause"},
    {&AppSettings::StageFontSize, "StageFontSize"},
    {&AppSettings::VolumeValue, "VolumeValue"},
    {&AppSettings::LookAheadMs, "LookAheadMs"},
    {&AppSettings::VSTiFormLeft, "VSTiFormLeft"},
    {&AppSettings::VSTiFormTop, "VSTiFormTop"},
    {&AppSettings::CountIn, "CountIn"},
};
const StoredName<bool> kBooleans[] = {
    {&AppSettings::FontStyleBold, "FontStyleBold"},
    {&AppSettings::FontStyleItalic, "FontStyleItalic"},
    {&AppSettings::FontStyleStrikeout, "FontStyleStrikeout"},
    {&AppSettings::FontStyleUnderline, "FontStyleUnderline"},
    {&AppSettings::SynthChorus, "SynthChorus"},
    {&AppSettings::SynthReverb, "SynthReverb"},
    {&AppSettings::SetListAutoNext, "SetListAutoNext"},
    {&AppSettings::SetListAutoPlay, "SetListAutoPlay"},
    {&AppSettings::SetListVisible, "SetListVisible"},
    {&AppSettings::LibraryVisible, "LibraryVisible"},
    {&AppSettings::UseGermanChords, "UseGermanChords"},
    {&AppSettings::KaraokeMarks, "KaraokeMarks"},
    {&AppSettings::BrokenChords, "BrokenChords"},
    {&AppSettings::VSTiEnabled, "VSTiEnabled"},
    {&AppSettings::MixerVisible, "MixerVisible"},
    {&AppSettings::MelodyMuteAlways, "MelodyMuteAlways"},
};
const StoredName<double> kReals[] = {
    {&AppSettings::LyricsOffsetFormWidth, "LyricsOffsetFormWidth"},
    {&AppSettings::MainFormHeight, "MainFormHeight"},
    {&AppSettings::MainFormWidth, "MainFormWidth"},
};
const StoredName<QStringList> kLists[] = {
    {&AppSettings::LastMidifilesList, "LastMidifilesList"},
    {&AppSettings::SetListFiles, "SetListFiles"},
    {&AppSettings::LibraryFolders, "LibraryFolders"},
};

// A field without a stored name is a slip of the program: it is written nowhere (the settings tests
// write every field the program sets and read it back under its name).
template <class T, std::size_t N> QString NameOf(const StoredName<T> (&names)[N], T AppSettings::*field)
{
    // A linear search by member pointer. An empty result makes the setter skip writing, while the
    // value in memory has already changed.
    for (const StoredName<T>& n : names)
        if (n.Field == field)
            return QString::fromLatin1(n.Name);
    qWarning("a setting without a stored name: nothing written");
    return {};
}

} // namespace

SettingsStore::SettingsStore(const AppSettings& stored, lv::Language lang, lv::DocumentSettings& document)
    : values_(stored), lang_(lang), document_(document)
{
    // The document's settings match the stored values from the start.
    SyncDocument();
}

// Rebuilds the whole document settings from every value and the language, not only the field just
// changed.
void SettingsStore::SyncDocument() { document_ = ToDocumentSettings(values_, lang_); }

void SettingsStore::Set(QString AppSettings::*field, const QString& value)
{
    // The value changes before SyncDocument, so the document sees the new one.
    values_.*field = value;
    SyncDocument();
    if (const QString name = NameOf(kTexts, field); !name.isEmpty())
        WriteStrToReg(name, value);
}

void SettingsStore::Set(int AppSettings::*field, int value)
{
    values_.*field = value;
    SyncDocument();
    if (const QString name = NameOf(kIntegers, field); !name.isEmpty())
        WriteIntToReg(name, value);
}

void SettingsStore::Set(bool AppSettings::*field, bool value)
{
    values_.*field = value;
    SyncDocument();
    if (const QString name = NameOf(kBooleans, field); !name.isEmpty())
        WriteBoolToReg(name, value);
}

void SettingsStore::Set(double AppSettings::*field, double value)
{
    values_.*field = value;
    // Stored as text through RealToText, under the name from the reals' table.
    if (const QString name = NameOf(kReals, field); !name.isEmpty())
        WriteStrToReg(name, RealToText(value));
}

void SettingsStore::Set(QStringList AppSettings::*field, const QStringList& value)
{
    values_.*field = value;
    // Stored as one string with the items joined by tabs: the list a.mid, b.mid becomes a.mid, a
    // tab, then b.mid.
    if (const QString name = NameOf(kLists, field); !name.isEmpty())
        WriteStrToReg(name, value.join(u'\t'));
}

void SettingsStore::SetChordTexts(const QStringList& words)
{
    values_.ChordTextArray = words;
    // The element count follows the words, so the two cannot disagree in memory.
    values_.ChordTextArrayElm = int(words.size());
    SyncDocument();
    // Example: three words write ChordTextCounter = 3, then ChordText0, ChordText1 and ChordText2.
    WriteIntToReg(QStringLiteral("ChordTextCounter"), int(words.size()));
    for (int i = 0; i < words.size(); ++i)
        WriteStrToReg(QStringLiteral("ChordText%1").arg(i), words[i]);
}

void SettingsStore::SetFont(int height, int size, bool bold, bool italic, bool strikeout, bool underline)
{
    values_.FontHeight = height;
    values_.FontSize = size;
    values_.FontStyleBold = bold;
    values_.FontStyleItalic = italic;
    values_.FontStyleStrikeout = strikeout;
    values_.FontStyleUnderline = underline;
    // Charset and colour are written with the values already in memory, which this call leaves
    // unchanged, so the whole font group is written together. The name is always written as
    // Courier New, and no document sync follows.
    WriteIntToReg(QStringLiteral("FontCharset"), values_.FontCharset);
    WriteIntToReg(QStringLiteral("FontColor"), values_.FontColor);
    WriteIntToReg(QStringLiteral("FontHeight"), height);
    WriteStrToReg(QStringLiteral("FontName"), QStringLiteral("Courier New"));
    WriteIntToReg(QStringLiteral("FontSize"), size);
    WriteBoolToReg(QStringLiteral("FontStyleBold"), bold);
    WriteBoolToReg(QStringLiteral("FontStyleItalic"), italic);
    WriteBoolToReg(QStringLiteral("FontStyleStrikeout"), strikeout);
    WriteBoolToReg(QStringLiteral("FontStyleUnderline"), underline);
}

// Only written, not kept in memory, so lang_ and the document keep the language of this run.
void SettingsStore::SetNextStartLanguage(const QString& lang) { WriteStrToReg(QStringLiteral("Lang"), lang); }

} // namespace lvapp
