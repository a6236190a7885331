/*
 * Tests the document's open workflow from MIDI bytes built in the test: the page text, the
 * beat-grid fallback for a song without lyrics, and that a failed open leaves nothing loaded. The
 * recent-files list is tested on its own for its cap of nine, newest-first order, case-insensitive
 * duplicates and loading from a tab-joined string. Saving as MIDI or text must reopen or read back
 * as the same page. A guard object stands in for the player and checks that lyric write-back and
 * the lyrics offset change the track lists only through it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MidiBytes.h"
#include "ScratchDir.h"
#include "document/SongDocument.h"
#include "song/MidiError.h"

using namespace lv;
using namespace lvtest;

namespace {

// One format 0 track at 480 ticks per quarter. Pieces sit at ticks 0, 120, 240, 960 and 1080, and
// the note ends at 3840. The break in "world\r" and the leading "/" of "/Good" give the empty line
// seen in the expected page.
Bytes LyricSong()
{
    Track t;
    t.Ev(0, {0x90, 60, 100}).Lyric(0, "Hel").Lyric(120, "lo ").Lyric(120, "world\r")
        .Lyric(720, "/Good").Lyric(120, "bye").Ev(2760, {0x80, 60, 0}).End();
    return Smf(0, 480, {t});
}

} // namespace

TEST(SongDocument, OpenRunsTheWholeWorkflow)
{
    SongDocument doc;
    doc.OpenBytes("/songs/hello.mid", AsString(LyricSong()));
    ASSERT_TRUE(doc.Loaded());
    EXPECT_EQ(doc.PageText(), "Hello world\n\nGoodbye\n");
    EXPECT_FALSE(doc.BeatGrid());
    const Song& song = doc.GetSong();
    EXPECT_EQ(song.MidiFileName, "/songs/hello.mid");
    EXPECT_EQ(song.CurrentHyphen, -1);
    EXPECT_EQ(song.BackupHyphenArrayElements, song.HyphenArrayElements);
    // The lyrics track now holds the pieces, line breaks included, in position order.
    const auto& lyr = song.LyricsTrack().Events;
    ASSERT_GE(lyr.size(), 4u);
    EXPECT_EQ(lyr[2].Meta, "Hel");
    EXPECT_EQ(lyr[3].Meta, "lo ");
    for (std::size_t i = 1; i < lyr.size(); ++i)
        EXPECT_LE(lyr[i - 1].Position, lyr[i].Position);
    for (const auto& trk : song.MidiTrack)
        EXPECT_EQ(trk.TrkPlayEvent, 0);
    EXPECT_EQ(doc.Recent().Entries().front(), "/songs/hello.mid");
}

TEST(SongDocument, SongWithoutLyricsGetsTheBeatGrid)
{
    Track t;
    // 1920 * 3 = 5760 ticks, three 4/4 measures at 480 ticks per quarter, with no lyric events at
    // all.
    t.Ev(0, {0x90, 60, 100}).Ev(1920 * 3, {0x80, 60, 0}).End();
    SongDocument doc;
    doc.OpenBytes("/x/grid.mid", AsString(Smf(0, 480, {t})));
    EXPECT_TRUE(doc.BeatGrid());
    EXPECT_EQ(doc.PageText().substr(0, 23), "grid.mid - Lyravane 2 \n");
}

TEST(SongDocument, FailedOpenLeavesNoSongLoaded)
{
    SongDocument doc;
    doc.OpenBytes("a.mid", AsString(LyricSong()));
    ASSERT_TRUE(doc.Loaded());
    doc.Settings().CurrLanguage = Language::German;
    try {
        // 23 zero bytes must fail with the short-file error; the German setting made just before
        // picks the error text's language.
        doc.OpenBytes("b.mid", std::string(23, '\0'));
        FAIL();
    } catch (const EMidiError& e) {
        EXPECT_STREQ(e.what(), "Fehler in der Mididatei: Datei zu kurz!");
    }
    EXPECT_FALSE(doc.Loaded());
    EXPECT_EQ(doc.PageText(), "");
    EXPECT_EQ(doc.Recent().Entries().size(), 1u); // only successful opens are remembered

    // A path that cannot be read throws the same error type as bad bytes.
    EXPECT_THROW(doc.Open("/nonexistent/folder/song.mid"), EMidiError);
    EXPECT_FALSE(doc.Loaded());
}

TEST(RecentFiles, NewestFirstNineAtMostCaseInsensitive)
{
    RecentFiles recent;
    // Ten adds against a cap of nine, so "/songs/0.mid" drops out.
    for (int i = 0; i < 10; ++i)
        recent.Add("/songs/" + std::to_string(i) + ".mid");
    ASSERT_EQ(recent.Entries().size(), 9u);
    EXPECT_EQ(recent.Entries().front(), "/songs/9.mid");
    EXPECT_EQ(recent.Entries().back(), "/songs/1.mid"); // the oldest was pushed out
    // This matches "/songs/5.mid" regardless of case, so it moves to the front under the new
    // spelling instead of adding a tenth entry.
    recent.Add("/SONGS/5.MID");
    EXPECT_EQ(recent.Entries().size(), 9u);
    EXPECT_EQ(recent.Entries().front(), "/SONGS/5.MID");
    const std::string joined = recent.Joined();
    // Tabs only separate entries: nine entries give eight tabs.
    EXPECT_EQ(std::count(joined.begin(), joined.end(), '\t'), 8);
}

TEST(RecentFiles, LoadingDropsFilesThatNoLongerExist)
{
    const lvtest::ScratchDir scratch;
    const auto& dir = scratch.path;
    const std::string kept = (dir / "kept.mid").string();
    std::ofstream(kept) << "x";
    RecentFiles recent;
    // The trailing tab adds no empty entry, and "gone.mid" is never created, so only the existing
    // file survives.
    recent.LoadJoined(kept + "\t" + (dir / "gone.mid").string() + "\t");
    ASSERT_EQ(recent.Entries().size(), 1u);
    EXPECT_EQ(recent.Entries()[0], kept);
}

TEST(RecentFiles, AStoredListOfTwelveLoadsAsTheFirstNine)
{
    std::string joined;
    for (int i = 1; i <= 12; ++i)
        joined += "/songs/" + std::to_string(i) + ".mid\t";
    RecentFiles recent;
    // None of these paths exist, yet nine are kept: with false, no entry is dropped for being
    // absent. The stored order is kept and the last three are cut.
    recent.LoadJoined(joined, false);
    ASSERT_EQ(recent.Entries().size(), 9u);
    EXPECT_EQ(recent.Entries().front(), "/songs/1.mid");
    EXPECT_EQ(recent.Entries().back(), "/songs/9.mid");
}

TEST(SongDocument, SavedSongReopensWithTheSamePageAndTextExportMatchesIt)
{
    const lvtest::ScratchDir scratch;
    const auto& dir = scratch.path;
    SongDocument doc;
    doc.OpenBytes("/songs/hello.mid", AsString(LyricSong()));
    // Both formats write to the same path, so the second save overwrites the first.
    for (MidiSaveFormat format : {MidiSaveFormat::Format0, MidiSaveFormat::Format1}) {
        const std::string out = (dir / "saved.mid").string();
        ASSERT_TRUE(doc.SaveMidi(out, format).Ok());
        SongDocument again;
        again.Open(out);
        EXPECT_EQ(again.PageText(), doc.PageText());
        EXPECT_EQ(again.GetSong().MaxSongPosition, doc.GetSong().MaxSongPosition);
    }
    const std::string txt = (dir / "hello.txt").string();
    ASSERT_TRUE(doc.SaveText(txt, SongDocument::TextFormat::Plain).Ok());
    std::ifstream in(txt, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, doc.ExportText(SongDocument::TextFormat::Plain));
    EXPECT_EQ(written, "Hello world\n\nGoodbye\n");
    EXPECT_EQ(doc.ExportText(SongDocument::TextFormat::ChordPro).substr(0, 15), "{title: hello}\n");
}

namespace {

// Stands in for the player: records whether the change ran inside the guard.
struct RecordingGuard : TrackListGuard {
    int Calls = 0;
    bool TrackChangedInside = false;
    const Song* song = nullptr;
    void ChangeTrackLists(const std::function<void()>& change) override
    {
        ++Calls;
        // The lyric event count before and after the change shows whether the lyrics track was
        // rebuilt inside the guard's call.
        const std::size_t before = song->LyricsTrack().Events.size();
        change();
        TrackChangedInside = song->LyricsTrack().Events.size() != before;
    }
};

// The lyric song opened, with a recording guard in the player's place.
struct GuardedDocument {
    SongDocument doc;
    RecordingGuard guard;
    GuardedDocument()
    {
        doc.OpenBytes("/songs/hello.mid", AsString(LyricSong()));
        // The guard needs the song before the document can call it.
        guard.song = &doc.GetSong();
        doc.SetTrackListGuard(&guard);
    }
    // Members are destroyed in reverse order, so the guard goes before the document; unsetting it
    // first leaves the document no pointer to a destroyed guard.
    ~GuardedDocument() { doc.SetTrackListGuard(nullptr); }
};

} // namespace

TEST(SongDocument, LyricsWriteBackRunsThroughTheTrackListGuard)
{
    GuardedDocument g;
    SongDocument& doc = g.doc;
    RecordingGuard& guard = g.guard;

    // With TextChanged unset, write-back leaves the track alone.
    doc.WriteBackLyrics(); // nothing changed: the track stays and the player is not disturbed
    EXPECT_EQ(guard.Calls, 0);

    Song& song = doc.GetSong();
    song.HyphenArray[0].Text.clear(); // an empty piece is left out: one lyric event fewer
    song.TextChanged = true;
    // Accepting the import writes the changed pieces back and clears TextChanged.
    doc.AcceptChordImport();
    EXPECT_EQ(guard.Calls, 1);
    EXPECT_TRUE(guard.TrackChangedInside);
    EXPECT_FALSE(song.TextChanged);
}

TEST(SongDocument, LyricsOffsetMovesTheLyricEventsThroughTheGuard)
{
    GuardedDocument g;
    SongDocument& doc = g.doc;
    RecordingGuard& guard = g.guard;

    // A zero offset moves nothing, reports false and never calls the guard.
    EXPECT_FALSE(doc.ApplyLyricsOffset(0));
    EXPECT_EQ(guard.Calls, 0);

    // 120 bpm at 480 ticks: 250 ms later is 240 ticks later.
    const auto lyricAt = [&](const std::string& text) {
        for (const TypMidiEvent& e : doc.GetSong().LyricsTrack().Events)
            if (e.Meta == text)
                return e.Position;
        return -1;
    };
    ASSERT_EQ(lyricAt("lo "), 120);
    // A negative offset moves the lyrics later: 120 + 240 = 360 ticks. The page text is unchanged.
    EXPECT_TRUE(doc.ApplyLyricsOffset(-250));
    EXPECT_EQ(guard.Calls, 1);
    EXPECT_EQ(lyricAt("lo "), 360);
    EXPECT_EQ(doc.PageText(), "Hello world\n\nGoodbye\n");
}
