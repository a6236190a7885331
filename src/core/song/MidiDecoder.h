#pragma once
#include <cstdint>
#include <string_view>

#include "song/Song.h"
#include "util/Language.h"

namespace lv {

class PatchTables;

struct DecodeOptions {
    Language CurrLanguage = Language::English;
    std::int32_t PrevCommandMode = 1; // 0: meta/sysex/system events cancel the running status
    // For DecodeSong (TolerantRead.h): a file the strict read refuses is read around its damage:
    // every complete event before the damage in each track, the tracks after it where the chunks
    // can still be found. The song then lists the damage (Song::Damages). A file the strict read
    // takes comes out the same.
    bool Tolerant = false;
};

// Reads a Standard MIDI File strictly into `song` (two passes). Throws EMidiError with the user
// text. On failure `song` may hold a partly built song; callers discard it. The XF chunks after
// the tracks are kept in song.KeptChunks.
void DecodeMidiData(std::string_view sourceData, Song& song, const PatchTables& patches,
                    const DecodeOptions& options);

// The open workflow's check before decoding: fewer than 24 bytes is "file too short".
void CheckFileLength(std::string_view sourceData, Language lang);

} // namespace lv
