#include "lyrics/LyricsSource.h"
#include "song/MidiVocabulary.h"

#include <algorithm>

#include "lyrics/HyphenArray.h"
#include "song/KaraokeText.h"
#include "song/MidiError.h"
#include "util/Cp1252.h"
#include "util/EncodingDetect.h"
#include "util/TextEncoding.h"

namespace lv {
namespace {

// Enough lyrics to tell a song's encoding: a long song holds a few kilobytes of words, and only
// a file full of junk lyrics holds more, which would slow its opening down for nothing.
constexpr std::size_t kEncodingSampleBytes = 16 * 1024;

// The lyric bytes that decide the encoding, back to back as they are sung (songs with one letter
// per event still read as words): whole events from the first one that holds a byte beyond ASCII,
// up to 16 KB. Empty when every lyric is plain ASCII.
std::string EncodingSample(const Song& song)
{
    std::string bytes;
    for (const TypMidiEvent& e : song.LyricsTrack().Events) {
        if (!midi::IsLyric(e) || (bytes.empty() && FirstNonAscii(e.Meta) == std::string::npos))
            continue;
        if (bytes.size() + e.Meta.size() > kEncodingSampleBytes)
            break;
        bytes += e.Meta;
    }
    return bytes;
}

} // namespace

bool AngleMarksLines(const Song& song)
{
    std::int64_t lyrics = 0;
    std::int64_t angled = 0;
    for (const TypMidiEvent& e : song.LyricsTrack().Events) {
        if (!midi::IsLyric(e) || e.Meta.empty() || e.Meta.front() == '%')
            continue;
        if (e.Meta.front() == '/')
            return false;
        ++lyrics;
        angled += e.Meta.front() == '<';
    }
    return angled > 0 && 4 * angled >= lyrics;
}

void ChooseLyricsSource(Song& song, const LyricsSourceOptions& options, Language lang)
{
    song.Karaoke = KaraokeInfo{};
    song.Marks = LyricMarks{};
    song.LyricsEncoding = std::string(kWindows1252);
    if (song.MidiTrack.empty())
        return;

    const std::int32_t karaoke = FindKaraokeTrack(song);
    bool karaokeWords = false;
    if (karaoke >= 0) {
        const auto lyricEvents = std::count_if(song.LyricsTrack().Events.begin(),
                                               song.LyricsTrack().Events.end(), midi::IsLyric);
        // Real lyric events win: a file carrying both was made for players that read those.
        if (lyricEvents < kMinLyricPieces)
            karaokeWords = AdoptKaraokeText(song, karaoke) > 0;
    }

    if (options.Encoding.empty() || options.Encoding == kAutoEncoding) {
        song.LyricsEncoding = DetectLyricsEncoding(EncodingSample(song));
    } else {
        song.LyricsEncoding = CanonicalEncodingName(options.Encoding);
        if (song.LyricsEncoding.empty())
            throw EMidiError(Pick(lang, "Unbekannter Zeichensatz: ", "Unknown encoding: ") +
                             options.Encoding);
    }
    if (karaoke >= 0) {
        TextCodec codec(song.LyricsEncoding);
        ReadKaraokeHeaders(song, karaoke, codec);
        if (karaokeWords)
            MoveEndMarks(song, kKaraokeMarks, codec);
    }

    // Karaoke texts always use their marks; lyric events only when the user asks for it.
    song.Marks.BackslashParagraph = karaokeWords || options.KaraokeMarks;
    song.Marks.AngleLine = options.KaraokeMarks && AngleMarksLines(song);
}

} // namespace lv
