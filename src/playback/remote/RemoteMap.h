#pragma once
// The foot switch's map: which incoming MIDI message (a note, a controller or a program change on
// a channel) gives which command, as the user taught it in the options dialog. Stored in the
// settings as text. Qt-free and free of any MIDI system, so the rules are tested as tables.
//
// Threading: a map is a value; the remote control reads its copy on the input's thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/Language.h"

namespace lv {

enum class RemoteCommand {
    PlayStop,      // play, or stop while playing
    StopRewind,    // stop, and back to the start
    NextSong,      // the next song of the set list
    PreviousSong,
    TransposeUp,   // one semitone
    TransposeDown,
    TempoUp,       // five percent
    TempoDown,
    LoopOnOff,
    MelodyMute,    // the melody channel muted or heard again
};
inline constexpr int kRemoteCommandCount = 10;

// The command's name as the options dialog shows it.
std::string RemoteCommandName(RemoteCommand command, Language lang);

// What a message of the foot switch is: a note-on, a controller pressed (value 64 or more) or a
// program change, on a channel (0-15) with its number (0-127).
struct RemoteTrigger {
    enum class Kind { Note, Control, Program };
    Kind What = Kind::Control;
    int Channel = 0;
    int Number = 0;
    bool operator==(const RemoteTrigger&) const = default;
};

// The trigger a message gives; nullopt for what is no press (a note-off, a controller released,
// clock, sysex ...).
std::optional<RemoteTrigger> TriggerOf(const std::uint8_t* bytes, std::size_t length);

// How the dialog shows a trigger: "Controller 64, channel 1", "Note C3 (48), channel 10" ...
std::string TriggerText(const RemoteTrigger& trigger, Language lang);

class RemoteMap {
public:
    struct Entry {
        RemoteTrigger Trigger;
        RemoteCommand Command = RemoteCommand::PlayStop;
    };

    // Teaches a trigger a command; a trigger has one command, so an older entry for it goes.
    void Learn(const RemoteTrigger& trigger, RemoteCommand command);
    void Remove(std::size_t index);
    const std::vector<Entry>& Entries() const { return entries_; }
    std::optional<RemoteCommand> CommandOf(const RemoteTrigger& trigger) const;

    // The settings' text, "cc:1:64=PlayStop;note:10:36=NextSong" (channels counted from 1), and
    // back; what cannot be read is passed over.
    std::string ToText() const;
    static RemoteMap FromText(const std::string& text);

private:
    std::vector<Entry> entries_;
};

} // namespace lv
