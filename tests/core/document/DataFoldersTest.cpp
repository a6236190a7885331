// The voice-list folders: the user's own first (XDG_DATA_HOME, else the home folder's), the
// program's shipped excerpt last.
#include <gtest/gtest.h>

#include "document/DataFolders.h"

namespace {

// One environment and the folder list VoiceFolders must return for it, in order; a null
// XdgDataHome stands for an unset variable.
struct FolderCase {
    const char* Name;
    const char* XdgDataHome;
    const char* Home;
    std::vector<std::string> Expected;
};

class VoiceFoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(VoiceFoldersTest, UserFolderFirstThenTheProgramsOwn)
{
    const FolderCase& c = GetParam();
    // The program folder is fixed, so each expected list ends with it plus "/voices"; the user
    // folder is XDG plus "/lyravane/voices", else home plus "/.local/share/lyravane/voices".
    EXPECT_EQ(lv::VoiceFolders(c.XdgDataHome, c.Home, "/opt/lyravane/data"), c.Expected);
}

// Each Name becomes the test's suffix, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Environments, VoiceFoldersTest,
    ::testing::Values(
        FolderCase{"XdgDataHomeWins", "/x/data", "/home/ann", {"/x/data/lyravane/voices", "/opt/lyravane/data/voices"}},
        FolderCase{"HomeWithoutXdg", nullptr, "/home/ann",
                   {"/home/ann/.local/share/lyravane/voices", "/opt/lyravane/data/voices"}},
        FolderCase{"EmptyXdgIsUnset", "", "/home/ann",
                   {"/home/ann/.local/share/lyravane/voices", "/opt/lyravane/data/voices"}},
        FolderCase{"NeitherSet", nullptr, "", {"/opt/lyravane/data/voices"}}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.Name); });

} // namespace
