// The page, the lyrics track and the saved bytes of every real file that opens, as checksums
// recorded from the program as it was before karaoke text, encodings and line marks were read.
// A Windows-1252 song with lyric events must come out of every later change byte for byte the
// same; a row changes only when that file's words are meant to change (and the commit says so).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "FileBytes.h"
#include "SharedData.h"

#include "document/SongDocument.h"
#include "song/MidiError.h"
#include "song/MidiVocabulary.h"
#include "song/MidiWriter.h"

using namespace lv;

namespace {

std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

struct Sums {
    std::uint64_t page, lyricsTrack, format0, format1;
    bool operator==(const Sums&) const = default;
};

// The lyrics track as position, type and bytes of each event, in list order.
std::string LyricsTrackBytes(const Song& song)
{
    std::string out;
    for (const TypMidiEvent& e : song.LyricsTrack().Events) {
        out += std::to_string(e.Position) + ':' + std::to_string(e.MType) + ':';
        out += e.Meta;
        out += '\n';
    }
    return out;
}

Sums SumsOf(const SongDocument& doc)
{
    const Song& song = doc.GetSong();
    return {Fnv1a(doc.PageText()), Fnv1a(LyricsTrackBytes(song)),
            Fnv1a(BuildMidiFile(song, MidiSaveFormat::Format0).value_or("")),
            Fnv1a(BuildMidiFile(song, MidiSaveFormat::Format1).value_or(""))};
}

const std::map<std::string, Sums>& Table()
{
    // The songs shown as a beat grid write each line's closing blank with one more, which
    // reading takes away: their pages are unchanged, their lyrics tracks and files are not.
    static const std::map<std::string, Sums> table = {
        {"dwm_ARMSTRONG_Ramona_lyrics_with_percent_chords.mid", {0xd28d04b8a94a01f9ull, 0xd97f3da410573673ull, 0xe606bb6b2e3a2f7eull, 0x881dffd07e36272full}},
        // Control characters beside its returns no longer reach the page.
        {"dwm_CREEDENCE_large_11012_lyrics.mid", {0xdbf663e5714e5697ull, 0xa9fe2b16949d09c2ull, 0x9b0a878b5dc5ec8aull, 0x12c0f3b6ce4a3e5ull}},
        {"dwm_JOPLIN_zero_length_track_no_eot.mid", {0x8e5143a9c9d884c2ull, 0x7d41903ed5f6e5e3ull, 0x642a522fdf88d97full, 0x89737cfc13e1660cull}},
        {"dwm_SHAGGY_Angel_lyrics_cp1252.mid", {0x339f8da9e749d201ull, 0x3b6b7e0bac604a9full, 0xf9d7df3cfd7ff47eull, 0x9fe420f563023bffull}},
        {"dwm_cats1_kar_lyrics_notenoughbytes.mid", {0xecbc00ffeaae9c5ull, 0x378f41075476e307ull, 0xd5c96a82c7bba52ull, 0x6dcc93e977487eull}},
        {"dwm_crixmus_format2.mid", {0xad5837c68d99e4e0ull, 0xf8f2c781f13eccd3ull, 0x1cfe3ef4442e2e7dull, 0x93a4bcd464bc98abull}},
        {"dwm_joss_stone_lyrics_CR_runningstatus_after_meta.mid", {0xe9972bc81473d52bull, 0x2f1628c6bb00e815ull, 0xb126121ba738b28eull, 0x93936d5694e20861ull}},
        {"dwm_possible_bad_format_word.mid", {0xef9f49201c5e9b93ull, 0x15fc6e10dad9c5ull, 0x8b9cbdea7dd5b131ull, 0xd70de08cf7de8223ull}},
        {"dwm_shakira_tu_kar_latin1_badchunksize.mid", {0x69deaaac0ebf7ad6ull, 0x81ffc8a90416570ull, 0xce4d67c7af716c75ull, 0xe65a4a235479bc12ull}},
        // Windows-1258: the page reads Vietnamese; the words go back precomposed where the code page can.
        {"dwm_yeu_em_ha_noi_lyrics_vietnamese_div30.mid", {0x307a523ece608368ull, 0x91b71fe3f62ddf06ull, 0x6f38cf4cf48f4ee4ull, 0xb6335cc76ef343afull}},
        {"jz_test-2-tracks-type-2.mid", {0xd75dab7d949b470bull, 0x63d5bfd0388c2c82ull, 0x1b130ca48e7fa77bull, 0x3d6026af79295bfcull}},
        {"jz_test-all-xg-sounds.mid", {0xbc94a32cd41db260ull, 0x33b324052740ccf2ull, 0x960b59daded83d9full, 0xf1a0d14572e4f8c8ull}},
        {"jz_test-empty.mid", {0xcbf29ce484222325ull, 0x4c0e9fff9001407ull, 0xab99fca318e8b131ull, 0xcc47d73a003f65e1ull}},
        // Its words are karaoke text events: the page shows them instead of the beat grid.
        {"jz_test-karaoke-kar.mid", {0x8a94375da873018bull, 0x739ce03dcbb82833ull, 0x5d1dad222b4442fcull, 0x976a0901793ee36full}},
        {"jz_test-running-status-metaevent.mid", {0x8628769c44c3eaaeull, 0xd4fe8ec7e1ceca49ull, 0x911c18fb1ddee435ull, 0xb766e15c747cecedull}},
        {"jz_test-running-status-sysex.mid", {0x21aa32ce2cc91a1full, 0x7c1ed512e80553b8ull, 0x5835d8b0119133e5ull, 0xb912e8afb59c49b3ull}},
        {"mc_MEGALOVANIA_XF_header_lyrics.mid", {0xab399380d73bf86ull, 0x48bdc5d0d8c44040ull, 0xd52b775bd9bbae12ull, 0x41950093d4ce4fbaull}},
        {"mc_SilverDragon_yamaha_chord_sysex.mid", {0x46a7ec10099f5d3ull, 0xbeb65866a440d9c1ull, 0xffaeb8395d5f6ef3ull, 0x8b9324d7785ea7a5ull}},
        // A save carries its XF information and karaoke chunks on after the tracks.
        {"xfmido_sample_XFIH_XFKM.mid", {0xcbf29ce484222325ull, 0xbbd23c65e0a016d0ull, 0xc5631a4aacf68ed5ull, 0xb0a3568481c5f0b5ull}},
    };
    return table;
}

} // namespace

TEST(RealFilePages, PagesLyricsTracksAndSavedBytesAreAsRecorded)
{
    const std::filesystem::path dir = std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    LYRA_REQUIRE_SHARED(dir);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".tsv")
            continue;
        SongDocument doc;
        try {
            doc.OpenBytes(name, lvtest::ReadFileBytes(entry.path().string()));
        } catch (const EMidiError&) {
            EXPECT_EQ(Table().count(name), 0u) << name << " opened before";
            continue;
        }
        const Sums got = SumsOf(doc);
        const auto row = Table().find(name);
        char line[200];
        std::snprintf(line, sizeof line, "{\"%s\", {0x%llxull, 0x%llxull, 0x%llxull, 0x%llxull}},",
                      name.c_str(), (unsigned long long)got.page, (unsigned long long)got.lyricsTrack,
                      (unsigned long long)got.format0, (unsigned long long)got.format1);
        EXPECT_TRUE(row != Table().end() && row->second == got) << "now: " << line;
    }
}

// The files whose words were hidden: karaoke text events, a Windows-1258 song and a song that
// starts every line with "<" (read so only with the karaoke marks switched on).
TEST(RealFilePages, KaraokeVietnameseAndMarkedFilesShowTheirWords)
{
    const std::filesystem::path dir = std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    LYRA_REQUIRE_SHARED(dir);
    struct Case {
        const char* file;
        bool marks;
        const char* pageStart;
        const char* encoding;
    };
    const Case cases[] = {
        {"jz_test-karaoke-kar.mid", false, "Mary Was A Little Lame\n\nMary was a little lame,\nLittle lame,\n",
         "WINDOWS-1252"},
        {"dwm_yeu_em_ha_noi_lyrics_vietnamese_div30.mid", false,
         "Y\u00EAu em y\u00EAu H\u00E0 N\u1ED9i\ny\u00EAu em y\u00EAu qu\u00E1 H\u00E0 N\u1ED9i \u01A1i\n",
         "WINDOWS-1258"},
        {"dwm_ARMSTRONG_Ramona_lyrics_with_percent_chords.mid", true,
         "\"Ramona\"\n(L. Armstrong)\nEdiz. Musicali Emi Music Publ. Italia\n", "WINDOWS-1252"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SongDocument doc;
        doc.Settings().KaraokeMarks = c.marks;
        doc.OpenBytes(c.file, lvtest::ReadFileBytes((dir / c.file).string()));
        EXPECT_EQ(doc.PageText().substr(0, std::string(c.pageStart).size()), c.pageStart);
        EXPECT_EQ(doc.GetSong().LyricsEncoding, c.encoding);
    }
}
