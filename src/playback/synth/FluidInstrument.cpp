/*
 * Wraps one FluidSynth synthesizer. The constructor turns a SynthConfig into FluidSynth settings
 * and builds the synth, and LoadSoundFont swaps in a single SoundFont. The other methods forward
 * MIDI messages, render audio, or change gain, reverb and chorus. FluidSynth errors reach callers
 * through a log handler, installed once per process, that stores each message in a per-thread
 * string read by LastFluidError.
 */
#include "FluidInstrument.h"

#include <fluidsynth.h>

#include <mutex>

#include "SoundFontSearch.h"
#include "SynthText.h"

namespace lv {
namespace {

// There is one copy per thread, so a message logged on one thread is never read as another
// thread's failure.
thread_local std::string tLastError;

// FluidSynth reports failures through its log. Errors are kept for the message the user sees;
// warnings and chatter are dropped so the command line stays clean.
void KeepError(int, const char* message, void*) { tLastError = message ? message : ""; }

void InstallLogHandlers()
{
    static std::once_flag once;
    // call_once installs the handlers a single time, even when instruments are built on several
    // threads at once.
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, KeepError, nullptr);
        fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

} // namespace

std::string LastFluidError() { return tLastError; }

void FluidInstrument::Deleter::operator()(_fluid_hashtable_t* s) const { delete_fluid_settings(s); }
void FluidInstrument::Deleter::operator()(_fluid_synth_t* s) const { delete_fluid_synth(s); }

FluidInstrument::FluidInstrument(const SynthConfig& config) : rate_(config.SampleRate)
{
    InstallLogHandlers();
    settings_.reset(new_fluid_settings());
    fluid_settings_t* s = settings_.get();
    fluid_settings_setnum(s, "synth.sample-rate", config.SampleRate);
    fluid_settings_setint(s, "synth.reverb.active", config.Reverb ? 1 : 0);
    fluid_settings_setint(s, "synth.chorus.active", config.Chorus ? 1 : 0);
    fluid_settings_setnum(s, "synth.gain", kSynthBaseGain * config.Gain);
    // The engine serialises every call itself; FluidSynth's own lock would only be taken twice.
    fluid_settings_setint(s, "synth.threadsafe-api", 0);
    fluid_settings_setint(s, "synth.dynamic-sample-loading", config.Offline ? 1 : 0);
    fluid_settings_setint(s, "synth.lock-memory", config.Offline ? 0 : 1);
    // If this fails, synth_ stays null and LoadSoundFont reports the logged error.
    synth_.reset(new_fluid_synth(s));
}

FluidInstrument::~FluidInstrument()
{
    synth_.reset(); // the synthesizer goes before its settings
    settings_.reset();
}

std::string FluidInstrument::LoadSoundFont(const std::string& path, Language lang)
{
    if (!synth_)
        return SoundFontLoadFailedText(lang, path, BackendErrorText(lang, "FLUID_FAILED", LastFluidError()));
    if (!IsRegularFile(path))
        return FileNotFoundText(path);
    if (!fluid_is_soundfont(path.c_str()))
        return NotASoundFontText(lang, path);
    // Cleared so that the text returned on failure comes from this load and not from an earlier
    // message.
    tLastError.clear();
    const int id = fluid_synth_sfload(synth_.get(), path.c_str(), 1);
    if (id == FLUID_FAILED)
        return SoundFontLoadFailedText(lang, path, BackendErrorText(lang, "FLUID_FAILED", LastFluidError()));
    // The new font is loaded before the old one is unloaded, so a failed load leaves the previous
    // SoundFont in place.
    if (sfontId_ >= 0)
        fluid_synth_sfunload(synth_.get(), unsigned(sfontId_), 1);
    sfontId_ = id;
    path_ = path;
    return {};
}

void FluidInstrument::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    fluid_synth_t* s = synth_.get();
    // The low nibble is the channel, 0 to 15, and the high nibble is the message kind; for
    // example, 0x93 is a note-on on channel 3.
    const int ch = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, ch, data1); break;
    case 0x90: fluid_synth_noteon(s, ch, data1, data2); break; // velocity 0 is a note-off
    case 0xA0: fluid_synth_key_pressure(s, ch, data1, data2); break;
    case 0xB0: fluid_synth_cc(s, ch, data1, data2); break;
    case 0xC0: fluid_synth_program_change(s, ch, data1); break;
    case 0xD0: fluid_synth_channel_pressure(s, ch, data1); break;
    // Pitch bend has 14 bits: data1 gives the low seven and data2 the high seven, so 0x00, 0x40
    // gives 8192, the centre.
    case 0xE0: fluid_synth_pitch_bend(s, ch, data1 | (data2 << 7)); break;
    default: break;
    }
}

void FluidInstrument::Sysex(const std::uint8_t* bytes, std::size_t length)
{
    // FluidSynth wants the message without its framing bytes.
    if (length > 0 && bytes[0] == 0xF0)
        ++bytes, --length;
    // For example, F0 7E 7F 09 01 F7 reaches FluidSynth as 7E 7F 09 01, and a message of only F0
    // F7 sends nothing.
    if (length > 0 && bytes[length - 1] == 0xF7)
        --length;
    if (length > 0)
        fluid_synth_sysex(synth_.get(), reinterpret_cast<const char*>(bytes), int(length), nullptr, nullptr, nullptr, 0);
}

void FluidInstrument::Render(float* out, std::size_t frames)
{
    // Left samples go to out at offset 0 and right samples at offset 1, each with stride 2, which
    // interleaves the frames in one buffer.
    fluid_synth_write_float(synth_.get(), int(frames), out, 0, 2, out, 1, 2);
}

void FluidInstrument::SetGain(double gain) { fluid_synth_set_gain(synth_.get(), float(kSynthBaseGain * gain)); }
void FluidInstrument::SetReverb(bool on) { fluid_synth_reverb_on(synth_.get(), -1, on ? 1 : 0); }
void FluidInstrument::SetChorus(bool on) { fluid_synth_chorus_on(synth_.get(), -1, on ? 1 : 0); }

int FluidInstrument::ActiveVoices() const { return fluid_synth_get_active_voice_count(synth_.get()); }

void FluidInstrument::CopyChannelStateFrom(FluidInstrument& other)
{
    fluid_synth_t* from = other.synth_.get();
    fluid_synth_t* to = synth_.get();
    for (int ch = 0; ch < 16; ++ch) {
        int sfont = 0, bank = 0, program = 0;
        if (fluid_synth_get_program(from, ch, &sfont, &bank, &program) == FLUID_OK) {
            fluid_synth_bank_select(to, ch, bank);
            fluid_synth_program_change(to, ch, program);
        }
        // The loop leaves out controller 0 and controllers 120 and up, so bank select and channel
        // mode messages are not copied; the bank comes from the program query above.
        for (int cc = 1; cc < 120; ++cc) {
            // Bank select, data entry and parameter numbers are no state to repeat.
            if (cc == 6 || cc == 32 || cc == 38 || (cc >= 96 && cc <= 101))
                continue;
            int value = 0;
            if (fluid_synth_get_cc(from, ch, cc, &value) == FLUID_OK)
                fluid_synth_cc(to, ch, cc, value);
        }
        int bend = 8192;
        if (fluid_synth_get_pitch_bend(from, ch, &bend) == FLUID_OK)
            fluid_synth_pitch_bend(to, ch, bend);
    }
}

} // namespace lv
