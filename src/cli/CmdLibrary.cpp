// library scan / library search: the song library from the command line, in the same database
// file the window uses unless --db names another.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "CliCommon.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryPaths.h"
#include "library/LibraryScan.h"
#include "library/LibrarySearch.h"
#include "library/PathText.h"
#include "util/Cp1252.h"
#include "util/EncodingDetect.h"

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;
namespace lib = lv::library;

// Files done of files to read, redrawn in place while the scan runs on a terminal.
class ScanBar {
public:
    // shown is decided by the caller; Scan passes whether stderr is a terminal.
    explicit ScanBar(bool shown) : shown_(shown) {}
    void Show(const lib::ScanProgress& p)
    {
        // Only the Reading stage draws. ToRead of 0 is skipped, which also keeps the division
        // below from dividing by zero.
        if (!shown_ || p.Current != lib::ScanProgress::Stage::Reading || p.ToRead == 0)
            return;
        // The bar is 30 cells wide. For example, 45 files read of 120 gives 45*30/120 = 11 cells.
        const std::size_t cells = p.Read * 30 / p.ToRead;
        // Redraws only when the cell count changed, the last file is done, or Read is a multiple
        // of 50. This keeps the counter moving on long scans while the bar itself stands still.
        if (cells == cells_ && p.Read != p.ToRead && p.Read % 50 != 0)
            return;
        cells_ = cells;
        // The leading \r returns to the start of the line so each draw overwrites the last one.
        // The spaces pad the bar to 30 cells so a shorter draw leaves no old characters behind.
        std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(cells, '#').c_str(), std::string(30 - cells, ' ').c_str(),
                     p.Read, p.ToRead);
        std::fflush(stderr);
        drawn_ = true;
    }
    // Ends the bar's line only if something was drawn, so later stderr output starts on a fresh
    // line and a run with no bar adds no empty line.
    ~ScanBar()
    {
        if (drawn_)
            std::fputc('\n', stderr);
    }

private:
    bool shown_;
    bool drawn_ = false;
    // The cell count of the last draw. It starts at 0, so while the bar is still empty only Read
    // 0, multiples of 50 and the final file are drawn.
    std::size_t cells_ = 0;
};

struct LibraryArgs {
    std::string db;
    void Add(CLI::App* cmd)
    {
        cmd->add_option("--db", db, "Library database file (default: the window's library)");
    }
    // With no --db the default library file is used. That may itself be empty, which OpenLibrary
    // treats as having no data folder.
    std::string File() const { return db.empty() ? lib::DefaultLibraryFile() : db; }
};

// Opens the library and tells about a file set aside; exit code 2 when it cannot be opened.
std::unique_ptr<lib::LibraryDatabase> OpenLibrary(const std::string& path, lv::Language lang)
{
    // An empty path cannot be opened, so the command stops with exit code 2 before Open is tried.
    if (path.empty()) {
        std::cerr << lv::Pick(lang, "Kein Datenordner (HOME ist nicht gesetzt); bitte --db angeben.",
                              "No data folder (HOME is not set); please give --db.")
                  << '\n';
        ExitCode() = 2;
        return nullptr;
    }
    // Open's Message is printed whether or not the open succeeded; only a null Db counts as
    // failure and sets exit code 2.
    lib::LibraryOpenResult opened = lib::LibraryDatabase::Open(path, lang);
    if (!opened.Message.empty())
        std::cerr << opened.Message << '\n';
    if (!opened.Db) {
        std::cerr << opened.Error << '\n';
        ExitCode() = 2;
    }
    // On failure this returns the null Db, which callers test before going on.
    return std::move(opened.Db);
}

bool IsUtf8(std::string_view bytes)
{
    // Counts as UTF-8 when no byte is non-ASCII at all, or when IsMultiByteUtf8 accepts the bytes.
    return lv::FirstNonAscii(bytes) == std::string_view::npos || lv::IsMultiByteUtf8(bytes);
}

// The path as text, and its bytes as well when they are no UTF-8 (JSON carries only text).
void AddPath(json& out, const std::string& bytes)
{
    out["path"] = lib::DisplayPath(bytes);
    // pathBytes is added only for non-UTF-8 paths, so a reader can recover the exact file name
    // that the display text may not carry.
    if (!IsUtf8(bytes)) {
        json raw = json::array();
        for (unsigned char c : bytes)
            raw.push_back(c);
        out["pathBytes"] = std::move(raw);
    }
}

void PrintText(const json& j)
{
    // With error_handler_t::replace, invalid UTF-8 in strings is written as U+FFFD instead of
    // making dump throw. ensure_ascii false leaves valid non-ASCII text as it is.
    std::cout << j.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

void Scan(const CliContext& ctx, const std::vector<std::string>& folders, const LibraryArgs& args)
{
    const std::string file = args.File();
    std::error_code ec;
    // Creates the database's folder first. An error is ignored here and shows up instead as a
    // failure to open the library just after.
    std::filesystem::create_directories(lib::PathFromBytes(file).parent_path(), ec);
    auto db = OpenLibrary(file, ctx.Lang());
    if (!db)
        return;
    lib::ScanOptions options;
    options.Open.CurrLanguage = ctx.Lang();
    options.Open.PrevCommandMode = ctx.prevCommandMode;
    options.Open.LyricsEncoding = ctx.encoding;
    options.Open.KaraokeMarks = ctx.karaokeMarks;
    // isatty returns 1 only for a terminal, so progress is not drawn when stderr is piped or
    // redirected.
    ScanBar bar(::isatty(STDERR_FILENO) == 1);
    options.Progress = [&bar](const lib::ScanProgress& p) { bar.Show(p); };
    const lib::ScanSummary summary = lib::ScanFolders(*db, folders, options);
    // Folder problems and failed files are only reported and do not change the exit code. Only
    // summary.Error sets 2, and the JSON summary is printed in either case.
    for (const lib::FolderProblem& p : summary.FolderProblems)
        std::cerr << lib::DisplayPath(p.Path) << ": " << p.Reason << '\n';
    for (const lib::FailedSong& f : summary.FailedFiles)
        std::cerr << lib::DisplayPath(f.Path) << ": " << f.Error << '\n';
    if (!summary.Error.empty()) {
        std::cerr << summary.Error << '\n';
        ExitCode() = 2;
    }
    PrintText(json{{"added", summary.Added},
                   {"changed", summary.Changed},
                   {"removed", summary.Removed},
                   {"failed", summary.Failed},
                   {"seconds", summary.Seconds}});
}

struct SearchArgs {
    std::string query;
    // The default of 20 results; the option's check limits --limit to 1 through 1000.
    int limit = 20;
    bool asJson = false;
    std::string key;
    // When left empty, a tempo bound is not applied; either one can be given alone.
    std::optional<int> tempoMin, tempoMax;
};

void Search(const CliContext& ctx, const SearchArgs& a, const LibraryArgs& args)
{
    const std::string file = args.File();
    std::error_code ec;
    // Search checks that the library file exists and exits with 1 when it is missing, whereas scan
    // goes straight to OpenLibrary.
    if (!std::filesystem::exists(lib::PathFromBytes(file), ec)) {
        std::cerr << lv::Pick(ctx.Lang(), "Keine Liedbibliothek unter ", "No song library at ") << lib::DisplayPath(file)
                  << lv::Pick(ctx.Lang(), " (zuerst: library scan ORDNER)", " (first: library scan FOLDER)") << '\n';
        ExitCode() = 1;
        return;
    }
    auto db = OpenLibrary(file, ctx.Lang());
    if (!db)
        return;
    lib::SearchRequest request;
    request.Query = a.query;
    request.Limit = a.limit;
    // An empty --key leaves request.Key unset, so no key filter is applied.
    if (!a.key.empty())
        request.Key = a.key;
    request.TempoMin = a.tempoMin;
    request.TempoMax = a.tempoMax;
    // Match markers are set only for text output; the JSON snippet carries none.
    if (!a.asJson) {
        request.MarkStart = "[";
        request.MarkEnd = "]";
    }
    lib::LibrarySearch search(*db);
    const lib::SearchResult result = search.Run(request);
    if (!result.Error.empty()) {
        std::cerr << result.Error << '\n';
        ExitCode() = 2;
        return;
    }
    if (a.asJson) {
        json hits = json::array();
        for (const lib::SearchHit& h : result.Hits) {
            json hit;
            AddPath(hit, h.Path);
            hit["title"] = h.Title;
            hit["artist"] = h.Artist;
            hit["snippet"] = h.Snippet;
            // Missing key, tempo or length become JSON null rather than being left out, so every
            // hit has the same fields.
            hit["key"] = h.Key ? json(*h.Key) : json(nullptr);
            hit["tempo"] = h.Tempo ? json(*h.Tempo) : json(nullptr);
            hit["lengthMs"] = h.LengthMs ? json(*h.LengthMs) : json(nullptr);
            hits.push_back(std::move(hit));
        }
        PrintText(hits);
        return;
    }
    for (const lib::SearchHit& h : result.Hits) {
        std::cout << h.Title;
        if (!h.Artist.empty())
            std::cout << " - " << h.Artist;
        // Each missing value prints as "-", e.g. "Title - Artist  [-, 120 BPM, -]", followed by
        // the path on the next line.
        std::cout << "  [" << h.Key.value_or("-") << ", " << (h.Tempo ? std::to_string(*h.Tempo) : "-") << " BPM, "
                  << (h.LengthMs ? lib::LengthText(h.LengthMs) : std::string("-")) << "]\n    " << lib::DisplayPath(h.Path) << '\n';
        if (!h.Snippet.empty())
            std::cout << "    " << h.Snippet << '\n';
    }
}

void Register(CLI::App& app, CliContext& ctx)
{
    auto* library = app.add_subcommand("library", "The song library: scan folders, search titles, artists and words");
    // Exactly one of scan or search must follow library on the command line.
    library->require_subcommand(1);
    {
        auto* cmd = library->add_subcommand("scan", "Index the songs of folders and their subfolders (JSON summary)");
        auto folders = std::make_shared<std::vector<std::string>>();
        auto args = std::make_shared<LibraryArgs>();
        cmd->add_option("DIR", *folders, "Folders to scan")->required();
        args->Add(cmd);
        cmd->callback([&ctx, folders, args] { Scan(ctx, *folders, *args); });
    }
    {
        auto* cmd = library->add_subcommand("search", "Find songs by title, artist or words, best first");
        auto a = std::make_shared<SearchArgs>();
        auto args = std::make_shared<LibraryArgs>();
        cmd->add_option("QUERY", a->query, "Words (each may be the start of a word); \"a phrase\" in quotes")
            ->required();
        args->Add(cmd);
        // capture_default_str makes the help text show the default of 20.
        cmd->add_option("--limit", a->limit, "At most this many results")->check(CLI::Range(1, 1000))->capture_default_str();
        cmd->add_flag("--json", a->asJson, "Print the results as a JSON array");
        cmd->add_option("--key", a->key, "Only songs in this key (e.g. Am, F#, Bb)");
        cmd->add_option("--tempo-min", a->tempoMin, "Only songs at least this fast (BPM)");
        cmd->add_option("--tempo-max", a->tempoMax, "Only songs at most this fast (BPM)");
        cmd->callback([&ctx, a, args] { Search(ctx, *a, *args); });
    }
}

const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
