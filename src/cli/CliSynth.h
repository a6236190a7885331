#pragma once
// The software synthesizer from the command line: where the SoundFont is looked for, whether the
// synthesizer can be a destination, and playing a song through it.
#include <cstdint>
#include <string>

#include "song/Song.h"
#include "util/Language.h"

namespace lvcli {

// The SoundFont to use: `given` alone when the user named one (--soundfont), else the search
// list (the fixed places, then data/soundfonts/ beside the program). Empty when none exists.
std::string ChooseSoundFont(const std::string& given);

#ifdef LYRA_HAVE_SYNTH
// An audio device opens and a SoundFont is found: `ports` lists the synthesizer.
bool SynthesizerAvailable();

struct SynthPlayOptions {
    std::string soundFont;   // empty: the search list
    std::string audioDevice; // empty: the first device in list order
    std::int32_t from = 0, to = -1;
    bool reverb = true, chorus = true;
    int transpose = 0, tempo = 100;
};
// Plays through the synthesizer until the end, --to or a signal, then renders the 3.5 s tail.
// Messages to stderr; 0 on success, 2 when the synthesizer cannot play.
int PlayToSynth(lv::Song& song, const SynthPlayOptions& options, lv::Language lang);
#endif

} // namespace lvcli
