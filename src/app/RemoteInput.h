#pragma once
// The foot switch in the window: the MIDI input it comes in on (SystemInputs.h) and the remote
// control's rules (RemoteControl.h). What the input brings arrives on the input's thread; the
// commands and the taught triggers are handed to the GUI thread and come out as signals there.
//
// Threading: GUI thread only; the input's callback runs on the input's thread and only posts.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "PortList.h"
#include "RemoteControl.h"

namespace lv {
class MidiInput;
}

namespace lvapp {

class RemoteInput : public QObject {
    Q_OBJECT
public:
    explicit RemoteInput(QObject* parent);
    ~RemoteInput() override;

    // The system's MIDI inputs by name, in list order, as they are now.
    QStringList Inputs();
    // Opens the input of that name in place of the one open; an empty name leaves none open.
    // False when there is no such input or it does not open: the one open before stays open.
    bool Open(const QString& name);
    // The name of the open input; empty when none is open.
    const QString& OpenName() const { return openName_; }

    // What the input feeds; tests feed it by hand.
    lv::RemoteControl& Control() { return control_; }

signals:
    // A press the map knows (on the GUI thread).
    void CommandReceived(lv::RemoteCommand command);
    // The press learn mode waited for (on the GUI thread); learn mode is over.
    void TriggerLearnt(lv::RemoteTrigger trigger);

private:
    lv::RemoteControl control_;
    std::vector<lv::TDeviceList> inputs_;
    std::unique_ptr<lv::MidiInput> input_; // after the control: closed before it goes
    QString openName_;
};

} // namespace lvapp
