#pragma once
// The fixed name tables behind PatchTables (General MIDI names and drum kits).
#include <array>
#include <cstdint>
#include <vector>

namespace lv::patchdata {

struct KitEntry {
    std::int8_t Patch;
    const char* Name;
};

extern const std::array<const char*, 128> kGeneralMidiNames;
extern const std::vector<KitEntry> kGeneralMidiKits;
extern const std::vector<KitEntry> kXgKits;

} // namespace lv::patchdata
