// The song library: its database in the user's data folder, the dock that searches it (View
// menu, Ctrl+F), its part of the options dialog, and what the dock asks of the window: opening
// a song the usual way and adding songs to the set list.
//
// Threading: GUI thread only (the library's scan reports back on it).
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>

#include "Dialogs.h"
#include "LibraryDock.h"
#include "LibraryOptions.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "SetListDock.h"
#include "SongLibrary.h"
#include "library/LibraryPaths.h"

namespace lvapp {

namespace {

// Qt's data folder of the program is the one the command-line program finds without Qt: both
// use the same library (the program's names are set at start, AppTitle.h).
QString DefaultLibraryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') +
           QLatin1String(lv::library::kLibraryFileName);
}

} // namespace

void TMainForm::BuildLibrary(const QString& file)
{
    const AppSettings& s = settings_.Values();
    library_ = std::make_unique<SongLibrary>(file.isEmpty() ? DefaultLibraryFile() : file, lang_);
    library_->OnNotice = [this](const QString& text) {
        const ScopedFlag messageOpen = modal_.Hold();
        CurrentDialogs().Message(this, kTitle, text, Dialogs::Icon::Information);
    };

    libraryDock_ = new TLibraryDock(lang_, *library_, this);
    libraryDock_->OnOpen = [this](const QString& song) { OpenLibrarySong(song); };
    libraryDock_->OnAddToSetList = [this](const QString& song) {
        AddToSetList({song});
        if (!setListDock_->isVisible())
            ShowSetList(true);
    };
    libraryDock_->OnClosed = [this] { ShowLibrary(false); };
    addDockWidget(Qt::RightDockWidgetArea, libraryDock_);
    // The menu names Ctrl+F beside the item, though the key belongs to the action below: the
    // item shows and hides the dock, the key always leads to the search field.
    actions_.ViewLibrary = AddDockToggle(
        libraryDock_, "MainMenu_ViewLibrary",
        Text("Liedbibliothek", "Song library") + QLatin1Char('\t') +
            QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText),
        s.LibraryVisible, &TMainForm::ShowLibrary);
    // Ctrl+F always leads to the search field, whether the dock was shown or not.
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("LibraryFind"));
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] { ShowLibrary(true); });

    libraryOptions_ = new TLibraryOptions(optionsForm_, lang_, settings_, *library_, modal_);
    libraryOptions_->ReadingOptions = [this] { return LibraryReadingOptions(); };
    optionsForm_->AddPart(libraryOptions_, Text("Liedbibliothek", "Song library"));
}

// The library reads songs as the window opens them, so its words are the words of the page.
lv::OpenOptions TMainForm::LibraryReadingOptions() const
{
    const lv::DocumentSettings& d = doc_.Settings();
    lv::OpenOptions options;
    options.CurrLanguage = d.CurrLanguage;
    options.PrevCommandMode = d.PrevCommandMode;
    options.Rules = doc_.ChordRules();
    options.LyricsEncoding = d.LyricsEncoding;
    options.KaraokeMarks = d.KaraokeMarks;
    return options;
}

void TMainForm::ShowLibrary(bool show)
{
    libraryDock_->setVisible(show);
    actions_.ViewLibrary->setChecked(show);
    settings_.Set(&AppSettings::LibraryVisible, show);
    if (show)
        libraryDock_->FocusSearch();
}

// Like a song of the set list: a song that plays is stopped once the new one is known to open.
// A song gone from disk since the last scan is reported as by any open.
bool TMainForm::OpenLibrarySong(const QString& file)
{
    const ScopedFlag opening = modal_.Hold(); // the open may show a notice
    return StopAndOpen(file);
}

TMainForm::LibraryFocus TMainForm::LibraryKeyboard() const
{
    // The window's own focus widget when it is not the active one: a key sent to the window
    // still goes there.
    const QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : focusWidget();
    if (!libraryDock_ || !libraryDock_->isVisible() || !focus || !libraryDock_->isAncestorOf(focus))
        return LibraryFocus::None;
    return focus == libraryDock_->LibraryResults ? LibraryFocus::Results : LibraryFocus::Fields;
}

} // namespace lvapp
