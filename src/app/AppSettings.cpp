/*
 * Loads the program's stored settings once at start and turns them into plain values, plus helpers
 * that check window placement, pick the interface language and pass the document its part.
 * ReadSettingsAtStart opens the user's registry key and reads each value through StartReader,
 * which swaps a value that exists but fails to read for its default and records its name.
 * ApplyDerivations then clamps ranges and fills in defaults that depend on other values. It must
 * run after reading, because it corrects what was read.
 */
#include "AppSettings.h"

#include <QLocale>

#include "MyRegistry.h"

namespace lvapp {

namespace {

// A stored list longer than this is a damaged value, not a list a user typed in the options.
constexpr int kMaxChordTexts = 1000;

// Reads the values of one TMyRegistry, each on its own: a value that exists but does not read
// gets the default and is noted, and reading goes on with the next value.
class StartReader {
public:
    StartReader(TMyRegistry& reg, QStringList& faults) : reg_(reg), faults_(faults)
    {
        // The error callback only raises a flag; Checked inspects and clears it after each read,
        // so a failure is charged to that value alone.
        reg_.OnError = [this](bool, const QString&) { failed_ = true; };
    }

    void Text(const char* name, QString& field, const QString& def)
    {
        // A missing value takes its default without being noted; only values that exist but fail
        // to read count as faults.
        field = Exists(name) ? Checked(name, reg_.ReadString({}, name, def), def) : def;
    }
    void Int(const char* name, int& field, int def)
    {
        field = Exists(name) ? Checked(name, reg_.ReadInteger({}, name, def), def) : def;
    }
    void Bool(const char* name, bool& field, bool def)
    {
        field = Exists(name) ? Checked(name, reg_.ReadBool({}, name, def), def) : def;
    }
    // Real numbers are stored as text and parsed here. The default text must itself parse, since
    // it is used without a check when the stored text does not.
    void Real(const char* name, double& field, const QString& def)
    {
        QString text;
        Text(name, text, def);
        if (const auto v = TextToReal(text)) {
            field = *v;
        } else {
            // A stored text such as "abc" reads without error but does not parse, so it is noted
            // here once and replaced by the parsed default.
            field = *TextToReal(def);
            faults_ << QString::fromLatin1(name);
        }
    }

private:
    bool Exists(const char* name) { return reg_.ValueExists({}, QString::fromLatin1(name)); }
    // With the flag raised, the read result is dropped for the default, the flag is cleared for
    // the next value and the name is added to the faults.
    template <class T> T Checked(const char* name, T value, T def)
    {
        if (!failed_)
            return value;
        failed_ = false;
        faults_ << QString::fromLatin1(name);
        return def;
    }

    TMyRegistry& reg_;
    QStringList& faults_;
    bool failed_ = false;
};

} // namespace

QStringList DefaultChordTexts()
{
    return {QStringLiteral("Einleitung"), QStringLiteral("Intro"), QStringLiteral("Instrumental"),
            QStringLiteral("Refrain"), QStringLiteral("Solo")};
}

SettingsReadResult ReadSettingsAtStart(const QString& programFolder)
{
    SettingsReadResult result;
    if (KeyInRegistry(QStringLiteral("Lang")))
        result.Lang = ReadStrFromReg(QStringLiteral("Lang"), QString());

    TMyRegistry reg;
    reg.RegPath = kWriteRegPath;
    reg.RootKey = HKeys::kHKEY_CURRENT_USER;
    reg.CanCreate = true;
    reg.Open();

    AppSettings& s = result.Values;
    StartReader r(reg, result.MendedFaults);
    r.Text("AudioOutDeviceName", s.AudioOutDeviceName, {});
    r.Int("ChordTextCounter", s.ChordTextArrayElm, -1);
    s.ChordTextArray.clear();
    // A damaged counter such as 5000 is cut to 1000 and noted, which bounds the loop below.
    if (s.ChordTextArrayElm > kMaxChordTexts) {
        result.MendedFaults << QStringLiteral("ChordTextCounter");
        s.ChordTextArrayElm = kMaxChordTexts;
    }
    for (int i = 0; i < s.ChordTextArrayElm; ++i) {
        QString word;
        // The words are read as ChordText0 up to the counter minus one; an unreadable word becomes
        // an empty entry, so the list keeps its length.
        r.Text(QStringLiteral("ChordText%1").arg(i).toLatin1().constData(), word, {});
        s.ChordTextArray << word;
    }
    r.Int("FontCharset", s.FontCharset, 0);
    r.Int("FontColor", s.FontColor, 0);
    r.Int("FontHeight", s.FontHeight, -16);
    r.Int("FontSize", s.FontSize, 12);
    r.Bool("FontStyleBold", s.FontStyleBold, true);
    r.Bool("FontStyleItalic", s.FontStyleItalic, false);
    r.Bool("FontStyleStrikeout", s.FontStyleStrikeout, false);
    r.Bool("FontStyleUnderline", s.FontStyleUnderline, false);
    r.Int("ImportChordsFormLeft", s.ImportChordsFormLeft, 680);
    r.Int("ImportChordsFormTop", s.ImportChordsFormTop, 100);
    // True only when both coordinates exist; a stored left without a top still counts as never
    // placed.
    s.ImportChordsFormStored = reg.ValueExists({}, QStringLiteral("ImportChordsFormLeft"))
                               && reg.ValueExists({}, QStringLiteral("ImportChordsFormTop"));
    QString recent;
    r.Text("LastMidifilesList", recent, {});
    // Splitting an empty text would give one empty entry, so an empty text becomes an empty list
    // instead.
    s.LastMidifilesList = recent.isEmpty() ? QStringList() : recent.split('\t');
    r.Text("LastMidiPathSource", s.LastMidiPathSource, programFolder);
    r.Int("LyricsOffsetFormLeft", s.LyricsOffsetFormLeft, -9999);
    r.Int("LyricsOffsetFormTop", s.LyricsOffsetFormTop, -9999);
    r.Real("LyricsOffsetFormWidth", s.LyricsOffsetFormWidth, QStringLiteral("720"));
    r.Real("MainFormHeight", s.MainFormHeight, QStringLiteral("-9999"));
    r.Int("MainFormLeft", s.MainFormLeft, -9999);
    r.Int("MainFormTop", s.MainFormTop, -9999);
    r.Real("MainFormWidth", s.MainFormWidth, QStringLiteral("-9999"));
    r.Text("MidiOutputDeviceName", s.MidiOutputDeviceName, {});
    int prev = 1;
    r.Int("PrevCommandMode", prev, 1);
    // Values above 255 wrap in the narrowing cast, for example 257 becomes 1.
    s.PrevCommandMode = static_cast<std::uint8_t>(prev); // kept in a byte
    r.Text("SoundFontFile", s.SoundFontFile, {});
    r.Bool("SynthChorus", s.SynthChorus, true);
    r.Bool("SynthReverb", s.SynthReverb, true);
    QString setList;
    r.Text("SetListFiles", setList, {});
    s.SetListFiles = setList.isEmpty() ? QStringList() : setList.split('\t');
    r.Int("SetListIndex", s.SetListIndex, -1);
    r.Bool("SetListAutoNext", s.SetListAutoNext, false);
    r.Bool("SetListAutoPlay", s.SetListAutoPlay, false);
    r.Int("SetListPause", s.SetListPause, 5);
    r.Bool("SetListVisible", s.SetListVisible, false);
    QString libraryFolders;
    r.Text("LibraryFolders", libraryFolders, {});
    s.LibraryFolders = libraryFolders.isEmpty() ? QStringList() : libraryFolders.split('\t');
    r.Bool("LibraryVisible", s.LibraryVisible, false);
    r.Int("StageFontSize", s.StageFontSize, 96);
    r.Text("StageScreen", s.StageScreen, {});
    r.Text("StageTheme", s.StageTheme, QStringLiteral("dark"));
    r.Text("StyleDarkToLoad", s.StyleDarkToLoad, {});
    r.Text("StyleLightToLoad", s.StyleLightToLoad, {});
    r.Bool("UseGermanChords", s.UseGermanChords, false);
    r.Text("LyricsEncoding", s.LyricsEncoding, QStringLiteral("auto"));
    r.Bool("KaraokeMarks", s.KaraokeMarks, false);
    r.Bool("BrokenChords", s.BrokenChords, true);
    r.Int("VolumeValue", s.VolumeValue, 100);
    r.Int("LookAheadMs", s.LookAheadMs, int(lv::kDefaultLookAheadMs));
    r.Bool("VSTiEnabled", s.VSTiEnabled, true);
    r.Int("VSTiFormLeft", s.VSTiFormLeft, 0);
    r.Int("VSTiFormTop", s.VSTiFormTop, 0);
    r.Text("BaseDir", s.BaseDir, {});
    r.Bool("MixerVisible", s.MixerVisible, false);
    r.Bool("MelodyMuteAlways", s.MelodyMuteAlways, false);
    r.Int("CountIn", s.CountIn, 0);
    r.Text("RemoteInputName", s.RemoteInputName, {});
    r.Text("RemoteMap", s.RemoteMap, {});
    reg.Close();

    ApplyDerivations(s);
    return result;
}

void ApplyDerivations(AppSettings& s)
{
    s.LyricsOffsetFormHeight = 70.0;
    // A position outside the list (edited by hand, or a list that got shorter) means none.
    if (s.SetListIndex < -1 || s.SetListIndex >= s.SetListFiles.size())
        s.SetListIndex = -1;
    // Out-of-range values are pulled to the nearest bound: a pause of 45 becomes 30, and a
    // look-ahead of 5 ms becomes 20.
    s.SetListPause = qBound(0, s.SetListPause, kMaxSetListPause);
    s.LookAheadMs = qBound(kMinLookAheadMs, s.LookAheadMs, kMaxLookAheadMs);
    s.CountIn = qBound(0, s.CountIn, kMaxCountIn);
    // Any negative count means no list was ever stored; only the options dialog stores one.
    if (s.ChordTextArrayElm < 0) {
        s.ChordTextArray = DefaultChordTexts();
        s.ChordTextArrayElm = static_cast<int>(s.ChordTextArray.size());
    }
}

void CheckGeometry(StoredGeometry& g, const QRect& desktop)
{
    // Any -9999 marker means the geometry was never stored, so nothing is changed. The negated
    // comparisons also skip the checks when a width or height is not a number.
    if (!(g.Height > -9999.0) || !(g.Width > -9999.0) || !(g.Left > -9999) || !(g.Top > -9999))
        return;
    // The size is shrunk to the desktop first, so the position checks below work with the final
    // width and height.
    if (g.Height > desktop.height())
        g.Height = desktop.height();
    if (g.Width > desktop.width())
        g.Width = desktop.width();
    if (g.Left < desktop.left())
        g.Left = desktop.left();
    // On a 1920-wide desktop at x 0, a left of 1910 is past 1900, so the window is moved to 1920
    // minus its width.
    if (g.Left > desktop.left() + desktop.width() - 20)
        g.Left = desktop.left() + desktop.width() - static_cast<int>(g.Width);
    if (g.Top < desktop.top())
        g.Top = 0;
    if (g.Top > desktop.height() - 20)
        g.Top = desktop.height() - static_cast<int>(g.Height);
}

void CheckPosition(int& left, int& top, const QRect& desktop)
{
    // -9999 marks a position that was never stored; it stays as it is so the caller can tell.
    if (left < -9998 || top < -9998)
        return;
    if (left < desktop.left())
        left = desktop.left();
    else if (left > desktop.left() + desktop.width() - 20)
        left = desktop.left();
    if (top < desktop.top() || top > desktop.height() - 20)
        top = 0;
}

lv::DocumentSettings ToDocumentSettings(const AppSettings& s, lv::Language language)
{
    lv::DocumentSettings d;
    d.CurrLanguage = language;
    d.PrevCommandMode = s.PrevCommandMode;
    d.UseGermanChords = s.UseGermanChords;
    d.LyricsEncoding = s.LyricsEncoding.toStdString();
    d.KaraokeMarks = s.KaraokeMarks;
    d.BrokenChords = s.BrokenChords;
    for (const QString& word : s.ChordTextArray)
        d.ChordTextArray.push_back(word.toStdString());
    return d;
}

lv::Language LanguageFromSetting(const std::optional<QString>& lang, const QLocale& system)
{
    QString name;
    if (lang) {
        // A stored "de" counts as German; any other stored text is tested as it stands below.
        name = *lang == QLatin1String("de") ? QStringLiteral("Deutsch") : *lang;
    } else {
        // The system names its language in its own tongue: "Deutsch" on a German system.
        name = system.language() == QLocale::German ? QStringLiteral("Deutsch") : system.nativeLanguageName();
    }
    // The test ignores case, so "deutsch" or "Deutsch (Schweiz)" gives German; anything else gives
    // English.
    return name.toLower().contains(QLatin1String("deutsch")) ? lv::Language::German : lv::Language::English;
}

} // namespace lvapp
