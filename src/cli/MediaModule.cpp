// Loading the media module (CliMedia.h) beside the program, once, when a command needs it.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>

#include "CliMedia.h"

namespace lvcli {

const MediaCalls* Media()
{
    static const MediaCalls* calls = [] () -> const MediaCalls* {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string path = (ec ? std::filesystem::path(".") : exe.parent_path()) / "liblyravane-cli-media.so";
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::cerr << "Cannot load " << path << ": " << dlerror() << '\n';
            return nullptr;
        }
        using Entry = const MediaCalls* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(module, "LyravaneCliMedia"));
        if (!entry) {
            std::cerr << path << " is not this program's media module\n";
            return nullptr;
        }
        return entry(); // the module stays loaded for the rest of the run
    }();
    return calls;
}

} // namespace lvcli
