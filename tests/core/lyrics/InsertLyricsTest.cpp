/*
 * Checks that opening a song's lyrics as text and writing them back rebuilds the lyrics track.
 * OpenBytes decodes Standard MIDI File bytes and builds the time map. OpenLyricsText reads the
 * lyric events into the hyphen array, or writes a beat grid when there are none. InsertLyrics then
 * turns the array back into lyric meta events. LyricEvents and ExpectFrame inspect the result: the
 * rewritten events must sit between the 0x21 placeholder and "Lyrics" name at the start and an
 * end-of-track at the song end, in non-decreasing position order.
 */
#include <gtest/gtest.h>

#include "LyricsFixture.h"
#include "MidiBytes.h"
#include "lyrics/InsertLyrics.h"
#include "lyrics/LyricsText.h"
#include "song/MidiDecoder.h"
#include "song/MidiError.h"
#include "song/PatchTables.h"
#include "util/Cp1252.h"

namespace {

using lvtest::MakeSong;
using lvtest::Pieces;
using PieceList = std::vector<std::pair<std::string, std::int32_t>>;

// The lyric events of the lyrics track as (bytes, position).
PieceList LyricEvents(const lv::Song& song)
{
    PieceList out;
    // Only meta events (0xFF) of type 5 are kept, so the placeholder, the name, markers and the
    // end of track stay out of the comparison.
    for (const lv::TypMidiEvent& e : song.LyricsTrack().Events)
        if (e.Command == 0xFF && e.MType == 5)
            out.emplace_back(e.Meta, e.Position);
    return out;
}

void ExpectFrame(const lv::TMyTrack& track, std::int32_t endPosition)
{
    // ASSERT stops the test here, so the index reads below never run on a track shorter than its
    // three frame events.
    ASSERT_GE(track.Events.size(), 3u);
    EXPECT_EQ(track.Events[0].MType, 0x21);
    EXPECT_EQ(track.Events[1].MType, 0x03);
    EXPECT_EQ(track.Events[1].Meta, "Lyrics");
    EXPECT_EQ(track.Events.back().MType, 0x2F);
    EXPECT_EQ(track.Events.back().Position, endPosition);
    for (std::size_t i = 1; i < track.Events.size(); ++i)
        EXPECT_LE(track.Events[i - 1].Position, track.Events[i].Position) << i;
}

lv::Song OpenBytes(const lvtest::Bytes& bytes)
{
    lv::Song song;
    lv::PatchTables patches;
    // The patch tables are only needed by the decoder and are dropped when OpenBytes returns.
    lv::DecodeMidiData(lvtest::AsString(bytes), song, patches, lv::DecodeOptions{});
    lv::BuildTimeMap(song);
    return song;
}

TEST(InsertLyrics, OpenWritesThePiecesBackInPositionOrderAsWindowsBytes)
{
    lvtest::Track conductor;
    // The note-off at delta 3840 sets the song end, 3840, which the assert below checks.
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).Ev(0, {0x90, 60, 100}).Ev(3840, {0x80, 60, 0}).End();
    lvtest::Track voice;
    // Deltas add up to "Hel" at 0, "lo " at 120, "world\r" at 240, the text event at 340, the
    // slash piece at 960, and the last two pieces both at 1080.
    voice.Lyric(0, "Hel").Lyric(120, "lo ").Lyric(120, "world\r").Meta(100, 0x01, "a text event")
        .Lyric(620, "/Gr\xFC\xDF").Lyric(120, "I\x92m ").Lyric(0, "\xA4 ").End();
    lv::Song song = OpenBytes(lvtest::Smf(1, 480, {conductor, voice}));
    ASSERT_EQ(song.MaxSongPosition, 3840);

    const lv::LyricsOpenResult result =
        lv::OpenLyricsText(song, "song.mid", lv::DefaultChordLineRules(), lv::Language::English);
    EXPECT_FALSE(result.BeatGrid);
    EXPECT_FALSE(result.LineSynchronised);
    EXPECT_FALSE(result.Census.LyricsChordsPresent);
    EXPECT_TRUE(result.LyricsTrackRebuilt);
    EXPECT_FALSE(song.TextChanged);

    // The break in "world\r" becomes its own piece 4 ticks later, at 244. The leading slash
    // becomes a break 4 ticks before its syllable, at 956. The piece that shared tick 1080 is
    // pushed to 1084 and loses the blank before the closing break, which lands at 3836, 4 ticks
    // before the end.
    const PieceList pieces = {{"Hel", 0},          {"lo ", 120},         {"world", 240},
                              {"\r", 244},         {"\r", 956},          {"Gr\u00FC\u00DF", 960},
                              {"I'm ", 1080},      {"\u00A4", 1084},     {"\r", 3836}};
    EXPECT_EQ(Pieces(song), pieces);
    EXPECT_EQ(lv::PageDisplayText(song), "Hello world\n\nGr\u00FC\u00DFI'm \u00A4\n");

    // Written back, the pieces are Windows-1252 bytes again, and the 0x92 byte comes back as a
    // plain apostrophe in both the piece and the event.
    const PieceList events = {{"Hel", 0},       {"lo ", 120},       {"world", 240},
                              {"\r", 244},      {"\r", 956},        {"Gr\xFC\xDF", 960},
                              {"I'm ", 1080},   {"\xA4", 1084},     {"\r", 3836}};
    EXPECT_EQ(LyricEvents(song), events);
    const lv::TMyTrack& track = song.LyricsTrack();
    ExpectFrame(track, 3840);
    // Nine lyric events plus two, the same count rule MakeSong uses for the track it builds.
    EXPECT_EQ(track.TrkEventCounter, 9 + 2);
    for (const lv::TypMidiEvent& e : track.Events)
        if (e.MType == 5) {
            EXPECT_EQ(e.DType, 2);
            EXPECT_EQ(e.DLength, static_cast<std::int32_t>(e.Meta.size()));
        }
    // The text event stays in its own track.
    EXPECT_EQ(song.MidiTrack[1].Events[1].MType, 0x01);

    // The backup is taken, and reading the rebuilt track again gives the same pieces.
    EXPECT_EQ(song.BackupHyphenArrayElements, 9);
    lv::BuildHyphenArray(song);
    EXPECT_EQ(Pieces(song), pieces);
}

TEST(InsertLyrics, SongWithoutLyricsGetsTheGridWrittenIntoItsLyricsTrack)
{
    lvtest::Track conductor;
    // At 480 ticks per quarter a 3/4 measure is 1440 ticks, so 4320 ends the third measure and
    // becomes the end-of-track position checked below.
    conductor.TimeSig(0, 3, 2).Ev(0, {0x90, 60, 100}).Ev(4320, {0x80, 60, 0}).End(); // three measures of 3/4
    lv::Song song = OpenBytes(lvtest::Smf(0, 480, {conductor}));
    const lv::LyricsOpenResult result = lv::OpenLyricsText(song, "/x/waltz.mid", lv::DefaultChordLineRules());
    EXPECT_TRUE(result.BeatGrid);
    // The grid is a title line made from the file name without its directory, then one "----" per
    // beat, three to a line.
    EXPECT_EQ(lv::PageText(song), "waltz.mid - Lyravane 2 \r---- ---- ---- \r---- ---- ---- ");
    const PieceList events = LyricEvents(song);
    ASSERT_EQ(events.size(), 9u);
    // A blank that ends a line goes into the file with one more, which reading takes away.
    EXPECT_EQ(events.front(), (std::pair<std::string, std::int32_t>{"waltz.mid - Lyravane 2  ", 10}));
    // The last beat is the third of measure three: 2 × 1440 + 2 × 480 = 3840; it ends its line, so
    // its blank is doubled.
    EXPECT_EQ(events.back(), (std::pair<std::string, std::int32_t>{"----  ", 3840}));
    ExpectFrame(song.LyricsTrack(), 4320);
    EXPECT_EQ(song.LyricsTrack().TrkEventCounter, 9 + 2);
}

TEST(InsertLyrics, KeepsFrameAndCounterAndSkipsEmptyPieces)
{
    lv::Song song = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}, {400, "e"}}, 3840);
    lv::BuildHyphenArray(song);
    song.HyphenArray[1].Text.clear();
    song.HyphenArray[2].Text = "\u4E2D"; // no Windows-1252 form
    song.LyricsTrack().Events.back().Position = 3000; // an end of track that lies too early
    song.TextChanged = true;
    lv::InsertLyrics(song);

    // The emptied "b" is dropped and the character with no Windows-1252 form is written as "?".
    // With the closing break at 3836 that gives five lyric events and a counter of 5 + 2.
    const PieceList expected = {{"a", 0}, {"?", 200}, {"d", 300}, {"e", 400}, {"\r", 3836}};
    EXPECT_EQ(LyricEvents(song), expected);
    // The end of track pushed back to 3000 is put back at the song end, 3840.
    ExpectFrame(song.LyricsTrack(), 3840);
    EXPECT_EQ(song.LyricsTrack().TrkEventCounter, 5 + 2);
    EXPECT_FALSE(song.TextChanged);

    // Writing again replaces the lyric events instead of adding to them.
    lv::InsertLyrics(song);
    EXPECT_EQ(LyricEvents(song), expected);
    EXPECT_EQ(song.LyricsTrack().TrkEventCounter, 5 + 2);
}

TEST(InsertLyrics, OtherEventsOfTheTrackStayBetweenThePieces)
{
    lv::Song song = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}, {400, "e"}}, 3840);
    auto& events = song.LyricsTrack().Events;
    // Inserted before the end of track, the marker at 250 must end up between "c" at 200 and "d"
    // at 300 after the rewrite.
    events.insert(events.end() - 1, lvtest::MetaEvent(0x06, "marker", 250));
    lv::BuildHyphenArray(song);
    lv::InsertLyrics(song);
    std::vector<std::string> order;
    for (const lv::TypMidiEvent& e : song.LyricsTrack().Events)
        order.push_back(e.MType == 5 ? e.Meta : "<" + std::to_string(e.MType) + ">");
    // 33 and 47 are the placeholder 0x21 and the end of track 0x2F, written in decimal.
    EXPECT_EQ(order, (std::vector<std::string>{"<33>", "<3>", "a", "b", "c", "<6>", "d", "e", "\r", "<47>"}));
}

TEST(InsertLyrics, PiecesAtTheSongEndAreNotLost)
{
    // The last syllable sits on the end tick; spacing puts the closing break after it.
    lv::Song song = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}, {3840, "end"}}, 3840);
    lv::BuildHyphenArray(song);
    lv::InsertLyrics(song);
    // The closing break goes 4 ticks after the last syllable, and the end of track follows it to
    // 3844 instead of cutting it off.
    const PieceList expected = {{"a", 0}, {"b", 100}, {"c", 200}, {"d", 300}, {"end", 3840}, {"\r", 3844}};
    EXPECT_EQ(LyricEvents(song), expected);
    ExpectFrame(song.LyricsTrack(), 3844);
}

TEST(InsertLyrics, PiecesOutOfOrderAreWrittenInPositionOrder)
{
    lv::Song song = MakeSong({{0, "a"}, {100, "b"}, {200, "c"}, {300, "d"}, {400, "e"}}, 3840);
    lv::BuildHyphenArray(song);
    song.HyphenArray[1].SongPosition = 350; // as an edit may leave it
    lv::InsertLyrics(song);
    // Writing sorts by position, so "b" at 350 lands between "d" and "e" instead of keeping its
    // array index.
    const PieceList expected = {{"a", 0}, {"c", 200}, {"d", 300}, {"b", 350}, {"e", 400}, {"\r", 3836}};
    EXPECT_EQ(LyricEvents(song), expected);
}

TEST(InsertLyrics, EmptyArrayLeavesTheTrackAlone)
{
    lv::Song song = MakeSong({{0, "a"}, {100, "b"}}, 3840);
    lv::BuildHyphenArray(song);
    ASSERT_EQ(song.HyphenArrayElements, 0);
    // With no counted pieces InsertLyrics returns false, and both lyric events and the 2 + 2
    // counter stay as MakeSong made them.
    EXPECT_FALSE(lv::InsertLyrics(song, lv::Language::German));
    EXPECT_EQ(LyricEvents(song), (PieceList{{"a", 0}, {"b", 100}}));
    EXPECT_EQ(song.LyricsTrack().TrkEventCounter, 4);
}

TEST(InsertLyrics, ChordLinesInTheLyricsAreFoundAfterOpening)
{
    lvtest::Track t;
    // Lines holding only chord names ("C  G", "Am   F") alternate with the sung lines; both census
    // flags must come out true after opening.
    t.Lyric(0, "C  G\r").Lyric(480, "Hel").Lyric(120, "lo my friend\r").Lyric(360, "Am   F\r")
        .Lyric(480, "Good").Lyric(120, "bye my love\r").Ev(2400, {0xFF, 0x2F, 0x00});
    lv::Song song = OpenBytes(lvtest::Smf(0, 480, {t}));
    const lv::LyricsOpenResult result = lv::OpenLyricsText(song, "c.mid", lv::DefaultChordLineRules());
    EXPECT_TRUE(result.Census.LyricsChordsPresent);
    EXPECT_TRUE(result.Census.LyricsChordsNormal);
}

} // namespace
