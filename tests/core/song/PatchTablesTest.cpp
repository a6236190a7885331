/*
 * Tests the name lookup for MIDI voices and drum kits, which turns bank MSB, LSB and program into
 * a name, or "-" when nothing matches. The fixed General MIDI map and drum-kit lists are always
 * present. The keyboard voice lists come from tab-separated text, given directly to LoadTyros3 or
 * LoadTyros4 or found by LoadVoiceFiles in an ordered list of folders. PatchName uses a Tyros3 row
 * only for bank 8 and otherwise falls back to the General MIDI name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "ScratchDir.h"
#include "SharedData.h"
#include "song/PatchTables.h"

using namespace lv;
namespace fs = std::filesystem;

namespace {

// Small voice lists kept with the program's data, always available to the tests.
const std::string kShippedVoices = std::string(LYRA_DATA_DIR) + "/voices";
// Full keyboard lists that may be absent; the tests that use them first check for the files.
const std::string kSharedVoices = std::string(LYRA_SHARED_DIR) + "/data";

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps CR bytes and the byte-order mark exactly as they are in the file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch folder under the system's temp folder, removed again at the end of the test.
using lvtest::ScratchDir;

// The member pointer lets one table of cases drive all four lookups. The numbers are held as int
// and narrowed to uint8 only at the call.
struct LookupCase {
    const char* what;
    std::string (PatchTables::*lookup)(std::uint8_t, std::uint8_t, std::uint8_t) const;
    int msb, lsb, program;
    const char* expected;
};

} // namespace

TEST(PatchTables, LookupsWithTheShippedVoiceLists)
{
    PatchTables tables;
    tables.LoadVoiceFiles({kShippedVoices});
    ASSERT_GT(tables.YamahaTyros3Elm, 0);
    ASSERT_GT(tables.YamahaTyros4Elm, 0);

    // The shipped lists imply two numbering rules. Tyros3 programs count from 1 in the file, so
    // Harpsichord appears under program 112. Tyros4 programs count from 0. For drums, MSB 127
    // selects the XG kits and falls back to "Standard Kit 1 (Live!)"; any other MSB selects the GM
    // kits and falls back to "Standard".
    const LookupCase cases[] = {
        {"GM piano", &PatchTables::PatchName, 0, 0, 0, "Piano 1"},
        {"GM last", &PatchTables::PatchName, 0, 0, 127, "Gun Shot"},
        {"program out of range", &PatchTables::PatchName, 0, 0, 200, "-"},
        {"program 128", &PatchTables::PatchName, 8, 32, 128, "-"},
        {"bank 8 from Tyros3", &PatchTables::PatchName, 8, 32, 112, "Harpsichord"},
        {"bank 8 without a row", &PatchTables::PatchName, 8, 0, 0, "Piano 1"},
        {"bank 8, LSB out of range", &PatchTables::PatchName, 8, 200, 112, "Tinkle Bell"},
        {"other bank ignores Tyros3", &PatchTables::PatchName, 0, 115, 0, "Piano 1"},
        {"XG kit", &PatchTables::DrumName, 127, 0, 27, "Dance Kit"},
        {"XG kit, no such program", &PatchTables::DrumName, 127, 0, 3, "Standard Kit 1 (Live!)"},
        {"XG kit, program 200", &PatchTables::DrumName, 127, 0, 200, "Standard Kit 1 (Live!)"},
        {"GM kit", &PatchTables::DrumName, 0, 0, 16, "Powe"},
        {"GM kit ignores LSB", &PatchTables::DrumName, 0, 99, 25, "TR-808"},
        {"GM kit, no such program", &PatchTables::DrumName, 5, 0, 1, "Standard"},
        {"Tyros3 counts from 1", &PatchTables::Tyros3PatchName, 0, 115, 0, "ConcertGrand"},
        {"Tyros3 category ignored", &PatchTables::Tyros3PatchName, 104, 5, 0, "PopGrand"},
        {"Tyros3 bank 121", &PatchTables::Tyros3PatchName, 121, 0, 0, "GrandPiano"},
        {"Tyros3 no row", &PatchTables::Tyros3PatchName, 0, 115, 1, "-"},
        {"Tyros3 MSB 128+", &PatchTables::Tyros3PatchName, 128 + 0, 115, 0, "-"},
        {"Tyros4 counts from 0", &PatchTables::Tyros4PatchName, 0, 122, 0,
         "ConcertGrand (S.Articulation!)"},
        {"Tyros4 bank 8", &PatchTables::Tyros4PatchName, 8, 32, 112,
         "Harpsichord (S.Articulation!)"},
        {"Tyros4 no row", &PatchTables::Tyros4PatchName, 0, 122, 1, "-"},
        {"Tyros4 program 128+", &PatchTables::Tyros4PatchName, 0, 122, 128, "-"},
    };
    // The case's description is streamed with the check, so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ((tables.*c.lookup)(static_cast<std::uint8_t>(c.msb),
                                     static_cast<std::uint8_t>(c.lsb),
                                     static_cast<std::uint8_t>(c.program)),
                  c.expected)
            << c.what;
}

TEST(PatchTables, FixedTablesAreComplete)
{
    PatchTables tables;
    EXPECT_EQ(tables.Map[0], "Piano 1");
    EXPECT_EQ(tables.Map[32], "Acoustic Bs");
    EXPECT_EQ(tables.Map[127], "Gun Shot");
    // The map has a 129th slot that is left empty; only indices 0 to 127 hold names.
    EXPECT_TRUE(tables.Map[128].empty());
    EXPECT_TRUE(std::none_of(tables.Map.begin(), tables.Map.begin() + 128,
                             [](const std::string& s) { return s.empty(); }));
    EXPECT_EQ(tables.Drums_GM.size(), 9u);
    EXPECT_EQ(tables.Drums_XG.size(), 20u);
    EXPECT_EQ(tables.Drums_XG.back().Name, "Rock Kit (Live!)");
    EXPECT_EQ(tables.Drums_XG.back().Patch, 90);
}

TEST(PatchTables, VoiceListLinesThatDoNotConvertAreSkipped)
{
    PatchTables tables;
    // Only rows with four numeric fields and in-range values are kept. The byte-order mark and the
    // CRs are stripped, and fields after the fourth are ignored. Tyros3 program 1 is stored as
    // Patch 0 and 113 as 112, which is why a program of 0 is rejected.
    tables.LoadTyros3("\xEF\xBB\xBF"                 // byte-order mark of a Windows editor
                      "PopGrand\t104\t5\t1\tLive!\r\n" // CRLF line end, category field
                      "ThreeFields\t0\t1\r\n"        // no program: skipped
                      "NotANumber\t0\tx\t3\n"        // skipped
                      "ProgramZero\t0\t0\t0\n"       // counted from 1: 0 is no program
                      "TooHigh\t200\t0\t1\n"         // not a bank select value
                      "\n"
                      "Harpsichord\t8\t32\t113");    // last line without line end
    // Of the eight input lines, only PopGrand and Harpsichord survive.
    ASSERT_EQ(tables.YamahaTyros3Elm, 2);
    ASSERT_EQ(tables.YamahaTyros3.size(), 2u);
    EXPECT_EQ(tables.YamahaTyros3[0].Name, "PopGrand");
    EXPECT_EQ(tables.YamahaTyros3[0].Ctrl00, 104);
    EXPECT_EQ(tables.YamahaTyros3[0].Ctrl32, 5);
    EXPECT_EQ(tables.YamahaTyros3[0].Patch, 0);
    EXPECT_EQ(tables.YamahaTyros3[1].Name, "Harpsichord");
    EXPECT_EQ(tables.YamahaTyros3[1].Patch, 112);

    // Loading again replaces the table rather than appending to it.
    tables.LoadTyros4("ConcertGrand (S.Articulation!)\t0\t122\t0\n");
    // After this second load, the first row (0,122,0) no longer resolves, which shows the earlier
    // table was dropped.
    tables.LoadTyros4("Harpsichord (S.Articulation!)\t8\t32\t112\n");
    EXPECT_EQ(tables.YamahaTyros4Elm, 1);
    EXPECT_EQ(tables.Tyros4PatchName(0, 122, 0), "-");
}

TEST(PatchTables, MissingOrUnreadableFilesLeaveEmptyTables)
{
    ScratchDir scratch;
    // Giving a folder the list's file name makes opening it fail even though the path exists.
    fs::create_directories(scratch.path / "tyros3-voices.tsv"); // a folder, not a file
    PatchTables tables;
    tables.LoadTyros4("Harpsichord (S.Articulation!)\t8\t32\t112\n");
    // The three entries are a missing path, a folder whose list is unreadable, and an empty path.
    // None of them may throw, and the Tyros4 table loaded above is cleared as well.
    tables.LoadVoiceFiles({(scratch.path / "absent").string(), scratch.path.string(), ""});
    EXPECT_EQ(tables.YamahaTyros3Elm, 0);
    EXPECT_EQ(tables.YamahaTyros4Elm, 0);
    EXPECT_EQ(tables.Tyros3PatchName(0, 115, 0), "-");
    EXPECT_EQ(tables.Tyros4PatchName(8, 32, 112), "-");
    // Without a Tyros3 row, bank 8 falls back to the General MIDI name for program 112.
    EXPECT_EQ(tables.PatchName(8, 32, 112), "Tinkle Bell"); // the GM name, not the voice
    EXPECT_EQ(tables.PatchName(8, 32, 0), "Piano 1");
}

TEST(PatchTables, FirstFolderHoldingAFileWins)
{
    ScratchDir user;
    user.Write("tyros4-voices.tsv", "Harpsichord (S.Articulation!)\t0\t122\t0\n");
    PatchTables tables;
    // Each list is searched for on its own across the folders in order. The user folder supplies
    // only Tyros4, so Tyros3 still comes from the shipped folder.
    tables.LoadVoiceFiles({user.path.string(), kShippedVoices});
    // Tyros4 from the user's folder, Tyros3 from the next folder that has one.
    EXPECT_EQ(tables.YamahaTyros4Elm, 1);
    EXPECT_EQ(tables.Tyros4PatchName(0, 122, 0), "Harpsichord (S.Articulation!)");
    EXPECT_EQ(tables.Tyros3PatchName(0, 115, 0), "ConcertGrand");
}

TEST(PatchTables, FullKeyboardListsLoadEveryRow)
{
    const fs::path t3 = fs::path(kSharedVoices) / "tyros3-voices.tsv";
    const fs::path t4 = fs::path(kSharedVoices) / "tyros4-voices.tsv";
    LYRA_REQUIRE_SHARED(t3);
    LYRA_REQUIRE_SHARED(t4);

    PatchTables tables;
    tables.LoadVoiceFiles({kSharedVoices});
    // Every line of these lists is a voice row.
    auto rowsIn = [](const fs::path& p) {
        std::ifstream in(p);
        std::int32_t rows = 0;
        for (std::string line; std::getline(in, line);)
            rows += line.find('\t') != std::string::npos ? 1 : 0;
        return rows;
    };
    EXPECT_EQ(tables.YamahaTyros3Elm, rowsIn(t3));
    EXPECT_EQ(tables.YamahaTyros4Elm, rowsIn(t4));

    EXPECT_EQ(tables.Tyros3PatchName(0, 115, 0), "ConcertGrand");
    EXPECT_EQ(tables.Tyros3PatchName(104, 5, 0), "PopGrand");
    EXPECT_EQ(tables.PatchName(8, 32, 112), "Harpsichord");
    EXPECT_EQ(tables.Tyros4PatchName(0, 122, 0), "ConcertGrand (S.Articulation!)");
    EXPECT_EQ(tables.Tyros4PatchName(8, 32, 112), "Harpsichord (S.Articulation!)");
    // Program 127 has no row at this MSB and LSB, so the lookup gives "-" rather than a
    // neighbouring voice.
    EXPECT_EQ(tables.Tyros4PatchName(0, 122, 127), "-");
}

TEST(PatchTables, DuplicateVoiceCombinationTakesTheFirstRow)
{
    const fs::path t4 = fs::path(kSharedVoices) / "tyros4-voices.tsv";
    LYRA_REQUIRE_SHARED(t4);

    // A second row for a combination the list already has, as keyboard lists sometimes carry.
    std::string text = ReadText(t4);
    // Without this line end, the appended row would join the file's last line and both would be
    // lost.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    text += "Harpsichord (S.Articulation!)\t0\t122\t0\n";

    PatchTables tables;
    tables.LoadTyros4(text);
    // The duplicate is stored as the table's last row, but the lookup returns the earlier
    // ConcertGrand row.
    EXPECT_EQ(tables.YamahaTyros4.back().Name, "Harpsichord (S.Articulation!)");
    EXPECT_EQ(tables.Tyros4PatchName(0, 122, 0), "ConcertGrand (S.Articulation!)");
}
