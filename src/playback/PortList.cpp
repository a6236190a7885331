/*
 * Builds the list of MIDI destinations from the reported ports, sorts it, and picks the
 * destination by a saved name, either on the port path or on the synthesizer path. It also holds
 * the two messages for when nothing can play. Handles come from whichever random source is passed
 * in, which fixes the values they get.
 */
#include "PortList.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <regex>

namespace lv {

std::string StripAlsaPortNumbers(const std::string& name)
{
    // Only a trailing run of spaces followed by digits:digits is removed. "Synth 128:0" becomes
    // "Synth", and a name without such a tail stays as it is.
    static const std::regex trailing(R"( +[0-9]+:[0-9]+$)");
    return std::regex_replace(name, trailing, "");
}

HandleRandom DefaultHandleRandom()
{
    // One engine is seeded once and shared by every call of the returned function, and each call
    // yields a number from 0 to 99998.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_int_distribution<std::uint32_t>(0, 99998)(*engine); };
}

namespace {

std::string SortKey(const TDeviceList& e)
{
    // Tabs separate the fields, and the ids go in as decimal text, so id 10 sorts before id 9.
    std::string key = e.Name + '\t' + std::to_string(e.DeviceID) + '\t' + std::to_string(e.DeviceHandle);
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

std::vector<TDeviceList> BuildPortList(const std::vector<RawPort>& ports, const HandleRandom& random)
{
    std::vector<TDeviceList> list;
    list.reserve(ports.size());
    for (const RawPort& p : ports) {
        TDeviceList e;
        e.DeviceHandle = 2000000 + random();
        e.DeviceID = p.Id;
        e.Name = p.Api == "ALSA" ? StripAlsaPortNumbers(p.Name) : p.Name;
        e.Api = p.Api;
        list.push_back(std::move(e));
    }
    // The sort is stable, so entries whose keys are equal keep the order the system reported them
    // in.
    std::stable_sort(list.begin(), list.end(),
                     [](const TDeviceList& a, const TDeviceList& b) { return SortKey(a) < SortKey(b); });
    return list;
}

int FindDestination(const std::vector<TDeviceList>& list, const std::string& name)
{
    int found = -1;
    // There is no early exit, so the last match wins.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Name == name)
            found = int(i);
    return found;
}

int ChooseDestinationOnPortPath(const std::vector<TDeviceList>& list, std::string& midiOutputDeviceName)
{
    if (list.empty())
        return -1;
    int chosen = FindDestination(list, midiOutputDeviceName);
    // When no entry has the saved name, entry 0 is taken and its name is saved over the old one.
    if (chosen < 0) {
        chosen = 0;
        midiOutputDeviceName = list[0].Name;
    }
    return chosen;
}

void AppendSynthEntry(std::vector<TDeviceList>& list, const std::string& name, bool ready, const HandleRandom& random)
{
    TDeviceList e;
    e.DeviceHandle = 2000000 + random();
    e.DeviceID = 100;
    e.Name = name;
    e.VSTi = ready;
    e.Api = "FluidSynth";
    list.push_back(std::move(e));
}

int ChooseDestinationOnInstrumentPath(const std::vector<TDeviceList>& list, const std::string& synthName,
                                      std::string& midiOutputDeviceName)
{
    // The saved name is ignored here, because the search is for synthName.
    midiOutputDeviceName = synthName;
    if (list.empty()) {
        midiOutputDeviceName.clear();
        return -1;
    }
    int chosen = FindDestination(list, midiOutputDeviceName);
    if (chosen < 0)
        chosen = 0;
    midiOutputDeviceName = list[std::size_t(chosen)].Name;
    return chosen;
}

std::string NoMidiInterfaceMessage(Language lang)
{
    return Pick(lang, "Sie haben keine Midi-Schnittstelle in Ihrem Conputer!\r\nEs ist keine Midi-Ausgabe möglich!",
                "You have no midi interface!\r\nThere for no midi playback posible!");
}

std::string NothingToPlayToMessage(Language lang)
{
    return Pick(lang,
                "Es gibt nichts, wohin der Song gespielt werden kann: keine Midi-Schnittstelle und kein "
                "Audiogerät für den SoundFont-Synthesizer.\r\nSchließen Sie ein Midi-Gerät an oder starten Sie "
                "einen Software-Synthesizer (zum Beispiel mit JACK), oder sorgen Sie für ein Audiogerät, und "
                "starten Sie Lyravane 2 dann neu.",
                "There is nothing to play the song to: no MIDI port, and no audio device for the SoundFont "
                "synthesizer.\r\nConnect a MIDI device or start a software synthesizer (for example with JACK), "
                "or make an audio device available, then start Lyravane 2 again.");
}

} // namespace lv
