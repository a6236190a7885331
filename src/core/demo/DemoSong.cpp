/*
 * Reads the description, then lays the tune once per verse from TuneStart on. Each sounding note
 * gives a melody note and, unless its syllable is "_", a lyric meta event. Each tune line's chords
 * fill whole bars from the first bar line at or after the line's start; they are collected as
 * BarOfChord entries, and an XF chord event is added wherever a chord's bytes differ from the bar
 * before. Accompany turns the collected bars into piano, bass and drum notes, and each
 * TrackBuilder's Finish sorts its events into a track ending at the rounded-up song end.
 */
#include "demo/DemoSong.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "demo/DemoDescription.h"
#include "util/Cp1252.h"

namespace lv {
namespace {

// ---------------------------------------------------------------------------------------------
// The song

constexpr std::uint8_t kMelodyChannel = 0;
constexpr std::uint8_t kPianoChannel = 1;
constexpr std::uint8_t kBassChannel = 2;
// Zero-based: 9 is the tenth channel, the General MIDI percussion channel.
constexpr std::uint8_t kDrumChannel = 9;

// DType 2 here, against 1 for the channel events below; DLength is taken from `data` before it is
// moved into Meta.
TypMidiEvent MetaEvent(std::int32_t position, std::uint8_t type, std::string data)
{
    TypMidiEvent e;
    e.Command = 0xFF;
    e.DType = 2;
    e.MType = type;
    e.DLength = static_cast<std::int32_t>(data.size());
    e.Meta = std::move(data);
    e.Position = position;
    return e;
}

// One file track. Events at one position go in a fixed order: meta events, controllers and
// programs, note-offs, note-ons, so a repeated note ends before it sounds again.
class TrackBuilder {
public:
    void Meta(std::int32_t position, std::uint8_t type, std::string data)
    {
        // Rank 0, so meta events sort ahead of every channel event at the same position.
        events_.push_back({0, MetaEvent(position, type, std::move(data))});
    }

    void Channel(std::int32_t position, std::uint8_t status, std::uint8_t d1, std::uint8_t d2 = 0)
    {
        TypMidiEvent e;
        e.Command = status;
        e.DType = 1;
        e.MType = -1;
        const std::uint8_t kind = status & 0xF0;
        // DLength counts the status byte: program change and channel pressure have one data byte
        // (2), the others two (3), e.g. 0xC1 gives 2.
        e.DLength = kind == 0xC0 || kind == 0xD0 ? 2 : 3;
        e.Value = e.ValueOrg = {d1, d2};
        e.Position = position;
        // Ranks: controllers and programs 1, note-off 2, note-on 3; Finish sorts on these within a
        // position.
        const int rank = kind == 0x80 ? 2 : kind == 0x90 ? 3 : 1;
        events_.push_back({rank, std::move(e)});
    }

    void Note(std::uint8_t channel, int pitch, int velocity, std::int32_t start, std::int32_t length)
    {
        Channel(start, static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(pitch),
                static_cast<std::uint8_t>(velocity));
        // The note-off lies at least one tick after the note-on, so a zero or negative length (a
        // melody note shortened below nothing) still ends after it starts, e.g. length 0 at tick
        // 960 ends at 961.
        Channel(start + std::max<std::int32_t>(length, 1), static_cast<std::uint8_t>(0x80 | channel),
                static_cast<std::uint8_t>(pitch), 0);
    }

    // The list as the reader leaves it: placeholder first, end-of-track at the song's end.
    TMyTrack Finish(bool conductor, std::int32_t songEnd)
    {
        // Stable, so events of equal position and rank keep their insertion order; a note-off at
        // tick 480 (rank 2) goes before a note-on at 480 (rank 3).
        std::stable_sort(events_.begin(), events_.end(), [](const auto& a, const auto& b) {
            return std::make_pair(a.second.Position, a.first) < std::make_pair(b.second.Position, b.first);
        });
        TMyTrack track;
        TypMidiEvent head = MetaEvent(0, conductor ? 0x59 : 0x21, "");
        head.DLength = conductor ? 0 : 1;
        track.Events.push_back(std::move(head));
        for (auto& [rank, e] : events_)
            track.Events.push_back(std::move(e));
        track.Events.push_back(MetaEvent(songEnd, 0x2F, ""));
        // The count includes the head and the end-of-track event.
        track.TrkEventCounter = static_cast<std::int32_t>(track.Events.size());
        return track;
    }

private:
    std::vector<std::pair<int, TypMidiEvent>> events_;
};

// Each value is cut to one byte, so meta data can be built from computed numbers.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TMyTrack Conductor(const DemoDescription& d, std::int32_t songEnd)
{
    TrackBuilder t;
    if (!d.Title.empty())
        t.Meta(0, 0x03, Utf8ToCp1252(d.Title));
    if (!d.Credit.empty())
        t.Meta(0, 0x01, Utf8ToCp1252(d.Credit));
    // Microseconds per quarter note: at 100 BPM this is 600000, written below as three big-endian
    // bytes 0x09 0x27 0xC0.
    const int tempo = static_cast<int>(std::lround(60'000'000.0 / d.Bpm));
    t.Meta(0, 0x51, Bytes({(tempo >> 16) & 0xFF, (tempo >> 8) & 0xFF, tempo & 0xFF}));
    // The denominator goes in as a power of two: 4 gives 2, 8 gives 3; the loop takes the smallest
    // power reaching it, so 6 would give 3.
    int power = 0;
    while ((1 << power) < d.Denominator)
        ++power;
    t.Meta(0, 0x58, Bytes({d.Numerator, power, 24, 8}));
    // Sharps as a signed byte, so a negative count (flats) such as -3 becomes 0xFD.
    t.Meta(0, 0x59, Bytes({d.KeySharps & 0xFF, d.KeyMinor ? 1 : 0}));
    return t.Finish(true, songEnd);
}

// Name, program change and controller 7 (channel volume) all at tick 0; the name sorts first by
// rank.
void Setup(TrackBuilder& t, const char* name, std::uint8_t channel, int program, int volume)
{
    t.Meta(0, 0x03, name);
    t.Channel(0, static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program));
    t.Channel(0, static_cast<std::uint8_t>(0xB0 | channel), 7, static_cast<std::uint8_t>(volume));
}

// One bar of accompaniment for the chord of that bar.
struct BarOfChord {
    std::int32_t Start;
    // Points into the description's Chords, so the description must outlive the list of bars.
    const BarChord* Chord;
};

void Accompany(const DemoDescription& d, const std::vector<BarOfChord>& bars, TrackBuilder& piano,
               TrackBuilder& bass, TrackBuilder& drums)
{
    const std::int32_t beat = d.Beat();
    // A short gap ends each accompaniment note before the next; at 480 ticks it is 40.
    const std::int32_t gap = d.Ticks / 12;
    for (const BarOfChord& b : bars) {
        // Block chords in root position from the octave below middle C, where they sound full
        // without covering the tune.
        const int root = 48 + b.Chord->RootClass;
        if (d.Piano == PianoStyle::Bar) {
            // Intervals is dereferenced without a check, so every chord needs it set.
            for (int interval : *b.Chord->Intervals)
                piano.Note(kPianoChannel, root + interval, 70, b.Start, d.Bar() - gap);
        } else {
            for (int n = 0; n < d.Numerator; ++n)
                for (int interval : *b.Chord->Intervals)
                    piano.Note(kPianoChannel, root + interval, n == 0 ? 72 : 58, b.Start + n * beat, beat - gap);
        }
        // The bass between E2 and D#3.
        const int bassClass = b.Chord->BassClass >= 0 ? b.Chord->BassClass : b.Chord->RootClass;
        // Pitch class moved into 40...51: E (4) gives 40, C (0) gives 48, D# (3) gives 51.
        const int low = 40 + (bassClass + 8) % 12;
        if (d.Bass == BassStyle::RootFifth && d.Numerator > 1) {
            // The fifth is taken from the root, not from a separate bass note; a C root gives 43.
            int fifth = 40 + (b.Chord->RootClass + 7 + 8) % 12;
            // In 4/4 at 480 the bass holds ticks 0...1400, then the fifth plays from 1440 for 440
            // ticks; a bar of one beat falls to the whole-bar note.
            bass.Note(kBassChannel, low, 96, b.Start, (d.Numerator - 1) * beat - gap);
            bass.Note(kBassChannel, fifth, 84, b.Start + (d.Numerator - 1) * beat, beat - gap);
        } else {
            bass.Note(kBassChannel, low, 96, b.Start, d.Bar() - gap);
        }
        if (d.Drums == DrumStyle::KickHat)
            for (int n = 0; n < d.Numerator; ++n)
                drums.Note(kDrumChannel, n == 0 ? 36 : 42, n == 0 ? 100 : 60, b.Start + n * beat, d.Ticks / 8);
    }
}

// The lyric event text of each syllable: "-" joins it to the next one, other syllables end
// their word with a blank; "/" starts each line after the first, a carriage return ends each verse.
std::vector<std::string> LyricTexts(const std::vector<std::vector<std::string>>& verse, bool firstVerse)
{
    std::vector<std::string> out;
    for (std::size_t line = 0; line < verse.size(); ++line) {
        bool lineStart = true;
        for (std::size_t i = 0; i < verse[line].size(); ++i) {
            std::string s = verse[line][i];
            if (s == "_") {
                // "_" gives an empty text that BuildDemoSong skips, and lineStart stays set so the
                // next real syllable still gets the "/".
                out.emplace_back();
                continue;
            }
            const bool last = i + 1 == verse[line].size();
            if (s.back() == '-')
                s.pop_back();
            else if (!last)
                s.push_back(' ');
            // Only the song's very first line goes without "/"; each later verse's first line
            // follows the previous verse's carriage return.
            if (lineStart && (line > 0 || !firstVerse))
                s = "/" + s;
            if (last && line + 1 == verse.size())
                s.push_back('\r');
            lineStart = false;
            out.push_back(std::move(s));
        }
    }
    return out;
}

} // namespace

DemoSong BuildDemoSong(std::string_view description, Language lang)
{
    DemoSong demo;
    DemoDescription d;
    demo.Error = ReadDemoDescription(description, lang, d);
    if (!demo.Ok())
        return demo;

    const std::int32_t bar = d.Bar();
    const std::int32_t tuneStart = d.TuneStart();
    const std::int32_t tuneLength = d.TuneLength();
    const std::int32_t verses = static_cast<std::int32_t>(d.Verses.size());
    // Rounded up to a whole bar: in 3/4 at 480 with a one-beat upbeat, tuneStart 960 plus three
    // verses of 23040 ticks is 70080, giving 49 bars or 70560.
    const std::int32_t songEnd = (tuneStart + verses * tuneLength + bar - 1) / bar * bar;

    TrackBuilder melody, piano, bass, drums, lyrics;
    Setup(melody, "Melody", kMelodyChannel, d.MelodyProgram, 110);
    Setup(piano, "Piano", kPianoChannel, d.PianoProgram, 80);
    Setup(bass, "Bass", kBassChannel, d.BassProgram, 100);
    Setup(drums, "Drums", kDrumChannel, 0, 80);
    lyrics.Meta(0, 0x03, "Lyrics");

    std::vector<BarOfChord> bars;
    // Kept across lines and verses, so a chord that continues over a line or verse boundary sends
    // no new XF event.
    const BarChord* previous = nullptr;
    for (std::int32_t v = 0; v < verses; ++v) {
        const std::int32_t offset = tuneStart + v * tuneLength;
        const std::vector<std::string> texts = LyricTexts(d.Verses[v], v == 0);
        std::size_t syllable = 0;
        for (std::size_t l = 0; l < d.Tune.size(); ++l) {
            for (const TuneNote& n : d.Tune[l].Notes) {
                // Rests take neither a note nor a syllable, so syllables pair with sounding notes
                // only.
                if (n.Pitch < 0)
                    continue;
                // Each melody note loses a twenty-fourth of a beat (20 ticks at 480) so repeated
                // pitches are heard apart.
                melody.Note(kMelodyChannel, n.Pitch, 100, offset + n.Start, n.Length - d.Ticks / 24);
                // The index runs over the whole verse, needing one token for each sounding note of
                // the tune.
                const std::string& text = texts[syllable++];
                if (!text.empty())
                    lyrics.Meta(offset + n.Start, 0x05, Utf8ToCp1252(text));
            }
            // Chords start at the first bar line at or after the line's start, so beats of an
            // upbeat get no accompaniment: a tune start of 960 in 3/4 puts the first chord at
            // 1440.
            std::int32_t start = (offset + d.Tune[l].Start + bar - 1) / bar * bar;
            for (const BarChord& chord : d.Chords[l]) {
                bars.push_back({start, &chord});
                if (!previous || previous->Xf != chord.Xf) {
                    XFChordEvent event;
                    event.Position = start;
                    // Three fixed leading bytes, then the chord's four XF bytes.
                    event.Data = {0x43, 0x7B, 0x01, chord.Xf[0], chord.Xf[1], chord.Xf[2], chord.Xf[3]};
                    demo.Chords.push_back(event);
                }
                previous = &chord;
                start += bar;
            }
        }
    }
    Accompany(d, bars, piano, bass, drums);

    Song& song = demo.Model;
    song.MidiFileFormat = 1;
    song.NumberOfSourceTracks = 5;
    song.SourceTimeBase = static_cast<std::uint16_t>(d.Ticks);
    song.MaxSongPosition = songEnd;
    // Conductor first and lyrics last, the order the header gives.
    song.MidiTrack.push_back(Conductor(d, songEnd));
    song.MidiTrack.push_back(melody.Finish(false, songEnd));
    song.MidiTrack.push_back(piano.Finish(false, songEnd));
    song.MidiTrack.push_back(bass.Finish(false, songEnd));
    song.MidiTrack.push_back(drums.Finish(false, songEnd));
    song.MidiTrack.push_back(lyrics.Finish(false, songEnd));
    return demo;
}

DemoFile BuildDemoFile(std::string_view description, Language lang)
{
    DemoFile file;
    const DemoSong demo = BuildDemoSong(description, lang);
    if (!demo.Ok()) {
        file.Error = demo.Error;
        return file;
    }
    // Five tracks and a chord track never exceed what a file can hold.
    file.Bytes = *BuildMidiFile(demo.Model, MidiSaveFormat::Format1, demo.Chords);
    return file;
}

} // namespace lv
