#pragma once
// Names of the sounds a channel uses: General MIDI names, GM and XG drum kits, and the
// voice lists of two arranger keyboards, loaded from TAB-separated data files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

struct TPatch {
    std::int8_t Ctrl00 = 0; // bank select MSB
    std::int8_t Ctrl32 = 0; // bank select LSB
    std::string Name;
    std::int8_t Patch = 0;  // program 0-127
};

class PatchTables {
public:
    // Builds the fixed tables; the voice tables start empty.
    PatchTables();

    // Voice-list text: lines of name, MSB, LSB, program (TAB-separated, optional 5th field).
    // Tyros3 lists count programs from 1, Tyros4 lists from 0.
    void LoadTyros3(std::string_view text);
    void LoadTyros4(std::string_view text);

    // Looks for "tyros3-voices.tsv" and "tyros4-voices.tsv" in each folder in turn; the first
    // readable file of each name wins. Missing or unreadable files leave that table empty.
    void LoadVoiceFiles(const std::vector<std::string>& folders);

    std::string PatchName(std::uint8_t lCtrl00, std::uint8_t lCtrl32, std::uint8_t lPatch) const;
    std::string DrumName(std::uint8_t lCtrl00, std::uint8_t lCtrl32, std::uint8_t lPatch) const;
    std::string Tyros3PatchName(std::uint8_t lCtrl00, std::uint8_t lCtrl32, std::uint8_t lPatch) const;
    std::string Tyros4PatchName(std::uint8_t lCtrl00, std::uint8_t lCtrl32, std::uint8_t lPatch) const;

    std::array<std::string, 129> Map;
    std::vector<TPatch> Drums_GM;
    std::vector<TPatch> Drums_XG;
    std::vector<TPatch> YamahaTyros3;
    std::int32_t YamahaTyros3Elm = 0;
    std::vector<TPatch> YamahaTyros4;
    std::int32_t YamahaTyros4Elm = 0;
};

} // namespace lv
