#include "lyrics/LyricsSource.h"
#include "song/MidiVocabulary.h"

#include <algorithm>

#include "lyrics/HyphenArray.h"
#include "song/KaraokeText.h"
#include "song/MidiError.h"
#include "song/XfKaraoke.h"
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

constexpr std::string_view kEncodingMark = "\x7DLyricsEncoding:";

bool IsEncodingMark(const TypMidiEvent& e)
{
    return midi::IsMeta(e, midi::kMetaSequencerSpecific) && std::string_view(e.Meta).starts_with(kEncodingMark);
}

// The name of the first encoding mark, and no mark left in the track lists (they are written
// anew by each save, so a stale one never outlives a change of encoding).
std::string TakeEncodingMark(Song& song)
{
    std::string name;
    for (std::size_t t = 0; t < song.MidiTrack.size(); ++t) {
        std::vector<TypMidiEvent>& events = song.MidiTrack[t].Events;
        std::string first; // of this track: the loop runs backwards
        for (std::size_t i = events.size(); i-- > 0;) {
            if (!IsEncodingMark(events[i]))
                continue;
            first = events[i].Meta.substr(kEncodingMark.size());
            events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
            EventRef& key = song.KeySignEvent;
            if (key.Track == static_cast<std::int32_t>(t) && key.Index > static_cast<EventIndex>(i))
                --key.Index;
        }
        if (name.empty())
            name = first;
    }
    return name;
}

} // namespace

std::string DetectedLyricsEncoding(const Song& song)
{
    return DetectLyricsEncoding(EncodingSample(song));
}

std::optional<TypMidiEvent> LyricsEncodingMark(const Song& song)
{
    if (song.MidiTrack.empty() || DetectedLyricsEncoding(song) == CanonicalEncodingName(song.LyricsEncoding))
        return std::nullopt;
    return midi::MakeMetaEvent(0, midi::kMetaSequencerSpecific,
                               std::string(kEncodingMark) + CanonicalEncodingName(song.LyricsEncoding));
}

void AddLyricsEncodingMark(Song& song, TypMidiEvent mark)
{
    std::vector<TypMidiEvent>& events = song.LyricsTrack().Events;
    auto at = events.begin() + (events.empty() ? 0 : 1);
    while (at != events.end() && at->Position <= 0 && !midi::IsLyric(*at) && !midi::IsEndOfTrack(*at))
        ++at;
    events.insert(at, std::move(mark));
}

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

    // Real lyric events win: a file carrying karaoke texts or XF karaoke words as well was made
    // for players that read those. The others are taken only when a page can come of them.
    const std::int32_t karaoke = FindKaraokeTrack(song);
    const auto lyricEvents = static_cast<std::size_t>(std::count_if(
        song.LyricsTrack().Events.begin(), song.LyricsTrack().Events.end(), midi::IsLyric));
    bool karaokeWords = false;
    bool xfWords = false;
    if (lyricEvents < static_cast<std::size_t>(kMinLyricPieces)) {
        if (karaoke >= 0) {
            karaokeWords = AdoptKaraokeText(song, karaoke) > 0;
        } else if (std::vector<TypMidiEvent> xf = XfKaraokeLyrics(song);
                   xf.size() >= static_cast<std::size_t>(kMinLyricPieces)) {
            xfWords = ReplaceLyricEvents(song, std::move(xf)) > 0;
        }
    }

    const std::string mark = TakeEncodingMark(song);
    const std::string named = mark.empty() ? std::string() : CanonicalEncodingName(mark);
    if (options.Encoding.empty() || options.Encoding == kAutoEncoding) {
        song.LyricsEncoding = named.empty() ? DetectedLyricsEncoding(song) : named;
    } else {
        song.LyricsEncoding = CanonicalEncodingName(options.Encoding);
        if (song.LyricsEncoding.empty())
            throw EMidiError(Pick(lang, "Unbekannter Zeichensatz: ", "Unknown encoding: ") +
                             options.Encoding);
    }
    // XF karaoke words always use XF's marks; an XF song's own lyric events when the user asks
    // for marks.
    const bool xfMarks = xfWords || (options.KaraokeMarks && !karaokeWords && HasXfLyricCue(song));
    if (karaoke >= 0 || xfMarks) {
        TextCodec codec(song.LyricsEncoding);
        if (karaoke >= 0)
            ReadKaraokeHeaders(song, karaoke, codec);
        if (karaokeWords)
            MoveEndMarks(song, kKaraokeMarks, codec);
        if (xfMarks) {
            MoveEndMarks(song, kXfMarks, codec);
            ShowXfReadingsInBrackets(song, codec);
        }
    }

    // Karaoke texts always use their marks; lyric events only when the user asks for it.
    song.Marks.BackslashParagraph = karaokeWords || options.KaraokeMarks;
    song.Marks.AngleParagraph = xfMarks;
    song.Marks.AngleLine = options.KaraokeMarks && AngleMarksLines(song);
}

} // namespace lv
