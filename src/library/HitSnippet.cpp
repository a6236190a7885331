/*
 * Implements lyra_snippet as an FTS5 auxiliary function. HitSnippetFunction collects the token
 * index of each matched token in the column. It places a window of `tokens` tokens so that it
 * starts a quarter of the window before the first hit, then tokenizes the column text with
 * CollectToken to get the byte spans of that window plus one more token. It copies the original
 * text between the spans, wraps each hit token in the marks, and adds ellipses where text was cut.
 * RegisterHitSnippet gets the fts5_api through a pointer bound to "SELECT fts5(?1)" and registers
 * the function on the connection.
 */
#include "library/HitSnippet.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace lv::library {
namespace {

constexpr std::string_view kEllipsis = "…";

std::string_view TextArg(sqlite3_value* v)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // An SQL NULL gives an empty view. The length is read after sqlite3_value_text, so it counts
    // the UTF-8 bytes.
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

struct TokenSpan {
    int Start = 0; // byte offsets in the column text
    int End = 0;
};

// Collects the byte spans of the tokens [First, Last]; stops the tokenizer after Last.
struct Collector {
    int First = 0;
    int Last = 0;
    int Index = 0;
    std::vector<TokenSpan> Spans;
};

int CollectToken(void* context, int flags, const char*, int, int start, int end)
{
    auto& c = *static_cast<Collector*>(context);
    // Colocated tokens share the previous token's position, so skipping them keeps Index in step
    // with the offsets that xInst reports.
    if (flags & FTS5_TOKEN_COLOCATED)
        return SQLITE_OK;
    if (c.Index >= c.First)
        c.Spans.push_back({start, end});
    // With First 3 and Last 5, the spans of tokens 3, 4 and 5 are kept. SQLITE_DONE then ends the
    // tokenizing early, and the caller accepts it as success.
    return c.Index++ >= c.Last ? SQLITE_DONE : SQLITE_OK;
}

void HitSnippetFunction(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* ctx, int argc,
                        sqlite3_value** argv)
{
    if (argc != 4) {
        sqlite3_result_error(ctx, "lyra_snippet: column, start mark, end mark, tokens", -1);
        return;
    }
    const int column = sqlite3_value_int(argv[0]);
    const std::string_view open = TextArg(argv[1]);
    const std::string_view close = TextArg(argv[2]);
    const int tokens = std::max(1, sqlite3_value_int(argv[3]));

    // The tokens that match, in this column: every token of every phrase instance.
    std::vector<int> hits;
    int instances = 0;
    api->xInstCount(fts, &instances);
    for (int i = 0; i < instances; ++i) {
        int phrase = 0, col = 0, offset = 0;
        // xInst gives the offset of a phrase's first token, so every token of a multi-word phrase
        // is added after it.
        if (api->xInst(fts, i, &phrase, &col, &offset) == SQLITE_OK && col == column)
            for (int t = 0; t < api->xPhraseSize(fts, phrase); ++t)
                hits.push_back(offset + t);
    }
    // Sorting lets the loop below walk the hits once with a single forward iterator; duplicate
    // indexes do no harm.
    std::sort(hits.begin(), hits.end());

    const char* text = nullptr;
    int size = 0;
    int total = 0;
    if (api->xColumnText(fts, column, &text, &size) != SQLITE_OK || !text ||
        api->xColumnSize(fts, column, &total) != SQLITE_OK) {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
        return;
    }
    // A quarter of the window before the first match, and the window whole where the text allows.
    const int first = hits.empty() ? 0 : hits.front();
    Collector c;
    // With 8 tokens and a first hit at 10 in a 40-token column, the window starts at 8. A hit at
    // 38 gives min(36, 32) = 32, so the window stays whole. A column shorter than the window, or
    // no hit at all, starts at 0.
    c.First = std::max(0, std::min(first - tokens / 4, total - tokens));
    c.Last = c.First + tokens; // one more than shown: it tells whether the text goes on
    const int rc = api->xTokenize(fts, text, size, &c, CollectToken);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        sqlite3_result_error_code(ctx, rc);
        return;
    }

    const std::string_view all(text, static_cast<std::size_t>(size));
    // The extra token Last asked for was found, so text follows the window.
    const bool more = static_cast<int>(c.Spans.size()) > tokens;
    const std::size_t shown = std::min<std::size_t>(c.Spans.size(), static_cast<std::size_t>(tokens));
    std::string out;
    int at = 0; // the text before the first token shown belongs to it only at the very start
    if (c.First > 0) {
        out += kEllipsis;
        at = shown ? c.Spans[0].Start : size;
    }
    auto hit = std::lower_bound(hits.begin(), hits.end(), c.First);
    for (std::size_t i = 0; i < shown; ++i) {
        const TokenSpan& s = c.Spans[i];
        out += all.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(s.Start - at));
        const int index = c.First + static_cast<int>(i);
        // Hits before this token are passed by, so each index is checked in one forward pass.
        while (hit != hits.end() && *hit < index)
            ++hit;
        const bool marked = hit != hits.end() && *hit == index;
        if (marked)
            out += open;
        out += all.substr(static_cast<std::size_t>(s.Start), static_cast<std::size_t>(s.End - s.Start));
        if (marked)
            out += close;
        at = s.End;
    }
    if (more)
        out += kEllipsis;
    else
        out += all.substr(static_cast<std::size_t>(at));
    // SQLITE_TRANSIENT makes SQLite copy the result, because out is destroyed when the function
    // returns.
    sqlite3_result_text64(ctx, out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

SqlStatus RegisterHitSnippet(Connection& db)
{
    SqlStatus status;
    Statement st = db.Prepare("SELECT fts5(?1)", status);
    if (!st.Valid())
        return status;
    fts5_api* api = nullptr;
    // Binding a pointer of type "fts5_api_ptr" to the fts5() function is how SQLite hands out the
    // FTS5 API; api stays null if FTS5 does not fill it.
    st.BindPointer(1, &api, "fts5_api_ptr");
    st.Step(status);
    if (!api) {
        status.Code = SQLITE_ERROR;
        status.Message = "full-text search (FTS5) is missing from SQLite";
        return status;
    }
    status.Code = api->xCreateFunction(api, "lyra_snippet", nullptr, HitSnippetFunction, nullptr);
    if (!status.Ok())
        status.Message = "cannot register lyra_snippet";
    return status;
}

} // namespace lv::library
