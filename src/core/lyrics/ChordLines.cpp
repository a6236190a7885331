/*
 * Decides which text lines are chord lines, for the census after opening a file and for export and
 * editing. CheckChordToken looks a token up in the chord-name column that the rules select, with
 * "/", "-", "cc" and chord-text words counted as neutral; CountChordTokens sums a line's chords
 * and gives 0 as soon as one token fails. IsChordLine adds the rule that no chord-text word may
 * occur at all, while IsLyricsChordLine and the census also accept lines that start with a label.
 * PageLines cuts the song's syllable array into the lines these checks read.
 */
#include "lyrics/ChordLines.h"

#include "lyrics/ChordNames.h"
#include "lyrics/HyphenArray.h"
#include "util/Cp1252.h"

namespace lv {
namespace {

ChordColumn ColumnFor(const ChordLineRules& rules)
{
    return rules.UseGermanChords ? ChordColumn::German : ChordColumn::Standard;
}

bool IsChordText(std::string_view token, const ChordLineRules& rules)
{
    // A token matches a chord-text word only when equal to it as a whole; empty words are skipped.
    for (const std::string& word : rules.ChordTextArray)
        if (!word.empty() && token == word)
            return true;
    return false;
}

// 1-based character position of the first blank, 0 when there is none.
std::size_t FirstBlankPosition(std::string_view text, std::size_t& byteOffset)
{
    // The byte offset is for slicing, the return value counts code points: for "Ä b" the offset is
    // 2 and the result is 2.
    byteOffset = text.find(' ');
    if (byteOffset == std::string_view::npos)
        return 0;
    return Utf8Length(text.substr(0, byteOffset)) + 1;
}

// The first chord-text word, in list order, with which the line begins; empty when none does.
std::string_view LeadingChordText(std::string_view line, const ChordLineRules& rules)
{
    // Words are tried in list order with starts_with, so an earlier word wins over a longer one it
    // is a prefix of.
    for (const std::string& word : rules.ChordTextArray)
        if (!word.empty() && line.starts_with(word))
            return word;
    return {};
}

bool IsTokenEnd(std::string_view s, std::size_t i)
{
    const char c = s[i];
    if (c == ' ' || c == '|')
        return true;
    // A colon ends a token only as the start of a repeat sign ":||"; "Intro:" stays one token.
    return c == ':' && i + 2 < s.size() && s[i + 1] == '|' && s[i + 2] == '|';
}

} // namespace

std::vector<std::string> DefaultChordTextWords()
{
    return {"Einleitung", "Intro", "Instrumental", "Refrain", "Solo"};
}

ChordLineRules DefaultChordLineRules()
{
    return ChordLineRules{false, DefaultChordTextWords()};
}

bool isBlankLine(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool ContainsChordText(std::string_view text, const ChordLineRules& rules)
{
    if (isBlankLine(text))
        return false;
    for (const std::string& word : rules.ChordTextArray)
        if (!word.empty() && text.find(word) != std::string_view::npos)
            return true;
    return false;
}

int CheckChordToken(std::string_view token, const ChordLineRules& rules)
{
    // Neutral tokens return before any lookup; a chord-text word is neutral only without a slash,
    // since a slashed token goes through the chord-name checks.
    if (token == "/" || token == "-" || token == "cc")
        return 0;
    const ChordColumn column = ColumnFor(rules);
    const std::size_t slash = token.find('/');
    if (slash == std::string_view::npos) {
        if (IsChordText(token, rules))
            return 0;
        return IsChordName(column, token) ? 1 : -1;
    }
    const std::string_view a = token.substr(0, slash);
    const std::string_view b = token.substr(slash + 1);
    if (!IsChordName(column, a))
        return -1;
    if (IsChordName(column, b))
        return 1;
    // "Cm/9" is read as C9: the chord's root letter with the part after the slash. Every name of
    // the list starts with an ASCII letter, so the first byte is the first character.
    std::string rootAndBass;
    rootAndBass.reserve(b.size() + 1);
    rootAndBass += a.front();
    rootAndBass.append(b);
    return IsChordName(column, rootAndBass) ? 1 : -1;
}

int CountChordTokens(std::string_view text, const ChordLineRules& rules)
{
    if (isBlankLine(text))
        return 0;
    std::string s(text);
    // The copy is padded with four blanks, and every token is ended by a blank, '|' or a ":||"
    // repeat sign.
    s.append(4, ' ');
    int count = 0;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        while (i < n && (s[i] == ' ' || s[i] == ':' || s[i] == '|'))
            ++i;
        if (i >= n)
            break;
        const std::size_t start = i;
        while (i < n && !IsTokenEnd(s, i))
            ++i;
        const std::string_view token = std::string_view(s).substr(start, i - start);
        // Neutral tokens are skipped without a lookup, so a line of only "/" and "-" counts 0
        // chords.
        if (token == "-" || token == "/" || token == "cc")
            continue;
        const int kind = CheckChordToken(token, rules);
        // A single unknown token makes the whole line count 0: "Intro: G D" fails on "Intro:",
        // which is not the chord-text word "Intro".
        if (kind < 0)
            return 0;
        count += kind;
    }
    return count;
}

bool IsChordLine(std::string_view text, const ChordLineRules& rules)
{
    // Chord-text words are neutral while counting, but any occurrence rejects the line here:
    // "Intro G D" counts two chords and is still no chord line.
    return CountChordTokens(text, rules) > 0 && text != "-" && text != "/" &&
           !ContainsChordText(text, rules);
}

std::string TrimLine(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    // Only bytes up to 32 are trimmed, so UTF-8 bytes of non-ASCII characters are never removed.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return std::string(text.substr(b, e - b));
}

std::vector<std::string> PageLines(const Song& song)
{
    std::vector<std::string> lines;
    std::string current;
    bool open = false; // text seen since the last break
    const std::int32_t count = CountedPieces(song);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string& text = song.HyphenArray[i].Text;
        // Each break closes the current line, so consecutive breaks give empty lines and a final
        // break adds no empty line after it.
        if (IsLineBreak(text)) {
            lines.push_back(std::move(current));
            current.clear();
            open = false;
        } else {
            current += text;
            open = true;
        }
    }
    if (open)
        lines.push_back(std::move(current));
    return lines;
}

// Once the whole line has chords its IsChordLine result is final. "Intro: G D" has none (the token
// "Intro:" fails), its first blank is at character 7, and the rest "G D" is a chord line, so it
// passes.
bool IsLyricsChordLine(std::string_view line, const ChordLineRules& rules)
{
    if (CountChordTokens(line, rules) > 0)
        return IsChordLine(line, rules);
    std::size_t blank = 0;
    if (FirstBlankPosition(line, blank) <= 3) // no blank, or one within the first three characters
        return false;
    const std::string_view rest = line.substr(blank + 1);
    if (CountChordTokens(rest, rules) > 0)
        return IsChordLine(rest, rules);
    const std::string_view word = LeadingChordText(line, rules);
    if (word.empty())
        return false;
    // Reached when the rest after the first blank has no chords; the text after the leading
    // chord-text word must then itself be a chord line.
    return IsChordLine(line.substr(word.size()), rules);
}

namespace {

// One even line of the alternation check: a chord line, a short or single word, or a labelled
// chord line passes.
bool PassesAsChordRow(std::string_view line, const ChordLineRules& rules)
{
    // Unlike IsLyricsChordLine, a line with no blank or a blank within its first three characters
    // passes, which includes empty lines.
    if (CountChordTokens(line, rules) > 0)
        return IsChordLine(line, rules);
    std::size_t blank = 0;
    if (FirstBlankPosition(line, blank) <= 3)
        return true;
    const std::string_view rest = line.substr(blank + 1);
    if (CountChordTokens(rest, rules) > 0)
        return IsChordLine(rest, rules);
    const std::string_view word = LeadingChordText(line, rules);
    if (word.empty())
        return false;
    const std::string_view after = line.substr(word.size());
    // A labelled line passes when what follows the label has no chords at all, or is a chord line.
    return CountChordTokens(after, rules) == 0 || IsChordLine(after, rules);
}

} // namespace

LyricsChordsCensus CensusLyricsChords(const std::vector<std::string>& pageLines,
                                      const ChordLineRules& rules, std::size_t shareDivisor)
{
    std::vector<std::string> lines;
    lines.reserve(pageLines.size());
    for (const std::string& l : pageLines)
        lines.push_back(TrimLine(l));

    std::size_t chordLines = 0;
    for (const std::string& l : lines)
        if (IsLyricsChordLine(l, rules))
            ++chordLines;

    LyricsChordsCensus result;
    // Integer division sets the threshold: with 25 lines and divisor 10 the limit is 2, so at
    // least 3 chord lines are needed; an empty page never passes.
    result.LyricsChordsPresent = chordLines > lines.size() / shareDivisor;
    if (!result.LyricsChordsPresent)
        return result;
    result.LyricsChordsNormal = true;
    // Only the lines at even indices 0, 2, 4 are checked; odd lines are not inspected, and the
    // first failing even line ends the loop.
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        if (!PassesAsChordRow(lines[i], rules)) {
            result.LyricsChordsNormal = false;
            break;
        }
    }
    return result;
}

LyricsChordsCensus CensusLyricsChords(const Song& song, const ChordLineRules& rules, std::size_t shareDivisor)
{
    return CensusLyricsChords(PageLines(song), rules, shareDivisor);
}

} // namespace lv
