/*
 * Finds the file track whose text events are laid out as karaoke, turns its syllables into lyric
 * events of the lyrics track, reads its "@" header lines, and moves line marks left at the end of
 * a text to the start of the next. FindKaraokeTrack scores each track with Census, which shares
 * with AdoptKaraokeText the FirstSyllable rule of where the headers end. ReplaceLyricEvents does
 * the swap and keeps the event counter and HyphenArrayElements in step. MoveEndMarks works on
 * whatever lyric events the lyrics track holds.
 */
#include "song/KaraokeText.h"
#include "song/MidiVocabulary.h"

#include <algorithm>

#include "util/TextEncoding.h"

namespace lv {
namespace {

constexpr std::string_view kKaraokeTag = "@KMIDI KARAOKE FILE";

// Longer texts are sentences, names or comments rather than one sung piece.
constexpr std::size_t kMaxSyllableBytes = 16;

// A track with fewer syllable texts than this counts as karaoke only when it carries the tag.
constexpr std::int32_t kMinSyllables = 5;

bool IsText(const TypMidiEvent& e) { return midi::IsMeta(e, midi::kMetaText); }

bool IsHeader(std::string_view s) { return !s.empty() && s.front() == '@'; }

bool StartsWithMark(std::string_view s)
{
    return !s.empty() && (s.front() == kKaraokeMarks.Line || s.front() == kKaraokeMarks.Paragraph);
}

// Index of a mark that ends the text, followed only by blanks (npos when there is none). A text
// that is nothing but a mark starts with it instead.
std::size_t EndMark(std::string_view s, LineMarks marks)
{
    // Blanks after the mark are skipped: in "are./ " last is 4, the "/". When last is 0 the text
    // is only a mark (perhaps with blanks after it), which counts as starting with it, not ending.
    const std::size_t last = s.find_last_not_of(' ');
    if (last == std::string_view::npos || last == 0 || (s[last] != marks.Line && s[last] != marks.Paragraph))
        return std::string_view::npos;
    return last;
}

// The byte at `at` is a character of its own in the codec's encoding, not the second byte of one.
bool StartsCharacter(std::string_view bytes, std::size_t at, TextCodec& codec)
{
    // If `at` split a two-byte character, the two halves would not decode to the same text as the
    // whole, so the comparison fails.
    return codec.Decode(bytes.substr(0, at)) + codec.Decode(bytes.substr(at)) == codec.Decode(bytes);
}

// Index of the first text event after the last "@" line (0 when there is none).
std::size_t FirstSyllable(const TMyTrack& track)
{
    // Each later "@" line moves first forward, so syllables start after the last one even when
    // other texts sit between headers; "@T" at 2 and "@I" at 5 give first = 6.
    std::size_t first = 0;
    for (std::size_t i = 0; i < track.Events.size(); ++i)
        if (IsText(track.Events[i]) && IsHeader(track.Events[i].Meta))
            first = i + 1;
    return first;
}

struct TrackCensus {
    bool tagged = false;
    std::int32_t syllables = 0; // texts after the headers
    std::int32_t shaped = 0;    // of those: short or starting with a mark
    std::int32_t marked = 0;    // of those: starting with a mark
};

TrackCensus Census(const TMyTrack& track)
{
    TrackCensus c;
    const std::size_t first = FirstSyllable(track);
    for (std::size_t i = 0; i < track.Events.size(); ++i) {
        const TypMidiEvent& e = track.Events[i];
        if (!IsText(e))
            continue;
        // The tag is found anywhere in the track, headers included; the three counts only start at
        // first.
        if (e.Meta.starts_with(kKaraokeTag))
            c.tagged = true;
        if (i < first)
            continue;
        ++c.syllables;
        const bool mark = StartsWithMark(e.Meta) || EndMark(e.Meta, kKaraokeMarks) != std::string::npos;
        c.marked += mark;
        c.shaped += mark || e.Meta.size() <= kMaxSyllableBytes;
    }
    return c;
}

} // namespace

std::int32_t FindKaraokeTrack(const Song& song)
{
    std::int32_t best = -1;
    std::int32_t bestCount = 0;
    // The last track list is left out of the search.
    for (std::int32_t t = 0; t + 1 < static_cast<std::int32_t>(song.MidiTrack.size()); ++t) {
        const TrackCensus c = Census(song.MidiTrack[t]);
        const bool layout =
            c.tagged || (c.syllables >= kMinSyllables && c.marked > 0 && 2 * c.shaped > c.syllables);
        // The strict comparison keeps the earlier track on a tie, and a track with no syllables is
        // never picked, even when tagged, since bestCount starts at 0.
        if (layout && c.syllables > bestCount) {
            best = t;
            bestCount = c.syllables;
        }
    }
    return best;
}

std::int32_t AdoptKaraokeText(Song& song, std::int32_t track)
{
    const TMyTrack& source = song.MidiTrack[track];
    const std::size_t first = FirstSyllable(source);
    std::vector<TypMidiEvent> adopted;
    for (std::size_t i = 0; i < source.Events.size(); ++i) {
        const TypMidiEvent& e = source.Events[i];
        if (!IsText(e))
            continue;
        // "@T" lines are taken wherever they stand, without their two-byte prefix; other texts
        // only from first on, so "@I", "@L" and other header lines never become lyrics.
        if (e.Meta.starts_with("@T"))
            adopted.push_back(midi::MakeMetaEvent(e.Position, midi::kMetaLyric, e.Meta.substr(2) + "\r"));
        else if (i >= first)
            adopted.push_back(midi::MakeMetaEvent(e.Position, midi::kMetaLyric, e.Meta));
    }
    return ReplaceLyricEvents(song, std::move(adopted));
}

std::int32_t ReplaceLyricEvents(Song& song, std::vector<TypMidiEvent> words)
{
    TMyTrack& lyrics = song.LyricsTrack();
    std::vector<TypMidiEvent> events;
    events.reserve(lyrics.Events.size() + words.size());
    std::int32_t dropped = 0;
    // Every lyric event is dropped and counted; the new words go in just before the end-of-track
    // event, and all other events keep their order.
    for (TypMidiEvent& e : lyrics.Events) {
        if (midi::IsLyric(e)) {
            ++dropped;
            continue;
        }
        if (midi::IsEndOfTrack(e))
            for (TypMidiEvent& w : words)
                events.push_back(std::move(w));
        events.push_back(std::move(e));
    }
    lyrics.Events = std::move(events);
    const auto count = static_cast<std::int32_t>(words.size());
    // Example: 40 old lyric events replaced by 55 words raise the counter by 15.
    lyrics.TrkEventCounter += count - dropped;
    song.HyphenArrayElements = count;
    return count;
}

void ReadKaraokeHeaders(Song& song, std::int32_t track, TextCodec& codec)
{
    KaraokeInfo info;
    info.Track = track;
    bool language = false;
    for (const TypMidiEvent& e : song.MidiTrack[track].Events) {
        // Texts shorter than two bytes or not starting with "@" are no header; the letter is
        // Meta[1], and only the bytes after it are decoded.
        if (!IsText(e) || e.Meta.size() < 2 || e.Meta.front() != '@')
            continue;
        const std::string text = codec.Decode(std::string_view(e.Meta).substr(2));
        switch (e.Meta[1]) {
        case 'T': info.Title.push_back(text); break;
        case 'I': info.Info.push_back(text); break;
        case 'L':
            // Only the first "@L" line sets Language; later ones are ignored.
            if (!language)
                info.Language = text;
            language = true;
            break;
        default: break;
        }
    }
    // Replaces any earlier Karaoke info whole, also when the track has no header lines at all.
    song.Karaoke = std::move(info);
}

void MoveEndMarks(Song& song, LineMarks marks, TextCodec& codec)
{
    char pending = 0;
    for (TypMidiEvent& e : song.LyricsTrack().Events) {
        if (!midi::IsLyric(e))
            continue;
        std::string& bytes = e.Meta;
        // A pending mark waits past empty texts and "%" comments. A pending paragraph turns a
        // leading line mark into a paragraph; a text that already starts with a mark otherwise
        // keeps its own and the pending one is dropped.
        if (pending && !bytes.empty() && bytes.front() != '%') {
            if (bytes.front() == marks.Line && pending == marks.Paragraph)
                bytes.front() = marks.Paragraph;
            else if (bytes.front() != marks.Line && bytes.front() != marks.Paragraph)
                bytes.insert(bytes.begin(), pending);
            pending = 0;
        }
        const std::size_t mark = EndMark(bytes, marks);
        // The mark moves only when it is a character by itself, not the second byte of a two-byte
        // character: "are./ " becomes "are. " with "/" pending for the next text.
        if (mark != std::string::npos && StartsCharacter(bytes, mark, codec)) {
            pending = bytes[mark];
            bytes.erase(mark, 1);
        }
        // DLength follows the byte count after any insert or erase.
        e.DLength = static_cast<std::int32_t>(bytes.size());
    }
}

} // namespace lv
