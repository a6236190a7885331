#pragma once
// The media module's session on the system's outputs, the SoundFont search, and the synthesizer
// as a destination.
#include <cstdint>
#include <memory>
#include <string>

#include "PlaybackSession.h"
#include "util/Language.h"

namespace lvcli {

// The folder of the program file.
std::string ProgramFolder();

// The SoundFont to use: `given` alone when the user named one (--soundfont), else the search
// list (the fixed places, then data/soundfonts/ beside the program). Empty when none exists.
std::string ChooseSoundFont(const std::string& given);

// A session on the system's MIDI ports, its ports looked up; `lookAheadMs` for the outputs that
// place messages at their time.
std::unique_ptr<lv::PlaybackSession> MakeSession(lv::Language lang, std::int64_t lookAheadMs = lv::kDefaultLookAheadMs);

#ifdef LYRA_HAVE_SYNTH
// An audio device opens and a SoundFont is found: `ports` lists the synthesizer.
bool SynthesizerAvailable();

struct SynthOptions {
    std::string soundFont;   // empty: the search list
    std::string audioDevice; // empty: the first device in list order
    bool reverb = true, chorus = true;
};
// Sets the session's synthesizer up on its audio device with its SoundFont and makes it the
// destination. Messages to stderr; 0 on success, 2 when the synthesizer cannot play.
int UseSynthesizer(lv::PlaybackSession& session, const SynthOptions& options);
#endif

} // namespace lvcli
