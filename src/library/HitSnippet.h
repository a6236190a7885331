#pragma once
// The words around the first match in a column, for the result list: a full-text auxiliary
// function, lyra_snippet(table, column, start mark, end mark, tokens). The built-in snippet()
// weighs every window against every match, which costs the most on the commonest words (a song
// says "you" a hundred times); this one looks for the first match once and cuts the window
// around it, a quarter of it before the match, in the tokenizer's own idea of a word.
#include "library/Sqlite.h"

namespace lv::library {

// Registers the function on this connection (every connection that searches needs it).
SqlStatus RegisterHitSnippet(Connection& db);

} // namespace lv::library
