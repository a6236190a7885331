#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "FileBytes.h"
#include "SharedData.h"

#include "chordimport/ImportSession.h"
#include "document/SongDocument.h"
#include "song/MidiError.h"
#include "song/MidiWriter.h"

using namespace lv;

namespace {

struct Expected {
    bool opens;
    std::int32_t lyricEvents;     // lyric events in the lyrics track after the workflow
    std::int32_t syllables;       // HyphenArrayElements after the open workflow
    std::int32_t maxSongPosition;
    const char* error;            // the reading error of a file that fails
};

// What each file from the wild gives through the whole open workflow. Junk before the
// header, bad running status, odd chunks and format 2 included: a file opens completely or fails
// with a reading error, nothing in between.
const std::map<std::string, Expected>& Table()
{
    static const std::map<std::string, Expected> table = {
        {"dwm_ARMSTRONG_Ramona_lyrics_with_percent_chords.mid", {true, 44, 44, 145089, ""}},
        {"dwm_BONJOVI_kar_text_only_badrunningstatus.mid", {false, 0, 0, 0, "Error in midifile!"}},
        // One event's text beside its return is nothing but control characters: no piece, no event.
        {"dwm_CREEDENCE_large_11012_lyrics.mid", {true, 344, 344, 13012, ""}},
        {"dwm_JOPLIN_zero_length_track_no_eot.mid", {true, 518, 518, 50253, ""}},
        {"dwm_SHAGGY_Angel_lyrics_cp1252.mid", {true, 623, 623, 64480, ""}},
        {"dwm_TakeABow_kar_lyrics_badrunningstatus.mid", {false, 0, 0, 0, "Error in midifile!"}},
        {"dwm_arkanoid_unknown_chunk_MXrk.mid", {false, 0, 0, 0, "Error in TrackHeader - 1!"}},
        {"dwm_cats1_kar_lyrics_notenoughbytes.mid", {true, 1074, 1074, 29705, ""}},
        {"dwm_crixmus_format2.mid", {true, 131, 131, 51840, ""}},
        {"dwm_header_only_zero_tracks.mid", {false, 0, 0, 0, "Error: midi file too short!"}},
        {"dwm_joss_stone_lyrics_CR_runningstatus_after_meta.mid", {true, 604, 604, 157445, ""}},
        {"dwm_mohicans_128byte_prefix.mid", {false, 0, 0, 0, "Error in MidiDateiHeader - 1!"}},
        {"dwm_possible_bad_format_word.mid", {true, 176, 176, 34587, ""}},
        {"dwm_shakira_tu_kar_latin1_badchunksize.mid", {true, 282, 282, 120001, ""}},
        {"dwm_yeu_em_ha_noi_lyrics_vietnamese_div30.mid", {true, 1196, 1196, 17974, ""}},
        {"jz_test-2-tracks-type-2.mid", {true, 7, 7, 864, ""}},
        {"jz_test-all-xg-sounds.mid", {true, 7833, 7833, 601920, ""}},
        {"jz_test-corrupt-file-missing-byte.mid", {false, 0, 0, 0, "Error in midi file: unexpected end of file!"}},
        {"jz_test-empty-file.mid", {false, 0, 0, 0, "Error: midi file too short!"}},
        {"jz_test-empty.mid", {true, 0, 0, 0, ""}},
        {"jz_test-illegal-message-all.mid", {false, 0, 0, 0, "Error in midi file!"}},
        {"jz_test-karaoke-kar.mid", {true, 34, 34, 1590, ""}}, // karaoke text events as lyrics
        {"jz_test-non-midi-track.mid", {false, 0, 0, 0, "Error in TrackHeader - 1!"}},
        {"jz_test-not-a-midi-file.mid", {false, 0, 0, 0, "Error: midi file too short!"}},
        {"jz_test-running-status-metaevent.mid", {true, 6, 6, 768, ""}},
        {"jz_test-running-status-sysex.mid", {true, 6, 6, 768, ""}},
        {"mc_MEGALOVANIA_XF_header_lyrics.mid", {true, 18, 18, 325920, ""}},
        {"mc_SilverDragon_yamaha_chord_sysex.mid", {true, 81, 81, 32640, ""}},
        {"midly_Beethoven_RIFF_RMID.rmi", {false, 0, 0, 0, "Error in MidiDateiHeader - 1!"}},
        {"xfmido_sample_XFIH_XFKM.mid", {true, 1, 0, 480, ""}},
    };
    return table;
}

// The page after importing chords from the given channels, with the broken-chord switch as given;
// empty when the import found no chords.
std::string ImportedPage(const std::string& path, const std::string& bytes, const std::array<bool, 16>& channels,
                         bool brokenChords)
{
    SongDocument doc;
    doc.OpenBytes(path, bytes);
    PrepareImportDialog(doc.GetSong(), doc.ImportState(), Language::English);
    SelectMidiSource(doc.ImportState());
    doc.ImportState().Options.Channels = channels;
    doc.ImportState().Options.BrokenChords = brokenChords;
    const ImportRun run = doc.RunChordImport();
    return run.Status == ImportStatus::Ok && run.Inserted ? doc.PageText() : std::string{};
}

std::int32_t LyricEvents(const Song& song)
{
    std::int32_t n = 0;
    for (const TypMidiEvent& e : song.LyricsTrack().Events)
        n += e.Command == 0xFF && e.MType == 0x05;
    return n;
}

} // namespace

TEST(RealFiles, EachFileOpensOrFailsAsRecorded)
{
    const std::filesystem::path dir = std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    LYRA_REQUIRE_SHARED(dir);
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".tsv" || entry.path().extension() == ".md")
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        seen.insert(name);
        const auto row = Table().find(name);
        if (row == Table().end())
            ADD_FAILURE() << "a new file: add it to the table";
        const std::string bytes = lvtest::ReadFileBytes(entry.path().string());
        SongDocument doc;
        try {
            doc.OpenBytes(entry.path().string(), bytes);
            const Song& song = doc.GetSong();
            if (row == Table().end())
                continue;
            EXPECT_TRUE(row->second.opens);
            EXPECT_EQ(LyricEvents(song), row->second.lyricEvents);
            EXPECT_EQ(song.HyphenArrayElements, row->second.syllables);
            EXPECT_EQ(song.MaxSongPosition, row->second.maxSongPosition);
            for (std::size_t t = 0; t + 1 < song.MidiTrack.size(); ++t)
                EXPECT_EQ(song.MidiTrack[t].Events.back().Position, song.MaxSongPosition);
            // Syllables that spacing pushed past the end are kept; the lyrics track ends after them.
            EXPECT_GE(song.LyricsTrack().Events.back().Position, song.MaxSongPosition);
            EXPECT_GE(song.TimeZoneElements, 2);
        } catch (const EMidiError& e) {
            if (row == Table().end())
                continue;
            EXPECT_FALSE(row->second.opens) << e.what();
            EXPECT_EQ(std::string(e.what()), row->second.error);
            EXPECT_FALSE(doc.Loaded());
        }
    }
    for (const auto& [name, expected] : Table())
        EXPECT_TRUE(seen.count(name)) << name << " is missing from " << dir;
}

// The broken-chord analysis only steps in where the chords that sound together are not enough:
// every file of the wild that gives chords without it gives the same page with it, whether all
// channels are ticked or one alone.
TEST(RealFiles, ChordsThatImportWithoutBrokenChordsStayTheSameWithThem)
{
    const std::filesystem::path dir = std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    LYRA_REQUIRE_SHARED(dir);
    int comparedImports = 0;
    for (const auto& [name, expected] : Table()) {
        if (!expected.opens || expected.syllables == 0)
            continue;
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        const std::string bytes = lvtest::ReadFileBytes(path);
        {
            SongDocument doc;
            doc.OpenBytes(path, bytes);
            if (doc.LyricsChordsPresent())
                continue; // the import refuses a page that has chord lines already
        }
        std::vector<std::array<bool, 16>> tickings;
        std::array<bool, 16> all{};
        all.fill(true);
        all[9] = false;
        tickings.push_back(all);
        for (int ch = 0; ch < 16; ++ch) {
            std::array<bool, 16> one{};
            one[std::size_t(ch)] = true;
            tickings.push_back(one);
        }
        for (const auto& channels : tickings) {
            const std::string before = ImportedPage(path, bytes, channels, false);
            if (before.empty())
                continue;
            ++comparedImports;
            EXPECT_EQ(ImportedPage(path, bytes, channels, true), before);
        }
    }
    EXPECT_GT(comparedImports, 20); // the files do give chords: the comparison is not empty
}

// A tolerant read takes every file the strict read takes exactly as the strict read does; of the
// files it refuses, those with a whole header and at least one track chunk open with their
// damage named, the others keep the strict error.
TEST(RealFiles, TolerantReadOfEachFile)
{
    const std::filesystem::path dir = std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    LYRA_REQUIRE_SHARED(dir);
    struct Repaired {
        std::vector<SongDamage> damage;
        std::int32_t syllables; // pieces of the page (a beat grid's where there are no lyrics)
    };
    const std::map<std::string, Repaired> repaired = {
        // A data byte without a status early in the first track: the karaoke texts are in others.
        {"dwm_BONJOVI_kar_text_only_badrunningstatus.mid", {{{0, 565, DamageKind::BadEvent, 0}}, 399}},
        // The second-last chunk's length is two bytes too long.
        {"dwm_TakeABow_kar_lyrics_badrunningstatus.mid", {{{16, 31888, DamageKind::BadEvent, 0}}, 281}},
        {"jz_test-corrupt-file-missing-byte.mid", {{{0, 264, DamageKind::CutShort, 0}}, 6}},
        {"jz_test-illegal-message-all.mid", {{{0, 186, DamageKind::BadEvent, 0}}, 0}},
        {"jz_test-non-midi-track.mid", {{{0, 14, DamageKind::Junk, 35}}, 6}},
    };
    for (const auto& [name, expected] : Table()) {
        SCOPED_TRACE(name);
        const std::string bytes = lvtest::ReadFileBytes((dir / name).string());
        SongDocument tolerant;
        if (expected.opens) {
            SongDocument strict;
            strict.OpenBytes(name, bytes);
            tolerant.OpenBytes(name, bytes, ReadMode::Tolerant);
            EXPECT_FALSE(tolerant.Repaired());
            EXPECT_EQ(tolerant.PageText(), strict.PageText());
            EXPECT_EQ(BuildMidiFile(tolerant.GetSong(), MidiSaveFormat::Format1),
                      BuildMidiFile(strict.GetSong(), MidiSaveFormat::Format1));
            continue;
        }
        const auto row = repaired.find(name);
        try {
            tolerant.OpenBytes(name, bytes, ReadMode::Tolerant);
            ASSERT_TRUE(row != repaired.end()) << "opened";
            EXPECT_EQ(tolerant.GetSong().Damages, row->second.damage);
            EXPECT_EQ(tolerant.GetSong().HyphenArrayElements, row->second.syllables);
        } catch (const EMidiError& e) {
            EXPECT_TRUE(row == repaired.end()) << e.what();
            EXPECT_EQ(std::string(e.what()), expected.error);
        }
    }
}
