#include "library/LibraryScan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "library/PathText.h"
#include "library/SongAnalysis.h"
#include "song/PatchTables.h"

namespace lv::library {
namespace {

// Records from the readers to the writer. Bounded, so fast readers wait for a slow disk write
// instead of holding thousands of songs in memory.
class RecordQueue {
public:
    RecordQueue(std::size_t capacity, unsigned producers) : capacity_(capacity), producers_(producers) {}

    void Push(SongRecord record)
    {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [&] { return items_.size() < capacity_; });
        items_.push_back(std::move(record));
        notEmpty_.notify_one();
    }
    // Called once by every producer when it ends.
    void ProducerDone()
    {
        std::lock_guard lock(mutex_);
        --producers_;
        notEmpty_.notify_all();
    }
    // Nothing once every producer is done and all was taken.
    std::optional<SongRecord> Pop()
    {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [&] { return !items_.empty() || producers_ == 0; });
        if (items_.empty())
            return std::nullopt;
        SongRecord r = std::move(items_.front());
        items_.pop_front();
        notFull_.notify_one();
        return r;
    }

private:
    std::mutex mutex_;
    std::condition_variable notFull_, notEmpty_;
    std::deque<SongRecord> items_;
    std::size_t capacity_;
    unsigned producers_;
};

SongRecord ReadSong(const SongFile& file, const PatchTables& patches, const OpenOptions& options)
{
    std::ifstream in(PathFromBytes(file.Path), std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        SongRecord r;
        r.File = file;
        r.Title = DisplayFileStem(file.Path);
        r.Failed = true;
        r.Error = Pick(options.CurrLanguage, "Datei kann nicht gelesen werden: ", "Cannot read file: ") + DisplayPath(file.Path);
        return r;
    }
    return AnalyseSong(file, bytes, patches, options);
}

struct Plan {
    std::vector<SongFile> ToRead;
    std::vector<bool> Known; // per ToRead entry: the library had the file (changed, not added)
    std::vector<std::int64_t> Removed;
};

bool InsideAny(const std::string& path, const std::vector<std::string>& folders)
{
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& f) { return IsInside(path, f); });
}

Plan MakePlan(const FolderListing& listing, const std::vector<KnownFile>& known)
{
    Plan plan;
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
    // What is left was not found. Only a folder that was read in full tells that a file is gone.
    std::vector<std::string> unread;
    for (const FolderProblem& p : listing.Problems)
        unread.push_back(p.Path);
    for (const auto& [path, k] : byPath)
        if (InsideAny(k->File.Path, listing.Roots) && !InsideAny(k->File.Path, unread))
            plan.Removed.push_back(k->Id);
    return plan;
}

} // namespace

ScanSummary ScanFolders(LibraryDatabase& db, const std::vector<std::string>& folders, const ScanOptions& options)
{
    const auto start = std::chrono::steady_clock::now();
    ScanSummary summary;
    ScanProgress progress;
    const auto report = [&] {
        if (options.Progress)
            options.Progress(progress);
    };
    const auto finish = [&] {
        summary.Cancelled = summary.Cancelled || options.Stop.stop_requested();
        summary.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        progress.Current = ScanProgress::Stage::Done;
        report();
        return summary;
    };

    report();
    FolderListing listing = ListSongFiles(folders, options.Open.CurrLanguage, options.Stop);
    summary.FolderProblems = listing.Problems;
    progress.Found = listing.Files.size();
    if (listing.Stopped)
        return finish();

    SqlStatus status;
    const std::vector<KnownFile> known = db.KnownFiles(status);
    if (!status.Ok()) {
        summary.Error = status.Message;
        return finish();
    }
    const Plan plan = MakePlan(listing, known);
    if (status = db.RemoveSongs(plan.Removed); !status.Ok()) {
        summary.Error = status.Message;
        return finish();
    }
    summary.Removed = static_cast<int>(plan.Removed.size());
    progress.Current = ScanProgress::Stage::Reading;
    progress.ToRead = plan.ToRead.size();
    report();

    const PatchTables patches;
    const unsigned threads = std::max(1u, options.Threads ? options.Threads : std::thread::hardware_concurrency());
    RecordQueue queue(4 * threads, threads);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> abort{false};
    // Which records replace a row the library had (changed) and which are new (added).
    std::unordered_map<std::string, std::size_t> planIndex;
    for (std::size_t i = 0; i < plan.ToRead.size(); ++i)
        planIndex.emplace(plan.ToRead[i].Path, i);
    {
        std::vector<std::jthread> readers;
        for (unsigned t = 0; t < threads; ++t)
            readers.emplace_back([&] {
                for (std::size_t i; !abort && !options.Stop.stop_requested() && (i = next++) < plan.ToRead.size();)
                    queue.Push(ReadSong(plan.ToRead[i], patches, options.Open));
                queue.ProducerDone();
            });

        std::vector<SongRecord> batch;
        const auto flush = [&] {
            if (batch.empty() || abort)
                return;
            if (status = db.WriteSongs(batch); !status.Ok()) {
                summary.Error = status.Message;
                abort = true;
                return;
            }
            for (const SongRecord& r : batch) {
                if (r.Failed) {
                    ++summary.Failed;
                    summary.FailedFiles.push_back({r.File.Path, r.Error});
                } else {
                    ++(plan.Known[planIndex.at(r.File.Path)] ? summary.Changed : summary.Added);
                }
                ++progress.Read;
                progress.Path = r.File.Path;
                report();
            }
            batch.clear();
        };
        while (std::optional<SongRecord> record = queue.Pop()) {
            if (abort)
                continue; // drain, so no reader waits on a full queue
            batch.push_back(std::move(*record));
            if (batch.size() >= std::max<std::size_t>(1, options.BatchSize))
                flush();
        }
        flush();
    }
    return finish();
}

} // namespace lv::library
