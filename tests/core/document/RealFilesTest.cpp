#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"

#include "document/SongDocument.h"
#include "song/MidiError.h"

using namespace lv;

// Files from the wild (junk before the header, bad running status, odd chunks, format 2 ...)
// either open completely or fail with a reading error; nothing else may happen.
TEST(RealFiles, OpenOrFailWithAReadingError)
{
    const std::filesystem::path dir = std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    if (!std::filesystem::exists(dir))
        GTEST_SKIP() << "no shared test files at " << dir;
    int opened = 0, failed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".tsv")
            continue;
        const std::string bytes = lvtest::ReadFileBytes(entry.path().string());
        SongDocument doc;
        try {
            doc.OpenBytes(entry.path().string(), bytes);
            ++opened;
            const Song& song = doc.GetSong();
            for (std::size_t t = 0; t + 1 < song.MidiTrack.size(); ++t)
                EXPECT_EQ(song.MidiTrack[t].Events.back().Position, song.MaxSongPosition) << entry.path();
            // Syllables that spacing pushed past the end are kept; the lyrics track ends after them.
            EXPECT_GE(song.LyricsTrack().Events.back().Position, song.MaxSongPosition) << entry.path();
            EXPECT_GE(song.TimeZoneElements, 2) << entry.path();
        } catch (const EMidiError& e) {
            ++failed;
            EXPECT_FALSE(doc.Loaded());
            EXPECT_NE(std::string(e.what()), "") << entry.path();
        }
    }
    EXPECT_GT(opened, 10);
    EXPECT_GT(failed, 0);
}
