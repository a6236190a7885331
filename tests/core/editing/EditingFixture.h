#pragma once
// Songs for the editing tests, opened through the document's open workflow from MIDI bytes built
// in the test: the lyric events that matter stay visible at the call site.
#include <string>
#include <utility>
#include <vector>

#include "document/SongDocument.h"
#include "lyrics/HyphenArray.h"
#include "song/MidiVocabulary.h"
#include "util/Cp1252.h"

#include "MidiBytes.h"

namespace lvtest {

// Lyric events as (delta ticks, text); 480 ticks per quarter, 4/4, the song ends at tick 7680.
inline lvtest::Bytes LyricsSong(const std::vector<std::pair<std::uint32_t, std::string>>& lyrics,
                                std::uint32_t endTick = 7680)
{
    Track t;
    t.Tempo(0, 500000).TimeSig(0, 4, 2);
    std::uint32_t at = 0;
    for (const auto& [delta, text] : lyrics) {
        t.Lyric(delta, text);
        at += delta;
    }
    t.Ev(0, {0x90, 60, 100}).Ev(endTick > at ? endTick - at : 0, {0x80, 60, 0});
    t.End(0);
    return Smf(0, 480, {t});
}

inline void Open(lv::SongDocument& doc, const Bytes& bytes)
{
    doc.OpenBytes("edit.mid", AsString(bytes));
}

// The counted pieces' texts, each line break as "\r".
inline std::vector<std::string> Texts(const lv::Song& song)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < lv::CountedPieces(song); ++i)
        out.push_back(song.HyphenArray[std::size_t(i)].Text);
    return out;
}

inline std::vector<std::int32_t> Positions(const lv::Song& song)
{
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < lv::CountedPieces(song); ++i)
        out.push_back(song.HyphenArray[std::size_t(i)].SongPosition);
    return out;
}

// The lyric events of the lyrics track as (position, text).
inline std::vector<std::pair<std::int32_t, std::string>> LyricEvents(const lv::Song& song)
{
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (const lv::TypMidiEvent& e : song.LyricsTrack().Events)
        if (lv::midi::IsLyric(e))
            out.emplace_back(e.Position, lv::Cp1252ToUtf8(e.Meta));
    return out;
}

} // namespace lvtest
