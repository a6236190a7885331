// Two-word searches over a scanned library, timed from the query text to the rows (snippets
// included), as the search field runs them: one LibrarySearch, its statements prepared once.
//
//   library_search_latency LIBRARY [QUERIES] [ROUNDS]
//
// The queries are two words of one song's words, half of them with the second word cut to its
// first three letters (the user still typing), 50 rows each as the result list asks. All queries
// run once per round. Prints JSON: the number of queries, the average number of hits, the
// latency percentiles in milliseconds over every run, and the same over each query's fastest
// run (on a machine shared with other work, that one shows the search without the others'
// interference).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "library/LibraryDatabase.h"
#include "library/LibrarySearch.h"

using namespace lv::library;

namespace {

std::vector<std::string> WordsOf(const std::string& text)
{
    static const std::regex word("[A-Za-z]{3,}");
    std::vector<std::string> words;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(it->str());
    return words;
}

std::vector<std::string> MakeQueries(LibraryDatabase& db, std::size_t count)
{
    SqlStatus status;
    Statement st = db.Sql().Prepare("SELECT lyrics FROM songs WHERE NOT failed AND lyrics != '' ORDER BY path", status);
    std::vector<std::vector<std::string>> songs;
    while (st.Step(status))
        if (auto words = WordsOf(st.ColumnBytes(0)); words.size() >= 2)
            songs.push_back(std::move(words));
    std::vector<std::string> queries;
    if (songs.empty())
        return queries;
    std::mt19937 rng(20240611);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& words = songs[rng() % songs.size()];
        const std::size_t at = rng() % (words.size() - 1);
        std::string second = words[at + 1 + rng() % std::min<std::size_t>(8, words.size() - at - 1)];
        if (i % 2)
            second = second.substr(0, 3);
        queries.push_back(words[at] + " " + second);
    }
    return queries;
}

double Percentile(std::vector<double> sorted, double p)
{
    const std::size_t index = std::min(sorted.size() - 1, static_cast<std::size_t>(p * double(sorted.size())));
    return sorted[index];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: library_search_latency LIBRARY [QUERIES]\n";
        return 2;
    }
    const std::size_t count = argc > 2 ? std::stoul(argv[2]) : 2000;
    const std::size_t rounds = std::max<std::size_t>(1, argc > 3 ? std::stoul(argv[3]) : 3);
    LibraryOpenResult opened = LibraryDatabase::Open(argv[1], lv::Language::English);
    if (!opened.Db) {
        std::cerr << opened.Error << '\n';
        return 2;
    }
    const std::vector<std::string> queries = MakeQueries(*opened.Db, count);
    if (queries.empty()) {
        std::cerr << "no songs with words in " << argv[1] << '\n';
        return 2;
    }
    LibrarySearch search(*opened.Db);
    SearchRequest request;
    // Once through the first queries so the pages are in memory, as they are after a few key strokes.
    for (std::size_t i = 0; i < std::min<std::size_t>(50, queries.size()); ++i) {
        request.Query = queries[i];
        search.Run(request);
    }
    std::vector<double> all;
    std::vector<double> fastest(queries.size(), 1e300);
    std::size_t hits = 0;
    for (std::size_t round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < queries.size(); ++i) {
            request.Query = queries[i];
            const auto start = std::chrono::steady_clock::now();
            const SearchResult r = search.Run(request);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (!r.Error.empty()) {
                std::cerr << queries[i] << ": " << r.Error << '\n';
                return 1;
            }
            all.push_back(ms);
            fastest[i] = std::min(fastest[i], ms);
            hits += r.Hits.size();
        }
    }
    std::sort(all.begin(), all.end());
    std::sort(fastest.begin(), fastest.end());
    std::printf("{\"queries\": %zu, \"rounds\": %zu, \"averageHits\": %.1f,\n"
                " \"allRuns\": {\"p50Ms\": %.3f, \"p90Ms\": %.3f, \"p99Ms\": %.3f, \"maxMs\": %.3f},\n"
                " \"fastestPerQuery\": {\"p50Ms\": %.3f, \"p90Ms\": %.3f, \"p99Ms\": %.3f, \"maxMs\": %.3f}}\n",
                queries.size(), rounds, double(hits) / double(all.size()), Percentile(all, 0.50), Percentile(all, 0.90),
                Percentile(all, 0.99), all.back(), Percentile(fastest, 0.50), Percentile(fastest, 0.90),
                Percentile(fastest, 0.99), fastest.back());
    return 0;
}
