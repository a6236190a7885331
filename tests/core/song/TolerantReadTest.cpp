// Damaged copies of one small song, each read strictly (the error stays as it was) and tolerantly
// (what survives, and where the damage is said to lie).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

#include "DecodeHelpers.h"
#include "song/DamageText.h"
#include "song/MidiError.h"
#include "song/MidiVocabulary.h"
#include "song/MidiWriter.h"
#include "song/TolerantRead.h"

using namespace lv;
using namespace lvtest;

namespace lv {
void PrintTo(const SongDamage& d, std::ostream* os)
{
    *os << "{track " << d.Track << ", byte " << d.Offset << ", kind " << int(d.Kind) << ", extent " << d.Extent << "}";
}
} // namespace lv

namespace {

// Three tracks: a conductor, a melody with a lyric on each of its six notes, a bass. The offsets
// of the events that the damage hits are noted while the tracks are built.
struct Fixture {
    Bytes bytes;
    std::size_t start[3] = {};       // file offset of each track chunk ("MTrk")
    std::size_t melodyWord[6] = {};  // file offset of the note-on (its delta time) of each word
    std::size_t bassFourth = 0;      // file offset of the bass's fourth event
    std::size_t melodyEnd = 0;       // file offset of the melody's end-of-track (its delta time)
};

// `afterTheEnd`: the melody holds one more note after its end-of-track (the strict read reads it).
Fixture Song3(bool afterTheEnd = false)
{
    Fixture f;
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(2880);
    Track melody;
    melody.Ev(0, {0xC0, 5});
    std::size_t word[6];
    const char* words[6] = {"Hel", "lo ", "world\r", "/Good", "bye ", "all"};
    for (int i = 0; i < 6; ++i) {
        word[i] = melody.body.size();
        melody.Ev(i == 0 ? 0 : 240, {0x90, 60 + i, 100}).Lyric(0, words[i]).Ev(240, {0x80, 60 + i, 64});
    }
    const std::size_t melodyEnd = melody.body.size();
    melody.End(0);
    if (afterTheEnd)
        melody.Ev(0, {0x90, 70, 100}).Ev(240, {0x80, 70, 64});
    Track bass;
    bass.Ev(0, {0xC1, 33}).Ev(0, {0x91, 36, 100}).Ev(960, {0x81, 36, 64});
    const std::size_t bassFourth = bass.body.size();
    bass.Ev(0, {0x91, 43, 100}).Ev(960, {0x81, 43, 64}).End(0);

    f.bytes = Smf(1, 480, {conductor, melody, bass});
    f.start[0] = 14;
    f.start[1] = f.start[0] + 8 + conductor.body.size();
    f.start[2] = f.start[1] + 8 + melody.body.size();
    for (int i = 0; i < 6; ++i)
        f.melodyWord[i] = f.start[1] + 8 + word[i];
    f.melodyEnd = f.start[1] + 8 + melodyEnd;
    f.bassFourth = f.start[2] + 8 + bassFourth;
    return f;
}

void SetLength(Bytes& b, std::size_t chunk, std::uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        b[chunk + 4 + i] = static_cast<std::uint8_t>(length >> (8 * (3 - i)));
}

std::uint32_t LengthOf(const Bytes& b, std::size_t chunk)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | b[chunk + 4 + i];
    return v;
}

void Cut(Bytes& b, std::size_t at) { b.resize(at); }
void Erase(Bytes& b, std::size_t at, std::size_t count)
{
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// Stored events of each file track, without the placeholder and the end-of-track.
std::vector<std::size_t> EventsPerTrack(const Song& song)
{
    std::vector<std::size_t> out;
    for (std::size_t t = 0; t + 1 < song.MidiTrack.size(); ++t)
        out.push_back(song.MidiTrack[t].Events.size() - 2);
    return out;
}

std::vector<std::string> LyricsOf(const Song& song)
{
    std::vector<std::string> out;
    for (const TypMidiEvent& e : song.LyricsTrack().Events)
        if (midi::IsLyric(e))
            out.push_back(e.Meta);
    return out;
}

std::unique_ptr<Song> Read(const std::string& bytes, bool tolerant)
{
    auto song = std::make_unique<Song>();
    DecodeSong(bytes, *song, TestPatches(), {Language::English, 1, tolerant});
    return song;
}

std::string StrictError(const Bytes& bytes)
{
    try {
        Read(AsString(bytes), false);
    } catch (const EMidiError& e) {
        return e.what();
    }
    return "";
}

struct Variant {
    const char* name;
    std::function<void(Bytes&, const Fixture&)> damage;
    std::string strictError; // "" = the strict read takes it
    std::vector<SongDamage> damages;
    std::vector<std::size_t> events;
    std::size_t lyrics;
};

const std::vector<std::string> kAllWords = {"Hel", "lo ", "world\r", "/Good", "bye ", "all"};

std::vector<Variant> Variants(const Fixture& f)
{
    const auto at = [](std::size_t offset) { return static_cast<std::int64_t>(offset); };
    const std::string endOfFile = "Error in midi file: unexpected end of file!";
    const std::string trackHeader = "Error in TrackHeader - 1!";
    return {
        {"whole", [](Bytes&, const Fixture&) {}, "", {}, {2, 13, 5}, 6},
        {"cut inside the last track's fourth event",
         [](Bytes& b, const Fixture& f) { Cut(b, f.bassFourth + 2); }, endOfFile,
         {{2, at(f.bassFourth), DamageKind::CutShort, 0}}, {2, 13, 3}, 6},
        {"cut inside the melody's fifth word: the bass is missing",
         [](Bytes& b, const Fixture& f) { Cut(b, f.melodyWord[4] + 3); }, endOfFile,
         {{1, at(f.melodyWord[4]), DamageKind::CutShort, 0}, {2, at(f.melodyWord[4] + 3), DamageKind::MissingTracks, 1}},
         {2, 1 + 4 * 2}, 4},
        {"melody chunk length past the end of the file",
         [](Bytes& b, const Fixture& f) { SetLength(b, f.start[1], 0x00FFFFFF); }, endOfFile,
         {{1, at(f.start[1] + 4), DamageKind::ChunkPastEnd, 0}}, {2, 13, 5}, 6},
        {"melody chunk length five bytes short",
         [](Bytes& b, const Fixture& f) { SetLength(b, f.start[1], LengthOf(b, f.start[1]) - 5); }, trackHeader,
         {{1, at(f.start[1] + 4), DamageKind::ChunkLength, 0}}, {2, 13, 5}, 6},
        {"conductor chunk length reaching into the melody",
         [](Bytes& b, const Fixture& f) { SetLength(b, f.start[0], LengthOf(b, f.start[0]) + 20); },
         "Error in midifile!",
         {{0, at(f.start[0] + 4), DamageKind::ChunkLength, 0}}, {2, 13, 5}, 6},
        {"junk between the conductor and the melody",
         [](Bytes& b, const Fixture& f) {
             const std::string junk = "garbage";
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(f.start[1]), junk.begin(), junk.end());
         },
         trackHeader, {{1, at(f.start[1]), DamageKind::Junk, 7}}, {2, 13, 5}, 6},
        {"an unknown chunk between the conductor and the melody",
         [](Bytes& b, const Fixture& f) {
             const std::string chunk = std::string("Junk\0\0\0\x04", 8) + "abcd";
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(f.start[1]), chunk.begin(), chunk.end());
         },
         trackHeader, {{1, at(f.start[1]), DamageKind::Junk, 12}}, {2, 13, 5}, 6},
        {"melody without its end-of-track, length as it was",
         [](Bytes& b, const Fixture& f) { Erase(b, f.melodyEnd, 4); }, trackHeader,
         {{1, at(f.start[1] + 4), DamageKind::ChunkLength, 0}, {1, at(f.melodyEnd), DamageKind::NoEndOfTrack, 0}},
         {2, 13, 5}, 6},
        {"last track without its end-of-track, length as it was",
         [](Bytes& b, const Fixture&) { b.resize(b.size() - 4); }, endOfFile,
         {{2, at(f.start[2] + 4), DamageKind::ChunkPastEnd, 0},
          {2, at(f.bytes.size() - 4), DamageKind::NoEndOfTrack, 0}},
         {2, 13, 5}, 6},
        {"melody without its end-of-track, length mended: nothing is damaged",
         [](Bytes& b, const Fixture& f) {
             Erase(b, f.melodyEnd, 4);
             SetLength(b, f.start[1], LengthOf(b, f.start[1]) - 4);
         },
         "", {}, {2, 13, 5}, 6},
        {"an undefined status byte in the melody's third word",
         [](Bytes& b, const Fixture& f) { b[f.melodyWord[2] + 2] = 0xF4; }, "Error in midi file!",
         {{1, at(f.melodyWord[2]), DamageKind::BadEvent, 0}}, {2, 1 + 2 * 2, 5}, 2},
        {"a note number above 127 in the melody's third word",
         [](Bytes& b, const Fixture& f) { b[f.melodyWord[2] + 3] = 0xBC; },
         "Error in Midifile at position: " + std::to_string(f.melodyWord[2] + 5) + "\rValue1 = 188\rshouldn't be greater than 127!",
         {{1, at(f.melodyWord[2]), DamageKind::BadEvent, 0}}, {2, 1 + 2 * 2, 5}, 2},
        {"the bass starts with a data byte and no status",
         [](Bytes& b, const Fixture& f) { b[f.start[2] + 9] = 0x41; }, "Error in midifile!",
         {{2, at(f.start[2] + 8), DamageKind::BadEvent, 0}}, {2, 13, 0}, 6},
        {"the header promises a fourth track",
         [](Bytes& b, const Fixture&) { b[11] = 4; }, endOfFile,
         {{3, at(f.bytes.size()), DamageKind::MissingTracks, 1}}, {2, 13, 5}, 6},
    };
}

} // namespace

TEST(TolerantRead, DamagedCopiesOfOneSong)
{
    const Fixture f = Song3();
    for (const Variant& v : Variants(f)) {
        SCOPED_TRACE(v.name);
        Bytes bytes = f.bytes;
        v.damage(bytes, f);
        EXPECT_EQ(StrictError(bytes), v.strictError);

        const auto song = Read(AsString(bytes), true);
        EXPECT_EQ(song->Damages, v.damages);
        EXPECT_EQ(song->Repaired(), !v.damages.empty());
        EXPECT_EQ(EventsPerTrack(*song), v.events);
        const std::vector<std::string> lyrics = LyricsOf(*song);
        EXPECT_EQ(lyrics, std::vector<std::string>(kAllWords.begin(), kAllWords.begin() + v.lyrics));
        // Every track ends with its end-of-track at the song's end, as after any read.
        for (const TMyTrack& track : song->MidiTrack) {
            ASSERT_FALSE(track.Events.empty());
            EXPECT_TRUE(midi::IsEndOfTrack(track.Events.back()));
            EXPECT_EQ(track.Events.back().Position, song->MaxSongPosition);
        }
        // What was read is a whole song: saved, the strict read takes it with the same events.
        const auto saved = Read(BuildMidiFile(*song, MidiSaveFormat::Format1).value(), false);
        const std::vector<std::size_t> savedEvents = EventsPerTrack(*saved);
        EXPECT_EQ(std::vector<std::size_t>(savedEvents.begin(), savedEvents.begin() + v.events.size()), v.events);
        EXPECT_EQ(LyricsOf(*saved), lyrics);
    }
}

// A chunk length that is not believed ends the track at its end-of-track, unless the length goes
// on inside the file: then the events after it are the track's, as for the strict read.
TEST(TolerantRead, EventsAfterTheEndOfTrackOfAChunkWithAWrongLength)
{
    const Fixture f = Song3(true);
    EXPECT_EQ(EventsPerTrack(*Read(AsString(f.bytes), false)), (std::vector<std::size_t>{2, 15, 5}));
    Bytes longer = f.bytes;
    SetLength(longer, f.start[1], LengthOf(longer, f.start[1]) + 3);
    Bytes past = f.bytes;
    SetLength(past, f.start[1], 0x00FFFFFF);
    const auto at = [](std::size_t offset) { return static_cast<std::int64_t>(offset); };
    // A length past the end of the file says nothing: the note after the end-of-track is junk.
    for (const auto& [bytes, events, damages] :
         {std::tuple{longer, std::vector<std::size_t>{2, 15, 5},
                     std::vector<SongDamage>{{1, at(f.start[1] + 4), DamageKind::ChunkLength, 0}}},
          std::tuple{past, std::vector<std::size_t>{2, 13, 5},
                     std::vector<SongDamage>{{1, at(f.start[1] + 4), DamageKind::ChunkPastEnd, 0},
                                             {2, at(f.melodyEnd + 4), DamageKind::Junk, 9}}}}) {
        const auto song = Read(AsString(bytes), true);
        EXPECT_EQ(EventsPerTrack(*song), events);
        EXPECT_EQ(song->Damages, damages);
    }
}

// Without a whole header, or without a single track chunk, there is nothing to open: the
// tolerant read fails with the strict read's error.
TEST(TolerantRead, NothingToOpenKeepsTheStrictError)
{
    Bytes header = Song3().bytes;
    header[4 + 3] = 7;
    Track only;
    only.Ev(0, {0x90, 60, 100}).Ev(96, {0x80, 60, 64}).End();
    Bytes unknownTag = Smf(0, 96, {only});
    unknownTag[15] = 'X'; // "MXrk"
    Bytes cutHeader = Song3().bytes;
    cutHeader.resize(14 + 6);
    for (const auto& [bytes, error] : {std::pair{header, "Error in MidiDateiHeader - 2!"},
                                       std::pair{unknownTag, "Error in TrackHeader - 1!"},
                                       std::pair{cutHeader, "Error in midi file: unexpected end of file!"}}) {
        SCOPED_TRACE(error);
        try {
            Read(AsString(bytes), true);
            ADD_FAILURE() << "opened";
        } catch (const EMidiError& e) {
            EXPECT_STREQ(e.what(), error);
        }
    }
}

// Each damage in the user's words: tracks counted from 1, the byte where it lies.
TEST(TolerantRead, DamageTextsInBothLanguages)
{
    Song song;
    song.Damages = {{1, 120, DamageKind::CutShort, 0}, {2, 300, DamageKind::Junk, 7},
                    {3, 310, DamageKind::MissingTracks, 4}, {2, 300, DamageKind::Junk, 1},
                    {3, 310, DamageKind::MissingTracks, 1}};
    EXPECT_EQ(DamageTexts(song, Language::English),
              (std::vector<std::string>{
                  "Track 2: the track breaks off inside an event (byte 120); the rest is missing.",
                  "Before track 3: 7 bytes that belong to no track (from byte 300).",
                  "Tracks 4 to 7 are missing: the file ends before them (byte 310).",
                  "Before track 3: 1 byte that belongs to no track (from byte 300).",
                  "Track 4 is missing: the file ends before it (byte 310)."}));
    EXPECT_EQ(DamageTexts(song, Language::German),
              (std::vector<std::string>{
                  "Spur 2: Die Spur bricht mitten in einem Ereignis ab (Byte 120); der Rest fehlt.",
                  "Vor Spur 3: 7 Bytes, die zu keiner Spur geh\u00F6ren (ab Byte 300).",
                  "Spuren 4 bis 7 fehlen: Die Datei endet vorher (Byte 310).",
                  "Vor Spur 3: 1 Byte, das zu keiner Spur geh\u00F6rt (ab Byte 300).",
                  "Spur 4 fehlt: Die Datei endet vorher (Byte 310)."}));
}
