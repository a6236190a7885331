// page_roundtrip [DIR] [MUTANTS]: save, then reopen, must give the same page. Opens every MIDI
// file of DIR (default: the shared real files) and MUTANTS mutated copies of each (default 40:
// bytes inside lyric events overwritten with control characters, marks, blanks and letters
// beyond ASCII, deterministic), saves each song that opens in format 0 and 1 as the program
// does, reopens the saved file and compares the page (as the text view shows it) and the lyrics
// encoding. Prints each difference and a summary; exit 0 when every page came back the same.
// A beat grid has no closing line break, and reading gives every page one: that is counted
// apart, not as a difference. Build: -DLYRA_BENCH=ON, target page_roundtrip.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "document/SongDocument.h"
#include "song/MidiError.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Offsets of the data bytes of lyric meta events (FF 05 len data), found by a plain scan.
std::vector<std::size_t> LyricDataOffsets(const std::string& bytes)
{
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != 0xFF || bytes[i + 1] != 0x05)
            continue;
        const auto len = static_cast<unsigned char>(bytes[i + 2]);
        if (len >= 0x80)
            continue;
        for (std::size_t k = 0; k < len && i + 3 + k < bytes.size(); ++k)
            at.push_back(i + 3 + k);
        i += 2 + len;
    }
    return at;
}

std::string Mutant(const std::string& bytes, const std::vector<std::size_t>& lyricData, std::mt19937& rng)
{
    // Control characters, blanks and marks, bytes Windows-1252 leaves undefined, letters beyond
    // ASCII and pieces of UTF-8.
    static const std::string kInteresting = std::string("\x00\x01\x05\x09\x0A\x0D\x1B\x1F\x7F /%\\<", 15)
                                            + "\x81\x8D\x90\x9D\xC3\xA9\xD0\xE8\xF0\xFF\xBD\xBF\xEF";
    std::string m = bytes;
    std::uniform_int_distribution<int> count(1, 4);
    const int n = count(rng);
    for (int k = 0; k < n; ++k) {
        const std::size_t at = lyricData[std::uniform_int_distribution<std::size_t>(0, lyricData.size() - 1)(rng)];
        if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
            m[at] = static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xFF)(rng));
        else
            m[at] = kInteresting[std::uniform_int_distribution<std::size_t>(0, kInteresting.size() - 1)(rng)];
    }
    return m;
}

struct Opened {
    bool ok = false;
    std::string page, encoding;
};

Opened Open(const std::string& name, const std::string& bytes)
{
    Opened o;
    try {
        lv::SongDocument doc;
        doc.OpenBytes(name, bytes);
        o.ok = true;
        o.page = doc.PageText();
        o.encoding = doc.GetSong().LyricsEncoding;
    } catch (const std::exception&) {
    }
    return o;
}

std::string Shown(const std::string& s, std::size_t at)
{
    std::string out;
    for (std::size_t i = at; i < s.size() && i < at + 24; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        char buf[8];
        if (c < 0x20 || c == 0x7F)
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
        else
            std::snprintf(buf, sizeof buf, "%c", c);
        out += buf;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::path(LYRA_SHARED_DIR) / "testdata" / "real";
    const int mutants = argc > 2 ? std::stoi(argv[2]) : 40;
    const fs::path saved = fs::temp_directory_path() / ("page_roundtrip_" + std::to_string(::getpid()) + ".mid");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() != ".tsv" && e.path().extension() != ".md")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());

    int tried = 0, savedCount = 0, differ = 0;
    std::map<std::string, int> kinds;
    for (const fs::path& file : files) {
        const std::string original = ReadBytes(file);
        const std::vector<std::size_t> lyricData = LyricDataOffsets(original);
        std::mt19937 rng(static_cast<std::uint32_t>(std::hash<std::string>{}(file.filename().string())));
        for (int m = 0; m <= (lyricData.empty() ? 0 : mutants); ++m) {
            const std::string bytes = m == 0 ? original : Mutant(original, lyricData, rng);
            const std::string name = file.filename().string() + (m ? "#" + std::to_string(m) : "");
            ++tried;
            lv::SongDocument doc;
            try {
                doc.OpenBytes(file.filename().string(), bytes);
            } catch (const std::exception&) {
                continue;
            }
            for (const lv::MidiSaveFormat format : {lv::MidiSaveFormat::Format0, lv::MidiSaveFormat::Format1}) {
                if (!doc.SaveMidi(saved.string(), format).Ok())
                    continue;
                ++savedCount;
                const Opened back = Open(file.filename().string(), ReadBytes(saved));
                const std::string page = doc.PageText();
                if (back.ok && back.page == page && back.encoding == doc.GetSong().LyricsEncoding)
                    continue;
                std::string kind;
                if (back.ok && back.page == page + "\n" && back.encoding == doc.GetSong().LyricsEncoding) {
                    // Reading ends every page with a line break; a beat grid ends without one.
                    ++kinds["the page gains its closing line break (a beat grid)"];
                    continue;
                }
                ++differ;
                if (!back.ok) {
                    kind = "does not reopen";
                } else if (back.encoding != doc.GetSong().LyricsEncoding) {
                    kind = "encoding " + doc.GetSong().LyricsEncoding + " read back as " + back.encoding;
                } else {
                    std::size_t at = 0;
                    while (at < page.size() && at < back.page.size() && page[at] == back.page[at])
                        ++at;
                    kind = "page differs";
                    std::cout << name << " format " << int(format) << ": at " << at << " \"" << Shown(page, at)
                              << "\" became \"" << Shown(back.page, at) << "\"\n";
                }
                ++kinds[kind];
                if (kind != "page differs")
                    std::cout << name << " format " << int(format) << ": " << kind << '\n';
            }
        }
    }
    fs::remove(saved);
    std::cout << tried << " files (" << files.size() << " real, the rest mutated), " << savedCount
              << " saves (format 0 and 1), " << differ << " came back with another page\n";
    for (const auto& [kind, n] : kinds)
        std::cout << "  " << n << " " << kind << '\n';
    return differ == 0 ? 0 : 1;
}
