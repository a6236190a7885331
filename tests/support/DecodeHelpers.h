/*
 * Turns the byte images that tests build into a Song by running them through the library decoder
 * with one shared set of patch tables. DecodeWithTimeMap also runs BuildTimeMap on that result.
 */
#pragma once
// Decodes test bytes into a Song, with or without the time map.
#include <memory>

#include "MidiBytes.h"
#include "song/MidiDecoder.h"
#include "song/PatchTables.h"
#include "timebase/TimeMap.h"

namespace lvtest {

inline const lv::PatchTables& TestPatches()
{
    // A function-local static: it is built on first use and shared by every Decode call in the
    // process.
    static const lv::PatchTables patches;
    return patches;
}

inline std::unique_ptr<lv::Song> Decode(const Bytes& bytes, lv::Language lang = lv::Language::English,
                                        int prevCommandMode = 1)
{
    auto song = std::make_unique<lv::Song>();
    lv::DecodeMidiData(AsString(bytes), *song, TestPatches(), {lang, prevCommandMode});
    return song;
}

inline std::unique_ptr<lv::Song> DecodeWithTimeMap(const Bytes& bytes)
{
    auto song = Decode(bytes);
    lv::BuildTimeMap(*song);
    return song;
}

} // namespace lvtest
