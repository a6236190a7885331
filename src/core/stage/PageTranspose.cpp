/*
 * Transposes the page's chord lines. The song's syllable pieces are grouped into lines at
 * line-break pieces, and each joined line is tested against the chord-line rules. Only the pieces
 * whose text changes are rewritten, and the returned records let RestorePageChords undo the
 * rewrite.
 */
#include "stage/PageTranspose.h"

#include "lyrics/HyphenArray.h"

namespace lv {

std::vector<TransposedPiece> TransposePageChords(Song& song, int semitones, const ChordSpelling& spelling,
                                                 const ChordLineRules& rules)
{
    std::vector<TransposedPiece> changed;
    if (semitones == 0)
        return changed;
    const std::int32_t count = CountedPieces(song);
    std::int32_t lineStart = 0;
    // The pass runs one step past the last piece, so the final line, with no break after it, is
    // handled too.
    for (std::int32_t i = 0; i <= count; ++i) {
        if (i < count && !IsLineBreak(song.HyphenArray[i].Text))
            continue;
        std::string line;
        for (std::int32_t k = lineStart; k < i; ++k)
            line += song.HyphenArray[k].Text;
        // An empty line (two breaks in a row) is never a chord line.
        if (i > lineStart && IsLyricsChordLine(TrimLine(line), rules)) {
            for (std::int32_t k = lineStart; k < i; ++k) {
                std::string& text = song.HyphenArray[k].Text;
                std::string moved = TransposeChordLine(text, semitones, spelling, rules);
                if (moved != text) {
                    changed.push_back({k, text, moved});
                    text = std::move(moved);
                }
            }
        }
        lineStart = i + 1;
    }
    return changed;
}

void RestorePageChords(Song& song, const std::vector<TransposedPiece>& pieces)
{
    for (const TransposedPiece& p : pieces)
        if (p.Index < std::int32_t(song.HyphenArray.size()) && song.HyphenArray[p.Index].Text == p.Written)
            song.HyphenArray[p.Index].Text = p.Original;
}

} // namespace lv
