/*
 * Builds an ordered list of SoundFont paths, picks the first one that passes an existence test,
 * and reads a SoundFont's own name from its RIFF data. The list is the given file when it is not
 * empty, then the fixed paths, then the .sf2 and .sf3 files of each folder sorted by path.
 * ChooseSoundFont passes IsRegularFile as the test to FindSoundFont.
 */
#include "SoundFontSearch.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace lv {

const std::vector<std::string>& FixedSoundFontPaths()
{
    static const std::vector<std::string> paths{
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
    };
    return paths;
}

std::vector<std::string> SoundFontFolders(const std::string& programFolder)
{
    // The second folder is the literal joined to LYRA_DATA_DIR, which is fixed at build time.
    return {programFolder + "/data/soundfonts", LYRA_DATA_DIR "/soundfonts"};
}

std::string ChooseSoundFont(const std::string& soundFontFile, const std::string& programFolder)
{
    return FindSoundFont(SoundFontCandidates(soundFontFile, SoundFontFolders(programFolder)), &IsRegularFile);
}

std::vector<std::string> SoundFontCandidates(const std::string& soundFontFile, const std::vector<std::string>& folders)
{
    std::vector<std::string> out;
    if (!soundFontFile.empty())
        out.push_back(soundFontFile);
    out.insert(out.end(), FixedSoundFontPaths().begin(), FixedSoundFontPaths().end());
    for (const std::string& folder : folders) {
        std::vector<std::string> found;
        std::error_code ec;
        // A missing or unreadable folder sets ec and ends that folder's scan without throwing;
        // entries already found are kept.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string ext = it->path().extension().string();
            // The extension is lower-cased so that .SF2 also matches.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (ext == ".sf2" || ext == ".sf3")
                found.push_back(it->path().string());
        }
        std::sort(found.begin(), found.end());
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string FindSoundFont(const std::vector<std::string>& candidates,
                          const std::function<bool(const std::string&)>& exists)
{
    for (const std::string& c : candidates)
        if (exists(c))
            return c;
    return {};
}

namespace {

std::uint32_t Le32(const char* p)
{
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8
           | std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

} // namespace

std::optional<std::string> ReadSoundFontName(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[12];
    // Returns nullopt only when the first 12 bytes are not a RIFF header of form sfbk; every later
    // failure gives an empty name.
    if (!in.read(head, 12) || std::string(head, 4) != "RIFF" || std::string(head + 8, 4) != "sfbk")
        return std::nullopt;
    // The INFO list comes first; its chunks are small, so a few kilobytes hold the name.
    char list[12];
    if (!in.read(list, 12) || std::string(list, 4) != "LIST" || std::string(list + 8, 4) != "INFO")
        return std::string();
    // The list size is capped at 65536, and the 4 bytes of the INFO tag are taken off; a size of
    // 100 leaves 96 bytes of chunks.
    std::uint32_t left = std::min<std::uint32_t>(Le32(list + 4), 1u << 16);
    left = left >= 4 ? left - 4 : 0;
    while (left >= 8) {
        char chunk[8];
        if (!in.read(chunk, 8))
            break;
        const std::uint32_t size = Le32(chunk + 4);
        // Chunks take an even number of bytes: a size of 11 uses 12 bytes, and with its 8-byte
        // header it takes 20 from left.
        const std::uint32_t padded = size + (size & 1);
        if (std::string(chunk, 4) == "INAM") {
            std::string name(std::min<std::uint32_t>(size, 256), '\0');
            in.read(name.data(), std::streamsize(name.size()));
            // Cuts the name at the first NUL; a name without one keeps every byte read, at most
            // 256.
            name.resize(std::min(name.find('\0'), name.size()));
            return name;
        }
        in.seekg(padded, std::ios::cur);
        if (padded + 8 > left)
            break;
        left -= padded + 8;
    }
    return std::string();
}

} // namespace lv
