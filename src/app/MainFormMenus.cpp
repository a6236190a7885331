// The menu tree and the commands that change how the window looks or explain it: the main menu
// and the text's context menu, the style submenus and the stored style, the text font and colour
// with the font command, the manual and the about box. Opening, saving and the dialogs have files
// of their own.
#include <QActionGroup>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "AboutForm.h"
#include "Dialogs.h"
#include "MainForm.h"
#include "ManualViewer.h"
#include "NamedWidgets.h"
#include "PageView.h"
#include "Styles.h"

namespace lvapp {

// ---- menu tree ----------------------------------------------------------------------------------

void TMainForm::BuildMenus()
{
    // Makes a menu on the given parent, or on the menu bar when the parent is null, and names both
    // the menu and its bar action alike. While any such menu is open, fCurrSelMenuItem follows the
    // action under the pointer and is cleared when that menu closes, the same as in the Playback
    // menu.
    auto menu = [this](QMenu* parentMenu, const char* name, const char* de, const char* en) {
        QMenu* m = parentMenu ? parentMenu->addMenu(Text(de, en)) : menuBar()->addMenu(Text(de, en));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::hovered, this, [this](QAction* a) { fCurrSelMenuItem = a; });
        connect(m, &QMenu::aboutToHide, this, [this] { fCurrSelMenuItem = nullptr; });
        return m;
    };
    // The handler is taken as any callable. Connecting with this window as the context ends the
    // connection when the window is destroyed.
    auto item = [this](QMenu* m, const char* name, const char* de, const char* en, auto handler) {
        QAction* a = m->addAction(Text(de, en));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Actions& a = actions_;

    QMenu* file = menu(nullptr, "MainMenu_Datei", " Datei ", "File");
    a.File = file->menuAction();
    a.Open = item(file, "MainMenu_DateiOeffnen", "Öffnen", "Open", [this] { MainMenu_DateiOeffnenClick(); });
    QMenu* history = menu(file, "MainMenu_DateiHistory", "Zuletzt verwendet", "Zuletzt verwendet");
    a.History = history->menuAction();
    // Nine entries are made once, with empty captions. Each passes its zero-based index, so the
    // fifth entry (k = 5) calls MainMenu_DateiMidifile1Click(4).
    for (int k = 1; k <= 9; ++k) {
        QAction* recent = history->addAction(QString());
        recent->setObjectName(QStringLiteral("MainMenu_DateiMidifile%1").arg(k));
        recent->setData(k - 1); // the tag: the list index
        connect(recent, &QAction::triggered, this, [this, k] { MainMenu_DateiMidifile1Click(k - 1); });
        a.HistoryItems.push_back(recent);
    }
    file->addSeparator();
    a.Save = item(file, "MainMenu_DateiSpeichern", "Speichern", "Save", [this] { MainMenu_DateiSpeichernClick(); });
    a.SaveAs = item(file, "MainMenu_DateiSpeichernUnter", "Speichern unter", "Save as ...",
                    [this] { MainMenu_DateiSpeichernUnterClick(); });
    file->addSeparator();
    a.Exit = item(file, "MainMenu_DateiProgrammBeenden", "Programm beenden", "Exit",
                  [this] { MainMenu_DateiProgrammBeendenClick(); });

    // The caption is the same in both languages, so Text gets it twice.
    QMenu* text = menu(nullptr, "MainMenu_Text", " Text ", " Text ");
    a.Text = text->menuAction();
    a.ImportChords = item(text, "MainMenu_TextImportChords", "Akkorde importieren", "Import chords",
                          [this] { MainMenu_TextImportChordsClick(); });
    text->addSeparator();
    a.EditChords = item(text, "MainMenu_TextEditChords", "Akkorde bearbeiten", "Edit chords",
                        [this] { MainMenu_TextEditChordsClick(); });
    a.ExtrChords = item(text, "MainMenu_TextExtrChords", "Akkordzeilen entfernen", "Remove chords",
                        [this] { MainMenu_TextExtrChordsClick(); });
    text->addSeparator();
    a.EditMtc = item(text, "MainMenu_TextEditMTC", "Bearbeiten mit MTC", "Edit with MTC", [this] { MainMenu_TextEditMTCClick(); });
    a.ExtrPunct = item(text, "MainMenu_TextExtrPunct", "Satzzeichen entfernen", "Remove punctuation",
                       [this] { MainMenu_TextExtrPunctClick(); });
    text->addSeparator();
    a.Print = item(text, "MainMenu_TextPrint", "Text drucken", "Print text", [this] { MainMenu_TextPrintClick(); });
    a.SaveText = item(text, "MainMenu_TextSpeichern", "Text speichern", "Save text", [this] { MainMenu_TextSpeichernClick(); });
    text->addSeparator();
    a.Offset = item(text, "MainMenu_TextOffset", "Lyrics zeitlich verschieben", "Lyrics offset",
                    [this] { MainMenu_TextOffsetClick(); });
    a.Font = item(text, "MainMenu_TextSchriftAuswahl", "Schrift auswählen", "Font", [this] { MainMenu_TextSchriftAuswahlClick(); });
    // The item is hidden but stays in actions_, so its handler is still connected.
    a.Font->setVisible(false);
    BuildLyricsReadingItems(text);

    // Options is a bare action on the menu bar rather than a menu: a click runs the command at
    // once. It is built without the menu helper, so it does not track hovering.
    a.Options = menuBar()->addAction(Text(" Einstellungen ", "Options"));
    a.Options->setObjectName(QStringLiteral("MainMenu_Options"));
    connect(a.Options, &QAction::triggered, this, [this] { MainMenu_OptionsClick(); });

    // Menus appear on the bar in the order they are added, so calling this here puts Playback
    // between Options and View.
    BuildPlaybackMenu();

    // The view stays usable while a song plays: the stage view and the set list are for then.
    a.View = menu(nullptr, "MainMenu_View", " Ansicht ", "View");
    BuildStageViewItems(a.View);

    // Both style submenus are left empty here. FillStyleMenus fills them and ApplyStoredStyle
    // ticks one, so both need this method to have run first.
    QMenu* styles = menu(nullptr, "MainMenu_Styles", " Styles ", " Styles ");
    a.StylesDark = menu(styles, "MainMenu_StylesDark", "Dunkel", "Dunkel");
    a.StylesLight = menu(styles, "MainMenu_StylesLight", "Hell", "Hell");

    QMenu* help = menu(nullptr, "MainMenu_Help", " Hilfe ", "Help");
    a.HelpManual = item(help, "MainMenu_HelpManual", "Bedienungsanleitung", "Manual", [this] { MainMenu_HelpManualClick(); });
    help->addSeparator();
    // The language is read from lang_ directly. The resulting caption is later handed to the about
    // box as its title.
    const QString about = (lang_ == lv::Language::German ? QStringLiteral("Info über") : QStringLiteral("About")) + kTitle;
    a.HelpInfo = help->addAction(about);
    a.HelpInfo->setObjectName(QStringLiteral("MainMenu_HelpInfo"));
    connect(a.HelpInfo, &QAction::triggered, this, [this] { MainMenu_HelpInfoClick(); });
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
    // Only "auto" gets a translated caption. Every entry, "auto" included, keeps its raw name for
    // the object name and for the stored value.
    const char* names[] = {"auto", "UTF-8", "WINDOWS-1252", "WINDOWS-1250", "ISO-8859-2", "WINDOWS-1251",
                           "KOI8-R", "WINDOWS-1258", "SHIFT_JIS", "GB18030", "BIG5", "EUC-KR"};
    for (const char* name : names) {
        const QString encoding = QString::fromLatin1(name);
        QAction* a = encodings->addAction(encoding == QLatin1String("auto") ? Text("Automatisch", "Automatic") : encoding);
        a->setObjectName(QStringLiteral("MainMenu_TextEncoding_") + encoding);
        a->setCheckable(true);
        // The comparison ignores case, so a stored "utf-8" ticks "UTF-8". A stored name that is
        // not in the list leaves no entry ticked. The action group lets only one entry be ticked
        // at a time.
        a->setChecked(settings_.Values().LyricsEncoding.compare(encoding, Qt::CaseInsensitive) == 0);
        group->addAction(a);
        // The setting is stored before the reopen, because ReopenWithReadingSettings reads the
        // song with the stored values.
        connect(a, &QAction::triggered, this, [this, encoding] {
            settings_.Set(&AppSettings::LyricsEncoding, encoding);
            ReopenWithReadingSettings();
        });
    }
    QAction* marks = text->addAction(Text("Karaoke-Zeichen auswerten (\\ <)", "Honour karaoke marks (\\ <)"));
    marks->setObjectName(QStringLiteral("MainMenu_TextKaraokeMarks"));
    marks->setCheckable(true);
    marks->setChecked(settings_.Values().KaraokeMarks);
    // The tick is set before this connection is made, so building the menu does not reopen a song.
    // From then on, any change of the tick, by the user or by code, stores it and reopens.
    connect(marks, &QAction::toggled, this, [this](bool on) {
        settings_.Set(&AppSettings::KaraokeMarks, on);
        ReopenWithReadingSettings();
    });
}

// The store has told the document how to read lyric bytes; the song is read again that way (a
// song read around the damage of its file, again so, without asking once more).
void TMainForm::ReopenWithReadingSettings()
{
    // With no song loaded, only the stored setting changes. A song that was read tolerantly
    // because its file was damaged is read tolerantly again; any other song is read strictly.
    if (doc_.Loaded())
        StopAndOpen(midiFileName_, false, doc_.Repaired() ? lv::ReadMode::Tolerant : lv::ReadMode::Strict);
}

// The popup's two items have no handlers of their own. They trigger the main Text menu actions, so
// both run the same command.
void TMainForm::BuildContextMenu()
{
    QPlainTextEdit* view = page_->Widget();
    actions_.PopupText = Named(new QMenu(this), "PopupMenu_Text");
    QMenu* popup = actions_.PopupText;
    actions_.PopupEditChords = popup->addAction(Text("Akkorde bearbeiten", "Edit chords"));
    actions_.PopupEditChords->setObjectName(QStringLiteral("PopupMenu_TextEditChords"));
    connect(actions_.PopupEditChords, &QAction::triggered, actions_.EditChords, &QAction::trigger);
    actions_.PopupEditMtc = popup->addAction(QStringLiteral("Text bearbeiten mit MTC"));
    actions_.PopupEditMtc->setObjectName(QStringLiteral("PopupMenu_TextEditMTC"));
    connect(actions_.PopupEditMtc, &QAction::triggered, actions_.EditMtc, &QAction::trigger);
    // The property is read at each request. If it is missing, its QVariant reads false and no
    // popup appears. The position is relative to the view, so it is mapped to screen coordinates
    // before the menu is shown.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, popup](const QPoint& pos) {
        if (view->property("hasPopup").toBool())
            popup->exec(view->mapToGlobal(pos));
    });
}

// Quitting goes through the window's normal close, not a direct exit.
void TMainForm::MainMenu_DateiProgrammBeendenClick() { close(); }

// ---- styles -------------------------------------------------------------------------------------

void TMainForm::FillStyleMenus()
{
    // The active style name is read once, before filling. The items belong to no action group, so
    // TickStyle keeps a single tick across both submenus. Each click passes its own action, and
    // the dark flag chooses which handler runs.
    const QString active = ActiveStyleName();
    auto fill = [this, &active](QMenu* menu, const QStringList& names, bool dark) {
        for (const QString& name : names) {
            QAction* a = menu->addAction(name);
            a->setCheckable(true);
            a->setChecked(name == active);
            connect(a, &QAction::triggered, this, [this, a, dark] { dark ? StyleDarkClick(a) : StyleLightClick(a); });
        }
    };
    fill(actions_.StylesDark, DarkStyleNames(), true);
    fill(actions_.StylesLight, LightStyleNames(), false);
}

// Both stored names are tried, dark first. Choosing a style clears the other name, so usually only
// one is set. If both are set, the light style is activated last and wins.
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
    apply(settings_.Values().StyleDarkToLoad, actions_.StylesDark);
    apply(settings_.Values().StyleLightToLoad, actions_.StylesLight);
}

// This acts as one exclusive group spanning both submenus: only the given action stays ticked. A
// null item clears every tick.
void TMainForm::TickStyle(QAction* item)
{
    for (QMenu* menu : {actions_.StylesDark, actions_.StylesLight})
        for (QAction* a : menu->actions())
            a->setChecked(a == item);
}

// The name goes to the dark setting and the light one is emptied, so the next start restores this
// style alone. The text colour is applied after activation because it is checked against the
// palette background the new style sets.
void TMainForm::StyleDarkClick(QAction* item)
{
    const QString name = QString(item->text()).remove('&');
    settings_.Set(&AppSettings::StyleDarkToLoad, name);
    settings_.Set(&AppSettings::StyleLightToLoad, QString());
    ActivateStyle(name);
    TickStyle(item);
    ApplyTextColour();
    setAcceptDrops(true);
}

// This mirrors StyleDarkClick, with the roles of the two stored names swapped.
void TMainForm::StyleLightClick(QAction* item)
{
    const QString name = QString(item->text()).remove('&');
    settings_.Set(&AppSettings::StyleLightToLoad, name);
    settings_.Set(&AppSettings::StyleDarkToLoad, QString());
    ActivateStyle(name);
    TickStyle(item);
    ApplyTextColour();
    setAcceptDrops(true);
}

// ---- text font ----------------------------------------------------------------------------------

// Chord lines stand above their syllables only in a fixed-pitch font, so the name never changes.
void TMainForm::ApplyTextFont()
{
    const AppSettings& s = settings_.Values();
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A negative height is a pixel height, so -16 gives 16 px. Zero or a positive height is
    // ignored. Example: with height -16 and size 12 the font ends up at 12 pt.
    if (s.FontHeight < 0)
        font.setPixelSize(-s.FontHeight);
    if (s.FontSize > 0)
        font.setPointSize(s.FontSize); // the size decides over the height
    font.setBold(s.FontStyleBold);
    font.setItalic(s.FontStyleItalic);
    font.setUnderline(s.FontStyleUnderline);
    font.setStrikeOut(s.FontStyleStrikeout);
    page_->Widget()->setFont(font);
}

// The stored colour is kept unless it would vanish on the look's text background (the default
// black on a dark look); then the look's own text colour is used.
void TMainForm::ApplyTextColour()
{
    QPalette p = QApplication::palette();
    const int colour = settings_.Values().FontColor;
    // The int keeps red in its low byte, then green, then blue. For example, 0x0000FF is pure red
    // and 0xFF0000 is pure blue.
    const QColor stored(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QColor base = p.color(QPalette::Base);
    // Lightness runs from 0 to 255. Black text (0) on a background of lightness 30 differs by 30,
    // which is under 96, so the style's own text colour stays.
    if (std::abs(stored.lightness() - base.lightness()) >= 96)
        p.setColor(QPalette::Text, stored);
    // The sung syllable is a selection that must stay visible while the view has no focus.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    page_->Widget()->setPalette(p);
}

// The dialog runs while modal_ is held. Cancelling leaves the font and the stored settings
// unchanged.
void TMainForm::MainMenu_TextSchriftAuswahlClick()
{
    const ScopedFlag dialogOpen = modal_.Hold();
    const std::optional<QFont> chosen = CurrentDialogs().ChooseFont(this, page_->Widget()->font());
    if (!chosen)
        return;
    // The warning is only informative. Whatever family was picked, the size and styles are kept
    // and the family is set back to Courier New below.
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
    page_->Widget()->setFont(font);

    // The toolkit's height convention: negative for the character height in pixels.
    const double pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / logicalDpiY();
    settings_.SetFont(-qRound(pointSize * logicalDpiY() / 72.0), qRound(pointSize), font.bold(), font.italic(),
                      font.strikeOut(), font.underline());
}

// ---- manual and about ---------------------------------------------------------------------------

QString ManualErrorText(ManualFailure failure, const QString& path, lv::Language lang)
{
    // ManualFailure::Other falls out of the switch, as would any value not listed, and ends in the
    // unknown-error text naming the path.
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
    // The file name follows the interface language. If neither place has the file, the path beside
    // the program is returned, so the not-found message names that location.
    const QString name = lang_ == lv::Language::German ? QStringLiteral("Bedienungsanleitung.html")
                                                       : QStringLiteral("Operating Manual.html");
    const QDir folder(programFolder_);
    const QString beside = folder.absoluteFilePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    // cleanPath resolves the "..", so the path is shown and checked without it.
    const QString shared = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../share/doc/lyravane/") + name));
    return QFileInfo::exists(shared) ? shared : beside;
}

// The checks run in order: existence, then readability, then an attempt to open the file with the
// desktop. When the desktop opens it, no failure is set and no message appears. Only the first two
// checks lead to an error message.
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
        ShowManualViewer(this, path, kTitle + QStringLiteral(" - ") + actions_.HelpManual->text());
        return;
    }
    if (failure)
        CurrentDialogs().Message(this, QStringLiteral("Error"), ManualErrorText(*failure, path, lang_),
                                 Dialogs::Icon::Critical);
}

// The about box lives on the stack and runs modally while modal_ is held. It takes the Help item's
// caption as its title.
void TMainForm::MainMenu_HelpInfoClick()
{
    const ScopedFlag dialogOpen = modal_.Hold();
    TAboutForm about(this, actions_.HelpInfo->text(), windowsVersion_, lang_);
    about.exec();
}

// The item starts from the given visibility, usually a stored one. Both the item and the dock's
// own toggle call the same show method, which keeps the dock, the tick and the setting together,
// as ShowMixer does.
QAction* TMainForm::AddDockToggle(QDockWidget* dock, const char* name, const QString& text, bool visible,
                                  void (TMainForm::*show)(bool))
{
    dock->setVisible(visible);
    QAction* item = actions_.View->addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setChecked(visible);
    connect(item, &QAction::triggered, this, show);
    // The window's own menu of docks (a right click on a dock's title) goes the same way.
    connect(dock->toggleViewAction(), &QAction::triggered, this, show);
    return item;
}

} // namespace lvapp
