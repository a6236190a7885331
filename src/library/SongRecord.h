#pragma once
// What the library knows of one song file: one row of the index. Plain values, so a scan's
// worker threads hand records to the writer and a window shows them without a database.
#include <cstdint>
#include <optional>
#include <string>

namespace lv::library {

// A file as the folder listing found it. The path is kept as the bytes the system gave us:
// a name in an old code page is no valid UTF-8 and must still open again.
struct SongFile {
    std::string Path;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0; // modification time, nanoseconds since the Unix epoch
};

struct SongRecord {
    SongFile File;
    std::string Title;               // never empty: the file name when the song names nothing
    std::string Artist;              // empty when unknown
    std::string Lyrics;              // the page's lines without chord lines, "\n" between lines
    std::string Language;            // as the file states it (karaoke "@L"); empty when it does not
    std::string Encoding;            // of the lyric bytes, e.g. "WINDOWS-1252"
    std::optional<std::string> Key;  // "C", "F#m", ... from the key signature
    std::optional<int> Tempo;        // initial tempo, beats per minute
    std::optional<std::string> Meter; // initial time signature, e.g. "3/4"
    std::optional<std::int32_t> LengthMs;
    bool XfChords = false;
    std::optional<int> Channels;      // MIDI channels that sound notes
    std::optional<int> MelodyChannel; // 1-16: the channel that sings the words, where one does
    bool Failed = false;
    std::string Error;                // why the file could not be read, in the scan's language
};

} // namespace lv::library
