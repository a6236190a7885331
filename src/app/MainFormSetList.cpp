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
#include "MyRegistry.h"
#include "ScopedFlag.h"
#include "SetListDock.h"
#include "setlist/M3u.h"

namespace lvapp {

namespace {

QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

} // namespace

void TMainForm::BuildSetList()
{
    SetListDock = new TSetListDock(lang_, this);
    std::vector<lv::SetListEntry> entries;
    for (const QString& file : settings_.SetListFiles)
        entries.push_back({file.toStdString(), lv::SetListTitle(file.toStdString())});
    SetListDock->List().Assign(std::move(entries), settings_.SetListIndex);
    SetListDock->SetOptions(settings_.SetListAutoNext, settings_.SetListAutoPlay, settings_.SetListPause);
    SetListDock->Refresh();

    SetListDock->OnAdd = [this] { SetListAddClick(); };
    SetListDock->OnLoad = [this] { SetListLoadClick(); };
    SetListDock->OnSave = [this] { SetListSaveClick(); };
    SetListDock->OnOpen = [this](int index) { OpenSetListEntry(index); };
    SetListDock->OnListChanged = [this] { StoreSetList(); };
    SetListDock->OnOptionsChanged = [this] { StoreSetListOptions(); };
    addDockWidget(Qt::RightDockWidgetArea, SetListDock);
    SetListDock->setVisible(settings_.SetListVisible);

    QAction* show = MainMenu_View->addAction(Text("Setliste", "Set list"));
    show->setObjectName(QStringLiteral("MainMenu_ViewSetList"));
    show->setCheckable(true);
    show->setChecked(settings_.SetListVisible);
    connect(show, &QAction::triggered, this, &TMainForm::ShowSetList);
    // The window's own menu of docks (a right click on the dock's title) goes the same way.
    connect(SetListDock->toggleViewAction(), &QAction::triggered, this, &TMainForm::ShowSetList);
    SetListDock->OnClosed = [this] { ShowSetList(false); };

    SetListPlayTimer = new QTimer(this);
    SetListPlayTimer->setObjectName(QStringLiteral("SetListPlayTimer"));
    SetListPlayTimer->setSingleShot(true);
    connect(SetListPlayTimer, &QTimer::timeout, this, [this] {
        if (MidiFileLoaded() && !Player().Playing)
            Btn_PlayClick();
    });
}

void TMainForm::ShowSetList(bool show)
{
    SetListDock->setVisible(show);
    Item("MainMenu_ViewSetList")->setChecked(show);
    settings_.SetListVisible = show;
    WriteBoolToReg(QStringLiteral("SetListVisible"), show);
}

void TMainForm::StoreSetList()
{
    const lv::SetList& list = SetListDock->List();
    QStringList files;
    for (const lv::SetListEntry& e : list.Entries())
        files << FromUtf8(e.Path);
    settings_.SetListFiles = files;
    settings_.SetListIndex = list.Current();
    WriteStrToReg(QStringLiteral("SetListFiles"), files.join('\t'));
    WriteIntToReg(QStringLiteral("SetListIndex"), list.Current());
}

void TMainForm::StoreSetListOptions()
{
    settings_.SetListAutoNext = SetListDock->AutoNext();
    settings_.SetListAutoPlay = SetListDock->AutoPlay();
    settings_.SetListPause = SetListDock->PauseSeconds();
    WriteBoolToReg(QStringLiteral("SetListAutoNext"), settings_.SetListAutoNext);
    WriteBoolToReg(QStringLiteral("SetListAutoPlay"), settings_.SetListAutoPlay);
    WriteIntToReg(QStringLiteral("SetListPause"), settings_.SetListPause);
    if (!settings_.SetListAutoNext || !settings_.SetListAutoPlay)
        CancelSetListPlay();
}

void TMainForm::SetListAddClick()
{
    QStringList files;
    {
        const ScopedFlag dialogOpen(IgnorePlayerCommands);
        const OpenFileRequest request{Text("Titel hinzufügen", "Add songs"), settings_.LastMidiPathSource,
                                      Text("Midi Dateien (*.mid *.midi *.kar);;Alle Dateien (*)",
                                           "MIDI files (*.mid *.midi *.kar);;All files (*)"),
                                      QStringLiteral("mid")};
        files = CurrentDialogs().OpenFileNames(this, request);
    }
    if (files.isEmpty())
        return;
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFileInfo(file).absoluteFilePath().toStdString());
    SetListDock->List().Add(paths);
    SetLastMidiPathSource(files.front());
    SetListDock->Refresh(SetListDock->List().Size() - 1);
    StoreSetList();
}

void TMainForm::SetListLoadClick()
{
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    const OpenFileRequest request{Text("Setliste laden", "Load set list"), settings_.LastMidiPathSource,
                                  Text("Setlisten (*.m3u *.m3u8);;Alle Dateien (*)",
                                       "Set lists (*.m3u *.m3u8);;All files (*)"),
                                  QStringLiteral("m3u")};
    const QString file = CurrentDialogs().OpenFileName(this, request);
    if (file.isEmpty())
        return;
    std::vector<lv::SetListEntry> entries;
    if (const auto error = lv::ReadM3uFile(file.toStdString(), entries)) {
        CurrentDialogs().Message(this, kTitle, FromUtf8(lv::SetListFileErrorText(*error, lang_)),
                                 Dialogs::Icon::Warning);
        return;
    }
    SetListDock->List().Assign(std::move(entries));
    SetListDock->Refresh();
    StoreSetList();
}

void TMainForm::SetListSaveClick()
{
    const ScopedFlag dialogOpen(IgnorePlayerCommands);
    const SaveFileRequest request{Text("Setliste speichern", "Save set list"),
                                  QDir(settings_.LastMidiPathSource).filePath(Text("Setliste.m3u", "Set list.m3u")),
                                  {Text("Setliste (*.m3u)", "Set list (*.m3u)")}, 0, QStringLiteral("m3u")};
    const SaveFileAnswer answer = CurrentDialogs().SaveFileName(this, request);
    if (answer.Path.isEmpty())
        return;
    if (const auto error = lv::WriteM3uFile(answer.Path.toStdString(), SetListDock->List().Entries()))
        CurrentDialogs().Message(this, kTitle, FromUtf8(lv::SetListFileErrorText(*error, lang_)),
                                 Dialogs::Icon::Warning);
}

void TMainForm::OpenSetListEntry(int index)
{
    lv::SetList& list = SetListDock->List();
    if (!list.SetCurrent(index) || index < 0)
        return;
    CancelSetListPlay();
    StoreSetList();
    SetListDock->Refresh();
    const QString file = FromUtf8(list.Entries()[static_cast<std::size_t>(index)].Path);
    const ScopedFlag opening(IgnorePlayerCommands); // the open may show a notice
    StopAndOpen(file);
}

void TMainForm::SetListStep(int step)
{
    const lv::SetList& list = SetListDock->List();
    if (const auto to = step > 0 ? list.Next() : list.Previous())
        OpenSetListEntry(*to);
}

void TMainForm::SetListSongEnded()
{
    if (!settings_.SetListAutoNext)
        return;
    const auto next = SetListDock->List().Next();
    if (!next)
        return; // the end of the evening
    OpenSetListEntry(*next);
    if (settings_.SetListAutoPlay && MidiFileLoaded())
        SetListPlayTimer->start(settings_.SetListPause * 1000);
}

void TMainForm::CancelSetListPlay()
{
    if (SetListPlayTimer)
        SetListPlayTimer->stop();
}

bool TMainForm::SetListHasKeyboard() const
{
    return SetListDock && SetListDock->isVisible() && QApplication::focusWidget() == SetListDock->SetListBox;
}

} // namespace lvapp
