#pragma once
// The foot switch: every message that comes in from the chosen MIDI input is looked up in the
// map and its command handed on; in learn mode the next press is handed on as a trigger instead,
// for the options dialog to teach a command. Qt-free and free of any MIDI system: the inputs
// (SystemInputs.h) feed it, and tests feed it by hand.
//
// Threading: Receive on the input's thread; everything else on the GUI thread. The callbacks
// come on the input's thread (the window hands them over to its own).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "RemoteMap.h"

namespace lv {

class RemoteControl {
public:
    using OnCommand = std::function<void(RemoteCommand)>;
    using OnLearnt = std::function<void(const RemoteTrigger&)>;

    RemoteControl(OnCommand onCommand, OnLearnt onLearnt);

    void SetMap(RemoteMap map);
    RemoteMap Map() const;
    // Learn mode: the next press is a trigger to be taught, not a command.
    void SetLearning(bool learning);
    bool Learning() const;

    // One message of the input.
    void Receive(const std::uint8_t* bytes, std::size_t length);

private:
    mutable std::mutex mutex_;
    RemoteMap map_;
    bool learning_ = false;
    OnCommand onCommand_;
    OnLearnt onLearnt_;
};

} // namespace lv
