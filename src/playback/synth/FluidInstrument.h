#pragma once
// One FluidSynth synthesizer with one SoundFont: takes MIDI messages and renders stereo float
// audio on demand. The real-time engine and the offline renderer both use it, set up the same.
//
// Threading: not thread-safe by itself. The engine calls it from one thread at a time (under its
// own lock); the offline renderer from one thread only. Loading a SoundFont takes a while and
// is done on a fresh instance before it goes into use.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "util/Language.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace lv {

struct SynthConfig {
    double SampleRate = 44100;
    bool Reverb = true;   // setting SynthReverb
    bool Chorus = true;   // setting SynthChorus
    double Gain = 1.0;    // the volume curve's gain; 1.0 is the synthesizer's own level
    // Offline rendering: samples of a preset are read when a program first uses it, and the
    // SoundFont is not locked in memory. The real-time path loads everything up front, so
    // nothing is read from disk or allocated while playing.
    bool Offline = false;
};

// The synthesizer's own output level at gain 1.0 (FluidSynth's default, which leaves room for
// many voices at once).
inline constexpr double kSynthBaseGain = 0.2;

class FluidInstrument {
public:
    explicit FluidInstrument(const SynthConfig& config);
    ~FluidInstrument();
    FluidInstrument(const FluidInstrument&) = delete;
    FluidInstrument& operator=(const FluidInstrument&) = delete;

    // Loads the SoundFont; an empty result means success, else the message for the user
    // ("File not found", "Not a SoundFont file", or the back end's error).
    std::string LoadSoundFont(const std::string& path, Language lang);
    bool Loaded() const { return sfontId_ >= 0; }
    const std::string& SoundFontPath() const { return path_; }

    // One channel message (status with its data bytes; running status is not accepted).
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // One system-exclusive message, with or without its F0 and F7 framing.
    void Sysex(const std::uint8_t* bytes, std::size_t length);
    // Renders `frames` interleaved stereo frames into `out`. Allocates nothing.
    void Render(float* out, std::size_t frames);

    void SetGain(double gain);
    void SetReverb(bool on);
    void SetChorus(bool on);
    // Takes over another instrument's programs, controllers and pitch bends, so a SoundFont
    // changed in mid-song keeps the song's sounds.
    void CopyChannelStateFrom(FluidInstrument& other);
    int ActiveVoices() const;
    double SampleRate() const { return rate_; }

    // FluidSynth renders in blocks of this many frames: an event takes effect at the next block.
    static constexpr int kBlockFrames = 64;

private:
    struct Deleter {
        void operator()(_fluid_hashtable_t* s) const;
        void operator()(_fluid_synth_t* s) const;
    };
    std::unique_ptr<_fluid_hashtable_t, Deleter> settings_;
    std::unique_ptr<_fluid_synth_t, Deleter> synth_;
    int sfontId_ = -1;
    std::string path_;
    double rate_ = 44100;
};

// The last error FluidSynth logged on this thread (it logs instead of returning reasons).
std::string LastFluidError();

} // namespace lv
