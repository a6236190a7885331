#pragma once
// What "Text speichern" writes, and the ChordPro export for chord-sheet programs.
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/ChordLines.h"

namespace lv {

enum class LineEnd { Lf, CrLf };

// The line end of the platform the program runs on.
constexpr LineEnd PlatformLineEnd()
{
#ifdef _WIN32
    return LineEnd::CrLf;
#else
    return LineEnd::Lf;
#endif
}

// The page as shown, chord lines included, UTF-8, every line ended with the given line end.
std::string PlainTextExport(const std::vector<std::string>& pageLines, LineEnd lineEnd);

struct ChordProHeader {
    std::string Title; // usually the song's file name without folder and extension
    std::string Key;   // empty, "-" or "o" when no key was detected
};

// ChordPro: each chord of a chord line goes in brackets before the syllable under it (column c
// of the chord line belongs before column c of the lyric line; past the end it is appended).
// A chord line with no lyric line under it keeps its layout with the chords bracketed; bar
// marks and other words of chord lines stay as text; all other lines are copied unchanged.
std::string ChordProExport(const std::vector<std::string>& pageLines, const ChordProHeader& header,
                           const ChordLineRules& rules, LineEnd lineEnd);

// The title for a file path: the name without folder and extension.
std::string TitleFromFileName(std::string_view path);

} // namespace lv
