// The rescan rules on a listing and the library's rows, without files: what is read again and
// what is dropped, above all that songs under a folder that could not be read stay.
#include <gtest/gtest.h>

#include "library/RescanPlan.h"

using namespace lv::library;

namespace {

TEST(RescanPlan, ReadsNewAndChangedFilesAndDropsOnlyWhatAFullyReadFolderLacks)
{
    FolderListing listing;
    listing.Roots = {"/music", "/more"};
    listing.Problems = {{"/music/locked", "Cannot read the folder: Permission denied"}};
    listing.Files = {
        {"/music/same.mid", 100, 5},
        {"/music/longer.mid", 120, 5},  // size changed, time not
        {"/music/touched.mid", 100, 6}, // time changed, size not
        {"/music/new.kar", 50, 1},
    };
    const std::vector<KnownFile> known = {
        {1, {"/music/same.mid", 100, 5}},
        {2, {"/music/longer.mid", 100, 5}},
        {3, {"/music/touched.mid", 100, 5}},
        {4, {"/music/gone.mid", 100, 5}},           // its folder was read: dropped
        {5, {"/music/locked/kept.mid", 100, 5}},    // its folder could not be read: stays
        {6, {"/music/lockedness/gone.mid", 100, 5}}, // a sibling that merely starts alike
        {7, {"/elsewhere/other.mid", 100, 5}},      // not under the folders scanned: stays
        {8, {"/more/gone.rmi", 100, 5}},
    };
    const RescanPlan plan = PlanRescan(listing, known);
    std::vector<std::string> read;
    for (const SongFile& f : plan.ToRead)
        read.push_back(f.Path);
    EXPECT_EQ(read, (std::vector<std::string>{"/music/longer.mid", "/music/touched.mid", "/music/new.kar"}));
    EXPECT_EQ(plan.Known, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(plan.Removed, (std::vector<std::int64_t>{4, 6, 8}));
}

TEST(RescanPlan, InsideMeansBelowTheFolderNotBesideIt)
{
    EXPECT_TRUE(IsInside("/a/b/c.mid", "/a/b"));
    EXPECT_TRUE(IsInside("/a/b/c.mid", "/"));
    EXPECT_FALSE(IsInside("/a/bc/d.mid", "/a/b"));
    EXPECT_FALSE(IsInside("/a/b", "/a/b"));
}

} // namespace
