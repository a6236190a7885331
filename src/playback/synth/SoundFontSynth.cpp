/*
 * Drives a FluidSynth instrument from the audio device's own callback. Start-up chooses a device
 * from a list, and SetupAudio opens a stream whose callback (Fill, then Process) renders one block
 * at a time. The GUI thread hands over instruments through atomics: a new one waits in pending_,
 * the callback swaps it in and parks the replaced one in retired_, and the GUI thread deletes that
 * on its next install or at Shutdown. Each callback publishes its block's start frame and
 * monotonic time under the clockSeq_ sequence counter, which NowNs reads. After the last queued
 * message, rendering goes on until the tail gate closes, and then the callback writes silence.
 */
#include "SoundFontSynth.h"

#include <algorithm>
#include <cstring>

#include "SynthText.h"
#include "song/MidiVocabulary.h"

namespace lv {
namespace {

// Nanoseconds per second, used to convert between device frames and the player's nanosecond time
// line.
constexpr std::int64_t kNsPerSecond = 1'000'000'000;

} // namespace

SoundFontSynth::SoundFontSynth(Language lang) : lang_(lang) {}

SoundFontSynth::~SoundFontSynth() { Shutdown(); }

bool SoundFontSynth::FindDevices(std::string& audioOutDeviceName, bool& nameReplaced)
{
    return UseDevices(BuildAudioDeviceList(ListRawAudioDevices(), &TrialOpen), audioOutDeviceName, nameReplaced);
}

bool SoundFontSynth::UseDevices(std::vector<TAudioDevice> devices, std::string& audioOutDeviceName, bool& nameReplaced)
{
    devices_ = std::move(devices);
    // A negative index means no device could be chosen; the list is kept even then.
    const int chosen = ChooseAudioDevice(devices_, audioOutDeviceName, nameReplaced);
    if (chosen < 0)
        return false;
    // The index refers to devices_, which was filled just before, so it is in range.
    AudioOutDeviceID = devices_[std::size_t(chosen)].DeviceID;
    return true;
}

void SoundFontSynth::StopStream()
{
    if (output_)
        output_->Close(); // the callback has returned for good once this returns
    // Once Close has returned, the output object can be destroyed without a callback still running
    // in it.
    output_.reset();
    streamRunning_ = false;
    AudioPlaying = false;
}

std::string SoundFontSynth::SetupAudio()
{
    // The selected ID is looked up before StopStream, so an ID that is not listed returns early
    // and leaves output_ as it is.
    const auto it = std::find_if(devices_.begin(), devices_.end(),
                                 [this](const TAudioDevice& d) { return d.DeviceID == AudioOutDeviceID; });
    if (it == devices_.end()) {
        AudioPlaying = false;
        return "Failed to init selected audio device: " + BackendErrorText(lang_, "RtAudioError::INVALID_DEVICE");
    }
    // A new stream: the old one (a device switch) goes first, so one callback at a time renders.
    StopStream();
    auto output = std::make_unique<AudioOutput>();
    const std::uint32_t wanted = ChooseDeviceSampleRate(it->Raw);
    const std::string error = output->Open(it->Raw, wanted, kRequestedBlockFrames, &Fill, this, "Lyravane 2", lang_);
    // The old stream is already stopped here, so after a failed open AudioPlaying stays false, as
    // StopStream left it.
    if (!error.empty())
        return "Failed to init selected audio device: " + error;
    const AudioStreamInfo& info = output->Info();
    // A reported rate of 0 falls back to the requested rate, so the figures below never divide by
    // zero.
    const std::uint32_t rate = info.SampleRate ? info.SampleRate : wanted;

    AudioUpdatePeriod = FramesToMs(info.BlockFrames, rate);
    AudioMinBuffer = AudioUpdatePeriod;
    AudioLatencyTime = FramesToMs(info.LatencyFrames, rate);
    AudioBufferTime = AudioBufferTimeFor(AudioUpdatePeriod, AudioMinBuffer);
    DeviceSampleRate = rate;
    AudioLatencyBytes = AudioLatencyBytesFor(AudioBufferTime, rate);
    // Eight bytes per frame: two channels of 4-byte floats, so for example 3528 bytes give 441
    // frames.
    AudioLatencySamples = AudioLatencyBytes / 8;
    AudioHintString = AudioHintText(AudioMinBuffer, AudioLatencyTime, AudioUpdatePeriod, AudioBufferTime, rate);
    // At least one frame, so the two-block limit in NowNs and StartDelayNs is never zero.
    blockFrames_ = std::max<std::uint32_t>(info.BlockFrames, 1);
    // The gate is rebuilt for the new rate while no callback runs, since the callback uses it
    // without locking.
    tail_ = TailGate(rate);

    // The clock goes on from where the last stream left it: the time line never goes back.
    clockSeq_.fetch_add(1, std::memory_order_acq_rel);
    blockStartFrames_.store(framesDone_, std::memory_order_relaxed);
    blockStartMonoNs_.store(MonotonicNs(), std::memory_order_relaxed);
    clockSeq_.fetch_add(1, std::memory_order_release);

    output_ = std::move(output);
    // Set before Start because the callback may run as soon as Start begins; from then on
    // InstallInstrument must hand instruments over through pending_.
    streamRunning_ = true;
    const std::string startError = output_->Start(lang_);
    if (!startError.empty()) {
        StopStream();
        return "Error playing mixer stream: " + startError;
    }
    AudioPlaying = true;
    return {};
}

std::unique_ptr<FluidInstrument> SoundFontSynth::PrepareInstrument(const SynthConfig& config,
                                                                   const std::string& soundFont, Language lang,
                                                                   std::string& error)
{
    auto instrument = std::make_unique<FluidInstrument>(config);
    // On a non-empty error the half-made instrument is destroyed with the unique_ptr, and the
    // caller gets null.
    error = instrument->LoadSoundFont(soundFont, lang);
    if (!error.empty())
        return nullptr;
    return instrument;
}

void SoundFontSynth::InstallInstrument(std::unique_ptr<FluidInstrument> instrument)
{
    // A null instrument changes nothing, and loaded_ is not touched.
    if (!instrument)
        return;
    // Kept so that SwitchAudioDevice can load the same file again at another rate.
    soundFontPath_ = instrument->SoundFontPath();
    // What the callback has let go of is freed here, on this thread.
    delete retired_.exchange(nullptr, std::memory_order_acq_rel);
    // With no stream there is no callback that could read instrument_, so the swap happens here:
    // channel state is copied, settings are applied and the old instrument is deleted at once.
    // With a stream running, any instrument still waiting in pending_ is replaced, and the one it
    // held is deleted.
    if (!streamRunning_) {
        FluidInstrument* old = instrument_.load(std::memory_order_acquire);
        if (old)
            instrument->CopyChannelStateFrom(*old);
        ApplySettings(*instrument);
        instrument_.store(instrument.release(), std::memory_order_release);
        delete old;
    } else {
        // A SoundFont changed while the stream runs: the callback takes it at its next block.
        delete pending_.exchange(instrument.release(), std::memory_order_acq_rel);
    }
    // True from the moment of install, even while the instrument still waits in pending_ for the
    // next block.
    loaded_ = true;
}

std::string SoundFontSynth::LoadSoundFont(const std::string& path)
{
    // Current gain, reverb and chorus at the rate of the open device.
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
    // The previous ID is restored when SetupAudio fails.
    const std::int32_t old = AudioOutDeviceID;
    const std::uint32_t oldRate = DeviceSampleRate;
    AudioOutDeviceID = newAudioDeviceID;
    const std::string error = SetupAudio();
    if (!error.empty()) {
        AudioOutDeviceID = old;
        return error;
    }
    // Another rate needs an instrument made for it; the SoundFont is loaded again.
    if (DeviceSampleRate != oldRate && VSTiLoaded() && !soundFontPath_.empty())
        return LoadSoundFont(soundFontPath_);
    // For example, a switch from 44100 to 48000 Hz reloads the SoundFont, while a switch to
    // another device at the same rate keeps the instrument.
    return {};
}

// Each setter stores its value and then increments settingsChanged_ with release order, so a
// callback that sees the new count also sees the value; the instrument itself is only touched by
// the callback.
void SoundFontSynth::SetGain(double gain)
{
    gain_ = gain;
    settingsChanged_.fetch_add(1, std::memory_order_release);
}

void SoundFontSynth::SetReverb(bool on)
{
    reverb_ = on;
    settingsChanged_.fetch_add(1, std::memory_order_release);
}

void SoundFontSynth::SetChorus(bool on)
{
    chorus_ = on;
    settingsChanged_.fetch_add(1, std::memory_order_release);
}

SynthConfig SoundFontSynth::Config() const
{
    SynthConfig c;
    c.SampleRate = DeviceSampleRate;
    c.Gain = gain_;
    c.Reverb = reverb_;
    c.Chorus = chorus_;
    return c;
}

std::string SoundFontSynth::SoundFontPath() const { return soundFontPath_; }

void SoundFontSynth::Shutdown()
{
    // The stream is stopped first, so no callback holds any of the three pointers when they are
    // deleted below.
    StopStream();
    loaded_ = false;
    delete pending_.exchange(nullptr);
    delete retired_.exchange(nullptr);
    delete instrument_.exchange(nullptr);
}

// Called on the GUI thread for an instrument not yet in use, or on the audio thread for the one in
// use.
void SoundFontSynth::ApplySettings(FluidInstrument& instrument)
{
    instrument.SetGain(gain_.load(std::memory_order_relaxed));
    instrument.SetReverb(reverb_.load(std::memory_order_relaxed));
    instrument.SetChorus(chorus_.load(std::memory_order_relaxed));
}

// ---- the device's time line ---------------------------------------------------------------------

std::int64_t SoundFontSynth::FramesToNs(std::int64_t frames) const
{
    const std::int64_t rate = DeviceSampleRate.load(std::memory_order_relaxed);
    // The whole seconds and the remainder are converted separately, so no intermediate exceeds
    // rate times 10^9; for example, 72000 frames at 48000 Hz give 1,000,000,000 + 24000·10^9/48000
    // = 1,500,000,000 ns.
    return frames / rate * kNsPerSecond + frames % rate * kNsPerSecond / rate;
}

std::int64_t SoundFontSynth::NsToFrames(std::int64_t ns) const
{
    const std::int64_t rate = DeviceSampleRate.load(std::memory_order_relaxed);
    // Rounds to the nearest frame. For example, 1.5 s at 44100 Hz gives 44100 + (5·10^8·44100 +
    // 5·10^8)/10^9 = 44100 + 22050 = 66150 frames.
    return ns / kNsPerSecond * rate + (ns % kNsPerSecond * rate + kNsPerSecond / 2) / kNsPerSecond;
}

std::int64_t SoundFontSynth::NowNs() const
{
    std::int64_t frames = 0, mono = 0;
    // A sequence-lock read: it spins while the counter is odd (a write is under way) and retries
    // if the counter changed during the two loads.
    for (;;) {
        const std::uint32_t before = clockSeq_.load(std::memory_order_acquire);
        if (before & 1u)
            continue;
        frames = blockStartFrames_.load(std::memory_order_relaxed);
        mono = blockStartMonoNs_.load(std::memory_order_relaxed);
        // Keeps the two loads before the second read of the counter, so a torn pair is always
        // detected.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (clockSeq_.load(std::memory_order_relaxed) == before)
            break;
    }
    // Between two callbacks the device's time runs on with the monotonic clock, but never past
    // two blocks: a device that stalls stops the time line rather than running away from it.
    const std::int64_t limit = FramesToNs(2 * std::int64_t(blockFrames_.load(std::memory_order_relaxed)));
    // With 512-frame blocks at 48000 Hz the extrapolation stops at 1024 frames, that is 21,333,333
    // ns past the block start.
    return FramesToNs(frames) + std::clamp<std::int64_t>(MonotonicNs() - mono, 0, limit);
}

std::int64_t SoundFontSynth::StartDelayNs() const
{
    // For example, 512-frame blocks at 48000 Hz give 21,333,333 ns.
    return FramesToNs(2 * std::int64_t(blockFrames_.load(std::memory_order_relaxed)));
}

std::int64_t SoundFontSynth::OutputLatencyNs() const { return std::int64_t(AudioBufferTime.load()) * kNsPerMs; }

// ---- the audio callback -------------------------------------------------------------------------

void SoundFontSynth::Fill(float* out, unsigned frames, void* user)
{
    // `user` is the `this` passed to AudioOutput::Open in SetupAudio.
    static_cast<SoundFontSynth*>(user)->Process(out, frames);
}

void SoundFontSynth::TakeNewInstrument()
{
    // The GUI thread frees the instrument given up last time before another can be given up.
    if (retired_.load(std::memory_order_acquire) != nullptr)
        return;
    // The exchange makes the callback the owner; the GUI thread can no longer delete this
    // instrument.
    FluidInstrument* fresh = pending_.exchange(nullptr, std::memory_order_acq_rel);
    if (!fresh)
        return;
    FluidInstrument* old = instrument_.load(std::memory_order_relaxed);
    if (old)
        fresh->CopyChannelStateFrom(*old);
    ApplySettings(*fresh);
    instrument_.store(fresh, std::memory_order_release);
    // The replaced instrument, or null, goes back for the GUI thread to free; while it waits, no
    // further swap happens.
    retired_.store(old, std::memory_order_release);
}

void SoundFontSynth::Process(float* out, unsigned frames)
{
    CallbackCount.fetch_add(1, std::memory_order_relaxed);
    // This block covers frames [framesDone_, framesDone_ + frames) on the device's time line.
    const std::int64_t blockStart = framesDone_;
    const std::int64_t blockEnd = blockStart + frames;
    clockSeq_.fetch_add(1, std::memory_order_acq_rel);
    blockStartFrames_.store(blockStart, std::memory_order_relaxed);
    blockStartMonoNs_.store(MonotonicNs(), std::memory_order_relaxed);
    // Updated every callback, so the NowNs limit follows the block size the device really uses.
    blockFrames_.store(frames, std::memory_order_relaxed);
    clockSeq_.fetch_add(1, std::memory_order_release);

    // The swap comes before the messages, so this block's messages already reach the new
    // instrument.
    TakeNewInstrument();
    FluidInstrument* instrument = instrument_.load(std::memory_order_acquire);
    const std::uint32_t changed = settingsChanged_.load(std::memory_order_acquire);
    // Applied once for each change of the counter, however many setters ran in between.
    if (instrument && changed != settingsApplied_) {
        ApplySettings(*instrument);
        settingsApplied_ = changed;
    }

    TakeBackQueue& queue = Queue();
    QueuedMessage m;
    unsigned rendered = 0;
    bool tookMessage = false;
    while (queue.Peek(m)) {
        const std::int64_t due = NsToFrames(m.DueNs);
        // The first message due at or after the block's end stops the loop and stays queued for a
        // later callback.
        if (due >= blockEnd)
            break;
        if (!queue.Confirm())
            continue; // taken back meanwhile
        tookMessage = true;
        // Without an instrument, due messages are still consumed and still restart the tail.
        if (!instrument)
            continue;
        // Everything before the message's frame is rendered first; a late one takes effect at
        // the earliest frame still to come.
        const unsigned at = unsigned(std::clamp<std::int64_t>(due - blockStart, rendered, frames));
        // Counted only when more than one block late: with blockStart 1000 and 256 frames, a
        // message due before frame 744.
        if (due < blockStart - std::int64_t(frames))
            LateMessages.fetch_add(1, std::memory_order_relaxed);
        if (at > rendered) {
            // Interleaved stereo, so frame `rendered` starts at float index rendered × 2.
            instrument->Render(out + std::size_t(rendered) * 2, at - rendered);
            rendered = at;
        }
        if (m.Length > 3 || m.Bytes[0] == midi::kSysEx || m.Bytes[0] == midi::kSysExEscape) {
            // The instrument only knows F0 messages: an escaped message goes with F0 in front.
            if (m.Bytes[0] == midi::kSysExEscape)
                m.Bytes[0] = midi::kSysEx;
            instrument->Sysex(m.Bytes, m.Length);
        } else {
            // Missing data bytes are sent as 0; for example, a two-byte program change goes out as
            // (status, program, 0).
            instrument->Send(m.Bytes[0], m.Length > 1 ? m.Bytes[1] : 0, m.Length > 2 ? m.Bytes[2] : 0);
        }
    }
    queue.CompleteCycle();

    // Any taken message reopens the gate and restarts the stop tail from zero.
    if (tookMessage) {
        rendering_.store(true, std::memory_order_relaxed);
        tail_.Reset();
    }
    if (instrument && rendering_.load(std::memory_order_relaxed)) {
        if (rendered < frames)
            instrument->Render(out + std::size_t(rendered) * 2, frames - rendered);
        RenderedBlocks.fetch_add(1, std::memory_order_relaxed);
        // Once the sound has died away (or the longest tail has passed) the stream idles until
        // the next message.
        tail_.Feed(out, frames);
        if (tail_.Closed())
            rendering_.store(false, std::memory_order_relaxed);
    } else {
        // Only reached with nothing rendered in this block, because rendering anything needs a
        // taken message, and that sets rendering_.
        std::memset(out, 0, std::size_t(frames) * 2 * sizeof(float));
    }
    // Advances on silent blocks too, so the time line keeps moving while the stream idles.
    framesDone_ = blockEnd;
}

} // namespace lv
