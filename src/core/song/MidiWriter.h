#pragma once
// Writes the song in memory as a Standard MIDI File of format 0 or 1.
//
// Format 1: one track per file track, then (when chords are handed in) a track "Chords" with
// their XF chord events, then the lyrics track (named "Lyrics"). Format 0: the events of all
// of these merged into one track by position; at equal positions track order, then list order.
// Placeholders are not written, the key signature only when it carries data; lyric and other
// text bytes are written as they are stored (in the song's encoding). Every track ends with one
// end-of-track event at the song's end. No running status is used. The XF chunks the reader
// kept (Song::KeptChunks) follow the tracks byte for byte.
//
// Threading: reads the song only; call it on the thread that owns the song, with the lyrics
// track not being rebuilt meanwhile.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

// One chord to be saved as an XF chord meta event: the 7 data bytes 43 7B 01 cr ct bn bt.
struct XFChordEvent {
    std::int32_t Position = 0;
    std::array<std::uint8_t, 7> Data{};
};

enum class MidiSaveFormat : std::uint8_t { Format0 = 0, Format1 = 1 };

// The file's bytes. With `chords` not empty they replace the XF chord events the song already
// carries (a file track that held only those chords and its name "Chords" is dropped), so the
// saved file offers exactly these chords. std::nullopt when the song has more tracks than a
// MIDI file can hold (65535).
std::optional<std::string> BuildMidiFile(const Song& song, MidiSaveFormat format,
                                         const std::vector<XFChordEvent>& chords = {});

enum class MidiSaveStatus {
    Saved,
    TooManyTracks,
    FolderMissing,
    NoPermission,
    DiskFull,
    WriteFailed,
};

struct MidiSaveResult {
    MidiSaveStatus Status = MidiSaveStatus::Saved;
    std::string Message; // the text for the user in the interface language; empty when saved
    bool Ok() const { return Status == MidiSaveStatus::Saved; }
};

// Saves the song to `path` (UTF-8). The file is written to a temporary file in the target's
// folder and renamed over the target only when it is complete, so a failure (no permission,
// full disk) leaves an existing file as it was.
MidiSaveResult SaveMidiFile(const std::string& path, const Song& song, MidiSaveFormat format,
                            Language lang, const std::vector<XFChordEvent>& chords = {});

// The replacing write behind SaveMidiFile, for any bytes.
MidiSaveResult WriteFileReplacing(const std::string& path, std::string_view bytes, Language lang);

} // namespace lv
