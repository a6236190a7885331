#pragma once
// The set list beside the page: the evening's songs in order, the current one in bold, buttons
// to add, remove, move, load and save, and what happens when a song ends (load the next one, and
// play it after a pause). The dock edits its list itself; opening songs, the file dialogs and
// the settings are the main window's (MainFormSetList.cpp), which it calls through the hooks.
//
// Threading: GUI thread only.
#include <QDockWidget>
#include <functional>

#include "setlist/SetList.h"
#include "util/Language.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace lvapp {

class TSetListDock : public QDockWidget {
    Q_OBJECT
public:
    TSetListDock(lv::Language lang, QWidget* parent);

    lv::SetList& List() { return list_; }
    const lv::SetList& List() const { return list_; }
    // Shows the list as it is now; `select` is the row to select (default: the current one).
    void Refresh(int select = -2);

    // -- hooks the main window fills
    std::function<void()> OnAdd;
    std::function<void()> OnLoad;
    std::function<void()> OnSave;
    std::function<void(int)> OnOpen;        // an entry was double-clicked or Enter pressed on it
    std::function<void()> OnListChanged;    // entries or current entry changed by the dock
    std::function<void()> OnOptionsChanged; // the check boxes or the pause
    std::function<void()> OnClosed;         // the dock's own close button

    QListWidget* SetListBox = nullptr;
    QPushButton* SetListAdd = nullptr;
    QPushButton* SetListRemove = nullptr;
    QPushButton* SetListUp = nullptr;
    QPushButton* SetListDown = nullptr;
    QPushButton* SetListLoad = nullptr;
    QPushButton* SetListSave = nullptr;
    QCheckBox* SetListAutoNext = nullptr;
    QCheckBox* SetListAutoPlay = nullptr;
    QSpinBox* SetListPause = nullptr;

    bool AutoNext() const;
    bool AutoPlay() const;
    int PauseSeconds() const;
    // Shows stored choices without reporting them as changes.
    void SetOptions(bool autoNext, bool autoPlay, int pauseSeconds);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString Text(const char* german, const char* english) const;
    int SelectedRow() const;
    void RemoveClick();
    void MoveClick(int step);
    void UpdateButtons();
    void UpdateOptionControls();

    lv::Language lang_;
    lv::SetList list_;
};

} // namespace lvapp
