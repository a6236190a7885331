/*
 * Matches a folder listing with the library's known files by path: unknown paths are read as new,
 * known ones with another size or modification time as changed, and known ones not listed are
 * removed only under a listed root and outside every folder that reported a problem.
 */
#include "library/RescanPlan.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace lv::library {
namespace {

bool InsideAny(const std::string& path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return IsInside(path, f); });
}

} // namespace

RescanPlan PlanRescan(const FolderListing& listing, const std::vector<KnownFile>& known)
{
    RescanPlan plan;
    // The string_view keys point into known; each listed path is erased once matched, so what
    // remains are the known files not found.
    std::unordered_map<std::string_view, const KnownFile*> byPath;
    byPath.reserve(known.size());
    for (const KnownFile& k : known)
        byPath.emplace(k.File.Path, &k);
    for (const SongFile& f : listing.Files) {
        const auto it = byPath.find(f.Path);
        if (it == byPath.end()) {
            plan.ToRead.push_back(f);
            plan.Known.push_back(false);
            continue;
        }
        const SongFile& old = it->second->File;
        if (old.Size != f.Size || old.ModifiedNs != f.ModifiedNs) {
            plan.ToRead.push_back(f);
            plan.Known.push_back(true);
        }
        byPath.erase(it);
    }
    // What is left was not found.
    std::vector<std::string> unread;
    for (const FolderProblem& p : listing.Problems)
        unread.push_back(p.Path);
    for (const auto& [path, k] : byPath)
        if (InsideAny(k->File.Path, listing.Roots) && !InsideAny(k->File.Path, unread))
            plan.Removed.push_back(k->Id);
    std::sort(plan.Removed.begin(), plan.Removed.end());
    return plan;
}

} // namespace lv::library
