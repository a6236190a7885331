// damage_table [DIR]: how much of a damaged file a tolerant read gives back. Every real file in DIR
// (default: the shared real files) that the strict read takes is damaged in the ways damaged
// files come (cut short, bytes changed, chunk lengths wrong, junk between chunks, an end-of-track
// missing), each copy is read strictly and tolerantly through the whole open workflow, and what
// comes back is held against the undamaged original: its events, its syllables and the lines of
// its page. Prints one row per kind of damage (means over the copies) as a Markdown table.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "document/SongDocument.h"
#include "song/MidiError.h"

namespace {

using Bytes = std::string;

struct Chunk {
    std::size_t start = 0; // offset of the tag
    std::uint32_t length = 0;
};

std::uint32_t Be32(const Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

void SetBe32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * (3 - i)));
}

// The track chunks of a whole file, in order.
std::vector<Chunk> TrackChunks(const Bytes& b)
{
    std::vector<Chunk> out;
    const std::size_t count = (static_cast<std::uint8_t>(b[10]) << 8) | static_cast<std::uint8_t>(b[11]);
    std::size_t at = 14;
    for (std::size_t t = 0; t < count && at + 8 <= b.size() && b.compare(at, 4, "MTrk") == 0; ++t) {
        out.push_back({at, Be32(b, at + 4)});
        at += 8 + out.back().length;
    }
    return out;
}

// A small deterministic generator, so the table is the same on every run.
struct Lcg {
    std::uint32_t state = 12345;
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

struct Copy {
    std::string kind;
    Bytes bytes;
};

std::vector<Copy> DamagedCopies(const Bytes& whole)
{
    std::vector<Copy> out;
    const std::vector<Chunk> chunks = TrackChunks(whole);
    Lcg lcg;
    for (const int percent : {10, 25, 50, 75, 90, 99})
        out.push_back({"cut short", whole.substr(0, whole.size() * percent / 100)});
    for (int i = 1; i <= 8; ++i) { // one byte changed, somewhere after the header
        Bytes b = whole;
        const std::size_t at = 22 + (b.size() - 22) * i / 9;
        b[at] = static_cast<char>(lcg.Next() & 0xFF);
        out.push_back({"one byte changed", b});
    }
    // The first, a middle and the last chunk.
    std::vector<std::size_t> picked = {0, chunks.size() / 2, chunks.size() - 1};
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    for (const std::size_t c : picked) {
        const Chunk& chunk = chunks[c];
        Bytes past = whole;
        SetBe32(past, chunk.start + 4, 0x7FFFFFF0);
        out.push_back({"chunk length past the end", past});
        if (chunk.length > 7) {
            Bytes shorter = whole;
            SetBe32(shorter, chunk.start + 4, chunk.length - 7);
            out.push_back({"chunk length 7 short", shorter});
        }
        Bytes longer = whole;
        SetBe32(longer, chunk.start + 4, chunk.length + 7);
        out.push_back({"chunk length 7 long", longer});
        // The end-of-track (with its delta time) taken out, the length left as it was; only where
        // the delta time is plainly one byte (the byte before it cannot continue a delta time).
        const std::size_t end = chunk.start + 8 + chunk.length;
        if (chunk.length >= 5 && whole.compare(end - 4, 4, std::string("\0\xFF\x2F\0", 4)) == 0 &&
            !(static_cast<std::uint8_t>(whole[end - 5]) & 0x80))
            out.push_back({"end-of-track missing", whole.substr(0, end - 4) + whole.substr(end)});
        if (c > 0) {
            Bytes junk = whole;
            std::string bytes;
            for (int i = 0; i < 16; ++i)
                bytes.push_back(static_cast<char>(lcg.Next() & 0xFF));
            junk.insert(chunk.start, bytes);
            out.push_back({"16 junk bytes before a chunk", junk});
        }
    }
    return out;
}

// What a read gave: its events (track, position, status, meta type, data), its syllables
// (position, text) and the lines of its page.
struct Reading {
    std::vector<std::tuple<int, std::int32_t, int, int, std::string>> events;
    std::vector<std::pair<std::int32_t, std::string>> syllables;
    std::vector<std::string> lines;
};

Reading ReadingOf(const lv::SongDocument& doc)
{
    Reading r;
    const lv::Song& song = doc.GetSong();
    for (std::size_t t = 0; t + 1 < song.MidiTrack.size(); ++t) {
        const auto& events = song.MidiTrack[t].Events;
        for (std::size_t i = 1; i + 1 < events.size(); ++i) {
            const lv::TypMidiEvent& e = events[i];
            const std::string data = e.DType == 1 ? std::string{char(e.Value[0]), char(e.Value[1])} : e.Meta;
            r.events.emplace_back(int(t), e.Position, e.Command, e.MType, data);
        }
    }
    for (std::int32_t i = 0; i < song.HyphenArrayElements; ++i)
        r.syllables.emplace_back(song.HyphenArray[i].SongPosition, song.HyphenArray[i].Text);
    std::istringstream page(doc.PageText());
    for (std::string line; std::getline(page, line);)
        if (!line.empty())
            r.lines.push_back(line);
    std::sort(r.lines.begin(), r.lines.end());
    std::sort(r.events.begin(), r.events.end());
    std::sort(r.syllables.begin(), r.syllables.end());
    return r;
}

// The share of `whole` (a sorted list) found in `got` (sorted), each element counted once.
template <typename T>
double Share(const std::vector<T>& whole, const std::vector<T>& got)
{
    if (whole.empty())
        return 1.0;
    std::vector<T> common;
    std::set_intersection(whole.begin(), whole.end(), got.begin(), got.end(), std::back_inserter(common));
    return double(common.size()) / double(whole.size());
}

struct Row {
    int copies = 0;
    int strictFailed = 0;
    int opened = 0;
    int complete = 0; // everything back
    double events = 0, syllables = 0, lines = 0;
    int withWords = 0; // copies of files that have words
};

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
    int files = 0;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".mid")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        lv::SongDocument original;
        try {
            original.OpenBytes(path.string(), whole);
        } catch (const lv::EMidiError&) {
            continue; // only files the strict read takes have an undamaged original
        }
        if (TrackChunks(whole).empty())
            continue;
        ++files;
        const Reading reference = ReadingOf(original);
        const bool words = original.GetSong().HyphenArrayElements > 0 && !original.BeatGrid();
        for (const Copy& copy : DamagedCopies(whole)) {
            if (!rows.count(copy.kind))
                order.push_back(copy.kind);
            Row& row = rows[copy.kind];
            ++row.copies;
            row.withWords += words;
            lv::SongDocument doc;
            try {
                doc.OpenBytes(path.string(), copy.bytes);
            } catch (const lv::EMidiError&) {
                ++row.strictFailed;
            }
            try {
                doc.OpenBytes(path.string(), copy.bytes, lv::ReadMode::Tolerant);
            } catch (const lv::EMidiError&) {
                continue; // nothing back: counts as zero
            }
            ++row.opened;
            const Reading got = ReadingOf(doc);
            const double e = Share(reference.events, got.events);
            const double s = words ? Share(reference.syllables, got.syllables) : 0.0;
            const double l = words ? Share(reference.lines, got.lines) : 0.0;
            row.events += e;
            row.syllables += s;
            row.lines += l;
            row.complete += e == 1.0 && (!words || (s == 1.0 && l == 1.0));
        }
    }
    std::cout << files << " undamaged real files, each damaged in these ways; means over the copies "
                 "(a copy that does not open counts as nothing back)\n\n";
    std::cout << "| damage | copies | strict read refuses | tolerant read opens | all back | events back | "
                 "syllables back | page lines back |\n|---|---|---|---|---|---|---|---|\n";
    const auto percent = [](double sum, int n) {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(1);
        s << (n ? 100.0 * sum / n : 0.0) << " %";
        return s.str();
    };
    for (const std::string& kind : order) {
        const Row& r = rows[kind];
        std::cout << "| " << kind << " | " << r.copies << " | " << r.strictFailed << " | " << r.opened << " | "
                  << r.complete << " | " << percent(r.events, r.copies) << " | "
                  << percent(r.syllables, r.withWords) << " | " << percent(r.lines, r.withWords) << " |\n";
    }
    return 0;
}
