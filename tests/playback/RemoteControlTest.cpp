// The foot switch: which messages are presses, the map taught in the options dialog and kept as
// text in the settings, and learn mode.
#include <gtest/gtest.h>

#include <vector>

#include "RemoteControl.h"

namespace lvtest {
namespace {

using lv::RemoteCommand;
using lv::RemoteTrigger;
using Kind = RemoteTrigger::Kind;

TEST(RemoteTrigger, OnlyPressesAreTriggers)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::optional<RemoteTrigger> trigger;
    };
    // A control change counts as pressed from value 64 up (63 does not); a program change is a
    // trigger with its program as the number. Note-offs, pitch bend, clock and a bare status byte
    // are not.
    const Case cases[] = {
        {{0xB0, 64, 127}, RemoteTrigger{Kind::Control, 0, 64}},  // a sustain pedal pressed
        {{0xB0, 64, 0}, std::nullopt},                           // ... and let go
        {{0xBF, 80, 64}, RemoteTrigger{Kind::Control, 15, 80}}, // half-way counts as pressed
        {{0xBF, 80, 63}, std::nullopt},
        {{0x99, 36, 100}, RemoteTrigger{Kind::Note, 9, 36}},
        {{0x99, 36, 0}, std::nullopt}, // a note-on of velocity 0 is a note-off
        {{0x89, 36, 64}, std::nullopt},
        {{0xC2, 5}, RemoteTrigger{Kind::Program, 2, 5}},
        {{0xE0, 0, 64}, std::nullopt},
        {{0xF8}, std::nullopt},
        {{0xB0}, std::nullopt}, // cut short
    };
    // The channel is the status byte's low four bits, from 0: 0xBF gives 15.
    for (const Case& c : cases)
        EXPECT_EQ(lv::TriggerOf(c.bytes.data(), c.bytes.size()), c.trigger) << int(c.bytes[0]);
}

TEST(RemoteMap, KeptAsTextAndReadBackWithOneCommandPerTrigger)
{
    lv::RemoteMap map;
    map.Learn({Kind::Control, 0, 64}, RemoteCommand::PlayStop);
    map.Learn({Kind::Note, 9, 36}, RemoteCommand::NextSong);
    map.Learn({Kind::Program, 15, 127}, RemoteCommand::MelodyMute);
    map.Learn({Kind::Control, 0, 64}, RemoteCommand::StopRewind); // taught again: replaces
    // The text uses kinds cc, note and pc, channels from 1 and ';' between entries; the trigger
    // taught again now stands last.
    EXPECT_EQ(map.ToText(), "note:10:36=NextSong;pc:16:127=MelodyMute;cc:1:64=StopRewind");
    const lv::RemoteMap back = lv::RemoteMap::FromText(map.ToText());
    // Reading the text back gives the same text. In the mixed string below only note:2:60=TempoUp
    // survives: channel 0, the number 128, the kind xx, the command Jump, the channel a and the
    // entry without '=' are all passed over.
    EXPECT_EQ(back.ToText(), map.ToText());
    EXPECT_EQ(back.CommandOf({Kind::Control, 0, 64}), RemoteCommand::StopRewind);
    EXPECT_EQ(back.CommandOf({Kind::Control, 1, 64}), std::nullopt) << "another channel";
    // What cannot be read is passed over, the rest kept.
    EXPECT_EQ(lv::RemoteMap::FromText("cc:0:64=PlayStop;cc:1:128=PlayStop;xx:1:1=PlayStop;cc:1:1=Jump;"
                                      "cc:a:1=PlayStop;note:2:60=TempoUp;cc:1:7")
                  .ToText(),
              "note:2:60=TempoUp");
    // Three entries before, two after: of these two calls, one removes an entry.
    map.Remove(0);
    map.Remove(9);
    EXPECT_EQ(map.Entries().size(), 2u);
}

TEST(RemoteControl, LearnModeTeachesThePressAndThenCommandsFollow)
{
    std::vector<RemoteCommand> commands;
    std::vector<RemoteTrigger> learnt;
    lv::RemoteControl remote([&](RemoteCommand c) { commands.push_back(c); },
                             [&](const RemoteTrigger& t) { learnt.push_back(t); });
    const std::uint8_t press[3] = {0xB3, 67, 127};
    const std::uint8_t release[3] = {0xB3, 67, 0};
    // Neither learning nor mapped yet: a press gives no command.
    remote.Receive(press, 3);
    EXPECT_TRUE(commands.empty()) << "nothing taught yet";
    remote.SetLearning(true);
    // In learn mode a release is no trigger, so learning goes on.
    remote.Receive(release, 3);
    EXPECT_TRUE(remote.Learning()) << "a release is no press";
    // The first press goes to the learn callback, ends learn mode, and gives no command.
    remote.Receive(press, 3);
    ASSERT_EQ(learnt.size(), 1u);
    EXPECT_EQ(learnt[0], (RemoteTrigger{Kind::Control, 3, 67}));
    EXPECT_FALSE(remote.Learning()) << "one press at a time";
    EXPECT_TRUE(commands.empty());

    lv::RemoteMap map;
    map.Learn(learnt[0], RemoteCommand::TempoUp);
    remote.SetMap(map);
    // With the map set, each press gives its command and the release between them none: two
    // presses, two TempoUp.
    remote.Receive(press, 3);
    remote.Receive(release, 3);
    remote.Receive(press, 3);
    EXPECT_EQ(commands, (std::vector<RemoteCommand>{RemoteCommand::TempoUp, RemoteCommand::TempoUp}));
    EXPECT_EQ(lv::RemoteCommandName(RemoteCommand::MelodyMute, lv::Language::German), "Melodie stumm");
    // The channel is shown from 1, so channel 9 reads "channel 10".
    EXPECT_EQ(lv::TriggerText({Kind::Note, 9, 36}, lv::Language::English), "Note C2 (36), channel 10");
}

} // namespace
} // namespace lvtest
