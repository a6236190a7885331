/*
 * Turns raw input messages into commands or taught triggers. The map and the learn flag are shared
 * between the GUI thread and the input's thread under one mutex.
 */
#include "RemoteControl.h"

namespace lv {

RemoteControl::RemoteControl(OnCommand onCommand, OnLearnt onLearnt)
    : onCommand_(std::move(onCommand)), onLearnt_(std::move(onLearnt))
{
}

void RemoteControl::SetMap(RemoteMap map)
{
    std::lock_guard lock(mutex_);
    map_ = std::move(map);
}

RemoteMap RemoteControl::Map() const
{
    std::lock_guard lock(mutex_);
    return map_;
}

void RemoteControl::SetLearning(bool learning)
{
    std::lock_guard lock(mutex_);
    learning_ = learning;
}

bool RemoteControl::Learning() const
{
    std::lock_guard lock(mutex_);
    return learning_;
}

void RemoteControl::Receive(const std::uint8_t* bytes, std::size_t length)
{
    // Anything that is no press returns here and leaves learn mode as it was.
    const std::optional<RemoteTrigger> trigger = TriggerOf(bytes, length);
    if (!trigger)
        return;
    std::optional<RemoteCommand> command;
    bool learnt = false;
    {
        std::lock_guard lock(mutex_);
        if (learning_) {
            learning_ = false; // one press is taught at a time
            learnt = true;
        } else {
            command = map_.CommandOf(*trigger);
        }
    }
    // The callbacks run after the lock is released, so one may call SetMap or SetLearning without
    // deadlocking on the non-recursive mutex.
    if (learnt && onLearnt_)
        onLearnt_(*trigger);
    else if (command && onCommand_)
        onCommand_(*command);
}

} // namespace lv
