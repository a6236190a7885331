// The foot switch: its input opened at start (the one stored, when it is there), its panel in
// the options dialog, and its commands, which arrive on the GUI thread and take the very
// handlers the keys take. Like the keys, they wait while an edit mode, a modal dialog or the
// options dialog has the keyboard.
//
// Threading: GUI thread only (RemoteInput hands everything over to it).
#include <QSpinBox>
#include <QVBoxLayout>

#include "MainForm.h"
#include "OptionsForm.h"
#include "Playback.h"
#include "RemoteInput.h"
#include "RemotePanel.h"

namespace lvapp {

void TMainForm::BuildRemote()
{
    const AppSettings& s = settings_.Values();
    remote_ = new RemoteInput(this);
    remote_->Control().SetMap(lv::RemoteMap::FromText(s.RemoteMap.toStdString()));
    // A pedal that is not plugged in now keeps its name: the next start finds it again.
    if (!s.RemoteInputName.isEmpty())
        remote_->Open(s.RemoteInputName);
    connect(remote_, &RemoteInput::CommandReceived, this, &TMainForm::RemoteCommandReceived);
    // A page of its own, the group at its top.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new TRemotePanel(lang_, *remote_, settings_, modal_));
    column->addStretch(1);
    optionsForm_->AddPart(page, Text("Fernbedienung", "Remote control"));
}

void TMainForm::RemoteCommandReceived(lv::RemoteCommand command)
{
    if (PlayerCommandsWait())
        return;
    switch (command) {
    case lv::RemoteCommand::PlayStop:
        if (playback_->Playing())
            Btn_StopClick();
        else
            Btn_PlayClick();
        break;
    case lv::RemoteCommand::StopRewind:
        if (playback_->Playing())
            Btn_StopClick(); // the first Stop pauses, the second rewinds
        Btn_StopClick();
        break;
    case lv::RemoteCommand::NextSong: SetListStep(+1); break;
    case lv::RemoteCommand::PreviousSong: SetListStep(-1); break;
    case lv::RemoteCommand::TransposeUp: StepTransposition(+1); break;
    case lv::RemoteCommand::TransposeDown: StepTransposition(-1); break;
    case lv::RemoteCommand::TempoUp: StepTempo(+1); break;
    case lv::RemoteCommand::TempoDown: StepTempo(-1); break;
    case lv::RemoteCommand::LoopOnOff: SetLoopOn(!playback_->Loop().has_value()); break;
    case lv::RemoteCommand::MelodyMute: SetMelodyMute(!MelodyMuted()); break;
    }
}

} // namespace lvapp
