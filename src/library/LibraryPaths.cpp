/*
 * Builds the per-user data folder from environment variables alone, by platform, and the default
 * library file inside it; an empty result means no base folder was found.
 */
#include "library/LibraryPaths.h"

#include <cstdlib>

namespace lv::library {
namespace {

constexpr const char* kOrganisation = "Veltrano";
constexpr const char* kApplication = "Lyravane 2";

// An unset variable reads as empty, so callers only test for emptiness.
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string AppDataFolder()
{
    std::string base;
#if defined(_WIN32)
    base = Env("APPDATA");
#elif defined(__APPLE__)
    if (const std::string home = Env("HOME"); !home.empty())
        base = home + "/Library/Application Support";
#else
    // XDG_DATA_HOME wins when set; otherwise HOME plus .local/share, as the XDG base directory
    // rules give.
    base = Env("XDG_DATA_HOME");
    if (base.empty())
        if (const std::string home = Env("HOME"); !home.empty())
            base = home + "/.local/share";
#endif
    if (base.empty())
        return {};
    return base + "/" + kOrganisation + "/" + kApplication;
}

std::string DefaultLibraryFile()
{
    const std::string folder = AppDataFolder();
    return folder.empty() ? std::string() : folder + "/" + kLibraryFileName;
}

} // namespace lv::library
