/*
 * Runs a folder scan: lists song files, plans reads and removals against the database's known
 * files, then reads on several threads while the calling thread alone writes batches. Readers hand
 * records through a bounded queue; once every reader has called ProducerDone and the queue is
 * empty, Pop returns nothing and the write loop ends. A failed write sets an abort flag that stops
 * readers claiming files while the writer drains the queue. Every return goes through finish,
 * which sends a last Done report.
 */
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

#include "library/PathText.h"
#include "library/RescanPlan.h"
#include "library/SongAnalysis.h"
#include "song/PatchTables.h"

namespace lv::library {
namespace {

// A song read, with its place in the plan (which tells added from changed).
struct ReadSongRecord {
    // Position in plan.ToRead, used to look up plan.Known once the record reaches the writer.
    std::size_t Index = 0;
    SongRecord Record;
};

// Records from the readers to the writer. Bounded, so fast readers wait for a slow disk write
// instead of holding thousands of songs in memory.
class RecordQueue {
public:
    RecordQueue(std::size_t capacity, unsigned producers) : capacity_(capacity), producers_(producers) {}

    void Push(ReadSongRecord record)
    {
        std::unique_lock lock(mutex_);
        // Blocks while the queue is at capacity; Pop's notify_one wakes one waiting pusher.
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
    std::optional<ReadSongRecord> Pop()
    {
        std::unique_lock lock(mutex_);
        // Wakes on a new item or when the last producer ends; items still queued are handed out
        // before nullopt.
        notEmpty_.wait(lock, [&] { return !items_.empty() || producers_ == 0; });
        if (items_.empty())
            return std::nullopt;
        ReadSongRecord r = std::move(items_.front());
        items_.pop_front();
        notFull_.notify_one();
        return r;
    }

private:
    std::mutex mutex_;
    std::condition_variable notFull_, notEmpty_;
    std::deque<ReadSongRecord> items_;
    std::size_t capacity_;
    unsigned producers_;
};

// An unopenable file becomes a failed record, not an error, so it counts under Failed and the scan
// goes on.
SongRecord ReadSong(const SongFile& file, const PatchTables& patches, const OpenOptions& options)
{
    std::ifstream in(PathFromBytes(file.Path), std::ios::binary);
    if (!in)
        return FailedRecord(file, Pick(options.CurrLanguage, "Datei kann nicht gelesen werden: ", "Cannot read file: ") +
                                      DisplayPath(file.Path));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AnalyseSong(file, bytes, patches, options);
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
        summary.Cancelled = options.Stop.stop_requested();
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
    const RescanPlan plan = PlanRescan(listing, known);
    if (status = db.RemoveSongs(plan.Removed); !status.Ok()) {
        summary.Error = status.Message;
        return finish();
    }
    summary.Removed = static_cast<int>(plan.Removed.size());
    progress.Current = ScanProgress::Stage::Reading;
    progress.ToRead = plan.ToRead.size();
    report();

    const PatchTables patches;
    // Threads 0 means hardware_concurrency, which may itself be 0, hence the floor of one. The
    // queue holds four records per reader: 8 readers, at most 32 waiting.
    const unsigned threads = std::max(1u, options.Threads ? options.Threads : std::thread::hardware_concurrency());
    RecordQueue queue(4 * threads, threads);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> abort{false};
    {
        std::vector<std::jthread> readers;
        for (unsigned t = 0; t < threads; ++t)
            readers.emplace_back([&] {
                // The atomic counter gives each index to one reader; abort and stop are checked
                // first, so no index is claimed after either. ProducerDone runs however the loop
                // ends.
                for (std::size_t i; !abort && !options.Stop.stop_requested() && (i = next++) < plan.ToRead.size();)
                    queue.Push({i, ReadSong(plan.ToRead[i], patches, options.Open)});
                queue.ProducerDone();
            });

        std::vector<SongRecord> batch;
        std::vector<std::size_t> batchIndex;
        const auto flush = [&] {
            if (batch.empty() || abort)
                return;
            // On failure the batch is not counted, and abort makes every later flush return at
            // once.
            if (status = db.WriteSongs(batch); !status.Ok()) {
                summary.Error = status.Message;
                abort = true;
                return;
            }
            for (std::size_t b = 0; b < batch.size(); ++b) {
                const SongRecord& r = batch[b];
                if (r.Failed) {
                    ++summary.Failed;
                    summary.FailedFiles.push_back({r.File.Path, r.Error});
                } else {
                    // Failed records are written too but counted only as failures; Known tells
                    // Changed from Added.
                    ++(plan.Known[batchIndex[b]] ? summary.Changed : summary.Added);
                }
                ++progress.Read;
                progress.Path = r.File.Path;
                report();
            }
            batch.clear();
            batchIndex.clear();
        };
        while (std::optional<ReadSongRecord> read = queue.Pop()) {
            if (abort)
                continue; // drain, so no reader waits on a full queue
            batch.push_back(std::move(read->Record));
            batchIndex.push_back(read->Index);
            // A BatchSize of 0 acts as 1: one song per transaction.
            if (batch.size() >= std::max<std::size_t>(1, options.BatchSize))
                flush();
        }
        // Writes the last partial batch; the jthread destructors at the block's end then join the
        // readers before finish runs.
        flush();
    }
    return finish();
}

} // namespace lv::library
