#pragma once
// Where the program looks for data files that a user may add or replace. The window and the
// command-line program both take their folders from here, so the two find the same files.
#include <string>
#include <vector>

namespace lv {

// The folders of the keyboard voice lists, in the order they are searched: the user's own
// ($XDG_DATA_HOME/lyravane/voices, or ~/.local/share/lyravane/voices when XDG_DATA_HOME is not
// set) first, so a full list there wins over the excerpt the program ships in
// `programData`/voices. `xdgDataHome` and `home` are the environment's values: nullptr or empty
// when unset.
std::vector<std::string> VoiceFolders(const char* xdgDataHome, const char* home, const std::string& programData);

// The same with this process's environment.
std::vector<std::string> VoiceFolders(const std::string& programData);

} // namespace lv
