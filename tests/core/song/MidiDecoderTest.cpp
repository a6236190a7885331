/*
 * Tests the MIDI file decoder. The `Track` and `Smf` helpers build byte-exact files, and `Decode`
 * turns them into a song. Each file track gains a leading placeholder event, and an extra track at
 * the end collects the lyrics. Every end-of-track event is moved to the song's last position.
 * Tempo, time signature, key signature, bank, program and chord data are gathered into per-song
 * arrays. The tests also check running status under both values of `prevCommandMode`, and check
 * every error message word for word in German and English.
 */
#include <gtest/gtest.h>

#include "DecodeHelpers.h"
#include "song/MidiError.h"

using namespace lv;
using namespace lvtest;

namespace {

// Returns the decoder's message, or an empty string when decoding succeeds. Tests can then compare
// messages directly, and a successful decode shows up as a mismatch. Mode 1 is the default, as in
// most tests.
std::string ErrorOf(const Bytes& bytes, Language lang = Language::English, int prevCommandMode = 1)
{
    try {
        Decode(bytes, lang, prevCommandMode);
    } catch (const EMidiError& e) {
        return e.what();
    }
    return "";
}

// Builds a byte string from integers, to compare meta payloads exactly.
std::string Str(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// A small two-track song with notes, lyrics, tempo and a time signature.
Bytes TwoTrackSong()
{
    Track conductor;
    // The time signature's denominator is given as a power of two: exponent 2 means a denominator
    // of 4, so this is 3/4. The second tempo change comes at tick 960, and the track ends 960
    // ticks after it, at 1920.
    conductor.TimeSig(0, 3, 2).Tempo(0, 600000).Tempo(960, 400000).End(960);
    Track melody;
    // The last event, `{62, 0}`, has no status byte: it runs on the 0x90 note-on with velocity 0,
    // which the decoder turns into a note off.
    melody.Ev(0, {0xC0, 5}).Ev(0, {0x90, 60, 100}).Lyric(0, "Hel").Ev(240, {0x80, 60, 64})
        .Lyric(0, "lo ").Ev(0, {0x90, 62, 90}).Ev(480, {62, 0}).End(0);
    return Smf(1, 480, {conductor, melody});
}

} // namespace

TEST(MidiDecoder, BuildsListsWithPlaceholdersLyricsTrackAndEnds)
{
    auto song = Decode(TwoTrackSong());
    // Three tracks: the conductor, the melody, and the lyrics track the decoder appends.
    ASSERT_EQ(song->MidiTrack.size(), 3u);
    EXPECT_EQ(song->MidiFileFormat, 1);
    EXPECT_EQ(song->SourceTimeBase, 480);
    // 1920 is the conductor's end (960 + 960). The melody would end at 240 + 480 = 720, but every
    // end event is moved to the song's maximum.
    EXPECT_EQ(song->MaxSongPosition, 1920);

    const auto& t0 = song->MidiTrack[0].Events;
    // With no key signature in the file, track 0 starts with a zero-length key-signature
    // placeholder, and `KeySignEvent` points at it.
    EXPECT_EQ(t0.front().MType, 0x59); // key-signature placeholder
    EXPECT_EQ(t0.front().DLength, 0);
    EXPECT_EQ(song->KeySignEvent.Track, 0);
    EXPECT_EQ(song->KeySignEvent.Index, 0);

    const auto& t1 = song->MidiTrack[1].Events;
    // Tracks other than the first start with a 0x21 placeholder of one data byte.
    EXPECT_EQ(t1.front().MType, 0x21);
    EXPECT_EQ(t1.front().DLength, 1);
    for (const auto& trk : song->MidiTrack) {
        EXPECT_EQ(trk.Events.back().MType, 0x2F);
        EXPECT_EQ(trk.Events.back().Position, 1920);
    }
    // Placeholder, program, note on, note off, note on, note off (from velocity 0), end.
    EXPECT_EQ(song->MidiTrack[1].TrkEventCounter, 7);
    EXPECT_EQ(t1.size(), 7u);

    // Both syllables leave track 1 for the lyrics track, which holds a placeholder, a track name
    // "Lyrics", the syllables at their own positions, and the end.
    const auto& lyr = song->LyricsTrack().Events;
    ASSERT_EQ(lyr.size(), 5u);
    EXPECT_EQ(lyr[1].MType, 3);
    EXPECT_EQ(lyr[1].Meta, "Lyrics");
    EXPECT_EQ(lyr[2].Meta, "Hel");
    EXPECT_EQ(lyr[3].Meta, "lo ");
    EXPECT_EQ(lyr[3].Position, 240);
    EXPECT_EQ(song->LyricsTrack().TrkEventCounter, 4); // lyric events + 2
    // Track 1 keeps only the count of lyrics that came from it, and `TrkOldLyrics` marks it as
    // their source.
    EXPECT_EQ(song->HyphenArrayElements, 2);
    EXPECT_EQ(song->MidiTrack[1].TrkLyricsCnt, 2);
    EXPECT_TRUE(song->MidiTrack[1].TrkOldLyrics);
    EXPECT_FALSE(song->MidiTrack[0].TrkOldLyrics);

    // Tempo and time signature of track 0, with one spare slot each.
    EXPECT_EQ(song->TempoArrayElements, 3);
    EXPECT_EQ(song->TempoArrayCounter, 2);
    EXPECT_EQ(song->TempoArray[0].TempoLongInt, 600000);
    EXPECT_EQ(song->TempoArray[0].Tempo, 100);
    EXPECT_EQ(song->TempoArray[1].SongPosition, 960);
    EXPECT_EQ(song->TempoArray[1].Tempo, 150);
    // The spare slot is marked by position -1.
    EXPECT_EQ(song->TempoArray[2].SongPosition, -1);
    EXPECT_EQ(song->TimeSignElements, 2);
    EXPECT_EQ(song->TimeSignature[0].Numerator, 3);
    EXPECT_EQ(song->TimeSignature[0].Denominator, 4);
    // Program numbers are kept per channel; -1 means the channel never had a program change.
    EXPECT_EQ(song->ProgChangeArr[0], 5);
    EXPECT_EQ(song->ProgChangeArr[1], -1);
}

// The lyrics track exists even with no syllables: placeholder, name, end, with an event counter of
// 2.
TEST(MidiDecoder, SongWithoutLyricsStillHasALyricsTrack)
{
    Track t;
    t.Ev(0, {0x90, 60, 100}).Ev(100, {0x80, 60, 0}).End();
    auto song = Decode(Smf(0, 96, {t}));
    const auto& lyr = song->LyricsTrack().Events;
    ASSERT_EQ(lyr.size(), 3u);
    EXPECT_EQ(lyr[0].MType, 0x21);
    EXPECT_EQ(lyr[1].Meta, "Lyrics");
    EXPECT_EQ(lyr[2].MType, 0x2F);
    EXPECT_EQ(song->LyricsTrack().TrkEventCounter, 2);
}

// A file with one track is stored as format 0 even though its header says 1, and for format 0
// lyrics are not counted per track.
TEST(MidiDecoder, OneTrackFileIsFormatZeroWhateverTheHeaderSays)
{
    Track t;
    t.Lyric(0, "a").End();
    auto song = Decode(Smf(1, 96, {t}));
    EXPECT_EQ(song->MidiFileFormat, 0);
    EXPECT_EQ(song->MidiTrack[0].TrkLyricsCnt, 0); // counted for format 1 only
}

// A note-on with velocity 0 is stored as a note off on the same channel (0x91 becomes 0x81), with
// the velocity pinned here. The running status stays the original 0x91, so the next two data bytes
// form a note on. That event records a length of 3 even though only two bytes were in the file.
TEST(MidiDecoder, NoteOnWithVelocityZeroBecomesNoteOffAndRunningStatusStaysNoteOn)
{
    Track t;
    t.Ev(0, {0x91, 60, 0}).Ev(10, {62, 80}).End();
    auto song = Decode(Smf(0, 96, {t}));
    const auto& ev = song->MidiTrack[0].Events;
    EXPECT_EQ(ev[1].Command, 0x81);
    EXPECT_EQ(ev[1].Value[1], 17);
    EXPECT_EQ(ev[1].ValueOrg[1], 17);
    EXPECT_EQ(ev[2].Command, 0x91);
    EXPECT_EQ(ev[2].Value[0], 62);
    EXPECT_EQ(ev[2].Value[1], 80);
    EXPECT_EQ(ev[2].DLength, 3);
}

// In mode 0 a meta event between the note and the status-less bytes cancels running status, so
// decoding fails. In mode 1 the bytes still run on the note-on, which lands at index 3 after the
// placeholder, the first note and the meta event.
TEST(MidiDecoder, PrevCommandModeDecidesWhetherMetaEventsCancelRunningStatus)
{
    Track t;
    t.Ev(0, {0x90, 60, 100}).Meta(0, 0x01, "x").Ev(10, {62, 80}).End();
    const Bytes file = Smf(0, 96, {t});
    EXPECT_EQ(ErrorOf(file, Language::English, 0), "Error in midifile!");
    EXPECT_EQ(ErrorOf(file, Language::German, 0), "Fehler in der MidiDatei!");
    auto song = Decode(file, Language::English, 1);
    EXPECT_EQ(song->MidiTrack[0].Events[3].Command, 0x90);
    EXPECT_EQ(song->MidiTrack[0].Events[3].Value[0], 62);
}

// Running status: how many data bytes the remembered command takes, and which bytes in
// between cancel it. Each row's track ends with a note-on {0x90, 72, 1} read in full, so a
// command read with the wrong number of data bytes shifts everything after it.
TEST(MidiDecoder, RunningStatusTable)
{
    // Keeps only command and the two data bytes, so the decoded channel events can be compared as
    // one vector.
    struct Ev3 {
        int command, d1, d2;
        // The defaulted `==` is what lets `EXPECT_EQ` compare the vectors.
        bool operator==(const Ev3&) const = default;
    };
    struct Case {
        const char* name;
        Track track;
        bool failsInMode0; // the in-between byte cancels the running status there
        std::vector<Ev3> events; // channel events read in mode 1 (and mode 0 unless it fails)
    };
    // The closing full note-on is read correctly only if every earlier command consumed the right
    // number of data bytes.
    const auto tail = [](Track t) { t.Ev(0, {0x90, 72, 1}).End(); return t; };
    const std::vector<Case> cases = {
        {"program change runs on with one data byte", tail(Track().Ev(0, {0xC3, 5}).Ev(10, {7})),
         false, {{0xC3, 5, 0}, {0xC3, 7, 0}, {0x90, 72, 1}}},
        {"channel pressure runs on with one data byte", tail(Track().Ev(0, {0xD1, 40}).Ev(10, {50}).Ev(0, {51})),
         false, {{0xD1, 40, 0}, {0xD1, 50, 0}, {0xD1, 51, 0}, {0x90, 72, 1}}},
        {"controller runs on with two data bytes", tail(Track().Ev(0, {0xB0, 7, 100}).Ev(10, {10, 64})),
         false, {{0xB0, 7, 100}, {0xB0, 10, 64}, {0x90, 72, 1}}},
        {"system exclusive between", tail(Track().Ev(0, {0xC0, 5}).Ev(0, {0xF0, 0x02, 0x7E, 0xF7}).Ev(10, {9})),
         true, {{0xC0, 5, 0}, {0xC0, 9, 0}, {0x90, 72, 1}}},
        {"escape between", tail(Track().Ev(0, {0x90, 60, 100}).Ev(0, {0xF7, 0x01, 0xF8}).Ev(10, {62, 80})),
         true, {{0x90, 60, 100}, {0x90, 62, 80}, {0x90, 72, 1}}},
        {"real-time byte between", tail(Track().Ev(0, {0xD0, 40}).Ev(0, {0xF8}).Ev(10, {41})),
         true, {{0xD0, 40, 0}, {0xD0, 41, 0}, {0x90, 72, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = Smf(0, 96, {c.track});
        for (int mode : {0, 1}) {
            SCOPED_TRACE(mode);
            // Rows marked `failsInMode0` must fail with the generic message in mode 0 and skip the
            // event comparison.
            if (mode == 0 && c.failsInMode0) {
                EXPECT_EQ(ErrorOf(file, Language::English, 0), "Error in midifile!");
                continue;
            }
            auto song = Decode(file, Language::English, mode);
            std::vector<Ev3> got;
            // `DType` 1 selects channel events, leaving out placeholders, meta, system exclusive
            // and end events.
            for (const TypMidiEvent& e : song->MidiTrack[0].Events)
                if (e.DType == 1)
                    got.push_back({e.Command, e.Value[0], e.Value[1]});
            EXPECT_EQ(got, c.events);
        }
    }
}

// Corrupted headers and illegal content must each give the exact German and English message.
// `badMagic` breaks the "MThd" tag. `badLength` changes the header length's low byte from the
// standard 6. Byte 14 is the first byte of the "MTrk" tag. The other tracks carry an undefined
// status 0xF4, an unknown meta type, an end-of-track with data, and a data byte of 0x85 (133).
TEST(MidiDecoder, HeaderAndStructureErrorsInBothLanguages)
{
    Track ok;
    ok.End();
    Bytes badMagic = Smf(0, 96, {ok});
    badMagic[0] = 'X';
    Bytes badLength = Smf(0, 96, {ok});
    badLength[7] = 7;
    Bytes badTrack = Smf(0, 96, {ok});
    badTrack[14] = 'X';
    Track illegal;
    illegal.Ev(0, {0xF4}).End();
    Track unknownMeta;
    unknownMeta.Meta(0, 0x60, "").End();
    Track eotWithData;
    eotWithData.Meta(0, 0x2F, "x");
    Track highData;
    highData.Ev(0, {0x90, 0x85, 10}).End();

    struct Case {
        Bytes file;
        const char* de;
        const char* en;
    } cases[] = {
        {badMagic, "Fehler im MidiDateiHeader - 1!", "Error in MidiDateiHeader - 1!"},
        {badLength, "Fehler im MidiDateiHeader - 2!", "Error in MidiDateiHeader - 2!"},
        {badTrack, "Fehler im TrackHeader - 1!", "Error in TrackHeader - 1!"},
        {Smf(0, 96, {illegal}), "Fehler in der MidiDatei!", "Error in midi file!"},
        {Smf(0, 96, {unknownMeta}), "Fehler in der MidiDatei!", "Error in midi file!"},
        {Smf(0, 96, {eotWithData}), "Fehler in der MidiDatei!", "Error in midi file!"},
        // The cursor stands just after the 3-byte event that starts at offset 23.
        {Smf(0, 96, {highData}),
         "Fehler im Midifile bei Position: 26\rWert1 = 133\rEs d\xC3\xBCrfte nicht gr\xC3\xB6\xC3\x9F"
         "er als 127 sein!",
         "Error in Midifile at position: 26\rValue1 = 133\rshouldn't be greater than 127!"},
    };
    // The messages are compared exactly, so the slightly different English wordings of the two
    // generic messages both matter.
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.file, Language::German), c.de);
        EXPECT_EQ(ErrorOf(c.file, Language::English), c.en);
    }
}

// A second data byte above 127 is not an error: the note off's velocity becomes 64 and the
// controller value becomes 127.
TEST(MidiDecoder, DataByteTwoAboveRangeIsClamped)
{
    Track t;
    t.Ev(0, {0x80, 60, 0x90}).Ev(0, {0xB0, 7, 0xA0}).End();
    auto song = Decode(Smf(0, 96, {t}));
    EXPECT_EQ(song->MidiTrack[0].Events[1].Value[1], 64);
    EXPECT_EQ(song->MidiTrack[0].Events[2].Value[1], 127);
}

// A tempo in track 1 stays there as an ordinary meta event (placeholder, tempo, end) and does not
// enter the tempo list, whose counter stays 0.
TEST(MidiDecoder, TempoOutsideTrackZeroIsStoredButNotInTheTempoList)
{
    Track t0;
    t0.End();
    Track t1;
    t1.Tempo(0, 400000).End();
    auto song = Decode(Smf(1, 96, {t0, t1}));
    EXPECT_EQ(song->TempoArrayCounter, 0);
    EXPECT_EQ(song->TempoArrayElements, 2);
    EXPECT_EQ(song->MidiTrack[1].Events[1].MType, 0x51);
    EXPECT_EQ(song->MidiTrack[1].TrkEventCounter, 3);
}

// With three file tracks the lyrics track is index 3. The syllable keeps its position 5, and track
// 2 keeps only its lyric count.
TEST(MidiDecoder, LyricOfALaterTrackGoesToTheLyricsTrack)
{
    Track t0, t1, t2;
    t0.End();
    t1.End();
    t2.Lyric(5, "la").End();
    auto song = Decode(Smf(1, 96, {t0, t1, t2}));
    EXPECT_EQ(song->MidiTrack[2].Events.size(), 2u); // placeholder and end only
    EXPECT_EQ(song->MidiTrack[2].TrkLyricsCnt, 1);
    EXPECT_EQ(song->MidiTrack[3].Events[2].Meta, "la");
    EXPECT_EQ(song->MidiTrack[3].Events[2].Position, 5);
}

// A sequencer-specific meta event counts as a chord event only when its payload is exactly seven
// bytes; with eight bytes there is no chord data and the track number stays -1.
TEST(MidiDecoder, XfChordEventsAreCountedOnlyWithSevenBytes)
{
    Track seven, eight;
    seven.Meta(0, 0x7F, Str({0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F})).End();
    eight.Meta(0, 0x7F, Str({0x43, 0x7B, 0x01, 0x31, 0x00, 0x7F, 0x7F, 0x00})).End();
    auto a = Decode(Smf(0, 96, {seven}));
    EXPECT_TRUE(a->XF_Present);
    EXPECT_EQ(a->XF_ChordsArrElm, 1);
    EXPECT_EQ(a->XF_TrackNb, 0);
    auto b = Decode(Smf(0, 96, {eight}));
    EXPECT_FALSE(b->XF_Present);
    EXPECT_EQ(b->XF_TrackNb, -1);
    EXPECT_EQ(b->MidiTrack[0].TrkEventCounter, 2); // sequencer events are stored, not counted
}

// This system exclusive message is stored as a seven-byte sequencer-specific meta event, and it
// marks track 1 as the chord track.
TEST(MidiDecoder, KeyboardChordMessageBecomesAnXfChordEvent)
{
    Track t0, t1;
    t0.End();
    t1.Ev(0, {0xF0, 0x08, 0x43, 0x7E, 0x02, 0x21, 0x00, 0x24, 0x00, 0xF7}).End();
    auto song = Decode(Smf(1, 96, {t0, t1}));
    const auto& e = song->MidiTrack[1].Events[1];
    EXPECT_EQ(e.Command, 0xFF);
    EXPECT_EQ(e.MType, 0x7F);
    EXPECT_EQ(e.DLength, 7);
    EXPECT_EQ(e.Meta, Str({0x43, 0x7B, 0x01, 0x37, 0x00, 0x33, 0x00}));
    EXPECT_TRUE(song->XF_Present);
    EXPECT_EQ(song->XF_TrackNb, 1);
}

// Events after the end-of-track but inside the chunk are still decoded and move the song's last
// position to 10.
TEST(MidiDecoder, BytesAfterEndOfTrackInsideTheChunkAreRead)
{
    Track t;
    t.End().Ev(10, {0x90, 60, 100});
    auto song = Decode(Smf(0, 96, {t}));
    EXPECT_EQ(song->MaxSongPosition, 10);
    EXPECT_EQ(song->MidiTrack[0].Events[1].Command, 0x90);
}

// Only the first key signature is kept. `KeySignEvent` points into track 1 and `KeySign()` returns
// the first one's payload.
TEST(MidiDecoder, FirstKeySignatureWins)
{
    Track t0, t1;
    t0.End();
    t1.Meta(0, 0x59, Str({0xFD, 0x00})).Meta(10, 0x59, Str({0x02, 0x01})).End();
    auto song = Decode(Smf(1, 96, {t0, t1}));
    ASSERT_NE(song->KeySign(), nullptr);
    EXPECT_EQ(song->KeySignEvent.Track, 1);
    EXPECT_EQ(song->KeySign()->Meta, Str({0xFD, 0x00}));
}

// On channel 2 the bank select MSB keeps its first value (8, not 9), while the program keeps its
// last (33, not 10). Channel 3 never gets a program, so it is never marked as a bass channel.
TEST(MidiDecoder, BankSelectsKeepTheFirstValueProgramChangesTheLast)
{
    Track t;
    t.Ev(0, {0xB2, 0, 8}).Ev(0, {0xB2, 0, 9}).Ev(0, {0xB2, 32, 1}).Ev(0, {0xC2, 10}).Ev(0, {0xC2, 33}).End();
    auto song = Decode(Smf(0, 96, {t}));
    EXPECT_EQ(song->Ctrl00Arr[2], 8);
    EXPECT_EQ(song->Ctrl32Arr[2], 1);
    EXPECT_EQ(song->ProgChangeArr[2], 33);
    EXPECT_TRUE(song->BassOnChannel[2]);
    EXPECT_FALSE(song->BassOnChannel[3]); // no program change: never a bass channel
    EXPECT_FALSE(song->YamahaFile);
}

// Channels 0 and 1 share bank MSB 8 and program 17 and differ only in bank LSB (0 against 3). Only
// the first is marked as a bass channel, so the LSB takes part in the check.
TEST(MidiDecoder, BassVoicesByBankAndYamahaDetection)
{
    Track t;
    t.Ev(0, {0xB9, 0, 127}).Ev(0, {0xB0, 0, 8}).Ev(0, {0xB0, 32, 0}).Ev(0, {0xC0, 17})
        .Ev(0, {0xB1, 0, 8}).Ev(0, {0xB1, 32, 3}).Ev(0, {0xC1, 17}).End();
    auto song = Decode(Smf(0, 96, {t}));
    EXPECT_TRUE(song->YamahaFile);
    EXPECT_TRUE(song->BassOnChannel[0]);  // (8, 0, 17)
    EXPECT_FALSE(song->BassOnChannel[1]); // (8, 3, 17) is not a bass voice
}

// The zero-length system exclusive, the escape and the real-time byte leave no event. The
// non-empty system exclusive keeps its bytes, the closing 0xF7 included, with `MType` -1.
TEST(MidiDecoder, SystemExclusiveEscapesAndRealtimeBytes)
{
    Track t;
    t.Ev(0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}).Ev(0, {0xF0, 0x00}).Ev(0, {0xF7, 0x01, 0x00})
        .Ev(0, {0xF8}).End();
    auto song = Decode(Smf(0, 96, {t}));
    const auto& ev = song->MidiTrack[0].Events;
    ASSERT_EQ(ev.size(), 3u); // placeholder, the non-empty sysex, end
    EXPECT_EQ(ev[1].Command, 0xF0);
    EXPECT_EQ(ev[1].MType, -1);
    EXPECT_EQ(ev[1].Meta, Str({0x7E, 0x09, 0xF7}));
}

// Every strict prefix of a valid file, from zero bytes up, must fail with a non-empty message
// rather than decode or crash.
TEST(MidiDecoder, TruncatedDataFailsCleanly)
{
    const Bytes full = TwoTrackSong();
    // Cut at every offset: each prefix either decodes or fails with a reading error.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        try {
            auto song = Decode(part);
            // A prefix can only decode when nothing of a declared chunk is missing.
            ADD_FAILURE() << "prefix of " << cut << " bytes decoded";
        } catch (const EMidiError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
}

// A track length running past the end of the file fails with the unexpected-end message in both
// languages. The meta event's variable-length size runs far past the bytes present, and it fails
// the same way.
TEST(MidiDecoder, ChunkLengthPastTheEndAndHugeLengthsFail)
{
    Track t;
    t.End();
    Bytes longChunk = Smf(0, 96, {t});
    // Bytes 18 to 21 hold the track chunk's length; only the low byte is raised here.
    longChunk[21] = 0x40; // chunk length 64 with 4 bytes present
    EXPECT_EQ(ErrorOf(longChunk, Language::German), "Fehler in der MidiDatei: unerwartetes Dateiende!");
    EXPECT_EQ(ErrorOf(longChunk), "Error in midi file: unexpected end of file!");

    Track hugeMeta;
    hugeMeta.Ev(0, {0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}).End();
    EXPECT_EQ(ErrorOf(Smf(0, 96, {hugeMeta})), "Error in midi file: unexpected end of file!");

    // A header that claims 65535 tracks in a tiny file.
    Bytes manyTracks = Smf(1, 96, {t});
    // Bytes 10 and 11 hold the header's track count.
    manyTracks[10] = 0xFF;
    manyTracks[11] = 0xFF;
    EXPECT_FALSE(ErrorOf(manyTracks).empty());
}

// The length check fails at 23 bytes and passes at 24, so 24 is the smallest length accepted.
TEST(MidiDecoder, FileShorterThan24BytesIsTooShort)
{
    const std::string bytes(23, 'x');
    try {
        CheckFileLength(bytes, Language::German);
        FAIL();
    } catch (const EMidiError& e) {
        EXPECT_STREQ(e.what(), "Fehler in der Mididatei: Datei zu kurz!");
    }
    try {
        CheckFileLength(bytes, Language::English);
        FAIL();
    } catch (const EMidiError& e) {
        EXPECT_STREQ(e.what(), "Error: midi file too short!");
    }
    EXPECT_NO_THROW(CheckFileLength(std::string(24, 'x'), Language::English));
}
