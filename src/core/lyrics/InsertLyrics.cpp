#include "lyrics/InsertLyrics.h"
#include "song/MidiVocabulary.h"

#include <algorithm>
#include <new>

#include "lyrics/HyphenArray.h"
#include "song/MidiError.h"
#include "timebase/TimeMap.h"
#include "util/TextEncoding.h"

namespace lv {
namespace {

// One lyric event to write: its position and its text (UTF-8).
struct Lyric {
    std::int32_t Position;
    std::string Text;
};

TypMidiEvent LyricEvent(const Song& song, const Lyric& lyric, TextCodec& codec)
{
    TypMidiEvent e = midi::MakeMetaEvent(lyric.Position, midi::kMetaLyric, codec.Encode(lyric.Text));
    // The real time, so a player walking this track by time meets each syllable at its moment.
    e.TimePosition = song.TimeZone.empty() ? 0 : SongPositionToTime(song, lyric.Position);
    return e;
}

// The pieces to write, in position order. Pieces normally arrive sorted; an edited array or
// the grid of a x/8 song can hold one out of place, and the track must stay in time order for
// the player and for saving. Equal positions keep the array's order.
std::vector<const THyphens*> PiecesInOrder(const Song& song)
{
    const std::int32_t count = CountedPieces(song);
    std::vector<const THyphens*> pieces;
    pieces.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        if (!song.HyphenArray[i].Text.empty())
            pieces.push_back(&song.HyphenArray[i]);
    const auto byPosition = [](const THyphens* a, const THyphens* b) { return a->SongPosition < b->SongPosition; };
    if (!std::is_sorted(pieces.begin(), pieces.end(), byPosition))
        std::stable_sort(pieces.begin(), pieces.end(), byPosition);
    return pieces;
}

// Characters that mean something at the start of a lyric: a comment, a line start, and the
// karaoke marks of a paragraph and a line where the song is read with them.
bool StartsWithMark(std::string_view text, const LyricMarks& marks)
{
    if (text.empty())
        return false;
    const char c = text.front();
    return c == '%' || c == '/' || (c == '\\' && marks.BackslashParagraph) || (c == '<' && marks.AngleLine);
}

// The lyric events that read back as exactly these pieces, so a saved song shows the same page
// again. Mostly one event a piece; but reading takes one blank from a piece that ends a line
// (or the page), so such a piece gets one more; and a piece that starts with a mark must not
// be read as one: at a line start it shares the event of its line break ("\r%text", whose
// text after the return is taken as it is), as the first piece it follows a "/" that starts
// no line, and within a line it joins the syllable before it.
std::vector<Lyric> LyricsFor(const std::vector<const THyphens*>& pieces, const LyricMarks& marks)
{
    std::vector<Lyric> out;
    out.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const THyphens& piece = *pieces[i];
        std::string text = piece.Text;
        if (IsLineBreak(text)) {
            out.push_back({piece.SongPosition, std::move(text)});
            continue;
        }
        // Reading ends the page with a line break where it has none, after the last piece.
        if (text.back() == ' ' && (i + 1 == pieces.size() || IsLineBreak(pieces[i + 1]->Text)))
            text += ' ';
        if (!StartsWithMark(text, marks)) {
            out.push_back({piece.SongPosition, std::move(text)});
        } else if (out.empty()) {
            out.push_back({piece.SongPosition, "/" + text});
        } else if (IsLineBreak(out.back().Text)) {
            // The break 4 ticks before the piece, which the reading's spacing then puts back
            // at its own tick; never before the event ahead of it.
            const std::int32_t before = out.size() > 1 ? out[out.size() - 2].Position : 0;
            const std::int32_t at = std::max(before, std::min(out.back().Position, piece.SongPosition - 4));
            out.back() = {at, std::string(kLineBreak) + text};
        } else {
            out.back().Text += text;
        }
    }
    return out;
}

// Builds the new list aside and swaps it in at the end, so a failure leaves the track as it was.
void Rebuild(Song& song)
{
    TMyTrack& track = song.LyricsTrack();
    const std::vector<Lyric> pieces = LyricsFor(PiecesInOrder(song), song.Marks);
    std::int32_t counter = track.TrkEventCounter;
    // The song's own encoding, so the words go back as they came.
    TextCodec codec(song.LyricsEncoding);

    std::vector<TypMidiEvent> rebuilt;
    rebuilt.reserve(track.Events.size() + pieces.size());
    std::size_t next = 0;
    auto emit = [&] {
        rebuilt.push_back(LyricEvent(song, pieces[next], codec));
        ++counter;
        ++next;
    };

    // The last event that stays in the list (normally the end of the track).
    std::size_t lastKept = track.Events.size();
    for (std::size_t j = 0; j < track.Events.size(); ++j) {
        if (midi::IsLyric(track.Events[j])) {
            if (counter > 2)
                --counter;
        } else {
            lastKept = j;
        }
    }

    for (std::size_t j = 0; j < track.Events.size(); ++j) {
        if (midi::IsLyric(track.Events[j]))
            continue;
        TypMidiEvent e = track.Events[j];
        if (midi::IsEndOfTrack(e) && e.Position < song.MaxSongPosition)
            e.Position = song.MaxSongPosition;
        // Each piece goes before the first remaining event that lies after it.
        while (next < pieces.size() && pieces[next].Position < e.Position)
            emit();
        if (j == lastKept && midi::IsEndOfTrack(e)) {
            // Pieces at or after the end of the song (spacing can push the last syllables there)
            // are kept too: they go before the end of the track, which moves to the last of them.
            while (next < pieces.size()) {
                e.Position = std::max(e.Position, pieces[next].Position);
                emit();
            }
        }
        rebuilt.push_back(std::move(e));
    }
    track.Events = std::move(rebuilt);
    track.TrkEventCounter = counter;
    // The old cursor index may point past the shorter list; the player re-seats it by time.
    track.TrkPlayEvent = std::clamp(track.TrkPlayEvent, 0, std::max(track.TrkLastEvent(), 0));
}

} // namespace

bool InsertLyrics(Song& song, Language lang)
{
    if (song.HyphenArrayElements <= 0 || song.MidiTrack.empty())
        return false;
    try {
        Rebuild(song);
    } catch (const std::bad_alloc&) {
        throw EMidiError(Pick(lang, "Speicherzuordnungsfehler: Bitte mehr Speicher!",
                              "Error allocating memory!"));
    }
    song.TextChanged = false;
    return true;
}

} // namespace lv
