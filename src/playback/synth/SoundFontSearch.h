#pragma once
// Where the synthesizer looks for its SoundFont, and the name a SoundFont gives itself.
//
// Threading: any thread; no shared state.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lv {

// The fixed places of a General MIDI SoundFont on this platform, in search order.
const std::vector<std::string>& FixedSoundFontPaths();

// The search list: the setting SoundFontFile (when not empty), the fixed places, then every
// .sf2 and .sf3 file of each folder in `folders` (by name).
std::vector<std::string> SoundFontCandidates(const std::string& soundFontFile, const std::vector<std::string>& folders);

// The folders beside the program that may hold SoundFonts: data/soundfonts beside the program
// file, then the source tree's data folder (a build that has not been installed).
std::vector<std::string> SoundFontFolders(const std::string& programFolder);

// The SoundFont the synthesizer uses: the setting when it names one, else the first of the
// search list that exists. Empty when there is none.
std::string ChooseSoundFont(const std::string& soundFontFile, const std::string& programFolder);

// The first candidate that `exists` (a regular file); empty when none does.
std::string FindSoundFont(const std::vector<std::string>& candidates,
                          const std::function<bool(const std::string&)>& exists);
bool IsRegularFile(const std::string& path);

// The SoundFont's own name (its INAM chunk), or nullopt for a file that is not a RIFF "sfbk".
std::optional<std::string> ReadSoundFontName(const std::string& path);

} // namespace lv
