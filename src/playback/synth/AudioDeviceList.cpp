/*
 * Builds the audio device list from what the audio library reports, and picks from it.
 * BuildAudioDeviceList filters, numbers, renames and sorts the devices, and ChooseAudioDevice
 * finds the saved name. ChooseDeviceSampleRate then picks the rate for the chosen entry's Raw
 * device. The remaining functions turn stream sizes into milliseconds and hint text.
 */
#include "AudioDeviceList.h"

#include <algorithm>
#include <cctype>

namespace lv {

std::string ReshapeDeviceName(const std::string& name)
{
    if (name.find('(') == std::string::npos)
        return name;
    // From the last character back to the third (positions count from 1): the "(" that brings
    // the depth back to 0 opens the last bracketed group.
    int depth = 0;
    std::size_t open = std::string::npos;
    // pos is 1-based, so the character read is name[pos - 1], and stopping at 3 ignores a "(" in
    // the first two characters. In "Speakers (USB Audio)" the ")" makes depth -1, and the "("
    // brings it back to 0.
    for (std::size_t pos = name.size(); pos >= 3; --pos) {
        const char c = name[pos - 1];
        if (c == ')')
            --depth;
        else if (c == '(' && ++depth == 0) {
            open = pos;
            break;
        }
    }
    if (open == std::string::npos)
        return name;
    // open is 1-based, so substr(open) begins right after the "("; dropping the last ")" then
    // gives "USB Audio".
    std::string inner = name.substr(open); // after the "("
    if (const std::size_t close = inner.rfind(')'); close != std::string::npos && open + 1 + close >= 3)
        inner.erase(close, 1);
    std::string port = name.substr(0, open - 1);
    if (!port.empty() && port.back() == ' ')
        port.pop_back();
    // For one device name, two port names are replaced before the join.
    if (inner == "RME Babyface") {
        if (port == "Lautsprecher")
            port = "Analog (1+2)";
        else if (port == "SPDIF/ADAT (1+2)")
            port = "ADAT (1+2)";
    }
    for (char k = '2'; k <= '9'; ++k) {
        if (inner.size() >= 3 && inner[0] == k && inner[1] == '-' && inner[2] == ' ') {
            // "2- USB Audio" becomes "USB Audio (2)", so "Speakers (2- USB Audio)" ends as "USB
            // Audio (2) - Speakers".
            inner = inner.substr(3) + " (" + k + ")";
            break;
        }
    }
    return inner + " - " + port;
}

namespace {

std::string SortKey(const TAudioDevice& e)
{
    // A tab sorts below letters and digits, so the name decides first. The ID compares as decimal
    // text, so 10 comes before 2.
    std::string key = e.Name + '\t' + std::to_string(e.DeviceID) + '\t' + e.Driver;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

std::vector<TAudioDevice> BuildAudioDeviceList(const std::vector<RawAudioDevice>& devices,
                                               const std::function<bool(const RawAudioDevice&)>& opens)
{
    std::vector<TAudioDevice> list;
    for (std::size_t d = 0; d < devices.size() && d < kMaxAudioDevices; ++d) {
        const RawAudioDevice& raw = devices[d];
        // opens is asked only about devices that have outputs.
        if (raw.OutputChannels == 0 || !opens(raw))
            continue;
        TAudioDevice e;
        // Devices are numbered by their position in the library's list, skipped devices included,
        // so the IDs can have gaps.
        e.DeviceID = std::int32_t(d + 1);
        e.Driver = raw.Driver;
        e.Name = raw.Name;
        e.Raw = raw;
        list.push_back(std::move(e));
    }
    // A single entry keeps its raw name and is not sorted.
    if (list.size() >= 2) {
        for (TAudioDevice& e : list)
            e.Name = ReshapeDeviceName(e.Name);
        std::stable_sort(list.begin(), list.end(),
                         [](const TAudioDevice& a, const TAudioDevice& b) { return SortKey(a) < SortKey(b); });
    }
    return list;
}

int ChooseAudioDevice(const std::vector<TAudioDevice>& list, std::string& audioOutDeviceName, bool& nameReplaced)
{
    nameReplaced = false;
    if (list.empty())
        return -1;
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Name == audioOutDeviceName)
            found = int(i);
    if (found < 0) {
        found = 0;
        audioOutDeviceName = list[0].Name;
        nameReplaced = true;
    }
    return found;
}

std::uint32_t ChooseDeviceSampleRate(std::uint32_t currentRate, std::uint32_t minRate, std::uint32_t maxRate)
{
    if (currentRate != 0)
        return currentRate;
    if (maxRate == minRate && minRate != 0)
        return minRate;
    // With no rates known, min and max are both 0, so this check and the next fail and 44100 is
    // returned. A range of 48000-96000 gives 48000.
    if (minRate <= 44100 && 44100 <= maxRate)
        return 44100;
    if (minRate <= 48000 && 48000 <= maxRate)
        return 48000;
    return 44100;
}

std::uint32_t ChooseDeviceSampleRate(const RawAudioDevice& device)
{
    std::uint32_t lo = 0, hi = 0;
    if (!device.SampleRates.empty()) {
        const auto [mn, mx] = std::minmax_element(device.SampleRates.begin(), device.SampleRates.end());
        lo = *mn;
        hi = *mx;
    }
    return ChooseDeviceSampleRate(device.CurrentRate, lo, hi);
}

std::uint32_t FramesToMs(std::uint64_t frames, std::uint32_t rate)
{
    // Rounds up: 441 frames at 44100 give 10 ms, and 442 frames give 11.
    return rate == 0 ? 0 : std::uint32_t((frames * 1000 + rate - 1) / rate);
}

std::string AudioHintText(std::uint32_t minBufferMs, std::uint32_t latencyMs, std::uint32_t updatePeriodMs,
                          std::uint32_t bufferTimeMs, std::uint32_t sampleRate)
{
    // The fields are separated by carriage returns.
    return "minbuf: " + std::to_string(minBufferMs) + "\rAudioLatencyTime: " + std::to_string(latencyMs)
           + "\rAudioUpdatePeriod: " + std::to_string(updatePeriodMs) + "\rAudioBufferTime: "
           + std::to_string(bufferTimeMs) + "\rDeviceSampleRate: " + std::to_string(sampleRate);
}

} // namespace lv
