/*
 * Tests for turning a decoded Song back into a Standard MIDI File and saving it to disk. Fixtures
 * are built with the Track and Smf helpers and decoded. BuildMidiFile then writes them in Format 0
 * or Format 1, the result is decoded again, and the two songs are compared as rendered event
 * strings; some tests instead compare the exact bytes written. The tests cover key signatures,
 * lyrics, imported XF chords and events that are out of order. The SaveMidiFile tests cover
 * replacing a file, a missing folder, a full disk (simulated with a file-size limit), a read-only
 * folder and symbolic links, and a last test lets python3-mido read every saved form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "ScratchDir.h"
#include "DecodeHelpers.h"
#include "song/MidiWriter.h"
#include "song/XfChords.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace lv;
using namespace lvtest;
namespace fs = std::filesystem;

namespace {

// Renders each byte as two lowercase hex digits, high nibble first, so byte 0xE9 gives "e9" and
// empty input gives an empty string; byte strings then compare and print readably.
std::string Hex(std::string_view bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Everything of an event that the file carries, readable in a failure message.
std::string Describe(const TypMidiEvent& e)
{
    std::ostringstream s;
    s << e.Position << " cmd=" << int(e.Command) << " type=" << e.MType << " dtype=" << int(e.DType);
    // Channel messages print both data values and the original values; meta and system-exclusive
    // events print their payload in hex instead.
    if (e.Command < 0xF0)
        s << " len=" << e.DLength << " v=" << int(e.Value[0]) << "," << int(e.Value[1])
          << " org=" << int(e.ValueOrg[0]) << "," << int(e.ValueOrg[1]);
    else
        s << " len=" << e.DLength << " data=" << Hex(e.Meta);
    return s.str();
}

// One described line per event in list order, so EXPECT_EQ on two tracks checks every printed
// field and shows the differing lines.
std::vector<std::string> Events(const TMyTrack& track)
{
    std::vector<std::string> out;
    for (const TypMidiEvent& e : track.Events)
        out.push_back(Describe(e));
    return out;
}

// The lyrics track in position order (as the syllable write-back leaves it).
std::vector<std::string> LyricsInOrder(const Song& song)
{
    std::vector<const TypMidiEvent*> events;
    for (const TypMidiEvent& e : song.LyricsTrack().Events)
        events.push_back(&e);
    // Sorting pointers leaves the song untouched, and stable_sort keeps two lyrics at the same
    // tick in their list order.
    std::stable_sort(events.begin(), events.end(),
                     [](auto* a, auto* b) { return a->Position < b->Position; });
    std::vector<std::string> out;
    for (const TypMidiEvent* e : events)
        out.push_back(Describe(*e));
    return out;
}

// Meta events that Merged leaves out of the comparison: 0x21, end of track 0x2F, a key signature
// 0x59 with no payload, and, on the lyrics track only, the track name "Lyrics".
bool IsReaderOwn(const TypMidiEvent& e, bool lyricsTrack)
{
    if (e.Command != 0xFF)
        return false;
    return e.MType == 0x21 || e.MType == 0x2F || (e.MType == 0x59 && e.Meta.empty()) ||
           (lyricsTrack && e.MType == 0x03 && e.Meta == "Lyrics");
}

// All events of all tracks by position; equal positions in track order, then list order.
std::vector<std::string> Merged(const Song& song)
{
    struct Entry {
        std::int32_t pos;
        std::string text;
    };
    std::vector<Entry> all;
    for (std::size_t t = 0; t < song.MidiTrack.size(); ++t) {
        // Only the last track of MidiTrack is treated as the lyrics track here.
        const bool lyricsTrack = t + 1 == song.MidiTrack.size();
        for (const TypMidiEvent& e : song.MidiTrack[t].Events)
            if (!IsReaderOwn(e, lyricsTrack))
                all.push_back({e.Position, Describe(e)});
    }
    // Entries were appended track by track, so stable_sort by position alone gives the documented
    // order: position, then track, then list order.
    std::stable_sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.pos < b.pos; });
    std::vector<std::string> out;
    for (auto& e : all)
        out.push_back(e.text);
    return out;
}

// Runs DecodeXFChords on the song, which is why it takes a non-const Song, and then lists
// "position name" for each of the XF_ChordsArrElm entries.
std::vector<std::string> ChordNames(Song& song)
{
    DecodeXFChords(song);
    std::vector<std::string> out;
    for (int i = 0; i < song.XF_ChordsArrElm; ++i)
        out.push_back(std::to_string(song.XF_ChordsArray[i].Position) + " " +
                      song.XF_ChordsArray[i].ChordName);
    return out;
}

// Builds the seven-byte XF chord payload 43 7B 01 followed by cr, ct, bn and bt in that order;
// both bass bytes default to 0x7F.
std::string XfMeta(int cr, int ct, int bn = 0x7F, int bt = 0x7F)
{
    return std::string{'\x43', '\x7B', '\x01', char(cr), char(ct), char(bn), char(bt)};
}

// Format 1: a conductor track, a melody with every kind of channel message, running status and
// a note-on of velocity 0, system exclusive, lyrics spread over two tracks (out of position
// order in the lyrics track), XF chords in both the meta and the system-exclusive form, an
// empty track, and Windows-1252 lyric bytes.
Bytes RichSong()
{
    // Deltas are relative, so the second tempo, time signature and key signature all land at tick
    // 960.
    Track conductor;
    conductor.Meta(0, 0x03, "Song")
        .Tempo(0, 500000)
        .TimeSig(0, 4, 2)
        .Meta(0, 0x59, std::string("\x02\x00", 2))
        .Meta(0, 0x54, std::string("\x60\x00\x00\x00\x00", 5))
        .Meta(0, 0x01, "Text event")
        .Tempo(960, 400000)
        .TimeSig(0, 3, 2)
        .Meta(0, 0x59, std::string("\xFE\x01", 2)) // a second key signature does not count
        .End(0);
    // The velocity-0 note-ons and the running-status events check that the decoder's
    // representation of them survives a write and a second decode unchanged.
    Track melody;
    melody.Meta(0, 0x03, "Piano")
        .Ev(0, {0xB0, 0, 0})
        .Ev(0, {0xB0, 32, 0})
        .Ev(0, {0xC0, 0})
        .Ev(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Ev(0, {0x90, 60, 100})
        .Lyric(0, "Hal")
        .Ev(240, {62, 90})         // running status
        .Ev(240, {0x90, 60, 0})    // note-on with velocity 0
        .Ev(0, {62, 0})            // the same under running status
        .Ev(0, {0xE0, 0, 64})
        .Ev(10, {0xD0, 50})
        .Ev(10, {0xA0, 60, 30})
        .Lyric(220, "lo ")
        .Lyric(0, "\r")
        .Ev(0, {0x90, 64, 80})
        .Ev(480, {0x80, 64, 0})
        .End(0);
    Track chords;
    chords.Meta(0, 0x03, "XF chords");
    // The six chord metas are 240 ticks apart, at ticks 0, 240, ..., 1200; odd indices use chord
    // type 19 and even ones type 0, and the system-exclusive chord follows at 1440.
    const int roots[] = {0x31, 0x34, 0x35, 0x31, 0x36, 0x32};
    for (int i = 0; i < 6; ++i)
        chords.Meta(i == 0 ? 0 : 240, 0x7F, XfMeta(roots[i], i % 2 ? 19 : 0));
    chords.Ev(240, {0xF0, 0x08, 0x43, 0x7E, 0x02, 0x21, 0x00, 0x24, 0x00, 0xF7});
    chords.End(0);
    Track empty;
    empty.End(0);
    // Here the lyric and note-on sit at 240, the note-off at 720, and the second lyric and the
    // 0x7F meta at 1200.
    Track second;
    second.Meta(0, 0x03, "Voice")
        .Lyric(240, "Caf\xE9 ")
        .Ev(0, {0x91, 67, 100})
        .Ev(480, {0x81, 67, 64})
        .Lyric(480, "\x80uro")
        .Meta(0, 0x7F, std::string("\x00\x00\x41\x10", 4))
        .End(0);
    // A Format 1 file with 480 ticks per quarter note and five tracks in this order.
    return Smf(1, 480, {conductor, melody, chords, empty, second});
}

// Format 0: one track with a tempo change, lyrics, notes and six XF chords.
Bytes SingleTrackSong()
{
    // With 96 ticks per quarter, the loop puts the chords at ticks 0, 48, ..., 240; the second
    // tempo lands at 288, the last note-off and "\r" at 384, and the track ends at 480.
    Track t;
    t.Tempo(0, 600000).TimeSig(0, 6, 3).Ev(0, {0xC1, 24}).Ev(0, {0x91, 50, 70}).Lyric(0, "One ");
    for (int i = 0; i < 6; ++i)
        t.Meta(0, 0x7F, XfMeta(0x31 + i, 8)).Ev(48, {0x81, 50 + i, 40}).Lyric(0, "two ")
            .Ev(0, {0x91, 51 + i, 70});
    t.Tempo(0, 300000).Ev(96, {0x81, 56, 0}).Lyric(0, "\r").End(96);
    return Smf(0, 96, {t});
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// value_or lets a failed build continue with empty bytes, so the EXPECT_TRUE above reports the
// failure instead of std::bad_optional_access being thrown.
std::unique_ptr<Song> Reopen(const Song& song, MidiSaveFormat format,
                             const std::vector<XFChordEvent>& chords = {})
{
    const std::optional<std::string> file = BuildMidiFile(song, format, chords);
    EXPECT_TRUE(file.has_value());
    return Decode(ToBytes(file.value_or("")));
}

// Compares song-level data that a save must keep; tempo entries are checked only up to the shorter
// count, so a count mismatch is reported once without reading past either array.
void ExpectSameSongData(const Song& a, const Song& b)
{
    EXPECT_EQ(a.SourceTimeBase, b.SourceTimeBase);
    EXPECT_EQ(a.MaxSongPosition, b.MaxSongPosition);
    EXPECT_EQ(a.TempoArrayCounter, b.TempoArrayCounter);
    for (int i = 0; i < std::min(a.TempoArrayCounter, b.TempoArrayCounter); ++i) {
        EXPECT_EQ(a.TempoArray[i].SongPosition, b.TempoArray[i].SongPosition);
        EXPECT_EQ(a.TempoArray[i].TempoLongInt, b.TempoArray[i].TempoLongInt);
    }
    EXPECT_EQ(a.TimeSignCounter, b.TimeSignCounter);
    // An ASSERT in a void helper returns only from the helper, so a missing key signature skips
    // the remaining checks here but not in the caller.
    ASSERT_NE(a.KeySign(), nullptr);
    ASSERT_NE(b.KeySign(), nullptr);
    EXPECT_EQ(Hex(a.KeySign()->Meta), Hex(b.KeySign()->Meta));
    EXPECT_EQ(a.ProgChangeArr, b.ProgChangeArr);
    EXPECT_EQ(a.Ctrl00Arr, b.Ctrl00Arr);
    EXPECT_EQ(LyricsInOrder(a), LyricsInOrder(b));
}

} // namespace

TEST(MidiWriter, Format1RoundTripKeepsEveryTrack)
{
    auto first = Decode(RichSong());
    const int n = first->NumberOfSourceTracks;
    auto second = Reopen(*first, MidiSaveFormat::Format1);

    EXPECT_EQ(second->MidiFileFormat, 1);
    // The file tracks, then the lyrics track (named "Lyrics"), which the reader empties again.
    ASSERT_EQ(second->NumberOfSourceTracks, n + 1);
    for (int t = 0; t < n; ++t)
        EXPECT_EQ(Events(first->MidiTrack[t]), Events(second->MidiTrack[t])) << "track " << t;
    // The lyrics track holds exactly three events, and the second of them carries the name.
    ASSERT_EQ(second->MidiTrack[n].Events.size(), 3u);
    EXPECT_EQ(second->MidiTrack[n].Events[1].Meta, "Lyrics");
    ExpectSameSongData(*first, *second);
    EXPECT_EQ(second->XF_TrackNb, first->XF_TrackNb);
    EXPECT_EQ(ChordNames(*first), ChordNames(*second));
    // Six meta chords plus the one in system-exclusive form.
    EXPECT_EQ(first->XF_ChordsArrElm, 7);

    // Saving the reopened song again gives the same file: nothing grows or moves per save.
    const std::string again = BuildMidiFile(*second, MidiSaveFormat::Format1).value();
    auto third = Decode(ToBytes(again));
    EXPECT_EQ(BuildMidiFile(*third, MidiSaveFormat::Format1).value(), again);
    EXPECT_EQ(third->NumberOfSourceTracks, n + 1);
}

TEST(MidiWriter, Format0RoundTripKeepsTheMergedSequence)
{
    // Both fixtures go through a Format 0 round trip; Merged ignores track boundaries, so a
    // multi-track song can be compared with its single merged track.
    for (const Bytes& fixture : {RichSong(), SingleTrackSong()}) {
        auto first = Decode(fixture);
        auto second = Reopen(*first, MidiSaveFormat::Format0);
        EXPECT_EQ(second->MidiFileFormat, 0);
        ASSERT_EQ(second->NumberOfSourceTracks, 1);
        EXPECT_EQ(Merged(*first), Merged(*second));
        ExpectSameSongData(*first, *second);

        const std::string again = BuildMidiFile(*second, MidiSaveFormat::Format0).value();
        // Saving the reopened file a second time must reproduce the same bytes.
        EXPECT_EQ(BuildMidiFile(*Decode(ToBytes(again)), MidiSaveFormat::Format0).value(), again);
    }
    // The single-track song keeps its six chords in its one track.
    auto single = Decode(SingleTrackSong());
    auto reopened = Reopen(*single, MidiSaveFormat::Format0);
    // The six chords of the single track survive in the one merged track.
    EXPECT_EQ(ChordNames(*single), ChordNames(*reopened));
    EXPECT_EQ(reopened->XF_ChordsArrElm, 6);
}

TEST(MidiWriter, Format0MergesByPositionThenTrackThenListOrder)
{
    Track a, b;
    a.Ev(0, {0x90, 1, 1}).Ev(10, {0x90, 2, 1}).Ev(0, {0x90, 3, 1}).End(0);
    // Absolute ticks: a has 0, 10, 10 and ends at 10; b has 0, 10, lyric at 10, 15 and ends at 20.
    b.Ev(0, {0x91, 4, 1}).Ev(10, {0x91, 5, 1}).Lyric(0, "x").Ev(5, {0x91, 6, 1}).End(5);
    auto song = Decode(Smf(1, 96, {a, b}));
    const std::string file = BuildMidiFile(*song, MidiSaveFormat::Format0).value();

    Bytes expected;
    Append(expected, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'});
    // Merged order traced: tick 0 gives a's note 1 then b's note 4; tick 10 gives a's notes 2 and
    // 3, then b's note 5 and lyric "x"; tick 15 gives note 6; the single end-of-track comes at 20.
    // Every event repeats its status byte, so no running status is used.
    const Bytes body = {0x00, 0x90, 1, 1,  0x00, 0x91, 4, 1, //
                        0x0A, 0x90, 2, 1,  0x00, 0x90, 3, 1, //
                        0x00, 0x91, 5, 1,  0x00, 0xFF, 0x05, 1, 'x',
                        0x05, 0x91, 6, 1,  0x05, 0xFF, 0x2F, 0x00};
    AppendBE(expected, static_cast<std::uint32_t>(body.size()), 4);
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(Hex(file), Hex(AsString(expected)));
}

// The running-status note-on of velocity 0 is expected to come out with an explicit 0x80 status
// byte, and no empty key signature is written.
TEST(MidiWriter, Format1TrackLayoutWithoutPlaceholdersOrRunningStatus)
{
    Track t;
    t.Ev(0, {0x90, 60, 100}).Ev(96, {60, 0}).End(0);
    auto song = Decode(Smf(0, 96, {t}));
    const std::string file = BuildMidiFile(*song, MidiSaveFormat::Format1).value();

    Bytes expected;
    // Format 1, two tracks (the song's one track and the added lyrics track), 96 ticks per
    // quarter.
    Append(expected, {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96});
    const Bytes track0 = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 17, 0x00, 0xFF, 0x2F, 0x00};
    const Bytes lyrics = {0x00, 0xFF, 0x03, 6, 'L', 'y', 'r', 'i', 'c', 's', //
                          0x60, 0xFF, 0x2F, 0x00}; // ends at the song's end too
    for (const Bytes* body : {&track0, &lyrics}) {
        Append(expected, {'M', 'T', 'r', 'k'});
        AppendBE(expected, static_cast<std::uint32_t>(body->size()), 4);
        expected.insert(expected.end(), body->begin(), body->end());
    }
    EXPECT_EQ(Hex(file), Hex(AsString(expected)));
}

TEST(MidiWriter, KeySignatureIsWrittenOnlyWithData)
{
    Track t;
    t.Ev(0, {0x90, 60, 100}).Ev(96, {0x80, 60, 0}).End(0);
    auto song = Decode(Smf(0, 96, {t}));
    ASSERT_TRUE(song->KeySign()->Meta.empty());
    // An empty key signature is left out of the file altogether.
    EXPECT_EQ(BuildMidiFile(*song, MidiSaveFormat::Format0).value().find("\xFF\x59"),
              std::string::npos);

    // The key detection writes E minor (one sharp) into the placeholder at the song's start.
    song->KeySign()->Meta = std::string("\x01\x01", 2);
    // DLength is set along with the payload so that the event is internally consistent before it
    // is written.
    song->KeySign()->DLength = 2;
    for (MidiSaveFormat format : {MidiSaveFormat::Format0, MidiSaveFormat::Format1}) {
        auto reopened = Reopen(*song, format);
        ASSERT_NE(reopened->KeySign(), nullptr);
        EXPECT_EQ(Hex(reopened->KeySign()->Meta), "0101");
        EXPECT_EQ(reopened->KeySignEvent.Track, 0);
        // In both formats the key signature must end up in track 0, as its second event, at tick
        // 0.
        EXPECT_EQ(reopened->MidiTrack[0].Events[1].Position, 0);
    }
}

TEST(MidiWriter, LyricsAreSavedAsTheLyricsTrackHoldsThem)
{
    auto song = Decode(RichSong());
    // What the syllable write-back leaves: the pieces in position order, chord lines included.
    TMyTrack& lyrics = song->LyricsTrack();
    // Keeps the first two events and the trailing event, and replaces everything between them with
    // the pieces below.
    TypMidiEvent end = lyrics.Events.back();
    lyrics.Events.resize(2);
    const std::pair<std::int32_t, std::string> pieces[] = {
        {0, "Am      C\r"}, {0, "Hal"}, {240, "Caf\xE9 "}, {480, "lo "}, {480, "\r"},
        {1200, "\x80uro"}};
    for (const auto& [position, text] : pieces) {
        TypMidiEvent e;
        e.Command = 0xFF;
        e.DType = 2;
        e.MType = 0x05;
        e.Meta = text;
        // The length is deliberately three too large; the expected output shows the writer takes
        // the text's own size instead.
        e.DLength = static_cast<std::int32_t>(text.size()) + 3; // a stale length is not trusted
        e.Position = position;
        lyrics.Events.push_back(e);
    }
    lyrics.Events.push_back(end);

    for (MidiSaveFormat format : {MidiSaveFormat::Format0, MidiSaveFormat::Format1}) {
        auto reopened = Reopen(*song, format);
        std::vector<std::string> texts;
        for (const TypMidiEvent& e : reopened->LyricsTrack().Events)
            if (e.MType == 0x05)
                texts.push_back(std::to_string(e.Position) + ":" + Hex(e.Meta));
        // Every piece comes back in the order given, including the equal positions 0/0 and 480/480
        // and the raw non-ASCII bytes.
        EXPECT_EQ(texts, (std::vector<std::string>{"0:" + Hex("Am      C\r"), "0:" + Hex("Hal"),
                                                   "240:" + Hex("Caf\xE9 "), "480:" + Hex("lo "),
                                                   "480:" + Hex("\r"),
                                                   "1200:" + Hex("\x80uro")}));
    }
}

TEST(MidiWriter, ImportedChordsBecomeATrackOfXfChords)
{
    auto song = Decode(SingleTrackSong());
    // As the import from MIDI tracks hands them over: 43 7B 01 cr ct bn bt per chord.
    std::vector<XFChordEvent> chords;
    // Seven chords at ticks 0 to 576, 96 apart, with root bytes cycling 0x35, 0x34, 0x33 and type
    // byte 10.
    for (int i = 0; i < 7; ++i)
        chords.push_back({i * 96, {0x43, 0x7B, 0x01, std::uint8_t(0x35 - i % 3), 10, 0x7F, 0x7F}});
    // Pushed last but at tick 336, so the expected list shows it sorted between 288 and 384.
    chords.push_back({3 * 96 + 48, {0x43, 0x7B, 0x01, 0x31, 0x00, 0x33, 0x00}}); // out of order

    auto reopened = Reopen(*song, MidiSaveFormat::Format1, chords);
    // Track 0, the chords, the lyrics.
    ASSERT_EQ(reopened->NumberOfSourceTracks, 3);
    EXPECT_EQ(reopened->MidiTrack[1].Events[1].Meta, "Chords");
    EXPECT_EQ(reopened->XF_TrackNb, 1);
    EXPECT_EQ(reopened->MidiTrack[2].Events[1].Meta, "Lyrics");
    const std::vector<std::string> expected = {"0 Gm7",   "96 Fm7",  "192 Em7", "288 Gm7",
                                               "336 C/E", "384 Fm7", "480 Em7", "576 Gm7"};
    // The song's own XF chords are replaced, not mixed in.
    for (const TypMidiEvent& e : reopened->MidiTrack[0].Events)
        EXPECT_FALSE(IsXFChordEvent(e)) << Describe(e);
    EXPECT_EQ(ChordNames(*reopened), expected);

    // Saving the reopened song with new chords replaces its chord track instead of adding one.
    chords.resize(6);
    auto replaced = Reopen(*reopened, MidiSaveFormat::Format1, chords);
    EXPECT_EQ(replaced->NumberOfSourceTracks, 3);
    EXPECT_EQ(replaced->XF_ChordsArrElm, 6);
    // Without new chords the chord track stays as it is.
    auto kept = Reopen(*reopened, MidiSaveFormat::Format1);
    EXPECT_EQ(ChordNames(*kept), expected);

    // In Format 0 the chords go into the single track, so XF_TrackNb is 0.
    auto merged = Reopen(*song, MidiSaveFormat::Format0, chords);
    EXPECT_EQ(merged->XF_TrackNb, 0);
    EXPECT_EQ(ChordNames(*merged), (std::vector<std::string>{"0 Gm7", "96 Fm7", "192 Em7",
                                                             "288 Gm7", "384 Fm7", "480 Em7"}));
}

TEST(MidiWriter, EventsOutOfOrderOrBeforeTheStartAreWrittenInOrder)
{
    Track t;
    t.Ev(0, {0x90, 60, 100}).Ev(96, {0x80, 60, 0}).End(0);
    auto song = Decode(Smf(0, 96, {t}));
    std::vector<TypMidiEvent>& events = song->MidiTrack[0].Events;
    TypMidiEvent early = events[1];
    // The list is now note-on 0, note-off 96, late 40, early -50, so both inserts sit after events
    // with later positions.
    early.Position = -50; // moved before the start by a lyrics offset
    early.Value[0] = 48;
    TypMidiEvent late = events[1];
    late.Position = 40;
    late.Value[0] = 50;
    events.insert(events.begin() + 2, {late, early});

    auto reopened = Reopen(*song, MidiSaveFormat::Format1);
    std::vector<std::string> notes;
    for (const TypMidiEvent& e : reopened->MidiTrack[0].Events)
        if (e.Command < 0xF0)
            notes.push_back(std::to_string(e.Position) + ":" + std::to_string(e.Value[0]));
    // The event at -50 is written at tick 0, after the note that was already at 0.
    EXPECT_EQ(notes, (std::vector<std::string>{"0:60", "0:48", "40:50", "96:60"}));
}

// ---------------------------------------------------------------------------------------------
// Saving to disk.

namespace {

// A test may take the folder's permissions away: they come back before it goes.
struct WriterScratch : lvtest::ScratchDir {
    // Gives the owner full rights back, so the folder can be removed even if a test took them
    // away; the error_code overload keeps the destructor from throwing.
    ~WriterScratch()
    {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // Sorted so the comparison does not depend on directory iteration order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Reads the whole file in binary mode; a missing file yields an empty string.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(MidiWriterSave, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    WriterScratch dir;
    const fs::path target = dir.path / "Lied.mid";
    std::ofstream(target) << "old";
    // Restricted permissions make it visible whether the save keeps the existing file's mode.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);

    auto song = Decode(RichSong());
    const MidiSaveResult result =
        SaveMidiFile(target.string(), *song, MidiSaveFormat::Format1, Language::German);
    ASSERT_TRUE(result.Ok()) << result.Message;
    EXPECT_TRUE(result.Message.empty());
    EXPECT_EQ(ReadFile(target), BuildMidiFile(*song, MidiSaveFormat::Format1).value());
    // Only the target remains, so no temporary file is left behind.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Lied.mid"});
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(MidiWriterSave, MissingFolderIsReportedInBothLanguages)
{
    WriterScratch dir;
    auto song = Decode(SingleTrackSong());
    const std::string target = (dir.path / "nicht-da" / "x.mid").string();
    const MidiSaveResult de = SaveMidiFile(target, *song, MidiSaveFormat::Format0, Language::German);
    EXPECT_EQ(de.Status, MidiSaveStatus::FolderMissing);
    EXPECT_EQ(de.Message, "Die Datei konnte nicht gespeichert werden:\n" + target +
                              "\nDer Ordner existiert nicht.");
    const MidiSaveResult en = SaveMidiFile(target, *song, MidiSaveFormat::Format0, Language::English);
    EXPECT_EQ(en.Message, "The file could not be saved:\n" + target + "\nThe folder does not exist.");

    // A folder in the target's place is not replaced.
    fs::create_directories(dir.path / "folder.mid");
    const MidiSaveResult onFolder = SaveMidiFile((dir.path / "folder.mid").string(), *song,
                                                 MidiSaveFormat::Format0, Language::English);
    EXPECT_EQ(onFolder.Status, MidiSaveStatus::WriteFailed);
    EXPECT_TRUE(fs::is_directory(dir.path / "folder.mid"));
}

#ifndef _WIN32
TEST(MidiWriterSave, FullDiskLeavesTheOldFileUntouched)
{
    WriterScratch dir;
    const fs::path target = dir.path / "song.mid";
    const std::string old(300, 'o');
    std::ofstream(target, std::ios::binary) << old;
    auto song = Decode(RichSong());
    // The built file must be larger than the 200-byte limit set below, so the write is sure to
    // fail part-way.
    ASSERT_GT(BuildMidiFile(*song, MidiSaveFormat::Format1)->size(), 200u);

    // A file-size limit makes the write fail part-way, as a full disk does.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes an oversized write fail with an error instead of killing the test
    // process; the previous handler is kept to restore.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const MidiSaveResult result =
        SaveMidiFile(target.string(), *song, MidiSaveFormat::Format1, Language::English);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.Status, MidiSaveStatus::DiskFull);
    EXPECT_NE(result.Message.find("The disk is full."), std::string::npos) << result.Message;
    EXPECT_NE(result.Message.find("The existing file is unchanged."), std::string::npos);
    // The old 300-byte file stays as it was, even though it is already larger than the limit.
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"song.mid"});
}

// Runs `save` as an unprivileged user when the tests run as root (as they do in CI), since
// permissions do not stop the superuser: a forked child drops to "nobody" and reports back
// through a pipe.
MidiSaveResult SaveWithoutPrivileges(const std::function<MidiSaveResult()>& save)
{
    // When not running as root, permissions already apply, so the save runs in this process.
    if (::geteuid() != 0)
        return save();
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group is changed first, because after setuid gives up root, setgid would no longer
        // be allowed; exit code 3 marks that failure.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const MidiSaveResult r = save();
        // The report is the numeric status, a newline, then the message, which may itself contain
        // newlines.
        const std::string report = std::to_string(static_cast<int>(r.Status)) + "\n" + r.Message;
        const ssize_t written = ::write(fds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
    }
    ::close(fds[1]);
    std::string report;
    char buf[512];
    // The parent closed its write end above, so read returns 0 once the child exits and its end
    // closes.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the unprivileged child failed");
    // The first newline separates the status from the message, so newlines inside the message are
    // kept.
    const std::size_t nl = report.find('\n');
    MidiSaveResult r;
    r.Status = static_cast<MidiSaveStatus>(std::stoi(report.substr(0, nl)));
    r.Message = report.substr(nl + 1);
    return r;
}

TEST(MidiWriterSave, ReadOnlyFolderIsReported)
{
    WriterScratch dir;
    const fs::path target = dir.path / "song.mid";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // The folder loses write permission, while others keep read and exec so the unprivileged child
    // can still reach the file.
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    auto song = Decode(SingleTrackSong());
    const MidiSaveResult result = SaveWithoutPrivileges([&] {
        return SaveMidiFile(target.string(), *song, MidiSaveFormat::Format0, Language::German);
    });
    EXPECT_EQ(result.Status, MidiSaveStatus::NoPermission);
    EXPECT_NE(result.Message.find("Keine Berechtigung"), std::string::npos) << result.Message;
    EXPECT_EQ(ReadFile(target), "old");
}

TEST(MidiWriterSave, SavingThroughALinkKeepsTheLinkAndWritesItsTarget)
{
    WriterScratch dir;
    fs::create_directories(dir.path / "songs");
    const fs::path real = dir.path / "songs" / "real.mid";
    std::ofstream(real) << "old";
    const fs::path link = dir.path / "link.mid";
    // A relative link, so the check below can compare read_symlink with the same relative path.
    fs::create_symlink(fs::path("songs") / "real.mid", link);

    auto song = Decode(RichSong());
    const MidiSaveResult result =
        SaveMidiFile(link.string(), *song, MidiSaveFormat::Format1, Language::English);
    ASSERT_TRUE(result.Ok()) << result.Message;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("songs") / "real.mid");
    EXPECT_EQ(ReadFile(real), BuildMidiFile(*song, MidiSaveFormat::Format1).value());
    // The top folder holds only the link and the songs folder, with no temporary file beside the
    // link.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.mid", "songs"}));
}
#endif

// ---------------------------------------------------------------------------------------------
// An independent reader (python3-mido) reads every saved file and sees the same notes, lyrics
// and tempo changes.

namespace {

const char* kPython = "/usr/bin/python3";

std::string PeerScript()
{
    // The script path is found relative to this source file through __FILE__.
    return (fs::path(__FILE__).parent_path() / "peer" / "check_midi.py").string();
}

// What a reader should find in any saved form of the song.
std::string ExpectedPeerEvents(const Song& song)
{
    std::ostringstream out;
    for (const TMyTrack& track : song.MidiTrack)
        for (const TypMidiEvent& e : track.Events) {
            // Note events are listed under the channel message kind with their channel and both
            // data bytes; velocity-0 note-ons stay note_on here.
            const int kind = e.Command & 0xF0;
            if (e.Command < 0xF0 && (kind == 0x80 || kind == 0x90))
                out << (kind == 0x90 ? "note_on " : "note_off ") << e.Position << " "
                    << (e.Command & 0x0F) << " " << int(e.Value[0]) << " " << int(e.Value[1])
                    << "\n";
            else if (e.Command == 0xFF && e.MType == 0x05)
                out << "lyrics " << e.Position << " " << Hex(e.Meta) << "\n";
            else if (e.Command == 0xFF && e.MType == 0x51 && e.Meta.size() == 3)
                out << "set_tempo " << e.Position << " "
                    << ((std::uint8_t(e.Meta[0]) << 16) | (std::uint8_t(e.Meta[1]) << 8) |
                        std::uint8_t(e.Meta[2]))
                    << "\n";
        }
    return out.str();
}

} // namespace

TEST(MidiWriterPeer, MidoReadsEverySavedFile)
{
    // Skips when the interpreter or the mido module is missing, rather than failing.
    if (!fs::exists(kPython) ||
        std::system((std::string(kPython) + " -c 'import mido' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "python3-mido is not installed";

    WriterScratch dir;
    int saved = 0;
    // Four saves: both fixtures in both formats; the Format 1 saves also get one imported chord at
    // tick 48.
    for (const Bytes& fixture : {RichSong(), SingleTrackSong()})
        for (MidiSaveFormat format : {MidiSaveFormat::Format0, MidiSaveFormat::Format1}) {
            auto song = Decode(fixture);
            std::vector<XFChordEvent> chords;
            if (format == MidiSaveFormat::Format1)
                chords.push_back({48, {0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F}});
            const fs::path file = dir.path / ("saved" + std::to_string(saved++) + ".mid");
            const fs::path expected = dir.path / (file.stem().string() + ".txt");
            ASSERT_TRUE(SaveMidiFile(file.string(), *song, format, Language::English, chords).Ok());
            // The expected listing is written next to the saved file with the same stem, so the
            // script can be given both paths.
            std::ofstream(expected) << ExpectedPeerEvents(*song);

            const std::string command = std::string(kPython) + " " + PeerScript() + " " +
                                        file.string() + " " + expected.string() + " > " +
                                        (dir.path / "peer.log").string() + " 2>&1";
            const int status = std::system(command.c_str());
            // The script's output goes to peer.log, which is printed only when it exits with a
            // non-zero status.
            EXPECT_EQ(status, 0) << ReadFile(dir.path / "peer.log");
        }
}
