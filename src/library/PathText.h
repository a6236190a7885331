#pragma once
// Paths as the library keeps them (the system's bytes) and as people read them (UTF-8).
#include <filesystem>
#include <string>
#include <string_view>

namespace lv::library {

// The path's bytes as the system names the file; they open it again unchanged.
std::string PathBytes(const std::filesystem::path& path);
std::filesystem::path PathFromBytes(std::string_view bytes);

// The path for showing and searching: UTF-8 as it is; a name in an old code page (no valid
// UTF-8) read as Windows-1252, the code page such names most often come from.
std::string DisplayPath(std::string_view bytes);

// The file name without folder and extension, for showing.
std::string DisplayFileStem(std::string_view pathBytes);

} // namespace lv::library
