// The set list: the dock with the evening's songs, its View menu item, its files (.m3u) through
// the dialogs, N and Shift+N, and what happens when a song ends by itself: the next song of the
// list is loaded and, when wanted, played after the pause. The list, its position and the
// choices are stored as they change, so they are there again at the next start.
//
// Threading: GUI thread only.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>

#include "Dialogs.h"
#include "MainForm.h"
#include "SetListDock.h"
#include "setlist/M3u.h"

namespace lvapp {

namespace {

// QString::fromStdString reads the bytes as UTF-8; paths and error texts from the set-list code
// come through here.
QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// Restores the list, its position and its options from the settings, ties the dock's callbacks to
// the handlers below and connects the song's end to the automatic next song.
void TMainForm::BuildSetList()
{
    const AppSettings& s = settings_.Values();
    setListDock_ = new TSetListDock(lang_, this);
    std::vector<lv::SetListEntry> entries;
    for (const QString& file : s.SetListFiles)
        entries.push_back({file.toStdString(), lv::SetListTitle(file.toStdString())});
    setListDock_->List().Assign(std::move(entries), s.SetListIndex);
    setListDock_->SetOptions(s.SetListAutoNext, s.SetListAutoPlay, s.SetListPause);
    setListDock_->Refresh();

    // The dock reports what the user does only through these callbacks; each handler stores what
    // changed, so the settings follow every change.
    setListDock_->OnAdd = [this] { SetListAddClick(); };
    setListDock_->OnLoad = [this] { SetListLoadClick(); };
    setListDock_->OnSave = [this] { SetListSaveClick(); };
    setListDock_->OnOpen = [this](int index) { OpenSetListEntry(index); };
    setListDock_->OnListChanged = [this] { StoreSetList(); };
    setListDock_->OnOptionsChanged = [this] { StoreSetListOptions(); };
    addDockWidget(Qt::RightDockWidgetArea, setListDock_);
    // The View item starts in the stored visibility and calls ShowSetList, which keeps the dock,
    // the check mark and the setting in step.
    actions_.ViewSetList = AddDockToggle(setListDock_, "MainMenu_ViewSetList", Text("Setliste", "Set list"),
                                         s.SetListVisible, &TMainForm::ShowSetList);
    // Closing the dock by its own button goes through ShowSetList too, so the check mark and the
    // stored visibility do not stay on.
    setListDock_->OnClosed = [this] { ShowSetList(false); };
    connect(this, &TMainForm::SongPlayedToItsEnd, this, &TMainForm::SetListSongEnded);
}

void TMainForm::ShowSetList(bool show)
{
    setListDock_->setVisible(show);
    actions_.ViewSetList->setChecked(show);
    settings_.Set(&AppSettings::SetListVisible, show);
}

void TMainForm::StoreSetList()
{
    const lv::SetList& list = setListDock_->List();
    QStringList files;
    for (const lv::SetListEntry& e : list.Entries())
        files << FromUtf8(e.Path);
    settings_.Set(&AppSettings::SetListFiles, files);
    // The position is stored with the files, so BuildSetList can hand both back to Assign at the
    // next start.
    settings_.Set(&AppSettings::SetListIndex, list.Current());
}

void TMainForm::StoreSetListOptions()
{
    settings_.Set(&AppSettings::SetListAutoNext, setListDock_->AutoNext());
    settings_.Set(&AppSettings::SetListAutoPlay, setListDock_->AutoPlay());
    settings_.Set(&AppSettings::SetListPause, setListDock_->PauseSeconds());
    // Switching off either option also drops a play already waiting out the pause, so a song does
    // not start after the user turned that off.
    if (!settings_.Values().SetListAutoNext || !settings_.Values().SetListAutoPlay)
        CancelPendingPlay();
}

void TMainForm::SetListAddClick()
{
    QStringList files;
    {
        const ScopedFlag dialogOpen = modal_.Hold();
        const OpenFileRequest request{Text("Titel hinzufügen", "Add songs"), SongFolder(),
                                      Text("Midi Dateien (*.mid *.midi *.kar);;Alle Dateien (*)",
                                           "MIDI files (*.mid *.midi *.kar);;All files (*)"),
                                      QStringLiteral("mid")};
        files = CurrentDialogs().OpenFileNames(this, request);
    }
    if (files.isEmpty())
        return;
    AddToSetList(files);
    // The folder of the first chosen file becomes the one the Open dialog offers next.
    SetLastMidiPathSource(files.front());
}

void TMainForm::AddToSetList(const QStringList& files)
{
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFileInfo(file).absoluteFilePath().toStdString());
    setListDock_->List().Add(paths);
    // Size() - 1 is the index of the last added file: three entries plus two added gives 5, so 4
    // is passed.
    setListDock_->Refresh(setListDock_->List().Size() - 1);
    StoreSetList();
}

void TMainForm::SetListLoadClick()
{
    const ScopedFlag dialogOpen = modal_.Hold();
    const OpenFileRequest request{Text("Setliste laden", "Load set list"), SongFolder(),
                                  Text("Setlisten (*.m3u *.m3u8);;Alle Dateien (*)",
                                       "Set lists (*.m3u *.m3u8);;All files (*)"),
                                  QStringLiteral("m3u")};
    const QString file = CurrentDialogs().OpenFileName(this, request);
    if (file.isEmpty())
        return;
    std::vector<lv::SetListEntry> entries;
    // On an error the message is shown and the list stays as it was, since Assign runs only after
    // a successful read.
    if (const auto error = lv::ReadM3uFile(file.toStdString(), entries)) {
        CurrentDialogs().Message(this, kTitle, FromUtf8(lv::SetListFileErrorText(*error, lang_)),
                                 Dialogs::Icon::Warning);
        return;
    }
    setListDock_->List().Assign(std::move(entries));
    setListDock_->Refresh();
    StoreSetList();
}

void TMainForm::SetListSaveClick()
{
    const ScopedFlag dialogOpen = modal_.Hold();
    const SaveFileRequest request{Text("Setliste speichern", "Save set list"),
                                  QDir(SongFolder()).filePath(Text("Setliste.m3u", "Set list.m3u")),
                                  {Text("Setliste (*.m3u)", "Set list (*.m3u)")}, 0, QStringLiteral("m3u")};
    const SaveFileAnswer answer = CurrentDialogs().SaveFileName(this, request);
    if (answer.Path.isEmpty())
        return;
    if (const auto error = lv::WriteM3uFile(answer.Path.toStdString(), setListDock_->List().Entries()))
        CurrentDialogs().Message(this, kTitle, FromUtf8(lv::SetListFileErrorText(*error, lang_)),
                                 Dialogs::Icon::Warning);
}

bool TMainForm::OpenSetListEntry(int index)
{
    lv::SetList& list = setListDock_->List();
    // Only an index the list accepts as current, and not negative, is used below to take its path
    // from Entries.
    if (!list.SetCurrent(index) || index < 0)
        return false;
    // A play still waiting from the last song's end is dropped; the new position is stored and
    // shown before the open, so it stands even when the open fails.
    CancelPendingPlay();
    StoreSetList();
    setListDock_->Refresh();
    const QString file = FromUtf8(list.Entries()[static_cast<std::size_t>(index)].Path);
    const ScopedFlag opening = modal_.Hold(); // the open may show a notice
    // The result tells SetListSongEnded whether to start the automatic play.
    return StopAndOpen(file);
}

void TMainForm::SetListStep(int step)
{
    const lv::SetList& list = setListDock_->List();
    // Next and Previous give no index at either end of the list, and then nothing opens.
    if (const auto to = step > 0 ? list.Next() : list.Previous())
        OpenSetListEntry(*to);
}

void TMainForm::SetListSongEnded()
{
    const AppSettings& s = settings_.Values();
    if (!s.SetListAutoNext)
        return;
    const auto next = setListDock_->List().Next();
    if (!next)
        return; // the end of the evening
    // A next song that does not open starts nothing: the one on screen stays where it ended.
    if (OpenSetListEntry(*next) && s.SetListAutoPlay)
        PlayAfter(s.SetListPause * 1000);
}

bool TMainForm::SetListHasKeyboard() const
{
    // The dock may not exist yet; only a visible dock whose list box has the focus counts.
    return setListDock_ && setListDock_->isVisible() && QApplication::focusWidget() == setListDock_->SetListBox;
}

} // namespace lvapp
