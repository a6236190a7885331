/*
 * Builds the list of voice-list folders from the environment's values, the user's folder before
 * the program's own.
 */
#include "document/DataFolders.h"

#include <cstdlib>

namespace lv {

std::vector<std::string> VoiceFolders(const char* xdgDataHome, const char* home, const std::string& programData)
{
    std::vector<std::string> folders;
    // An empty value counts as unset, so XDG_DATA_HOME="" falls back to HOME; with neither set
    // only the program's folder is listed.
    if (xdgDataHome && *xdgDataHome)
        folders.push_back(std::string(xdgDataHome) + "/lyravane/voices");
    else if (home && *home)
        folders.push_back(std::string(home) + "/.local/share/lyravane/voices");
    folders.push_back(programData + "/voices");
    return folders;
}

std::vector<std::string> VoiceFolders(const std::string& programData)
{
    return VoiceFolders(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), programData);
}

} // namespace lv
