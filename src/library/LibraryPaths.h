#pragma once
// Where the library lives when nobody says otherwise: the window's data folder (what Qt calls
// AppDataLocation for organisation "Veltrano" and application "Lyravane 2"), found without Qt
// so the command-line program shares the window's library.
#include <string>

namespace lv::library {

inline constexpr const char* kLibraryFileName = "library.sqlite3";

// The data folder; empty when the environment names no home.
std::string AppDataFolder();

// AppDataFolder() + "/library.sqlite3"; empty when there is no data folder.
std::string DefaultLibraryFile();

} // namespace lv::library
