/*
 * Turns bank-select and program numbers into sound names. The constructor copies the fixed General
 * MIDI names and the GM and XG kit lists into the public tables. LoadTyros3 and LoadTyros4 replace
 * the two keyboard voice tables with rows parsed from TAB-separated text, and LoadVoiceFiles feeds
 * them from the first readable file of each name. The lookups search these tables linearly, so
 * they see whatever the latest load stored. When nothing matches, they fall back to "-", the
 * General MIDI name or the first kit.
 */
#include "song/PatchTables.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "song/PatchTablesData.h"

namespace lv {
namespace {

constexpr const char* kNone = "-";
constexpr const char* kTyros3File = "tyros3-voices.tsv";
constexpr const char* kTyros4File = "tyros4-voices.tsv";

// Only spaces and carriage returns are stripped, from both ends; for example " 12\r" becomes "12".
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A bank or program number of a voice list; anything but a plain decimal is refused.
bool ParseNumber(std::string_view text, int& value)
{
    text = TrimBlanks(text);
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requiring ptr == end refuses trailing text: "12a" parses 12 but fails. A leading '-' is
    // accepted here and is dropped later by the 0-127 range check.
    return ec == std::errc() && ptr == end;
}

// One table from the voice-list text. Rows need the name and three numbers; a row that lacks
// the program or whose numbers are not valid MIDI values (0-127 after the program offset) is
// left out rather than stored wrapped into a wrong bank.
std::vector<TPatch> ParseVoiceList(std::string_view text, int programOffset)
{
    std::vector<TPatch> rows;
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") // a BOM from a Windows editor
        text.remove_prefix(3);
    while (!text.empty()) {
        // The last line need not end in '\n': npos takes the rest and empties text, which ends the
        // loop.
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        // At most four fields are split off, and anything after the fourth TAB (the optional 5th
        // field) is never looked at. A line with fewer than four fields, an empty one included, is
        // skipped.
        std::string_view pieces[4];
        int count = 0;
        std::string_view rest = line;
        while (count < 4) {
            std::size_t tab = rest.find('\t');
            pieces[count++] = rest.substr(0, tab);
            if (tab == std::string_view::npos)
                break;
            rest = rest.substr(tab + 1);
        }
        if (count < 4)
            continue;
        int msb = 0, lsb = 0, program = 0;
        if (!ParseNumber(pieces[1], msb) || !ParseNumber(pieces[2], lsb) ||
            !ParseNumber(pieces[3], program))
            continue;
        // With offset 1 (Tyros3), a listed program "1" is stored as 0, and a listed 0 becomes -1,
        // so the check below drops that row.
        program -= programOffset;
        if (msb < 0 || msb > 127 || lsb < 0 || lsb > 127 || program < 0 || program > 127)
            continue;
        TPatch row;
        row.Name = std::string(pieces[0]);
        row.Ctrl00 = static_cast<std::int8_t>(msb);
        row.Ctrl32 = static_cast<std::int8_t>(lsb);
        row.Patch = static_cast<std::int8_t>(program);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The voice tables only hold values 0-127, so an argument of 128 or more never matches.
const TPatch* FindVoice(const std::vector<TPatch>& table, std::uint8_t msb, std::uint8_t lsb,
                        std::uint8_t program)
{
    if (msb > 127 || lsb > 127 || program > 127)
        return nullptr;
    // This is a linear search, so when a list repeats a bank/program triple, the first row wins.
    for (const TPatch& row : table)
        if (row.Ctrl00 == msb && row.Ctrl32 == lsb && row.Patch == program)
            return &row;
    return nullptr;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out)
{
    std::error_code ec;
    // With an error_code, a missing path or a folder gives false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The file is read in binary, so '\r' bytes reach the parser, which strips them itself.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

PatchTables::PatchTables()
{
    // The name list has 128 entries, so Map's slot 128 stays empty.
    for (std::size_t i = 0; i < patchdata::kGeneralMidiNames.size(); ++i)
        Map[i] = patchdata::kGeneralMidiNames[i];
    auto kits = [](const std::vector<patchdata::KitEntry>& source) {
        std::vector<TPatch> table;
        for (const auto& entry : source) {
            TPatch kit;
            kit.Patch = entry.Patch;
            kit.Name = entry.Name;
            table.push_back(std::move(kit));
        }
        return table;
    };
    Drums_GM = kits(patchdata::kGeneralMidiKits);
    Drums_XG = kits(patchdata::kXgKits);
}

void PatchTables::LoadTyros3(std::string_view text)
{
    YamahaTyros3 = ParseVoiceList(text, 1);
    YamahaTyros3Elm = static_cast<std::int32_t>(YamahaTyros3.size());
}

void PatchTables::LoadTyros4(std::string_view text)
{
    YamahaTyros4 = ParseVoiceList(text, 0);
    YamahaTyros4Elm = static_cast<std::int32_t>(YamahaTyros4.size());
}

void PatchTables::LoadVoiceFiles(const std::vector<std::string>& folders)
{
    // If no non-empty folder yields a readable file, the table is loaded from empty text, which
    // clears it.
    auto load = [&folders](const char* fileName, auto&& store) {
        std::string text;
        for (const std::string& folder : folders) {
            if (folder.empty())
                continue;
            if (ReadWholeFile(std::filesystem::path(folder) / fileName, text)) {
                store(text);
                return;
            }
        }
        store(std::string_view{});
    };
    load(kTyros3File, [this](std::string_view text) { LoadTyros3(text); });
    load(kTyros4File, [this](std::string_view text) { LoadTyros4(text); });
}

std::string PatchTables::PatchName(std::uint8_t lCtrl00, std::uint8_t lCtrl32,
                                   std::uint8_t lPatch) const
{
    // Map has a 129th slot, but programs 128 and above always get "-".
    if (lPatch >= 128)
        return kNone;
    // Bank 8 holds the keyboard's variation voices; General MIDI has no names for them.
    if (lCtrl00 == 8 && lCtrl32 < 128)
        if (const TPatch* voice = FindVoice(YamahaTyros3, lCtrl00, lCtrl32, lPatch))
            return voice->Name;
    // Any other bank, and a bank-8 voice missing from the Tyros3 table, falls back to the General
    // MIDI name; for example (0, 0, 0) gives "Piano 1".
    return Map[lPatch];
}

std::string PatchTables::DrumName(std::uint8_t lCtrl00, std::uint8_t /*lCtrl32*/,
                                  std::uint8_t lPatch) const
{
    // Bank MSB 127 selects the XG kits and any other MSB the GM ones; the LSB plays no part.
    const std::vector<TPatch>& kits = lCtrl00 == 127 ? Drums_XG : Drums_GM;
    for (const TPatch& kit : kits)
        if (lPatch <= 127 && kit.Patch == lPatch)
            return kit.Name;
    // An unlisted kit number gives the first kit's name; for example, GM program 3 gives
    // "Standard". The result is "-" only when the table is empty.
    return kits.empty() ? std::string(kNone) : kits.front().Name;
}

std::string PatchTables::Tyros3PatchName(std::uint8_t lCtrl00, std::uint8_t lCtrl32,
                                         std::uint8_t lPatch) const
{
    const TPatch* voice = FindVoice(YamahaTyros3, lCtrl00, lCtrl32, lPatch);
    // Unlike PatchName, there is no General MIDI fallback here: an unknown voice or an empty table
    // gives "-".
    return voice ? voice->Name : kNone;
}

std::string PatchTables::Tyros4PatchName(std::uint8_t lCtrl00, std::uint8_t lCtrl32,
                                         std::uint8_t lPatch) const
{
    const TPatch* voice = FindVoice(YamahaTyros4, lCtrl00, lCtrl32, lPatch);
    return voice ? voice->Name : kNone;
}

} // namespace lv
