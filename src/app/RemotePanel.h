#pragma once
// The foot switch's part of the options dialog: the MIDI input it comes in on, learn mode (press
// "Lernen", then the pedal: its trigger appears in the input's row and gets one of the ten
// commands), and the list of taught triggers with their commands, each removable. Like a destination, every choice here
// takes effect at once and is stored at once: the input by its name, the map as its text.
//
// Threading: GUI thread only.
#include <QGroupBox>
#include <optional>

#include "RemoteControl.h"
#include "util/Language.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace lvapp {

class ModalState;
class RemoteInput;
class SettingsStore;

class TRemotePanel : public QGroupBox {
    Q_OBJECT
public:
    TRemotePanel(lv::Language lang, RemoteInput& remote, SettingsStore& settings, ModalState& modal,
                 QWidget* parent = nullptr);

    // The inputs as the system has them now, and the taught triggers.
    void Refill();

    // -- the handlers of the controls
    void CB_RemoteInputChange(int index);
    void Btn_RemoteLearnClick();
    void Btn_RemoteAssignClick();
    void Btn_RemoteRemoveClick();

    QComboBox* CB_RemoteInput = nullptr;
    QListWidget* RemoteList = nullptr;
    QPushButton* Btn_RemoteLearn = nullptr;
    QPushButton* Btn_RemoteRemove = nullptr;
    QLabel* L_RemoteTrigger = nullptr;
    QComboBox* CB_RemoteCommand = nullptr;
    QPushButton* Btn_RemoteAssign = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString Text(const char* german, const char* english) const;
    void Learnt(const lv::RemoteTrigger& trigger);
    void StopLearning();
    void ShowMap();
    void StoreMap(const lv::RemoteMap& map);
    void SelectOpenInput();

    lv::Language lang_;
    RemoteInput& remote_;
    SettingsStore& settings_;
    ModalState& modal_;
    std::optional<lv::RemoteTrigger> learnt_; // waits for its command
    QStackedWidget* topRow_ = nullptr;        // the input, or the trigger being taught
};

} // namespace lvapp
