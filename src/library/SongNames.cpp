/*
 * Works out a song's title and artist by letting successive sources fill whatever is still empty:
 * the first two karaoke title lines, then the XF information texts and track name in the first
 * MIDI track, then the file stem. Because Complete never overwrites, the order of its calls is the
 * order of priority. Text meta bytes pass through TextReader before they are split or trimmed.
 * XfInfoFields is also used on its own to split any XF text after its prefix.
 */
#include "library/SongNames.h"

#include <vector>

#include "lyrics/ChordLines.h"
#include "song/MidiVocabulary.h"
#include "util/Cp1252.h"
#include "util/EncodingDetect.h"
#include "util/TextEncoding.h"

namespace lv::library {
namespace {

// Field positions of the XF information texts, after the prefix.
constexpr std::size_t kXfhdComposer = 6;
constexpr std::size_t kXfhdPerformer = 9;
constexpr std::size_t kXflnSongName = 1;
constexpr std::size_t kXflnComposer = 2;
constexpr std::size_t kXflnPerformer = 5;

// An index past the end gives an empty string, so a short XF text leaves the field unknown rather
// than failing.
std::string Field(const std::vector<std::string>& fields, std::size_t index)
{
    return index < fields.size() ? TrimLine(fields[index]) : std::string();
}

// Fills what is still empty, so a later source completes an earlier one (a karaoke file with a
// title line only may name its performer in the XF information).
void Complete(SongNames& names, std::string title, std::string artist)
{
    if (names.Title.empty())
        names.Title = std::move(title);
    if (names.Artist.empty())
        names.Artist = std::move(artist);
}

class TextReader {
public:
    explicit TextReader(const std::string& encoding) : codec_(encoding) {}
    std::string operator()(std::string_view bytes)
    {
        // Bytes with nothing outside ASCII, or bytes IsMultiByteUtf8 accepts, are returned
        // unchanged; only the rest are decoded with the song's lyric encoding.
        if (FirstNonAscii(bytes) == std::string_view::npos || IsMultiByteUtf8(bytes))
            return std::string(bytes);
        return codec_.Decode(bytes);
    }

private:
    TextCodec codec_;
};

} // namespace

std::vector<std::string> XfInfoFields(std::string_view text, std::string_view prefix)
{
    std::vector<std::string> fields;
    if (!text.starts_with(prefix))
        return fields;
    text.remove_prefix(prefix.size());
    // Every colon ends a field and the remainder is always kept as the last one. For example,
    // "XFln:L:Song:Comp" gives "L", "Song", "Comp", a trailing colon adds an empty last field, and
    // an empty remainder gives one empty field.
    for (;;) {
        const std::size_t colon = text.find(':');
        fields.emplace_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    return fields;
}

SongNames NamesOfSong(const Song& song, std::string_view fileStem)
{
    SongNames names;
    const std::vector<std::string>& lines = song.Karaoke.Title;
    // The first title line is taken as the title and the second as the artist; missing lines leave
    // the field for later sources.
    Complete(names, lines.empty() ? "" : TrimLine(lines[0]), lines.size() < 2 ? "" : TrimLine(lines[1]));

    TextReader read(song.LyricsEncoding);
    std::string trackName;
    // XF texts and the track name are looked for only in the first track, and only when the song
    // has source tracks.
    if (!song.MidiTrack.empty() && song.NumberOfSourceTracks > 0) {
        std::vector<std::string> xfln, xfhd;
        for (const TypMidiEvent& e : song.MidiTrack[0].Events) {
            if (midi::IsMeta(e, midi::kMetaText)) {
                // Only the first XFln and the first XFhd text count. The prefix is tested on the
                // raw bytes, before decoding.
                if (xfln.empty() && e.Meta.starts_with("XFln:"))
                    xfln = XfInfoFields(read(e.Meta), "XFln:");
                else if (xfhd.empty() && e.Meta.starts_with("XFhd:"))
                    xfhd = XfInfoFields(read(e.Meta), "XFhd:");
            } else if (midi::IsMeta(e, midi::kMetaTrackName) && trackName.empty()) {
                trackName = TrimLine(read(e.Meta));
            }
        }
        // Performer priority: XFln performer, XFhd performer, XFln composer, XFhd composer; the
        // first non-empty one wins.
        std::string performer = Field(xfln, kXflnPerformer);
        if (performer.empty())
            performer = Field(xfhd, kXfhdPerformer);
        if (performer.empty())
            performer = Field(xfln, kXflnComposer);
        if (performer.empty())
            performer = Field(xfhd, kXfhdComposer);
        Complete(names, Field(xfln, kXflnSongName), std::move(performer));
    }
    // The track name can only supply a title, and only when neither the karaoke lines nor XFln
    // named one.
    Complete(names, std::move(trackName), "");
    Complete(names, std::string(fileStem), "");
    return names;
}

} // namespace lv::library
