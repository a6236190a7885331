/*
 * Takes the XF chunks that follow the track chunks out of the raw file and reads the words from
 * them. ReadXfChunks fills what becomes the song's KeptChunks, and XfKaraokeLyrics finds the
 * karaoke chunk among those and turns its lyric meta events into song events. The other two
 * functions work on the song's own tracks.
 */
#include "song/XfKaraoke.h"
#include "song/MidiVocabulary.h"

#include <algorithm>

#include "song/SmfReader.h"
#include "util/TextEncoding.h"

namespace lv {
namespace {

constexpr std::string_view kXfLyricCue = "$Lyrc";

// The first kept chunk tagged XFKM, or null.
const KeptChunk* KaraokeChunk(const Song& song)
{
    for (const KeptChunk& c : song.KeptChunks)
        if (c.Tag == kXfKaraokeChunk)
            return &c;
    return nullptr;
}

} // namespace

std::vector<KeptChunk> ReadXfChunks(std::string_view data, std::size_t from)
{
    std::vector<KeptChunk> kept;
    std::size_t at = from;
    // The first test keeps the subtraction from wrapping when from lies past the data; fewer than
    // 8 bytes cannot hold a chunk header.
    while (at <= data.size() && data.size() - at >= 8) {
        const std::uint32_t length = smf::BigEndianAt(data, at + 4, 4);
        if (length > data.size() - at - 8)
            break;
        const std::string_view tag = data.substr(at, 4);
        if (tag == kXfInfoChunk || tag == kXfKaraokeChunk)
            kept.push_back({std::string(tag), std::string(data.substr(at + 8, length))});
        // Chunks of other tags are stepped over as well; the length check above keeps this step
        // inside the data.
        at += 8 + std::size_t{length};
    }
    return kept;
}

bool HasXfLyricCue(const Song& song)
{
    for (std::size_t t = 0; t + 1 < song.MidiTrack.size(); ++t)
        for (const TypMidiEvent& e : song.MidiTrack[t].Events)
            if (midi::IsMeta(e, midi::kMetaCuePoint) && e.Meta.starts_with(kXfLyricCue))
                return true;
    return false;
}

std::vector<TypMidiEvent> XfKaraokeLyrics(const Song& song)
{
    const KeptChunk* chunk = KaraokeChunk(song);
    if (!chunk)
        return {};
    std::vector<TypMidiEvent> lyrics;
    // Deltas add up and are clamped: with MaxSongPosition 960 and deltas 500 and 600, the lyrics
    // sit at 500 and 960; a negative song length puts every lyric at 0.
    const std::int64_t end = std::max<std::int32_t>(song.MaxSongPosition, 0);
    smf::Reader r(chunk->Data, Language::English);
    std::int64_t position = 0;
    try {
        while (r.Cursor() < r.Size()) {
            position = std::min<std::int64_t>(position + r.Vlq(), end);
            const std::uint8_t status = r.Byte();
            if (status == midi::kSysEx || status == midi::kSysExEscape) {
                r.Take(r.Vlq());
                continue;
            }
            if (status != midi::kMeta)
                break; // the chunk holds meta events only; anything else is damage
            const std::uint8_t type = r.Byte();
            const std::string_view data = r.Take(r.Vlq());
            if (type == midi::kMetaEndOfTrack)
                break;
            if (type == midi::kMetaLyric && !data.empty())
                lyrics.push_back(midi::MakeMetaEvent(static_cast<std::int32_t>(position), midi::kMetaLyric,
                                                     std::string(data)));
        }
    } catch (const EMidiError&) {
        // The words before a damaged event are the song's words all the same.
    }
    return lyrics;
}

void ShowXfReadingsInBrackets(Song& song, TextCodec& codec)
{
    for (TypMidiEvent& e : song.LyricsTrack().Events) {
        if (!midi::IsLyric(e) || e.Meta.find_first_of("[]") == std::string::npos)
            continue;
        std::string text = codec.Decode(e.Meta);
        if (text.find_first_of("[]") == std::string::npos)
            continue;
        std::replace(text.begin(), text.end(), '[', '(');
        std::replace(text.begin(), text.end(), ']', ')');
        e.Meta = codec.Encode(text);
        // DLength follows the re-encoded bytes, whose count may differ from the old one.
        e.DLength = static_cast<std::int32_t>(e.Meta.size());
    }
}

} // namespace lv
