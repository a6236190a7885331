#include "editing/EditChords.h"

#include "lyrics/HyphenArray.h"
#include "timebase/TimeMap.h"
#include "util/Cp1252.h"

namespace lv {
namespace {

THyphens CopyOf(const Song& song, const THyphens& piece)
{
    THyphens e;
    e.SongPosition = piece.SongPosition;
    e.Text = piece.Text;
    e.UndoSongPosition = piece.UndoSongPosition;
    e.XInsertBeatLyric = piece.XInsertBeatLyric;
    e.MTC = SongPositionToMTC(song, piece.SongPosition);
    e.ChordLineIdx = -1;
    return e;
}

// The piece that makes an empty line editable: one blank just before the break that ends it.
THyphens BlankBefore(const Song& song, const THyphens& lineBreak)
{
    THyphens e;
    e.Text = " ";
    e.SongPosition = lineBreak.SongPosition - 4;
    e.UndoSongPosition = lineBreak.UndoSongPosition - 4;
    e.MTC = SongPositionToMTC(song, e.SongPosition);
    e.XInsertBeatLyric = lineBreak.XInsertBeatLyric;
    e.ChordLineIdx = -1;
    return e;
}

// Closes one line of the view: chord lines and blank lines are tied to their last piece.
void AddViewLine(EditChordsCopy& copy, const std::string& text, std::int32_t lastPiece, const ChordLineRules& rules)
{
    const auto line = static_cast<std::int32_t>(copy.ViewLines.size());
    if (lastPiece >= 0 && (isBlankLine(text) || IsChordLine(" " + text, rules))) {
        copy.HyphenEditArray[std::size_t(lastPiece)].ChordLineIdx = line;
        copy.ViewLines.push_back(" " + text);
    } else {
        copy.ViewLines.push_back("[" + text + "]");
    }
}

// Removes the first character (code point) of a view line.
std::string WithoutFirstCharacter(const std::string& line)
{
    return line.substr(Utf8Offset(line, 1));
}

} // namespace

EditChordsCopy BeginEditChords(const Song& song, const ChordLineRules& rules)
{
    EditChordsCopy copy;
    const std::int32_t count = CountedPieces(song);
    if (count <= 0)
        return copy;

    std::vector<THyphens>& work = copy.HyphenEditArray;
    work.reserve(std::size_t(count) * 2);
    for (std::int32_t i = 0; i < count; ++i) {
        const THyphens& piece = song.HyphenArray[std::size_t(i)];
        const bool followsBreak = i == 0 || IsLineBreak(song.HyphenArray[std::size_t(i - 1)].Text);
        if (IsLineBreak(piece.Text) && followsBreak)
            work.push_back(BlankBefore(song, piece));
        work.push_back(CopyOf(song, piece));
    }
    // The count leaves the last copied piece (the page's final line break) in the spare slot:
    // ending the mode puts a fresh line break at the end of the song in its place.
    copy.HyphenEditArrayElements = static_cast<std::int32_t>(work.size()) - 1;

    std::string text;
    std::int32_t lastPiece = -1;
    bool open = false;
    for (std::int32_t i = 0; i < copy.HyphenEditArrayElements; ++i) {
        const THyphens& e = work[std::size_t(i)];
        if (IsLineBreak(e.Text)) {
            AddViewLine(copy, text, lastPiece, rules);
            text.clear();
            lastPiece = -1;
            open = false;
        } else {
            text += e.Text;
            lastPiece = i;
            open = true;
        }
    }
    if (open)
        AddViewLine(copy, text, lastPiece, rules);
    return copy;
}

void EndEditChords(Song& song, const EditChordsCopy& copy, const std::vector<std::string>& viewLines)
{
    std::vector<THyphens> result;
    result.reserve(copy.HyphenEditArray.size() + 2);
    std::vector<THyphens> line; // the pieces of the line being walked, without its break
    auto flushLine = [&] {
        const THyphens* tied = nullptr;
        for (const THyphens& e : line)
            if (e.ChordLineIdx >= 0)
                tied = &e;
        if (!tied) {
            result.insert(result.end(), line.begin(), line.end());
        } else {
            THyphens e = *tied;
            const auto g = std::size_t(e.ChordLineIdx);
            e.Text = g < viewLines.size() ? WithoutFirstCharacter(viewLines[g]) : std::string();
            result.push_back(std::move(e));
        }
        line.clear();
    };
    for (std::int32_t i = 0; i < copy.HyphenEditArrayElements; ++i) {
        const THyphens& e = copy.HyphenEditArray[std::size_t(i)];
        if (IsLineBreak(e.Text)) {
            flushLine();
            result.push_back(e);
        } else {
            line.push_back(e);
        }
    }
    flushLine();

    if (result.empty() || !IsLineBreak(result.back().Text)) {
        THyphens end;
        end.SongPosition = song.MaxSongPosition - 4;
        end.Text = std::string(kLineBreak);
        end.MTC = SongPositionToMTC(song, end.SongPosition);
        end.ChordLineIdx = -1;
        result.push_back(std::move(end));
    }
    THyphens closing;
    closing.SongPosition = song.MaxSongPosition;
    closing.Text = std::string(kLineBreak);
    closing.MTC = SongPositionToMTC(song, closing.SongPosition);
    closing.ChordLineIdx = -1;

    song.HyphenArrayElements = static_cast<std::int32_t>(result.size());
    result.push_back(std::move(closing));
    song.HyphenArray = std::move(result);
    song.TextChanged = true;
}

} // namespace lv
