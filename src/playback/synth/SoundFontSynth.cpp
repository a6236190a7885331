#include "SoundFontSynth.h"

#include <algorithm>
#include <cstring>

#include "MidiPlayer.h"
#include "SynthText.h"

namespace lv {

SoundFontSynth::SoundFontSynth(Language lang) : lang_(lang), slice_(std::make_unique<float[]>(kMaxSliceFrames * 2)) {}

SoundFontSynth::~SoundFontSynth() { Shutdown(); }

bool SoundFontSynth::FindDevices(std::string& audioOutDeviceName, bool& nameReplaced)
{
    return UseDevices(BuildAudioDeviceList(ListRawAudioDevices(), &TrialOpen), audioOutDeviceName, nameReplaced);
}

bool SoundFontSynth::UseDevices(std::vector<TAudioDevice> devices, std::string& audioOutDeviceName, bool& nameReplaced)
{
    devices_ = std::move(devices);
    const int chosen = ChooseAudioDevice(devices_, audioOutDeviceName, nameReplaced);
    if (chosen < 0)
        return false;
    AudioOutDeviceID = devices_[std::size_t(chosen)].DeviceID;
    return true;
}

std::string SoundFontSynth::SetupAudio()
{
    AudioPlaying = false;
    const auto it = std::find_if(devices_.begin(), devices_.end(),
                                 [this](const TAudioDevice& d) { return d.DeviceID == AudioOutDeviceID; });
    if (it == devices_.end())
        return "Failed to init selected audio device: " + BackendErrorText(lang_, "RtAudioError::INVALID_DEVICE");

    // A new stream, a new push stream: the old ones (a device switch) go once this one runs.
    auto output = std::make_unique<AudioOutput>();
    const std::uint32_t wanted = ChooseDeviceSampleRate(it->Raw);
    const std::string error = output->Open(it->Raw, wanted, kRequestedBlockFrames, &Fill, this, "Lyravane 2", lang_);
    if (!error.empty())
        return "Failed to init selected audio device: " + error;
    const AudioStreamInfo& info = output->Info();
    const std::uint32_t rate = info.SampleRate ? info.SampleRate : wanted;

    // The device takes one block per callback; the push stream holds that block and one more in
    // reserve, so the player's 1 ms slices may come a block late without a gap.
    AudioUpdatePeriod = FramesToMs(info.BlockFrames, rate);
    AudioMinBuffer = AudioUpdatePeriod;
    AudioLatencyTime = FramesToMs(info.LatencyFrames, rate);
    AudioBufferTime = AudioBufferTimeFor(AudioUpdatePeriod, AudioMinBuffer);
    audioTotalLatencyTime_ = AudioBufferTime + AudioLatencyTime;
    DeviceSampleRate = rate;
    AudioLatencyBytes = AudioLatencyBytesFor(AudioBufferTime, rate);
    AudioLatencySamples = AudioLatencyBytes / 8;
    AudioHintString = AudioHintText(AudioMinBuffer, AudioLatencyTime, AudioUpdatePeriod, AudioBufferTime, rate);

    // Four seconds of room: far more than the buffer, so only a stalled device fills it.
    auto ring = std::make_unique<SpscRing>(std::size_t(rate) * 4);
    ring->PushSilence(AudioLatencySamples);
    {
        std::lock_guard lock(instrumentMutex_);
        if (output_)
            output_->Close();
        output_ = std::move(output);
        ring_ = std::move(ring);
    }
    const std::string startError = output_->Start(lang_);
    if (!startError.empty())
        return "Error playing mixer stream: " + startError;
    AudioPlaying = true;
    return {};
}

std::unique_ptr<FluidInstrument> SoundFontSynth::PrepareInstrument(const SynthConfig& config,
                                                                   const std::string& soundFont, Language lang,
                                                                   std::string& error)
{
    auto instrument = std::make_unique<FluidInstrument>(config);
    error = instrument->LoadSoundFont(soundFont, lang);
    if (!error.empty())
        return nullptr;
    return instrument;
}

void SoundFontSynth::InstallInstrument(std::unique_ptr<FluidInstrument> instrument)
{
    if (!instrument)
        return;
    {
        std::lock_guard lock(instrumentMutex_);
        if (instrument_)
            instrument->CopyChannelStateFrom(*instrument_);
        instrument->SetGain(config_.Gain);
        instrument->SetReverb(config_.Reverb);
        instrument->SetChorus(config_.Chorus);
        instrument_.swap(instrument);
        loaded_ = true;
    }
    // The old instrument is freed here, outside the lock.
}

std::string SoundFontSynth::LoadSoundFont(const std::string& path)
{
    SynthConfig config = Config();
    config.SampleRate = DeviceSampleRate;
    std::string error;
    auto instrument = PrepareInstrument(config, path, lang_, error);
    if (!instrument)
        return error;
    InstallInstrument(std::move(instrument));
    return {};
}

std::string SoundFontSynth::SwitchAudioDevice(std::int32_t newAudioDeviceID)
{
    if (AudioPlaying) {
        AudioPlaying = false;
        if (output_)
            output_->Stop();
    }
    const std::int32_t old = AudioOutDeviceID;
    AudioOutDeviceID = newAudioDeviceID;
    const std::uint32_t oldRate = DeviceSampleRate;
    const std::string error = SetupAudio();
    if (!error.empty()) {
        AudioOutDeviceID = old;
        return error;
    }
    // Another rate needs an instrument made for it; the SoundFont is loaded again.
    if (DeviceSampleRate != oldRate && VSTiLoaded()) {
        const std::string path = SoundFontPath();
        if (!path.empty())
            return LoadSoundFont(path);
    }
    return {};
}

void SoundFontSynth::SetGain(double gain)
{
    std::lock_guard lock(instrumentMutex_);
    config_.Gain = gain;
    if (instrument_)
        instrument_->SetGain(gain);
}

void SoundFontSynth::SetReverb(bool on)
{
    std::lock_guard lock(instrumentMutex_);
    config_.Reverb = on;
    if (instrument_)
        instrument_->SetReverb(on);
}

void SoundFontSynth::SetChorus(bool on)
{
    std::lock_guard lock(instrumentMutex_);
    config_.Chorus = on;
    if (instrument_)
        instrument_->SetChorus(on);
}

SynthConfig SoundFontSynth::Config() const
{
    std::lock_guard lock(instrumentMutex_);
    return config_;
}

std::string SoundFontSynth::SoundFontPath() const
{
    std::lock_guard lock(instrumentMutex_);
    return instrument_ ? instrument_->SoundFontPath() : std::string();
}

void SoundFontSynth::Shutdown()
{
    {
        std::unique_ptr<FluidInstrument> gone;
        {
            std::lock_guard lock(instrumentMutex_);
            loaded_ = false;
            gone = std::move(instrument_);
        }
    }
    if (AudioPlaying) {
        AudioPlaying = false;
        if (output_)
            output_->Stop();
    }
    std::unique_ptr<AudioOutput> output;
    std::unique_ptr<SpscRing> ring;
    {
        std::lock_guard lock(instrumentMutex_);
        output = std::move(output_);
        ring = std::move(ring_);
    }
    if (output)
        output->Close(); // the callback has ended before the push stream goes
    ring.reset();
}

void SoundFontSynth::SendMidiData(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    std::lock_guard lock(instrumentMutex_);
    if (instrument_)
        instrument_->Send(status, data1, data2);
}

void SoundFontSynth::SendSysex(const std::uint8_t* bytes, std::size_t length)
{
    std::lock_guard lock(instrumentMutex_);
    if (instrument_)
        instrument_->Sysex(bytes, length);
}

void SoundFontSynth::PutNewData(int bytesToPut)
{
    if (!AudioPlaying.load(std::memory_order_acquire) || bytesToPut <= 0)
        return;
    const std::size_t frames = std::min<std::size_t>(std::size_t(bytesToPut) / 8, kMaxSliceFrames);
    std::lock_guard lock(instrumentMutex_);
    if (!instrument_ || !ring_)
        return;
    instrument_->Render(slice_.get(), frames);
    const std::size_t pushed = ring_->Push(slice_.get(), frames);
    if (pushed < frames)
        DroppedFrames.fetch_add(frames - pushed, std::memory_order_relaxed);
}

void SoundFontSynth::DiscardOneSecond()
{
    std::size_t left = DeviceSampleRate.load();
    while (left > 0) {
        const std::size_t n = std::min(left, kMaxSliceFrames);
        instrument_->Render(slice_.get(), n);
        left -= n;
    }
}

void SoundFontSynth::PrepareStart()
{
    std::lock_guard lock(instrumentMutex_);
    // What the instrument still holds from before (a tail cut short) is rendered and thrown
    // away, and the push stream starts again from its priming silence.
    if (instrument_)
        DiscardOneSecond();
    if (ring_) {
        ring_->DropQueued();
        ring_->PushSilence(AudioLatencySamples);
    }
}

std::size_t SoundFontSynth::QueuedFrames() const
{
    std::lock_guard lock(instrumentMutex_);
    return ring_ ? ring_->QueuedFrames() : 0;
}

void SoundFontSynth::Fill(float* out, unsigned frames, void* user)
{
    auto* self = static_cast<SoundFontSynth*>(user);
    // The ring is replaced only while no stream runs, so reading the pointer here is safe.
    SpscRing* ring = self->ring_.get();
    const std::size_t got = ring ? ring->Pop(out, frames) : 0;
    if (got < frames) {
        std::memset(out + got * 2, 0, (frames - got) * 2 * sizeof(float));
        if (self->player_.load(std::memory_order_relaxed) && got > 0)
            self->Underruns.fetch_add(1, std::memory_order_relaxed);
    }
    self->CallbackCount.fetch_add(1, std::memory_order_relaxed);
    if (TMidiPlayer* player = self->player_.load(std::memory_order_acquire))
        player->OnAudioBlockMixed();
}

} // namespace lv
