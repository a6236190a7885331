/*
 * Lists the output ports of the RtMidi APIs built into the library and drives one chosen port as a
 * sink that sends each message immediately. SetDeviceID makes a fresh RtMidiOut for the named API
 * and checks the index before Open may open it; Put then sends at once. An error callback writes
 * RtMidi's reports into a string that each step clears before the call and checks after, so a
 * report becomes a MidiSinkError or a port left out of the list.
 */
#include "RtMidiPort.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>

namespace lv {
namespace {

struct ApiName {
    RtMidi::Api Api;
    const char* Name;
};
// The APIs we offer through RtMidi, in the order their ports are listed before sorting. JACK has
// its own output.
constexpr ApiName kApis[] = {
    {RtMidi::LINUX_ALSA, "ALSA"},
    {RtMidi::WINDOWS_MM, "WinMM"},
    {RtMidi::MACOSX_CORE, "CoreMIDI"},
};

// RtMidi is asked each time; an API missing from its compiled list is skipped rather than tried.
bool Compiled(RtMidi::Api api)
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// Errors after construction come here instead of being thrown or printed.
// RtMidi reports a refused send only as a warning, so every report counts.
void RecordError(RtMidiError::Type, const std::string& text, void* user)
{
    *static_cast<std::string*>(user) = text;
}

// The error callback is set only after construction, so a failure while constructing still arrives
// as the caught exception; `errors` must outlive the returned object.
std::unique_ptr<RtMidiOut> MakeOut(RtMidi::Api api, std::string* errors)
{
    try {
        auto out = std::make_unique<RtMidiOut>(api, RtMidiPort::kClientName);
        out->setErrorCallback(&RecordError, errors);
        return out;
    } catch (const RtMidiError&) {
        return nullptr; // this API cannot start here (no sequencer device, no server)
    }
}

} // namespace

std::vector<RawPort> ListRtMidiPorts()
{
    std::vector<RawPort> ports;
    for (const ApiName& a : kApis) {
        if (!Compiled(a.Api))
            continue;
        std::string errors;
        auto out = MakeOut(a.Api, &errors);
        if (!out)
            continue;
        const unsigned count = out->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            // Cleared before each name so a report left by an earlier call does not drop this
            // port; a port whose name came with a report or is empty is left out, but the kept
            // ports keep their RtMidi index, so the IDs may skip numbers.
            errors.clear();
            std::string name = out->getPortName(i);
            if (errors.empty() && !name.empty())
                ports.push_back({std::move(name), a.Name, std::int32_t(i)});
        }
    }
    return ports;
}

struct RtMidiPort::Impl {
    std::unique_ptr<RtMidiOut> out;
    int deviceId = -1;
    std::string errors;
};

RtMidiPort::RtMidiPort() : impl_(std::make_unique<Impl>()) {}

RtMidiPort::~RtMidiPort()
{
    Close();
}

void RtMidiPort::SetDeviceID(const std::string& api, int deviceId)
{
    if (impl_->out && impl_->out->isPortOpen())
        throw MidiSinkError(SinkText::ChangeWhileOpen);
    const ApiName* chosen = nullptr;
    for (const ApiName& a : kApis)
        if (api == a.Name && Compiled(a.Api))
            chosen = &a;
    if (!chosen)
        throw MidiSinkError(SinkText::InvalidDeviceId);
    // Each call replaces the previous RtMidiOut, so the port is always looked up through a fresh
    // client for the chosen API.
    impl_->out = MakeOut(chosen->Api, &impl_->errors);
    if (!impl_->out || deviceId < 0 || unsigned(deviceId) >= impl_->out->getPortCount())
        throw MidiSinkError(SinkText::InvalidDeviceId);
    impl_->errors.clear();
    std::string name = impl_->out->getPortName(unsigned(deviceId));
    if (!impl_->errors.empty())
        throw MidiSinkError(impl_->errors);
    impl_->deviceId = deviceId;
    productName_ = chosen->Api == RtMidi::LINUX_ALSA ? StripAlsaPortNumbers(name) : name;
}

bool RtMidiPort::Open()
{
    if (!impl_->out || impl_->deviceId < 0)
        return false;
    if (impl_->out->isPortOpen())
        return true;
    impl_->errors.clear();
    // With an error callback set, openPort reports a failure through it instead of throwing, so
    // success is read back from isPortOpen.
    impl_->out->openPort(unsigned(impl_->deviceId), "out");
    return impl_->out->isPortOpen();
}

void RtMidiPort::Close() noexcept
{
    if (impl_->out && impl_->out->isPortOpen())
        impl_->out->closePort();
}

bool RtMidiPort::Put(std::int64_t, const std::uint8_t* bytes, std::size_t length, std::uint64_t)
{
    // A message longer than three bytes, or one starting with a system-exclusive byte, counts as
    // long; this only picks the wording of the error, and an empty message counts as short.
    const bool isLong = length > 3 || (length > 0 && (bytes[0] == midi::kSysEx || bytes[0] == midi::kSysExEscape));
    if (!impl_->out || !impl_->out->isPortOpen())
        throw MidiSinkError(isLong ? SinkText::LongNotOpen : SinkText::ShortNotOpen);
    impl_->errors.clear();
    impl_->out->sendMessage(bytes, length);
    if (!impl_->errors.empty())
        throw MidiSinkError((isLong ? "(Long Msg) " : "(Short Msg) ") + impl_->errors);
    return true;
}

} // namespace lv
