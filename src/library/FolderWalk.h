#pragma once
// The song files under the folders the user chose: every subfolder, the extensions of MIDI and
// karaoke files in any case. A folder that cannot be read is reported and skipped.
#include <stop_token>
#include <string>
#include <vector>

#include "library/SongRecord.h"
#include "util/Language.h"

namespace lv::library {

struct FolderProblem {
    std::string Path;   // the folder's bytes
    std::string Reason; // for the user, in the scan's language
};

struct FolderListing {
    std::vector<SongFile> Files;        // sorted by path, each once
    std::vector<FolderProblem> Problems; // folders skipped, with the reason
    std::vector<std::string> Roots;      // the chosen folders that were read, absolute and normal
    bool Stopped = false;                // the stop token fired: the listing is incomplete
};

// ".mid", ".midi", ".kar" and ".rmi", in any case.
bool IsSongFileName(std::string_view pathBytes);

// Links to files are followed; links to folders are not (they would lead in circles).
FolderListing ListSongFiles(const std::vector<std::string>& roots, Language lang, std::stop_token stop = {});

// The path lies inside the folder (both absolute and normal, as ListSongFiles gives them).
bool IsInside(std::string_view pathBytes, std::string_view folderBytes);

} // namespace lv::library
