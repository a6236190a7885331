#include "library/LibrarySearch.h"

#include <algorithm>

namespace lv::library {
namespace {

// The filters are bound as NULL when unused, so one statement serves every combination.
constexpr std::string_view kFilters = R"sql(
    AND NOT s.failed
    AND (?4 IS NULL OR s.song_key = ?4)
    AND (?5 IS NULL OR s.tempo >= ?5)
    AND (?6 IS NULL OR s.tempo <= ?6)
)sql";

constexpr std::string_view kColumns = "s.id, s.path, s.title, s.artist, s.song_key, s.tempo, s.length_ms, ";

constexpr int kSnippetTokens = 16;
constexpr int kMaxLimit = 1000;

// Ordered by rank alone: the full-text index then hands the rows over best first and stops at
// the limit, so only the rows shown get a snippet. Any second sort key would make SQLite rank,
// cut snippets for and sort every match.
std::string MatchSql()
{
    return std::string("SELECT ") + std::string(kColumns) + "lyra_snippet(songs_fts, 2, ?2, ?3, " +
           std::to_string(kSnippetTokens) +
           ")\nFROM songs_fts JOIN songs s ON s.id = songs_fts.rowid\nWHERE songs_fts MATCH ?1" +
           std::string(kFilters) + "ORDER BY rank LIMIT ?7";
}

std::string BrowseSql()
{
    // The filters keep their parameter numbers; ?1 to ?3 stay unused.
    return std::string("SELECT ") + std::string(kColumns) + "substr(s.lyrics, 1, 100)\nFROM songs s\nWHERE 1" +
           std::string(kFilters) + "ORDER BY s.title COLLATE NOCASE, s.path LIMIT ?7";
}

bool IsSpace(char c)
{
    return c == ' ' || static_cast<unsigned char>(c) < 0x20;
}

// A part the tokenizer turns into at least one word: letters and digits, or any character
// beyond ASCII (which may be one).
bool HasWord(std::string_view part)
{
    return std::any_of(part.begin(), part.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x80 || (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
    });
}

// Inside a quoted term only a quote would be special, and a part never holds one: the typed
// text is cut at every quote.
void AppendQuoted(std::string& out, std::string_view part)
{
    if (!out.empty())
        out += ' ';
    out += '"';
    for (char c : part)
        out += IsSpace(c) ? ' ' : c; // control characters (a NUL above all) never reach the parser
    out += '"';
}

// The page's line breaks as " / ", as singers write lines in one row.
std::string OneLine(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            out += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        out += " / ";
    }
    return out;
}

} // namespace

std::string LengthText(const std::optional<std::int32_t>& ms)
{
    if (!ms)
        return {};
    const std::int32_t seconds = (*ms + 500) / 1000;
    return std::to_string(seconds / 60) + (seconds % 60 < 10 ? ":0" : ":") + std::to_string(seconds % 60);
}

std::string MatchExpression(std::string_view typed)
{
    std::string out;
    std::size_t i = 0;
    while (i < typed.size()) {
        if (IsSpace(typed[i])) {
            ++i;
            continue;
        }
        if (typed[i] == '"') {
            const std::size_t close = typed.find('"', i + 1);
            const std::string_view phrase = typed.substr(i + 1, close == std::string_view::npos ? close : close - i - 1);
            if (HasWord(phrase)) {
                AppendQuoted(out, phrase);
                if (close == std::string_view::npos)
                    out += '*';
            }
            i = close == std::string_view::npos ? typed.size() : close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < typed.size() && !IsSpace(typed[end]) && typed[end] != '"')
            ++end;
        const std::string_view word = typed.substr(i, end - i);
        if (HasWord(word)) {
            AppendQuoted(out, word);
            out += '*';
        }
        i = end;
    }
    return out;
}

SearchResult LibrarySearch::Run(const SearchRequest& request)
{
    SearchResult result;
    const std::string match = MatchExpression(request.Query);
    Statement& st = match.empty() ? browse_ : match_;
    if (!st.Valid()) {
        SqlStatus status;
        st = db_.Sql().Prepare(match.empty() ? BrowseSql() : MatchSql(), status);
        if (!status.Ok()) {
            result.Error = status.Message;
            return result;
        }
    }
    st.Reset();
    if (!match.empty()) {
        st.BindText(1, match);
        st.BindText(2, request.MarkStart);
        st.BindText(3, request.MarkEnd);
    }
    request.Key ? st.BindText(4, *request.Key) : st.BindNull(4);
    st.BindOptionalInt(5, request.TempoMin);
    st.BindOptionalInt(6, request.TempoMax);
    st.BindInt(7, std::clamp(request.Limit, 1, kMaxLimit));

    SqlStatus status;
    while (st.Step(status)) {
        SearchHit hit;
        hit.Id = st.ColumnInt(0);
        hit.Path = st.ColumnBytes(1);
        hit.Title = st.ColumnBytes(2);
        hit.Artist = st.ColumnBytes(3);
        if (!st.ColumnIsNull(4))
            hit.Key = st.ColumnBytes(4);
        if (!st.ColumnIsNull(5))
            hit.Tempo = static_cast<int>(st.ColumnInt(5));
        if (!st.ColumnIsNull(6))
            hit.LengthMs = static_cast<std::int32_t>(st.ColumnInt(6));
        hit.Snippet = OneLine(st.ColumnBytes(7));
        result.Hits.push_back(std::move(hit));
    }
    if (!status.Ok())
        result.Error = status.Message;
    st.Reset();
    return result;
}

} // namespace lv::library
