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
    input_.reset();
    openName_.clear();
    if (name.isEmpty())
        return true;
    Inputs();
    for (const lv::TDeviceList& entry : inputs_) {
        if (QString::fromStdString(entry.Name) != name)
            continue;
        input_ = lv::OpenMidiInput(entry, [this](const std::uint8_t* bytes, std::size_t length) {
            control_.Receive(bytes, length);
        });
        if (input_)
            openName_ = name;
        return input_ != nullptr;
    }
    return false;
}

} // namespace lvapp
