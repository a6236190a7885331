#pragma once
// A song built by hand for the lyrics tests: one empty file track, the lyrics track holding the
// given lyric bytes in list order, and a time map of one tempo and one time signature.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "song/Song.h"
#include "timebase/TimeMap.h"

namespace lvtest {

struct LyricBytes {
    std::int32_t position;
    std::string bytes; // Windows-1252, as stored in the file
};

inline lv::TypMidiEvent MetaEvent(int type, std::string data, std::int32_t position)
{
    lv::TypMidiEvent e;
    e.Command = 0xFF;
    e.DType = 2;
    e.MType = static_cast<std::int16_t>(type);
    e.DLength = static_cast<std::int32_t>(data.size());
    e.Meta = std::move(data);
    e.Position = position;
    return e;
}

inline lv::TypMidiEvent Placeholder()
{
    lv::TypMidiEvent e = MetaEvent(0x21, "", 0);
    e.DLength = 1;
    return e;
}

inline lv::Song MakeSong(const std::vector<LyricBytes>& lyrics, std::int32_t maxSongPosition,
                         std::uint16_t timeBase = 480, int numerator = 4, int denominator = 4)
{
    lv::Song song;
    song.MidiFileFormat = 0;
    song.NumberOfSourceTracks = 1;
    song.SourceTimeBase = timeBase;
    song.MaxSongPosition = maxSongPosition;
    song.MidiTrack.resize(2);

    lv::TMyTrack& file = song.MidiTrack[0];
    file.Events = {MetaEvent(0x59, "", 0), MetaEvent(0x2F, "", maxSongPosition)};
    file.TrkEventCounter = 2;

    lv::TMyTrack& lyr = song.MidiTrack[1];
    lyr.Events.push_back(Placeholder());
    lyr.Events.push_back(MetaEvent(0x03, "Lyrics", 0));
    for (const LyricBytes& l : lyrics)
        lyr.Events.push_back(MetaEvent(0x05, l.bytes, l.position));
    lyr.Events.push_back(MetaEvent(0x2F, "", maxSongPosition));
    lyr.TrkEventCounter = static_cast<std::int32_t>(lyrics.size()) + 2;
    song.HyphenArrayElements = static_cast<std::int32_t>(lyrics.size());

    // As the decoder leaves them: one slot for the first change plus a spare, both unused.
    song.TempoArray.assign(2, lv::TTempo{});
    song.TempoArrayElements = 2;
    song.TimeSignature.assign(2, lv::TTimeSign{});
    song.TimeSignElements = 2;
    song.TimeSignature[0].SongPosition = 0;
    song.TimeSignature[0].Numerator = static_cast<std::uint8_t>(numerator);
    song.TimeSignature[0].Denominator = static_cast<std::uint8_t>(denominator);
    song.TimeSignCounter = 1;
    lv::BuildTimeMap(song);
    return song;
}

// The counted pieces as (text, position) pairs.
inline std::vector<std::pair<std::string, std::int32_t>> Pieces(const lv::Song& song)
{
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (std::int32_t i = 0; i < song.HyphenArrayElements; ++i)
        out.emplace_back(song.HyphenArray[i].Text, song.HyphenArray[i].SongPosition);
    return out;
}

} // namespace lvtest
