/*
 * Turns the page lines into the plain-text and ChordPro exports. Plain text just appends the line
 * end to every line. ChordPro writes the optional title and key directives, then cuts each chord
 * line into tokens by character column and either merges them into the lyric line below it,
 * consuming that line, or rewrites the chord line alone with its chords bracketed. Columns are
 * counted in code points through CodePoints, so a multi-byte character takes one column.
 */
#include "export/TextExport.h"

#include "util/Cp1252.h"

namespace lv {
namespace {

const char* EndOf(LineEnd lineEnd) { return lineEnd == LineEnd::CrLf ? "\r\n" : "\n"; }

// Splits a line into code points so columns count characters, not bytes.
std::vector<std::string> CodePoints(std::string_view line)
{
    // Each entry holds the bytes of one code point, as Utf8Next delimits them.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = i;
        Utf8Next(line, i);
        out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

struct Token {
    std::size_t column;
    std::size_t width; // characters the token takes in the chord line
    std::string text;  // already bracketed when it is a chord
};

// The pieces of a chord line at their columns: chords bracketed, bar marks, colons and other
// words as they stand. Blanks only separate.
std::vector<Token> ChordLineTokens(std::string_view line, const ChordLineRules& rules)
{
    const std::vector<std::string> cps = CodePoints(line);
    std::vector<Token> out;
    std::size_t c = 0;
    while (c < cps.size()) {
        // A blank makes no token but still advances the column, so every token's column is its
        // code-point index in the line.
        if (cps[c] == " ") {
            ++c;
        } else if (cps[c] == "|" || cps[c] == ":") {
            out.push_back({c, 1, cps[c]});
            ++c;
        } else {
            const std::size_t start = c;
            std::string word;
            // A word runs to the next blank or '|', so a colon inside or at the end of a word
            // stays in it, as in "Intro:"; only a colon at a token's start becomes its own token.
            while (c < cps.size() && cps[c] != " " && cps[c] != "|")
                word += cps[c++];
            // Width counts the word's code points, without the brackets added for a chord
            // (CheckChordToken returning 1).
            out.push_back({start, c - start, CheckChordToken(word, rules) == 1 ? "[" + word + "]" : word});
        }
    }
    return out;
}

// Before copying lyric column c, every token whose column is at most c is emitted, so tokens "[G]"
// at 0 and "[D]" at 6 over "Hello world" give "[G]Hello [D]world".
std::string Merge(const std::vector<Token>& tokens, std::string_view lyric)
{
    const std::vector<std::string> cps = CodePoints(lyric);
    std::string out;
    std::size_t t = 0;
    for (std::size_t c = 0; c < cps.size(); ++c) {
        while (t < tokens.size() && tokens[t].column <= c)
            out += tokens[t++].text;
        out += cps[c];
    }
    for (; t < tokens.size(); ++t) {
        // Tokens past the lyric's end are appended; a blank is inserted before a non-chord token
        // unless the output already ends in one, while chords attach directly, as in "[G][D]".
        if (!out.empty() && out.back() != ' ' && tokens[t].text.front() != '[')
            out += ' ';
        out += tokens[t].text;
    }
    return out;
}

// A chord line on its own: the chords bracketed, the gaps between tokens as they were.
std::string Bracketed(const std::vector<Token>& tokens)
{
    std::string out;
    std::size_t column = 0;
    for (const Token& t : tokens) {
        // Padding is measured from the previous token's original end, so "G   D" becomes "[G]
        // [D]": the gap keeps its three blanks and the line grows by the brackets.
        out.append(t.column - column, ' ');
        out += t.text;
        column = t.column + t.width;
    }
    return out;
}

} // namespace

std::string PlainTextExport(const std::vector<std::string>& pageLines, LineEnd lineEnd)
{
    std::string out;
    // The last line is ended too; an empty page gives an empty string.
    for (const std::string& line : pageLines)
        out += line + EndOf(lineEnd);
    return out;
}

std::string ChordProExport(const std::vector<std::string>& pageLines, const ChordProHeader& header,
                           const ChordLineRules& rules, LineEnd lineEnd)
{
    const char* nl = EndOf(lineEnd);
    std::string out;
    if (!header.Title.empty())
        out += "{title: " + header.Title + "}" + nl;
    if (!header.Key.empty() && header.Key != "-" && header.Key != "o")
        out += "{key: " + header.Key + "}" + nl;
    for (std::size_t i = 0; i < pageLines.size(); ++i) {
        const std::string& line = pageLines[i];
        if (!IsChordLine(line, rules)) {
            out += line;
        } else {
            const std::vector<Token> tokens = ChordLineTokens(line, rules);
            // The next line is taken as lyrics only when it is neither blank nor itself a chord
            // line, so two chord lines in a row are each written bracketed.
            const bool lyricBelow = i + 1 < pageLines.size() && !isBlankLine(pageLines[i + 1]) &&
                                    !IsChordLine(pageLines[i + 1], rules);
            if (lyricBelow)
                out += Merge(tokens, pageLines[++i]);
            else
                out += Bracketed(tokens);
        }
        out += nl;
    }
    return out;
}

std::string TitleFromFileName(std::string_view path)
{
    // Both '/' and '\\' are treated as folder separators, whichever platform runs.
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last extension goes ("a.b.mid" gives "a.b"), and a name starting with its only dot,
    // such as ".mid", is kept whole.
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::string(name);
}

} // namespace lv
