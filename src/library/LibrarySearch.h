#pragma once
// Searching the library as the user types: every word a prefix, words in any order, a quoted
// phrase as a phrase, case and accents ignored; best matches first, with a snippet of the words
// around the match. Whatever the user types is turned into a valid full-text query.
//
// Threading: one LibrarySearch per thread, on that thread's own LibraryDatabase.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/LibraryDatabase.h"
#include "library/Sqlite.h"

namespace lv::library {

struct SearchRequest {
    std::string Query;              // as typed; empty lists all songs by title
    std::optional<std::string> Key; // only songs in this key, as the index names it ("Am", "F#")
    std::optional<int> TempoMin;    // beats per minute, both ends included
    std::optional<int> TempoMax;
    int Limit = 50;
    std::string MarkStart;          // put around the matched words in the snippet
    std::string MarkEnd;
};

struct SearchHit {
    std::int64_t Id = 0;
    std::string Path; // the path's bytes: opens the file; DisplayPath() for showing it
    std::string Title;
    std::string Artist;
    std::optional<std::string> Key;
    std::optional<int> Tempo;
    std::optional<std::int32_t> LengthMs;
    std::string Snippet; // one line: the page's line breaks as " / "
};

// A song's length as a hit shows it, rounded to the second: "3:05"; empty without a length.
std::string LengthText(const std::optional<std::int32_t>& ms);

struct SearchResult {
    std::vector<SearchHit> Hits; // best first
    std::string Error;           // the database failed (never the query text)
};

// The full-text expression for what the user typed: each word a quoted prefix term, each quoted
// part a phrase (still being typed when its closing quote is missing, so its last word is a
// prefix). Operators and syntax characters lose their meaning. Empty when no word is left.
std::string MatchExpression(std::string_view typed);

class LibrarySearch {
public:
    explicit LibrarySearch(LibraryDatabase& db) : db_(db) {}
    SearchResult Run(const SearchRequest& request);

private:
    LibraryDatabase& db_;
    Statement match_;  // prepared once: a search runs at every key stroke
    Statement browse_;
};

} // namespace lv::library
