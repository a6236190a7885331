/*
 * Builds the library page of the options dialog and keeps it in step with the stored folder list
 * and with SongLibrary's scan. Folder edits go through StoreFolders, which writes the settings and
 * then calls Refresh, so the list widget mirrors AppSettings::LibraryFolders row for row; the
 * remove handler relies on that. A scan is started with the stored folders, and the library then
 * reports back through its ScanProgressed and ScanFinished signals. UpdateControls runs after each
 * change and sets the buttons and the progress bar from library_.Scanning(). ShowFailures fills
 * the failure list from the last scan's folder problems and the library's failed songs.
 */
#include "LibraryOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

#include "AppSettings.h"
#include "AppTitle.h"
#include "Dialogs.h"
#include "NamedWidgets.h"
#include "ScopedFlag.h"
#include "SettingsStore.h"
#include "SongLibrary.h"
#include "library/PathText.h"

namespace lvapp {

namespace lib = lv::library;

namespace {

// A list a few whole rows high: the dialog must still fit a small screen.
void RowsHigh(QListWidget* list, int rows)
{
    // sizeHintForRow needs a real row to measure, so one is added and removed again before the
    // list is used. With a 20 px row, 4 rows and a 1 px frame, the list is 4*20 + 2 = 82 px high.
    list->addItem(QStringLiteral("X"));
    const int row = list->sizeHintForRow(0);
    list->clear();
    list->setFixedHeight(rows * row + 2 * list->frameWidth());
}

} // namespace

TLibraryOptions::TLibraryOptions(QWidget* parent, lv::Language lang, SettingsStore& settings, SongLibrary& library,
                                 ModalState& modal)
    : QWidget(parent), lang_(lang), settings_(settings), library_(library), modal_(modal)
{
    setObjectName(QStringLiteral("LibraryOptions"));

    auto* folders = new QLabel(Text("Ordner, aus denen die Bibliothek eingelesen wird:",
                                    "Folders the library is read from:"),
                               this);
    LibraryFolderList = Named(new QListWidget(this), "LibraryFolderList");
    RowsHigh(LibraryFolderList, 4);
    Btn_LibraryFolderAdd = Named(new QPushButton(Text("Ordner…", "Folder…"), this), "Btn_LibraryFolderAdd");
    Btn_LibraryFolderAdd->setToolTip(Text("Einen Ordner mit Liedern hinzufügen", "Add a folder of songs"));
    Btn_LibraryFolderRemove = Named(new QPushButton(Text("Entfernen", "Remove"), this), "Btn_LibraryFolderRemove");
    Btn_LibraryScan = Named(new QPushButton(Text("Einlesen", "Scan now"), this), "Btn_LibraryScan");
    Btn_LibraryScan->setToolTip(Text("Neue und geänderte Lieder der Ordner jetzt einlesen",
                                     "Read the folders' new and changed songs now"));
    LibraryScanProgress = Named(new QProgressBar(this), "LibraryScanProgress");
    // Shows the files read so far out of those to read, such as "12 / 40".
    LibraryScanProgress->setFormat(QStringLiteral("%v / %m"));
    Btn_LibraryScanCancel = Named(new QPushButton(Text("Abbrechen", "Cancel"), this), "Btn_LibraryScanCancel");
    L_LibraryScanResult = Named(new QLabel(this), "L_LibraryScanResult");
    L_LibraryScanResult->setWordWrap(true);
    LibraryFailedList = Named(new QListWidget(this), "LibraryFailedList");
    RowsHigh(LibraryFailedList, 5);
    // The file's name and the whole reason in view, on two lines where one is too short; the
    // whole path in the hint.
    LibraryFailedList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LibraryFailedList->setWordWrap(true);

    // The folder list spans rows 1 to 4 beside the three buttons in rows 1 to 3, so it may be
    // taller than they are. Row 8 takes the spare height, which keeps everything packed at the
    // top.
    auto* grid = new QGridLayout(this);
    grid->addWidget(folders, 0, 0, 1, 2);
    grid->addWidget(LibraryFolderList, 1, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(Btn_LibraryFolderAdd, 1, 1);
    grid->addWidget(Btn_LibraryFolderRemove, 2, 1);
    grid->addWidget(Btn_LibraryScan, 3, 1);
    grid->addWidget(LibraryScanProgress, 5, 0);
    grid->addWidget(Btn_LibraryScanCancel, 5, 1);
    grid->addWidget(L_LibraryScanResult, 6, 0, 1, 2);
    grid->addWidget(LibraryFailedList, 7, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(8, 1);
    // The result label appears only once a scan starts or ends; ShowFailures shows the list only
    // when it has entries.
    LibraryFailedList->hide();
    L_LibraryScanResult->hide();

    connect(Btn_LibraryFolderAdd, &QPushButton::clicked, this, &TLibraryOptions::Btn_LibraryFolderAddClick);
    connect(Btn_LibraryFolderRemove, &QPushButton::clicked, this, &TLibraryOptions::Btn_LibraryFolderRemoveClick);
    connect(Btn_LibraryScan, &QPushButton::clicked, this, &TLibraryOptions::Btn_LibraryScanClick);
    connect(Btn_LibraryScanCancel, &QPushButton::clicked, this, &TLibraryOptions::Btn_LibraryScanCancelClick);
    // Remove needs a selected row, so every change of row recomputes the buttons.
    connect(LibraryFolderList, &QListWidget::currentRowChanged, this, &TLibraryOptions::UpdateControls);
    // The page follows the library's scan signals for as long as it lives, not only after its own
    // button is pressed.
    connect(&library_, &SongLibrary::ScanProgressed, this, &TLibraryOptions::ScanProgressed);
    connect(&library_, &SongLibrary::ScanFinished, this, &TLibraryOptions::ScanFinished);
    // Refresh also gives the buttons their first enabled state.
    Refresh();
}

QString TLibraryOptions::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

void TLibraryOptions::Refresh()
{
    LibraryFolderList->clear();
    LibraryFolderList->addItems(settings_.Values().LibraryFolders);
    UpdateControls();
}

void TLibraryOptions::UpdateControls()
{
    const bool scanning = library_.Scanning();
    const bool folders = LibraryFolderList->count() > 0;
    // The folders stay as they are while a scan reads them.
    Btn_LibraryFolderAdd->setEnabled(!scanning);
    Btn_LibraryFolderRemove->setEnabled(!scanning && LibraryFolderList->currentRow() >= 0);
    Btn_LibraryScan->setEnabled(!scanning && folders);
    LibraryScanProgress->setVisible(scanning);
    Btn_LibraryScanCancel->setVisible(scanning);
}

void TLibraryOptions::StoreFolders(const QStringList& folders)
{
    // Stored at once, with no OK or Cancel. Refresh then rebuilds the list from what was stored,
    // so list rows and stored folders keep the same order.
    settings_.Set(&AppSettings::LibraryFolders, folders);
    Refresh();
}

// A new folder is worth scanning at once; the user is asked, since a large folder takes a while.
void TLibraryOptions::Btn_LibraryFolderAddClick()
{
    // The folder dialog starts in the folder added last, or in the home folder when none is stored
    // yet.
    const QStringList folders = settings_.Values().LibraryFolders;
    QString folder;
    {
        // The flag is held only while the folder dialog is open; the ScopedFlag lets it go at the
        // end of the block.
        const ScopedFlag dialogOpen = modal_.Hold();
        folder = CurrentDialogs().FolderName(this, Text("Ordner für die Liedbibliothek", "Folder for the song library"),
                                             folders.isEmpty() ? QDir::homePath() : folders.back());
    }
    if (folder.isEmpty())
        return;
    // Normalised so that the same folder written another way (for example /songs/../songs/)
    // becomes /songs and is not stored twice. A folder already stored is ignored without a word.
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (folders.contains(folder))
        return;
    StoreFolders(folders + QStringList{folder});
    // The new folder is last in the stored list, and so last in the rebuilt list.
    LibraryFolderList->setCurrentRow(LibraryFolderList->count() - 1);
    bool scan = false;
    {
        const ScopedFlag questionOpen = modal_.Hold();
        scan = CurrentDialogs().Question(this, kAppTitle,
                                         Text("Die Ordner der Liedbibliothek haben sich geändert. Jetzt einlesen?",
                                              "The library's folders have changed. Scan them now?"));
    }
    // Scans every stored folder, not only the new one.
    if (scan)
        Btn_LibraryScanClick();
}

// A folder taken out of the library takes its songs with it, at once: no scan is needed for that.
void TLibraryOptions::Btn_LibraryFolderRemoveClick()
{
    const int row = LibraryFolderList->currentRow();
    QStringList folders = settings_.Values().LibraryFolders;
    // Checked again even though UpdateControls disables the button. The row must still index the
    // stored list, and the folders must not change while a scan reads them.
    if (row < 0 || row >= folders.size() || library_.Scanning())
        return;
    const QString folder = folders.takeAt(row);
    StoreFolders(folders);
    // The library is told only after the settings are stored, and it gets the folders that remain
    // as well.
    library_.DropFolder(folder, folders);
}

void TLibraryOptions::Btn_LibraryScanClick()
{
    const QStringList folders = settings_.Values().LibraryFolders;
    // Nothing happens when no folders are stored or when StartScan returns false; the page is left
    // as it was. Without ReadingOptions set, default OpenOptions are used.
    if (folders.isEmpty() || !library_.StartScan(folders, ReadingOptions ? ReadingOptions() : lv::OpenOptions{}))
        return;
    LibraryScanProgress->setRange(0, 0); // busy until the files are counted
    L_LibraryScanResult->setText(Text("Lieder werden gesucht …", "Looking for songs …"));
    L_LibraryScanResult->show();
    // Old failures leave the view; ScanFinished fills the list anew.
    LibraryFailedList->clear();
    LibraryFailedList->hide();
    UpdateControls();
}

// The page changes nothing here; its controls follow the next ScanFinished.
void TLibraryOptions::Btn_LibraryScanCancelClick() { library_.CancelScan(); }

void TLibraryOptions::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // When the page is shown again, failures from earlier scans appear too. While a scan runs, the
    // list is left alone until ScanFinished.
    if (!library_.Scanning())
        ShowFailures();
}

void TLibraryOptions::ScanProgressed(const lib::ScanProgress& progress)
{
    // Only the reading stage has counts for the bar; until then it stays busy with its range of
    // 0..0.
    if (progress.Current != lib::ScanProgress::Stage::Reading)
        return;
    // For example, 40 to read and 12 read shows "12 / 40".
    LibraryScanProgress->setRange(0, int(progress.ToRead));
    LibraryScanProgress->setValue(int(progress.Read));
    L_LibraryScanResult->setText(lang_ == lv::Language::German
                                     ? QStringLiteral("%1 Lieder gefunden, %2 neu oder geändert").arg(progress.Found).arg(progress.ToRead)
                                     : QStringLiteral("%1 songs found, %2 new or changed").arg(progress.Found).arg(progress.ToRead));
}

void TLibraryOptions::ScanFinished(const lib::ScanSummary& summary)
{
    // The locale is used only for the seconds: 12.345 shows as "12,3" in German and as "12.3" in
    // English.
    const QLocale locale(lang_ == lv::Language::German ? QLocale::German : QLocale::English);
    QString text = (lang_ == lv::Language::German ? QStringLiteral("%1 neu, %2 geändert, %3 entfernt, %4 nicht lesbar (%5 s)")
                                                  : QStringLiteral("%1 new, %2 changed, %3 removed, %4 unreadable (%5 s)"))
                       .arg(summary.Added)
                       .arg(summary.Changed)
                       .arg(summary.Removed)
                       .arg(summary.Failed)
                       .arg(locale.toString(summary.Seconds, 'f', 1));
    if (summary.Cancelled)
        text = Text("Abgebrochen; bis dahin eingelesen: ", "Cancelled; read until then: ") + text;
    if (!summary.Error.empty())
        text += QLatin1Char('\n') + QString::fromStdString(summary.Error);
    L_LibraryScanResult->setText(text);
    L_LibraryScanResult->show();
    // Kept so that ShowFailures can list them again when the page is shown later; each scan
    // replaces them.
    folderProblems_ = summary.FolderProblems;
    ShowFailures();
    UpdateControls();
}

// Not only this scan's: a file that failed before and has not changed since is not read again,
// and is still one the user may want to mend.
void TLibraryOptions::ShowFailures()
{
    LibraryFailedList->clear();
    // A folder shows its whole display path and a file only its name. For a file whose path ends
    // in b.txt and fails with "bad tag", the row reads "b.txt: bad tag", and the tooltip holds the
    // whole path and the reason on two lines.
    const auto add = [this](const std::string& path, const std::string& reason, bool folder) {
        const QString full = QString::fromStdString(lib::DisplayPath(path));
        const QString text = QString::fromStdString(reason);
        new QListWidgetItem((folder ? full : QFileInfo(full).fileName()) + QStringLiteral(": ") + text, LibraryFailedList);
        // The item was just appended, so it is the last one.
        LibraryFailedList->item(LibraryFailedList->count() - 1)->setToolTip(full + QStringLiteral(":\n") + text);
    };
    for (const lib::FolderProblem& p : folderProblems_)
        add(p.Path, p.Reason, true);
    for (const lib::FailedSong& f : library_.FailedSongs())
        add(f.Path, f.Error, false);
    // An empty list takes no room.
    LibraryFailedList->setVisible(LibraryFailedList->count() > 0);
}

} // namespace lvapp
