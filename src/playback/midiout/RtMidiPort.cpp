#include "RtMidiPort.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>

namespace lv {
namespace {

struct ApiName {
    RtMidi::Api Api;
    const char* Name;
};
// The APIs we offer, in the order their ports are listed before sorting.
constexpr ApiName kApis[] = {
    {RtMidi::LINUX_ALSA, "ALSA"},
    {RtMidi::UNIX_JACK, "JACK"},
    {RtMidi::WINDOWS_MM, "WinMM"},
};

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

std::vector<RawPort> ListMidiPorts()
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
    impl_->out->openPort(unsigned(impl_->deviceId), "out");
    return impl_->out->isPortOpen();
}

void RtMidiPort::Close() noexcept
{
    if (impl_->out && impl_->out->isPortOpen())
        impl_->out->closePort();
}

void RtMidiPort::PutShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    if (!impl_->out || !impl_->out->isPortOpen())
        throw MidiSinkError(SinkText::ShortNotOpen);
    const std::uint8_t msg[3] = {status, data1, data2};
    impl_->errors.clear();
    impl_->out->sendMessage(msg, ShortMessageLength(status));
    if (!impl_->errors.empty())
        throw MidiSinkError("(Short Msg) " + impl_->errors);
}

void RtMidiPort::PutLong(const std::uint8_t* bytes, std::size_t length)
{
    if (!impl_->out || !impl_->out->isPortOpen())
        throw MidiSinkError(SinkText::LongNotOpen);
    impl_->errors.clear();
    impl_->out->sendMessage(bytes, length);
    if (!impl_->errors.empty())
        throw MidiSinkError("(Long Msg) " + impl_->errors);
}

void SwitchToPort(RtMidiPort& port, const TDeviceList& entry)
{
    try {
        port.Close();
        port.SetDeviceID(entry.Api, entry.DeviceID);
        if (port.Open())
            port.Close();
    } catch (const MidiSinkError&) {
    }
}

} // namespace lv
