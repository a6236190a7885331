// The menu tree and the commands that change how the window looks or explain it: the main menu
// and the text's context menu, the style submenus and the stored style, the text font and colour
// with the font command, the manual and the about box. Opening, saving and the dialogs have files
// of their own.
#include <QActionGroup>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "AboutForm.h"
#include "Dialogs.h"
#include "MainForm.h"
#include "ManualViewer.h"
#include "MyRegistry.h"
#include "NamedWidgets.h"
#include "ScopedFlag.h"
#include "Styles.h"

namespace lvapp {

// ---- menu tree ----------------------------------------------------------------------------------

void TMainForm::BuildMenus()
{
    auto menu = [this](QMenu* parentMenu, const char* name, const char* de, const char* en) {
        QMenu* m = parentMenu ? parentMenu->addMenu(Text(de, en)) : menuBar()->addMenu(Text(de, en));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::hovered, this, [this](QAction* a) { fCurrSelMenuItem = a; });
        connect(m, &QMenu::aboutToHide, this, [this] { fCurrSelMenuItem = nullptr; });
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const char* de, const char* en, bool enabled, auto handler) {
        QAction* a = m->addAction(Text(de, en));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    QMenu* file = menu(nullptr, "MainMenu_Datei", " Datei ", "File");
    item(file, "MainMenu_DateiOeffnen", "Öffnen", "Open", true, [this] { MainMenu_DateiOeffnenClick(); });
    QMenu* history = menu(file, "MainMenu_DateiHistory", "Zuletzt verwendet", "Zuletzt verwendet");
    for (int k = 1; k <= 9; ++k) {
        QAction* a = history->addAction(QString());
        a->setObjectName(QStringLiteral("MainMenu_DateiMidifile%1").arg(k));
        a->setData(k - 1); // the tag: the list index
        connect(a, &QAction::triggered, this, [this, k] { MainMenu_DateiMidifile1Click(k - 1); });
        HistoryItems.push_back(a);
    }
    file->addSeparator();
    item(file, "MainMenu_DateiSpeichern", "Speichern", "Save", false, [this] { MainMenu_DateiSpeichernClick(); });
    item(file, "MainMenu_DateiSpeichernUnter", "Speichern unter", "Save as ...", false,
         [this] { MainMenu_DateiSpeichernUnterClick(); });
    file->addSeparator();
    item(file, "MainMenu_DateiProgrammBeenden", "Programm beenden", "Exit", true,
         [this] { MainMenu_DateiProgrammBeendenClick(); });

    QMenu* text = menu(nullptr, "MainMenu_Text", " Text ", " Text ");
    text->menuAction()->setEnabled(false);
    item(text, "MainMenu_TextImportChords", "Akkorde importieren", "Import chords", false,
         [this] { MainMenu_TextImportChordsClick(); });
    text->addSeparator();
    item(text, "MainMenu_TextEditChords", "Akkorde bearbeiten", "Edit chords", false,
         [this] { MainMenu_TextEditChordsClick(); });
    item(text, "MainMenu_TextExtrChords", "Akkordzeilen entfernen", "Remove chords", false,
         [this] { MainMenu_TextExtrChordsClick(); });
    text->addSeparator();
    item(text, "MainMenu_TextEditMTC", "Bearbeiten mit MTC", "Edit with MTC", false, [this] { MainMenu_TextEditMTCClick(); });
    item(text, "MainMenu_TextExtrPunct", "Satzzeichen entfernen", "Remove punctuation", false,
         [this] { MainMenu_TextExtrPunctClick(); });
    text->addSeparator();
    item(text, "MainMenu_TextPrint", "Text drucken", "Print text", false, [this] { MainMenu_TextPrintClick(); });
    item(text, "MainMenu_TextSpeichern", "Text speichern", "Save text", false, [this] { MainMenu_TextSpeichernClick(); });
    text->addSeparator();
    item(text, "MainMenu_TextOffset", "Lyrics zeitlich verschieben", "Lyrics offset", false,
         [this] { MainMenu_TextOffsetClick(); });
    QAction* font = item(text, "MainMenu_TextSchriftAuswahl", "Schrift auswählen", "Font", false,
                         [this] { MainMenu_TextSchriftAuswahlClick(); });
    font->setVisible(false);
    BuildLyricsReadingItems(text);

    QAction* options = menuBar()->addAction(Text(" Einstellungen ", "Options"));
    options->setObjectName(QStringLiteral("MainMenu_Options"));
    connect(options, &QAction::triggered, this, [this] { MainMenu_OptionsClick(); });

    // The view stays usable while a song plays: the stage view and the set list are for then.
    MainMenu_View = menu(nullptr, "MainMenu_View", " Ansicht ", "View");
    BuildStageViewItems(MainMenu_View);

    QMenu* styles = menu(nullptr, "MainMenu_Styles", " Styles ", " Styles ");
    MainMenu_StylesDark = menu(styles, "MainMenu_StylesDark", "Dunkel", "Dunkel");
    MainMenu_StylesLight = menu(styles, "MainMenu_StylesLight", "Hell", "Hell");

    QMenu* help = menu(nullptr, "MainMenu_Help", " Hilfe ", "Help");
    item(help, "MainMenu_HelpManual", "Bedienungsanleitung", "Manual", true, [this] { MainMenu_HelpManualClick(); });
    help->addSeparator();
    const QString about = (lang_ == lv::Language::German ? QStringLiteral("Info über") : QStringLiteral("About")) + kTitle;
    QAction* info = help->addAction(about);
    info->setObjectName(QStringLiteral("MainMenu_HelpInfo"));
    connect(info, &QAction::triggered, this, [this] { MainMenu_HelpInfoClick(); });
}

// How lyric bytes are read: a forced encoding and the karaoke marks. Each choice is stored and
// the current song is opened again with it, so the page shows the words as now read.
void TMainForm::BuildLyricsReadingItems(QMenu* text)
{
    text->addSeparator();
    QMenu* encodings = text->addMenu(Text("Zeichensatz", "Encoding"));
    encodings->setObjectName(QStringLiteral("MainMenu_TextEncoding"));
    encodings->menuAction()->setObjectName(QStringLiteral("MainMenu_TextEncoding"));
    auto* group = new QActionGroup(encodings);
    const char* names[] = {"auto", "UTF-8", "WINDOWS-1252", "WINDOWS-1250", "ISO-8859-2", "WINDOWS-1251",
                           "KOI8-R", "WINDOWS-1258", "SHIFT_JIS", "GB18030", "BIG5", "EUC-KR"};
    for (const char* name : names) {
        const QString encoding = QString::fromLatin1(name);
        QAction* a = encodings->addAction(encoding == QLatin1String("auto") ? Text("Automatisch", "Automatic") : encoding);
        a->setObjectName(QStringLiteral("MainMenu_TextEncoding_") + encoding);
        a->setCheckable(true);
        a->setChecked(settings_.LyricsEncoding.compare(encoding, Qt::CaseInsensitive) == 0);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, encoding] {
            settings_.LyricsEncoding = encoding;
            WriteStrToReg(QStringLiteral("LyricsEncoding"), encoding);
            ReopenWithReadingSettings();
        });
    }
    QAction* marks = text->addAction(Text("Karaoke-Zeichen auswerten (\\ <)", "Honour karaoke marks (\\ <)"));
    marks->setObjectName(QStringLiteral("MainMenu_TextKaraokeMarks"));
    marks->setCheckable(true);
    marks->setChecked(settings_.KaraokeMarks);
    connect(marks, &QAction::toggled, this, [this](bool on) {
        settings_.KaraokeMarks = on;
        WriteBoolToReg(QStringLiteral("KaraokeMarks"), on);
        ReopenWithReadingSettings();
    });
}

void TMainForm::ReopenWithReadingSettings()
{
    doc_.Settings().LyricsEncoding = settings_.LyricsEncoding.toStdString();
    doc_.Settings().KaraokeMarks = settings_.KaraokeMarks;
    if (doc_.Loaded())
        StopAndOpen(MidiFileName);
}

void TMainForm::BuildContextMenu()
{
    PopupMenu_Text = Named(new QMenu(this), "PopupMenu_Text");
    QAction* chords = PopupMenu_Text->addAction(Text("Akkorde bearbeiten", "Edit chords"));
    chords->setObjectName(QStringLiteral("PopupMenu_TextEditChords"));
    chords->setEnabled(false);
    connect(chords, &QAction::triggered, Item("MainMenu_TextEditChords"), &QAction::trigger);
    QAction* mtc = PopupMenu_Text->addAction(QStringLiteral("Text bearbeiten mit MTC"));
    mtc->setObjectName(QStringLiteral("PopupMenu_TextEditMTC"));
    mtc->setEnabled(false);
    connect(mtc, &QAction::triggered, Item("MainMenu_TextEditMTC"), &QAction::trigger);
    connect(MyMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (MyMemo->property("hasPopup").toBool())
            PopupMenu_Text->exec(MyMemo->mapToGlobal(pos));
    });
}

// ---- styles -------------------------------------------------------------------------------------

void TMainForm::FillStyleMenus()
{
    const QString active = ActiveStyleName();
    auto fill = [this, &active](QMenu* menu, const QStringList& names, bool dark) {
        for (const QString& name : names) {
            QAction* a = menu->addAction(name);
            a->setCheckable(true);
            a->setChecked(name == active);
            connect(a, &QAction::triggered, this, [this, a, dark] { dark ? StyleDarkClick(a) : StyleLightClick(a); });
        }
    };
    fill(MainMenu_StylesDark, DarkStyleNames(), true);
    fill(MainMenu_StylesLight, LightStyleNames(), false);
}

void TMainForm::ApplyStoredStyle()
{
    auto apply = [this](const QString& name, QMenu* menu) {
        if (name.isEmpty() || !ActivateStyle(name))
            return; // a name the program does not know keeps the look it has
        for (QAction* a : menu->actions())
            if (QString(a->text()).remove('&') == name) {
                TickStyle(a);
                break;
            }
    };
    apply(settings_.StyleDarkToLoad, MainMenu_StylesDark);
    apply(settings_.StyleLightToLoad, MainMenu_StylesLight);
}

void TMainForm::TickStyle(QAction* item)
{
    for (QMenu* menu : {MainMenu_StylesDark, MainMenu_StylesLight})
        for (QAction* a : menu->actions())
            a->setChecked(a == item);
}

void TMainForm::StyleDarkClick(QAction* item)
{
    const QString name = QString(item->text()).remove('&');
    WriteStrToReg(QStringLiteral("StyleDarkToLoad"), name);
    WriteStrToReg(QStringLiteral("StyleLightToLoad"), QString());
    ActivateStyle(name);
    TickStyle(item);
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

// ---- text font ----------------------------------------------------------------------------------

// Chord lines stand above their syllables only in a fixed-pitch font, so the name never changes.
void TMainForm::ApplyTextFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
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
    const QColor stored(settings_.FontColor & 0xFF, (settings_.FontColor >> 8) & 0xFF, (settings_.FontColor >> 16) & 0xFF);
    const QColor base = p.color(QPalette::Base);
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
    if (!chosen)
        return;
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
    const QString shared = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/doc/lyravane/") + name));
    return QFileInfo::exists(shared) ? shared : beside;
}

void TMainForm::MainMenu_HelpManualClick()
{
    const QString path = ManualPath();
    const QFileInfo info(path);
    std::optional<ManualFailure> failure;
    if (!info.exists())
        failure = ManualFailure::NotFound;
    else if (!info.isReadable())
        failure = ManualFailure::AccessDenied;
    else if (!CurrentDialogs().OpenDocument(path)) {
        // A desktop without a browser still gets the manual, in a window of our own.
        ShowManualViewer(this, path, kTitle + QStringLiteral(" - ") + Item("MainMenu_HelpManual")->text());
        return;
    }
    if (failure)
        CurrentDialogs().Message(this, QStringLiteral("Error"), ManualErrorText(*failure, path, lang_),
                                 Dialogs::Icon::Critical);
}

void TMainForm::MainMenu_HelpInfoClick()
{
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    TAboutForm about(this, Item("MainMenu_HelpInfo")->text(), WindowsVersion, lang_);
    about.exec();
}

} // namespace lvapp
