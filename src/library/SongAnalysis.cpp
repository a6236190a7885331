/*
 * Turns a song file's bytes into the record the library stores: opens the song, takes title and
 * artist, the lyrics without chord lines, and details such as key, first tempo and meter, length
 * and channels with notes. Any exception on the way yields a failed record that keeps the file and
 * a title from its name.
 */
#include "library/SongAnalysis.h"

#include <bitset>
#include <exception>

#include "library/PathText.h"
#include "library/SongNames.h"
#include "melody/MelodyDetection.h"
#include "song/MidiError.h"
#include "stage/ChordTranspose.h"

namespace lv::library {
namespace {

void DescribeSong(const Song& song, SongRecord& r)
{
    r.Encoding = song.LyricsEncoding;
    r.Language = song.Karaoke.Language;
    // Key is set only when the key-signature event carries at least two meta bytes; the first is
    // read as signed, the second as unsigned.
    if (const TypMidiEvent* key = song.KeySign(); key && key->Meta.size() >= 2)
        r.Key = KeyNameOfSignature(static_cast<std::int8_t>(key->Meta[0]), static_cast<std::uint8_t>(key->Meta[1]));
    // Tempo and meter come from the first time zone only, and stay unset when the count is not
    // positive or the list is empty.
    if (song.TimeZoneElements > 0 && !song.TimeZone.empty()) {
        const TTimeZone& first = song.TimeZone.front();
        r.Tempo = first.Tempo;
        r.Meter = std::to_string(first.TS_Numerator) + "/" + std::to_string(first.TS_Denominator);
    }
    r.LengthMs = song.SongLength;
    r.XfChords = song.XF_Present;
    r.Channels = ChannelsWithNotes(song);
    r.MelodyChannel = DetectMelody(song).Channel;
}

} // namespace

std::string LyricsWithoutChords(const Song& song, const ChordLineRules& rules)
{
    std::string text;
    bool blankPending = false;
    for (std::string line : PageLines(song)) {
        // A line feed inside a piece shows as a blank on the page.
        for (char& c : line)
            if (c == '\n' || c == '\r')
                c = ' ';
        line = TrimLine(line);
        // A blank marks a paragraph break only after some text, so leading and trailing blanks are
        // dropped; several blanks, or chord lines between them, still give one empty line: "A",
        // "", "", "B" gives "A\n\nB".
        if (line.empty()) {
            blankPending = !text.empty();
            continue;
        }
        if (IsLyricsChordLine(line, rules))
            continue;
        if (!text.empty())
            text += blankPending ? "\n\n" : "\n";
        blankPending = false;
        text += line;
    }
    return text;
}

int ChannelsWithNotes(const Song& song)
{
    std::bitset<16> used;
    // The last track is left out; each channel counts once however many note-ons it has, so the
    // result is 0 to 16.
    for (std::size_t t = 0; t + 1 < song.MidiTrack.size(); ++t)
        for (const TypMidiEvent& e : song.MidiTrack[t].Events)
            if (e.DType == 1 && (e.Command & 0xF0) == 0x90) // a note-on of velocity 0 was read as a note-off
                used.set(e.Command & 0x0F);
    return static_cast<int>(used.count());
}

SongRecord AnalyseSong(const SongFile& file, const std::string& bytes, const PatchTables& patches,
                       const OpenOptions& options)
{
    SongRecord r;
    r.File = file;
    try {
        const OpenedSong opened = OpenSongBytes(DisplayPath(file.Path), bytes, patches, options);
        const Song& song = *opened.song;
        SongNames names = NamesOfSong(song, DisplayFileStem(file.Path));
        r.Title = std::move(names.Title);
        r.Artist = std::move(names.Artist);
        // Lyrics stay empty when the opened text is a beat grid.
        if (!opened.Text.BeatGrid)
            r.Lyrics = LyricsWithoutChords(song, options.Rules);
        DescribeSong(song, r);
    } catch (const std::exception& e) {
        // The reading errors, and anything else a broken file provokes: one file never stops
        // a scan of thousands.
        return FailedRecord(file, e.what());
    }
    return r;
}

SongRecord FailedRecord(const SongFile& file, std::string error)
{
    SongRecord r;
    r.File = file;
    r.Title = DisplayFileStem(file.Path);
    r.Failed = true;
    r.Error = std::move(error);
    return r;
}

} // namespace lv::library
