/*
 * Holds the foot switch's rules: which MIDI message counts as a press, how triggers and commands
 * are named for the dialog, and the map from trigger to command with its settings text. TriggerOf
 * feeds RemoteControl, and Learn keeps each trigger to one entry. ToText writes the map, and
 * FromText reads it back through Learn.
 */
#include "RemoteMap.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "song/MidiVocabulary.h"

namespace lv {
namespace {

struct CommandNames {
    RemoteCommand Command;
    const char* Key; // in the settings' text
    const char* German;
    const char* English;
};

// NamesOf indexes this by the enum's value, so the rows must stay in the enum's order, one per
// command.
constexpr std::array<CommandNames, kRemoteCommandCount> kCommands{{
    {RemoteCommand::PlayStop, "PlayStop", "Play / Stop", "Play / Stop"},
    {RemoteCommand::StopRewind, "StopRewind", "Stop und an den Anfang", "Stop and back to the start"},
    {RemoteCommand::NextSong, "NextSong", "Nächster Song der Setlist", "Next song of the set list"},
    {RemoteCommand::PreviousSong, "PreviousSong", "Voriger Song der Setlist", "Previous song of the set list"},
    {RemoteCommand::TransposeUp, "TransposeUp", "Einen Halbton höher", "One semitone up"},
    {RemoteCommand::TransposeDown, "TransposeDown", "Einen Halbton tiefer", "One semitone down"},
    {RemoteCommand::TempoUp, "TempoUp", "Tempo +5 %", "Tempo +5 %"},
    {RemoteCommand::TempoDown, "TempoDown", "Tempo -5 %", "Tempo -5 %"},
    {RemoteCommand::LoopOnOff, "LoopOnOff", "Schleife an/aus", "Loop on/off"},
    {RemoteCommand::MelodyMute, "MelodyMute", "Melodie stumm", "Mute melody"},
}};

const CommandNames& NamesOf(RemoteCommand c) { return kCommands[std::size_t(c)]; }

// Indexed by RemoteTrigger::Kind's value: Note, Control and Program give "note", "cc" and "pc".
constexpr const char* kKindKeys[] = {"note", "cc", "pc"};

std::string NoteName(int note)
{
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The octave is counted so that note 60 is C4. Note 48 gives names[0] "C" and 48 / 12 - 1 = 3,
    // so "C3".
    return names[note % 12] + std::to_string(note / 12 - 1);
}

} // namespace

std::string RemoteCommandName(RemoteCommand command, Language lang)
{
    return Pick(lang, NamesOf(command).German, NamesOf(command).English);
}

std::optional<RemoteTrigger> TriggerOf(const std::uint8_t* bytes, std::size_t length)
{
    // Only channel-voice status bytes pass. A message that starts with a data byte, a system
    // message, or one shorter than two bytes gives no trigger.
    if (length < 2 || bytes[0] < midi::kNoteOff || bytes[0] >= midi::kSysEx)
        return std::nullopt;
    const int channel = midi::ChannelOf(bytes[0]);
    switch (midi::Kind(bytes[0])) {
    case midi::kNoteOn:
        // A note-on at velocity 0 counts as a release, as MIDI uses it for note-off.
        if (length >= 3 && bytes[2] > 0)
            return RemoteTrigger{RemoteTrigger::Kind::Note, channel, bytes[1] & 0x7F};
        return std::nullopt;
    case midi::kControlChange:
        // A pedal sends its controller high when pressed and low when let go: the press counts.
        if (length >= 3 && bytes[2] >= 64)
            return RemoteTrigger{RemoteTrigger::Kind::Control, channel, bytes[1] & 0x7F};
        return std::nullopt;
    case midi::kProgramChange:
        // A program change has a single data byte, so two bytes are enough.
        return RemoteTrigger{RemoteTrigger::Kind::Program, channel, bytes[1] & 0x7F};
    default:
        return std::nullopt;
    }
}

std::string TriggerText(const RemoteTrigger& t, Language lang)
{
    const std::string channel = Pick(lang, ", Kanal ", ", channel ") + std::to_string(t.Channel + 1);
    switch (t.What) {
    case RemoteTrigger::Kind::Note:
        return Pick(lang, "Note ", "Note ") + NoteName(t.Number) + " (" + std::to_string(t.Number) + ")" + channel;
    case RemoteTrigger::Kind::Control:
        return Pick(lang, "Controller ", "Controller ") + std::to_string(t.Number) + channel;
    case RemoteTrigger::Kind::Program:
        // Programs are shown counted from 1, so number 0 reads "Program change 1".
        return Pick(lang, "Programmwechsel ", "Program change ") + std::to_string(t.Number + 1) + channel;
    }
    return {};
}

void RemoteMap::Learn(const RemoteTrigger& trigger, RemoteCommand command)
{
    // The old entry is removed first and the new one appended, so a trigger that is taught again
    // moves to the end of the list.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.Trigger == trigger; }),
                   entries_.end());
    entries_.push_back({trigger, command});
}

void RemoteMap::Remove(std::size_t index)
{
    // An index out of range is ignored.
    if (index < entries_.size())
        entries_.erase(entries_.begin() + std::ptrdiff_t(index));
}

std::optional<RemoteCommand> RemoteMap::CommandOf(const RemoteTrigger& trigger) const
{
    // Learn keeps triggers unique, so the first match is the only one.
    for (const Entry& e : entries_)
        if (e.Trigger == trigger)
            return e.Command;
    return std::nullopt;
}

std::string RemoteMap::ToText() const
{
    std::string out;
    for (const Entry& e : entries_) {
        if (!out.empty())
            out += ';';
        // For example, Control on channel 0 with number 64 and PlayStop gives "cc:1:64=PlayStop".
        out += std::string(kKindKeys[int(e.Trigger.What)]) + ':' + std::to_string(e.Trigger.Channel + 1) + ':'
               + std::to_string(e.Trigger.Number) + '=' + NamesOf(e.Command).Key;
    }
    return out;
}

RemoteMap RemoteMap::FromText(const std::string& text)
{
    RemoteMap map;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        const std::size_t colon1 = item.find(':');
        // The second colon is searched after the first, and both must come before the "=";
        // otherwise the item is passed over.
        const std::size_t colon2 = item.find(':', colon1 == std::string::npos ? 0 : colon1 + 1);
        const std::size_t equals = item.find('=');
        if (colon1 == std::string::npos || colon2 == std::string::npos || equals == std::string::npos
            || !(colon1 < colon2 && colon2 < equals))
            continue;
        const std::string kind = item.substr(0, colon1);
        const auto kindAt = std::find(std::begin(kKindKeys), std::end(kKindKeys), kind);
        const auto command = std::find_if(kCommands.begin(), kCommands.end(), [&](const CommandNames& c) {
            // The whole text after "=" must equal a key, so "PlayStopX" matches none.
            return item.compare(equals + 1, std::string::npos, c.Key) == 0;
        });
        int channel = 0, number = 0;
        try {
            // std::stoi throws on text with no leading number or one out of int range, and that
            // skips the item.
            channel = std::stoi(item.substr(colon1 + 1, colon2 - colon1 - 1));
            number = std::stoi(item.substr(colon2 + 1, equals - colon2 - 1));
        } catch (const std::exception&) {
            continue;
        }
        if (kindAt == std::end(kKindKeys) || command == kCommands.end() || channel < 1 || channel > 16 || number < 0
            || number > 127)
            continue;
        // The channel goes back to 0-15, so "note:10:36=NextSong" becomes a Note on channel 9 with
        // number 36. Through Learn, a later item for the same trigger replaces an earlier one.
        map.Learn({RemoteTrigger::Kind(kindAt - std::begin(kKindKeys)), channel - 1, number}, command->Command);
    }
    return map;
}

} // namespace lv
