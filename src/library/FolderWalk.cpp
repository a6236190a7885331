/*
 * Lists the song files under the folders a scan was given. ListSongFiles makes each root absolute
 * and normal, reports a root that is missing or not a folder as a problem, and hands each readable
 * one to a single Walker. The Walker fills the shared FolderListing with each song file's path
 * bytes, size and modification time, and records each folder it could not fully list. Once all
 * roots are done, the files are sorted and duplicates dropped: a root given twice, or one inside
 * another, lists the same files again. A stop returns the listing at once, unsorted.
 */
#include "library/FolderWalk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>

#include "library/PathText.h"

namespace lv::library {
namespace {

namespace fs = std::filesystem;

std::string FolderReason(Language lang, const std::error_code& ec)
{
    return Pick(lang, "Ordner kann nicht gelesen werden: ", "Cannot read the folder: ") + ec.message();
}

// file_clock has no fixed epoch, so the time goes through the system clock; the stored value is
// nanoseconds since the Unix epoch.
std::int64_t UnixNanoseconds(fs::file_time_type t)
{
    const auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
}

// Absolute, without "." and "..", and without a trailing separator (the root itself aside).
fs::path Normal(const fs::path& path, std::error_code& ec)
{
    fs::path p = fs::absolute(path, ec).lexically_normal();
    // "/music/" normalizes to a path with an empty file name, so it becomes "/music". The root "/"
    // has no relative path and stays as it is.
    if (!p.has_filename() && p.has_relative_path())
        p = p.parent_path();
    return p;
}

class Walker {
public:
    Walker(FolderListing& out, Language lang, std::stop_token stop) : out_(out), lang_(lang), stop_(stop) {}

    void Walk(const fs::path& root)
    {
        // An explicit stack of folders instead of recursion, so deep trees cannot exhaust the call
        // stack. The order does not matter because the caller sorts the files afterwards.
        std::vector<fs::path> pending{root};
        while (!pending.empty()) {
            // The stop token is checked only between folders, so a folder whose listing has begun
            // is finished first.
            if (stop_.stop_requested()) {
                out_.Stopped = true;
                return;
            }
            const fs::path dir = std::move(pending.back());
            pending.pop_back();
            std::error_code ec;
            fs::directory_iterator it(dir, ec);
            // An error while advancing ends the loop with ec set, and the report below records it.
            for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
                const fs::directory_entry& entry = *it;
                std::error_code typeEc;
                // A link to a folder counts as a directory but is not queued. It then reaches the
                // name check, and if it has a song extension, AddFile rejects it because it is not
                // a regular file.
                if (entry.is_directory(typeEc) && !entry.is_symlink(typeEc))
                    pending.push_back(entry.path());
                else if (IsSongFileName(PathBytes(entry.path())))
                    AddFile(entry);
            }
            // A folder listed only in part is a problem too: its songs must not count as removed.
            if (ec)
                out_.Problems.push_back({PathBytes(dir), FolderReason(lang_, ec)});
        }
    }

private:
    void AddFile(const fs::directory_entry& entry)
    {
        std::error_code ec;
        if (!entry.is_regular_file(ec)) // follows a link to a file
            return;
        // A file whose size or time cannot be read is left out of the listing without a problem
        // entry.
        const std::uintmax_t size = entry.file_size(ec);
        if (ec)
            return;
        const fs::file_time_type time = entry.last_write_time(ec);
        if (ec)
            return;
        out_.Files.push_back({PathBytes(entry.path()), static_cast<std::int64_t>(size), UnixNanoseconds(time)});
    }

    FolderListing& out_;
    Language lang_;
    std::stop_token stop_;
};

} // namespace

bool IsSongFileName(std::string_view pathBytes)
{
    const std::size_t dot = pathBytes.find_last_of("./\\");
    // The last dot must come after the last separator, so "a.b/song" has no extension, while
    // "Song.KAR" yields "kar".
    if (dot == std::string_view::npos || pathBytes[dot] != '.')
        return false;
    std::string ext(pathBytes.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 4> kExtensions{"mid", "midi", "kar", "rmi"};
    return std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

bool IsInside(std::string_view pathBytes, std::string_view folderBytes)
{
    if (!pathBytes.starts_with(folderBytes) || pathBytes.size() == folderBytes.size())
        return false;
    const auto isSeparator = [](char c) { return c == '/' || c == static_cast<char>(fs::path::preferred_separator); };
    // The separator test keeps "/music2/a.mid" from counting as inside "/music". A folder that
    // already ends in a separator, such as "/", contains every longer path that starts with it.
    return isSeparator(folderBytes.back()) || isSeparator(pathBytes[folderBytes.size()]);
}

FolderListing ListSongFiles(const std::vector<std::string>& roots, Language lang, std::stop_token stop)
{
    FolderListing out;
    Walker walker(out, lang, stop);
    for (const std::string& root : roots) {
        std::error_code ec;
        const fs::path folder = Normal(PathFromBytes(root), ec);
        const bool isFolder = !ec && fs::is_directory(folder, ec);
        if (!isFolder) {
            out.Problems.push_back({root, ec ? FolderReason(lang, ec)
                                             : Pick(lang, "Kein Ordner", "Not a folder")});
            continue;
        }
        // Roots are stored in the same normal form as the file paths, which is the form IsInside
        // compares against.
        out.Roots.push_back(PathBytes(folder));
        walker.Walk(folder);
        if (out.Stopped)
            return out;
    }
    std::sort(out.Files.begin(), out.Files.end(), [](const SongFile& a, const SongFile& b) { return a.Path < b.Path; });
    out.Files.erase(std::unique(out.Files.begin(), out.Files.end(),
                                [](const SongFile& a, const SongFile& b) { return a.Path == b.Path; }),
                    out.Files.end());
    return out;
}

} // namespace lv::library
