#pragma once
// Scanning folders into the library: new and changed files (by size and modification time) are
// read on all cores, removed ones dropped, everything written by the one thread that called
// ScanFolders, in transactions of a batch of songs, so a scan cut short keeps what it wrote.
//
// Threading: call from a worker thread of your own (a window must not wait for it); progress
// is reported on that thread. Cancel through the stop token from any thread.
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "document/OpenWorkflow.h"
#include "library/FolderWalk.h"
#include "library/LibraryDatabase.h"
#include "util/Language.h"

namespace lv::library {

struct ScanProgress {
    enum class Stage { Listing, Reading, Done };
    Stage Current = Stage::Listing;
    std::size_t Found = 0;  // song files in the folders
    std::size_t ToRead = 0; // of those, new or changed
    std::size_t Read = 0;   // of those, read and written
    std::string Path;       // the file just written (its bytes)
};

struct ScanOptions {
    // The user's settings for opening songs; their language is the scan's messages' language.
    OpenOptions Open;
    unsigned Threads = 0;       // readers; 0: one per core
    std::size_t BatchSize = 64; // songs per transaction
    std::function<void(const ScanProgress&)> Progress;
    std::stop_token Stop;
};

struct ScanSummary {
    // Files read well, new or changed, and files that could not be read (new or changed too).
    int Added = 0;
    int Changed = 0;
    int Removed = 0;
    int Failed = 0;
    double Seconds = 0;
    bool Cancelled = false;
    std::vector<FolderProblem> FolderProblems;
    std::vector<FailedSong> FailedFiles; // this scan's damaged or unreadable files, with the reason
    std::string Error;                   // the database refused a write; the scan ended there
};

// What is read and what is dropped: see RescanPlan.h.
ScanSummary ScanFolders(LibraryDatabase& db, const std::vector<std::string>& folders, const ScanOptions& options = {});

} // namespace lv::library
