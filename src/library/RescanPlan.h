#pragma once
// What a rescan has to do, from the folder listing and the rows the library has: read the new
// files and the changed ones (size or modification time differ), drop the rows whose file is
// gone. A song stays when its folder could not be read this time (a drive that is not mounted,
// a folder without permission): only a folder that was read in full tells that a file is gone.
#include <cstdint>
#include <vector>

#include "library/FolderWalk.h"
#include "library/LibraryDatabase.h"

namespace lv::library {

struct RescanPlan {
    std::vector<SongFile> ToRead;
    std::vector<bool> Known; // per ToRead entry: the library had the file (changed, not added)
    std::vector<std::int64_t> Removed;
};

RescanPlan PlanRescan(const FolderListing& listing, const std::vector<KnownFile>& known);

} // namespace lv::library
