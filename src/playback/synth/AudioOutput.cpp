/*
 * Lists output devices across the RtAudio back ends compiled into this build, checks whether a
 * device opens, and runs one float stereo output stream. Each listed device keeps its back end and
 * its index within that back end, and TrialOpen and AudioOutput::Open use both to build an RtAudio
 * object on that back end again. Open stores the fill function and its user pointer in target_,
 * and RtAudio passes target_'s address to Callback on each buffer. Calls go Open, then Start, then
 * Stop or Close.
 */
#include "AudioOutput.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>

#include "SynthText.h"

namespace lv {
namespace {

// The back ends in the order their devices are numbered.
std::vector<RtAudio::Api> OutputApis()
{
    // Keeps the fixed order below and drops back ends this RtAudio build lacks; a build with only
    // ALSA and PulseAudio gives PULSE, then ALSA.
    std::vector<RtAudio::Api> compiled;
    RtAudio::getCompiledApi(compiled);
    std::vector<RtAudio::Api> out;
    for (RtAudio::Api a : {RtAudio::LINUX_PULSE, RtAudio::UNIX_JACK, RtAudio::LINUX_ALSA, RtAudio::WINDOWS_WASAPI,
                           RtAudio::WINDOWS_DS, RtAudio::MACOSX_CORE})
        if (std::find(compiled.begin(), compiled.end(), a) != compiled.end())
            out.push_back(a);
    return out;
}

const char* ErrorName(RtAudioError::Type type)
{
    switch (type) {
    case RtAudioError::WARNING: return "RtAudioError::WARNING";
    case RtAudioError::DEBUG_WARNING: return "RtAudioError::DEBUG_WARNING";
    case RtAudioError::UNSPECIFIED: return "RtAudioError::UNSPECIFIED";
    case RtAudioError::NO_DEVICES_FOUND: return "RtAudioError::NO_DEVICES_FOUND";
    case RtAudioError::INVALID_DEVICE: return "RtAudioError::INVALID_DEVICE";
    case RtAudioError::MEMORY_ERROR: return "RtAudioError::MEMORY_ERROR";
    case RtAudioError::INVALID_PARAMETER: return "RtAudioError::INVALID_PARAMETER";
    case RtAudioError::INVALID_USE: return "RtAudioError::INVALID_USE";
    case RtAudioError::DRIVER_ERROR: return "RtAudioError::DRIVER_ERROR";
    case RtAudioError::SYSTEM_ERROR: return "RtAudioError::SYSTEM_ERROR";
    case RtAudioError::THREAD_ERROR: return "RtAudioError::THREAD_ERROR";
    }
    return "RtAudioError::UNKNOWN";
}

std::string ErrorText(const RtAudioError& e, Language lang) { return BackendErrorText(lang, ErrorName(e.getType()), e.what()); }

// Where the back end runs at one rate that it reports, that rate is the device's current one.
bool ReportsCurrentRate(RtAudio::Api api) { return api == RtAudio::UNIX_JACK || api == RtAudio::WINDOWS_WASAPI; }

// user is the address of AudioOutput::target_ given to openStream; returning 0 lets RtAudio keep
// the stream running.
int Callback(void* out, void*, unsigned frames, double, RtAudioStreamStatus, void* user)
{
    auto* t = static_cast<AudioOutput::Target*>(user);
    t->fill(static_cast<float*>(out), frames, t->user);
    return 0;
}

int Silence(void* out, void*, unsigned frames, double, RtAudioStreamStatus, void*)
{
    std::fill_n(static_cast<float*>(out), std::size_t(frames) * 2, 0.0f);
    return 0;
}

} // namespace

std::vector<RawAudioDevice> ListRawAudioDevices()
{
    std::vector<RawAudioDevice> out;
    for (RtAudio::Api api : OutputApis()) {
        try {
            // Each back end gets a fresh RtAudio. If its constructor or a query throws, the catch
            // below skips the rest of that back end, and devices already added stay in the list.
            RtAudio rt(api);
            rt.showWarnings(false);
            const unsigned n = rt.getDeviceCount();
            for (unsigned i = 0; i < n; ++i) {
                const RtAudio::DeviceInfo info = rt.getDeviceInfo(i);
                // Skips devices the back end could not query and devices with no output channels.
                if (!info.probed || info.outputChannels == 0)
                    continue;
                RawAudioDevice d;
                d.Name = info.name;
                d.Driver = RtAudio::getApiDisplayName(api);
                d.Api = int(api);
                // This is the index within this back end, not within the combined list; Open and
                // TrialOpen pass it as deviceId together with Api.
                d.ApiIndex = i;
                d.OutputChannels = info.outputChannels;
                d.SampleRates = info.sampleRates;
                d.CurrentRate = ReportsCurrentRate(api) ? info.preferredSampleRate : 0;
                out.push_back(std::move(d));
            }
        } catch (const RtAudioError&) {
            // this back end has nothing to offer here
        }
    }
    return out;
}

bool TrialOpen(const RawAudioDevice& device)
{
    try {
        RtAudio rt(RtAudio::Api(device.Api));
        rt.showWarnings(false);
        RtAudio::StreamParameters p;
        p.deviceId = device.ApiIndex;
        p.nChannels = std::min(2u, device.OutputChannels);
        // openStream may replace frames with the block size the back end picks, so it must be a
        // variable.
        unsigned frames = kRequestedBlockFrames;
        RtAudio::StreamOptions o;
        o.streamName = "Lyravane 2 probe";
        rt.openStream(&p, nullptr, RTAUDIO_FLOAT32, ChooseDeviceSampleRate(device), &frames, &Silence, nullptr, &o);
        rt.closeStream();
        return true;
    } catch (const RtAudioError&) {
        return false;
    }
}

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() { Close(); }

std::string AudioOutput::Open(const RawAudioDevice& device, std::uint32_t rate, std::uint32_t blockFrames,
                              FillFunction fill, void* user, const std::string& clientName, Language lang)
{
    // Ends any stream from an earlier Open before target_ and rt_ are replaced, so no old callback
    // is still reading target_ while it is overwritten.
    Close();
    try {
        rt_ = std::make_unique<RtAudio>(RtAudio::Api(device.Api));
        rt_->showWarnings(false);
        RtAudio::StreamParameters p;
        p.deviceId = device.ApiIndex;
        p.nChannels = 2;
        RtAudio::StreamOptions o;
        o.streamName = clientName;
        o.numberOfBuffers = 4;
        o.flags = RTAUDIO_MINIMIZE_LATENCY | RTAUDIO_SCHEDULE_REALTIME;
        o.priority = 70;
        unsigned frames = blockFrames;
        // Set before openStream because every Callback call reads its address as user data.
        target_ = {fill, user};
        rt_->openStream(&p, nullptr, RTAUDIO_FLOAT32, rate, &frames, &Callback, &target_, &o);
        info_.SampleRate = rt_->getStreamSampleRate();
        // frames now holds the back end's choice, which may differ from the blockFrames asked for,
        // such as 512.
        info_.BlockFrames = frames;
        const long latency = rt_->getStreamLatency();
        info_.LatencyFrames = latency > 0 ? std::uint32_t(latency) : 0;
        return {};
    } catch (const RtAudioError& e) {
        // Drops the half-built RtAudio so IsOpen reports false.
        rt_.reset();
        return ErrorText(e, lang);
    }
}

std::string AudioOutput::Start(Language lang)
{
    try {
        rt_->startStream();
        return {};
    } catch (const RtAudioError& e) {
        return ErrorText(e, lang);
    }
}

void AudioOutput::Stop() noexcept
{
    if (!rt_)
        return;
    try {
        // Only a running stream is stopped. Errors are swallowed because Stop is noexcept and also
        // runs from Close and the destructor.
        if (rt_->isStreamRunning())
            rt_->stopStream();
    } catch (const RtAudioError&) {
    }
}

void AudioOutput::Close() noexcept
{
    if (!rt_)
        return;
    // Stops first so the callback has finished before the stream is closed.
    Stop();
    try {
        if (rt_->isStreamOpen())
            rt_->closeStream();
    } catch (const RtAudioError&) {
    }
    rt_.reset();
}

bool AudioOutput::IsOpen() const { return rt_ && rt_->isStreamOpen(); }

} // namespace lv
