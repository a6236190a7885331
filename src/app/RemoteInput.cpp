#include "RemoteInput.h"

#include "SystemInputs.h"

namespace lvapp {

RemoteInput::RemoteInput(QObject* parent)
    : QObject(parent),
      // Posted with this object as the context: nothing arrives after it is gone.
      control_([this](lv::RemoteCommand command) {
                   QMetaObject::invokeMethod(this, [this, command] { emit CommandReceived(command); }, Qt::QueuedConnection);
               },
               [this](const lv::RemoteTrigger& trigger) {
                   QMetaObject::invokeMethod(this, [this, trigger] { emit TriggerLearnt(trigger); }, Qt::QueuedConnection);
               })
{
    setObjectName(QStringLiteral("RemoteInput"));
}

// The input's thread ends before the control it feeds.
RemoteInput::~RemoteInput() { input_.reset(); }

QStringList RemoteInput::Inputs()
{
    inputs_ = lv::ListMidiInputs();
    QStringList names;
    for (const lv::TDeviceList& entry : inputs_)
        names << QString::fromStdString(entry.Name);
    return names;
}

bool RemoteInput::Open(const QString& name)
{
    if (name.isEmpty()) {
        input_.reset();
        openName_.clear();
        return true;
    }
    Inputs();
    for (const lv::TDeviceList& entry : inputs_) {
        if (QString::fromStdString(entry.Name) != name)
            continue;
        std::unique_ptr<lv::MidiInput> opened =
            lv::OpenMidiInput(entry, [this](const std::uint8_t* bytes, std::size_t length) { control_.Receive(bytes, length); });
        if (!opened)
            return false; // the pedal that works so far keeps working
        input_ = std::move(opened);
        openName_ = name;
        return true;
    }
    return false;
}

} // namespace lvapp
