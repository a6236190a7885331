// The destination list: its order, the choice by saved name, and names that survive a reboot.
#include <gtest/gtest.h>

#include "PortList.h"

namespace lvtest {
namespace {

using lv::RawPort;

std::vector<std::string> Names(const std::vector<lv::TDeviceList>& list)
{
    std::vector<std::string> out;
    for (const auto& e : list)
        out.push_back(e.Name);
    return out;
}

// A handle source counting 0, 1, 2, ... one per call; the shared counter lets copies of the lambda
// keep one count. The tests only check that each handle falls in the range below.
lv::HandleRandom Counting()
{
    auto n = std::make_shared<std::uint32_t>(0);
    return [n] { return (*n)++; };
}

TEST(PortList, SortedByNameIgnoringCaseThenByIndexText)
{
    const auto list = lv::BuildPortList({{"Gamma", "JACK", 0}, {"alpha", "JACK", 1}, {"Beta", "JACK", 2},
                                         {"Synth", "ALSA", 2}, {"Synth", "ALSA", 10}},
                                        Counting());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "Beta", "Gamma", "Synth", "Synth"}));
    // list[3] is the first "Synth": index 10 sorts before index 2 because the text "10" comes
    // before "2".
    EXPECT_EQ(list[3].DeviceID, 10) << "equal names go by the decimal text of the index";
    for (const auto& e : list) {
        EXPECT_GE(e.DeviceHandle, 2000000u);
        EXPECT_LT(e.DeviceHandle, 2000000u + 99999u);
    }
}

TEST(PortList, ChoosesTheSavedNameElseTheFirstPort)
{
    const auto list = lv::BuildPortList({{"Gamma", "JACK", 0}, {"alpha", "JACK", 1}, {"Gamma", "JACK", 2}},
                                        Counting());
    // ChooseDestinationOnPortPath takes the saved name by reference and may rewrite it:
    // `nameAfter` is what the string holds after the call.
    struct Case {
        std::string saved;
        int index;
        std::string nameAfter;
    };
    const Case cases[] = {
        {"Gamma", 2, "Gamma"},   // two ports of that name: the later one
        {"alpha", 0, "alpha"},
        {"Gone", 0, "alpha"},    // no longer there: the first port, and its name is kept
        {"", 0, "alpha"},
    };
    for (const Case& c : cases) {
        std::string name = c.saved;
        EXPECT_EQ(lv::ChooseDestinationOnPortPath(list, name), c.index) << c.saved;
        EXPECT_EQ(name, c.nameAfter) << c.saved;
    }
    // Sorted, the list is alpha (1), Gamma (0), Gamma (2), so position 2 is the Gamma with index
    // 2: the later one of the equal names.
    EXPECT_EQ(list[2].DeviceID, 2);
    std::string none = "x";
    // With no ports nothing can be chosen, whatever the saved name.
    EXPECT_EQ(lv::ChooseDestinationOnPortPath({}, none), -1);
}

TEST(PortList, AlsaNamesLoseTheirClientAndPortNumbers)
{
    struct Case {
        RawPort raw;
        std::string name;
    };
    // A trailing " client:port" pair is cut from ALSA names; "(4321:0)" inside the name stays, and
    // a name without the pair, or any JACK name, is left as it is.
    const Case cases[] = {
        {{"Midi Through:Midi Through Port-0 14:0", "ALSA", 0}, "Midi Through:Midi Through Port-0"},
        {{"FLUID Synth (4321):Synth input port (4321:0) 128:0", "ALSA", 1},
         "FLUID Synth (4321):Synth input port (4321:0)"},
        {{"Keys 2", "ALSA", 2}, "Keys 2"},
        {{"midi_dump:input 1:2", "JACK", 0}, "midi_dump:input 1:2"}, // JACK names are stable
    };
    for (const Case& c : cases)
        EXPECT_EQ(lv::BuildPortList({c.raw}, Counting()).at(0).Name, c.name) << c.raw.Name;
}

} // namespace
} // namespace lvtest
