// The commands of the main window that are not about loading: closing, the font, the styles,
// the manual and the about box.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "AboutForm.h"
#include "Dialogs.h"
#include "MainForm.h"
#include "MyRegistry.h"
#include "ScopedFlag.h"
#include "Styles.h"

namespace lvapp {

namespace {

// The order of the two filters matters: the Save As code maps index 0 to Format 0 and any other
// index to Format 1.
const QStringList kMidiFilters{QStringLiteral("Midi Format 0 (*.mid)"), QStringLiteral("Midi Format 1 (*.mid)")};

} // namespace

// Saves under the name the song was opened (or last saved) with, in the file's own format.
void TMainForm::MainMenu_DateiSpeichernClick()
{
    // Without a song, or without a file name to write to, Save does nothing; Save As is the way to
    // name the file.
    if (!doc_.Loaded() || MidiFileName.isEmpty())
        return;
    // Format 0 keeps Format 0; any other stored format (1 or 2) is written as Format 1.
    const auto format = doc_.GetSong().MidiFileFormat == 0 ? lv::MidiSaveFormat::Format0 : lv::MidiSaveFormat::Format1;
    SaveSong(MidiFileName, format);
}

void TMainForm::MainMenu_DateiSpeichernUnterClick()
{
    if (!doc_.Loaded())
        return;
    // Keeps the player's keyboard commands waiting while the file dialog is open, until this
    // handler returns.
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    // The filter preselected in the dialog follows the song's format, so a Format 0 song proposes
    // "Midi Format 0" and anything else proposes "Midi Format 1".
    const SaveFileRequest request{QStringLiteral("Datei speichern"), MidiFileName, kMidiFilters,
                                  doc_.GetSong().MidiFileFormat == 0 ? 0 : 1, QStringLiteral("mid")};
    const SaveFileAnswer answer = CurrentDialogs().SaveFileName(this, request);
    // An empty path means the dialog was cancelled; nothing is saved and the name stays.
    if (!answer.Path.isEmpty()) {
        const auto format = answer.Filter == 0 ? lv::MidiSaveFormat::Format0 : lv::MidiSaveFormat::Format1;
        // If the save fails, SaveSong has already shown the warning, and the old name, title and
        // recent files stay as they were.
        if (SaveSong(answer.Path, format)) {
            // From now on the song is the saved file: the title, Save and the recent files say so.
            MidiFileName = answer.Path;
            setWindowTitle(kTitle + QStringLiteral(" - ") + MidiFileName);
            doc_.Recent().Add(MidiFileName.toStdString());
            // The recent list is written out in full each time, so the stored list matches the
            // menu that FillHistoryMenu rebuilds next.
            WriteStrToReg(QStringLiteral("LastMidifilesList"), QString::fromStdString(doc_.Recent().Joined()));
            FillHistoryMenu();
        }
    }
}

// The shared writer for Save and Save As reports a failure itself with the document's message, so
// its callers only need the returned flag.
bool TMainForm::SaveSong(const QString& path, lv::MidiSaveFormat format)
{
    const lv::MidiSaveResult result = doc_.SaveMidi(path.toStdString(), format);
    if (!result.Ok())
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(result.Message), Dialogs::Icon::Warning);
    return result.Ok();
}

// The page as plain text, chord lines included, so the printout of a text editor matches the view.
void TMainForm::MainMenu_TextSpeichernClick()
{
    if (!doc_.Loaded())
        return;
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    // The text file it was last saved to is proposed first; otherwise the proposal is beside the
    // song with its extension replaced, e.g. /songs/My.Song.mid becomes /songs/My.Song.txt,
    // because completeBaseName drops only the last suffix.
    QString proposal = TextFileName;
    if (proposal.isEmpty()) {
        const QFileInfo song(MidiFileName);
        proposal = song.dir().filePath(song.completeBaseName() + QStringLiteral(".txt"));
    }
    const SaveFileRequest request{QStringLiteral(" Text speichern"), proposal,
                                  {QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*.*)")}, 0,
                                  QStringLiteral("txt")};
    const SaveFileAnswer answer = CurrentDialogs().SaveFileName(this, request);
    if (!answer.Path.isEmpty()) {
        const lv::MidiSaveResult result =
            doc_.SaveText(answer.Path.toStdString(), lv::SongDocument::TextFormat::Plain);
        // The text file name changes only when writing succeeded, so a failed save leaves the
        // earlier proposal for the next try.
        if (result.Ok())
            TextFileName = answer.Path;
        else
            CurrentDialogs().Message(this, kTitle, QString::fromStdString(result.Message), Dialogs::Icon::Warning);
    }
}

void TMainForm::MainMenu_DateiProgrammBeendenClick() { close(); }

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing goes ahead only if the user confirms; otherwise the event is ignored and the window
    // stays open.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

bool TMainForm::FormCloseQuery()
{
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    const bool yes = CurrentDialogs().Question(this, kTitle, Text("Programm beenden?", "Terminate program?"));
    if (yes) {
        // Playback is stopped before the window's placement is stored, and only when the user said
        // yes, so a cancelled close changes nothing.
        Btn_StopClick();
        WriteIntToReg(QStringLiteral("ImportChordsFormLeft"), settings_.ImportChordsFormLeft);
        WriteIntToReg(QStringLiteral("ImportChordsFormTop"), settings_.ImportChordsFormTop);
        const double factor = DpiFactor();
        // Width and height are divided by the DPI factor, so at a factor of 1.5 a 960-pixel-wide
        // window is stored as 640. The position is stored in raw pixels.
        WriteStrToReg(QStringLiteral("MainFormHeight"), RealToText(height() / factor));
        WriteStrToReg(QStringLiteral("MainFormWidth"), RealToText(width() / factor));
        WriteIntToReg(QStringLiteral("MainFormLeft"), x());
        WriteIntToReg(QStringLiteral("MainFormTop"), y());
    }
    return yes;
}

// ---- text font ----------------------------------------------------------------------------------

// Chord lines stand above their syllables only in a fixed-pitch font, so the name never changes.
void TMainForm::ApplyTextFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A negative height is a character height in pixels: -16 gives a 16-pixel font. A zero or
    // positive height with no positive size leaves the font at its default size.
    if (settings_.FontHeight < 0)
        font.setPixelSize(-settings_.FontHeight);
    if (settings_.FontSize > 0)
        font.setPointSize(settings_.FontSize); // the size decides over the height
    font.setBold(settings_.FontStyleBold);
    font.setItalic(settings_.FontStyleItalic);
    font.setUnderline(settings_.FontStyleUnderline);
    font.setStrikeOut(settings_.FontStyleStrikeout);
    MyMemo->setFont(font);
}

// The stored colour is kept unless it would vanish on the look's text background (the default
// black on a dark look); then the look's own text colour is used.
void TMainForm::ApplyTextColour()
{
    QPalette p = QApplication::palette();
    // The stored colour packs red in the low byte, then green, then blue: 0x0000FF is pure red and
    // 0xFF0000 is pure blue.
    const QColor stored(settings_.FontColor & 0xFF, (settings_.FontColor >> 8) & 0xFF, (settings_.FontColor >> 16) & 0xFF);
    const QColor base = p.color(QPalette::Base);
    // Lightness runs from 0 to 255. Black text (0) on a white base (255) differs by 255 and is
    // kept; on a base of lightness 40 it differs by only 40, so the look's own text colour stays.
    if (std::abs(stored.lightness() - base.lightness()) >= 96)
        p.setColor(QPalette::Text, stored);
    // The sung syllable is a selection that must stay visible while the view has no focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    MyMemo->setPalette(p);
}

void TMainForm::MainMenu_TextSchriftAuswahlClick()
{
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    const std::optional<QFont> chosen = CurrentDialogs().ChooseFont(this, MyMemo->font());
    if (chosen) {
        // The warning only informs the user: the family is set back to Courier New below, whatever
        // was chosen.
        if (chosen->family() != QLatin1String("Courier New"))
            CurrentDialogs().Message(this, kTitle,
                                     Text("Die Schriftart sollte von \"Courier New\" nicht verändert werden\r"
                                          "da ansonsten die Verteilung der Akkorde nicht mehr pasen würde.",
                                          "The font should not be changed from \"Courier New\"\r"
                                          "else the chords position will not match anymore."),
                                     Dialogs::Icon::None);
        QFont font = *chosen;
        font.setFamily(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        MyMemo->setFont(font);

        // The toolkit's height convention: negative for the character height in pixels.
        const double pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / logicalDpiY();
        settings_.FontHeight = -qRound(pointSize * logicalDpiY() / 72.0);
        settings_.FontSize = qRound(pointSize);
        settings_.FontStyleBold = font.bold();
        settings_.FontStyleItalic = font.italic();
        settings_.FontStyleStrikeout = font.strikeOut();
        settings_.FontStyleUnderline = font.underline();
        // Charset and colour are not changed by this dialog but are written with the rest, so all
        // the font keys are stored together.
        WriteIntToReg(QStringLiteral("FontCharset"), settings_.FontCharset);
        WriteIntToReg(QStringLiteral("FontColor"), settings_.FontColor);
        WriteIntToReg(QStringLiteral("FontHeight"), settings_.FontHeight);
        WriteStrToReg(QStringLiteral("FontName"), QStringLiteral("Courier New"));
        WriteIntToReg(QStringLiteral("FontSize"), settings_.FontSize);
        WriteBoolToReg(QStringLiteral("FontStyleBold"), settings_.FontStyleBold);
        WriteBoolToReg(QStringLiteral("FontStyleItalic"), settings_.FontStyleItalic);
        WriteBoolToReg(QStringLiteral("FontStyleStrikeout"), settings_.FontStyleStrikeout);
        WriteBoolToReg(QStringLiteral("FontStyleUnderline"), settings_.FontStyleUnderline);
    }
}

// ---- styles -------------------------------------------------------------------------------------

void TMainForm::StyleDarkClick(QAction* item)
{
    // The ampersand that marks the menu item's mnemonic is stripped, so the stored name is the
    // style's plain name.
    const QString name = QString(item->text()).remove('&');
    WriteStrToReg(QStringLiteral("StyleDarkToLoad"), name);
    // Only one look is stored to load: choosing a dark style clears the light key, and
    // StyleLightClick does the reverse.
    WriteStrToReg(QStringLiteral("StyleLightToLoad"), QString());
    ActivateStyle(name);
    TickStyle(item);
    // Runs after the style is activated because it reads the new application palette to decide
    // whether the stored text colour stays readable.
    ApplyTextColour();
    setAcceptDrops(true);
}

void TMainForm::StyleLightClick(QAction* item)
{
    const QString name = QString(item->text()).remove('&');
    WriteStrToReg(QStringLiteral("StyleLightToLoad"), name);
    WriteStrToReg(QStringLiteral("StyleDarkToLoad"), QString());
    ActivateStyle(name);
    TickStyle(item);
    ApplyTextColour();
    setAcceptDrops(true);
}

// ---- manual and about ---------------------------------------------------------------------------

QString ManualErrorText(ManualFailure failure, const QString& path, lv::Language lang)
{
    const bool de = lang == lv::Language::German;
    switch (failure) {
    case ManualFailure::OutOfResources:
        return de ? QStringLiteral("Kein Speicher oder Resourcen übrig!")
                  : QStringLiteral("Not enough memory or resources left!");
    case ManualFailure::NotFound:
        return de ? QStringLiteral("Datei \"") + path + QStringLiteral("\" nicht gefunden!")
                  : QStringLiteral("File \"") + path + QStringLiteral("\" not found!");
    case ManualFailure::AccessDenied:
        return de ? QStringLiteral("Zugriff auf Datei \"") + path + QStringLiteral("\" verweigert!")
                  : QStringLiteral("Access denied on file \"") + path + QStringLiteral("\" !");
    case ManualFailure::NotEnoughMemory:
        return de ? QStringLiteral("Nicht genügend Speicher um den Vorgang zu beenden!")
                  : QStringLiteral("Not enough memory to complete the task!");
    case ManualFailure::Other:
        break;
    }
    // Other, and any value not handled above, ends here with the generic message that names the
    // file.
    return de ? QStringLiteral("Unbekannter Fehler beim Aufruf der Datei \"") + path + '"'
              : QStringLiteral("Unknown error loading the file \"") + path + '"';
}

// The manual lies beside the program; an installed program also finds it in its share folder.
QString TMainForm::ManualPath() const
{
    const QString name = lang_ == lv::Language::German ? QStringLiteral("Bedienungsanleitung.html")
                                                       : QStringLiteral("Operating Manual.html");
    const QDir folder(programFolder_);
    const QString beside = folder.absoluteFilePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    // For a program in /opt/x/bin, the manual is looked for in /opt/x/share/doc/lyravane, after
    // cleanPath has resolved the "..".
    const QString shared = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/doc/lyravane/") + name));
    // When neither file exists, the path beside the program is returned, so the error message
    // names that place.
    return QFileInfo::exists(shared) ? shared : beside;
}

void TMainForm::MainMenu_HelpManualClick()
{
    const QString path = ManualPath();
    const QFileInfo info(path);
    std::optional<ManualFailure> failure;
    // Failures are checked in this order: missing, then unreadable, then a failed open by the
    // system.
    if (!info.exists())
        failure = ManualFailure::NotFound;
    else if (!info.isReadable())
        failure = ManualFailure::AccessDenied;
    else if (!CurrentDialogs().OpenDocument(path))
        failure = ManualFailure::Other;
    if (failure)
        CurrentDialogs().Message(this, QStringLiteral("Error"), ManualErrorText(*failure, path, lang_),
                                 Dialogs::Icon::Critical);
}

void TMainForm::MainMenu_HelpInfoClick()
{
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    // The about box runs modally through exec() and is destroyed when this handler returns. The
    // flag keeps player commands waiting while it is open.
    TAboutForm about(this, Item("MainMenu_HelpInfo")->text(), WindowsVersion, lang_);
    about.exec();
}

} // namespace lvapp
