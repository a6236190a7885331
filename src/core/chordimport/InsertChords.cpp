#include "chordimport/InsertChords.h"

#include <algorithm>

#include "chordimport/ImportMidi.h"
#include "lyrics/HyphenArray.h"
#include "timebase/TimeMap.h"
#include "util/Cp1252.h"

namespace lv {

namespace {

enum class Kind { Syllable, LineBreak, BeatPlaceholder, GapPlaceholder };

// One entry of the working list the page is rebuilt from.
struct Work {
    std::int32_t Pos = 0;
    std::string Text;
    Kind K = Kind::Syllable;
    bool BreakMark = false; // a long way from the entry before: a line break belongs before it
    std::string Chord;
};

bool IsBreak(const Work& w) { return w.K == Kind::LineBreak; }

// The beat field of the measure.beat.ticks form ends in 1 (so beat 11 of a long measure counts
// as well, as the bar marks always have).
bool OnBeatOne(const Song& song, std::int32_t pos)
{
    return SongPositionToBBT(song, pos).Beat % 10 == 1;
}

bool NearBeatOne(const Song& song, std::int32_t pos)
{
    const std::int32_t quarter = song.SourceTimeBase / 4;
    const std::int32_t m = SongPositionToBBT(song, pos).Measure;
    for (std::int32_t candidate : {m, m + 1}) {
        const std::int32_t b1 = BeatPosition(song, candidate, 1);
        if (b1 >= 0 && std::abs(pos - b1) <= quarter)
            return true;
    }
    return false;
}

// "**** " on every beat of an instrumental passage after syllable `syl`, one line per measure.
std::vector<Work> BeatPlaceholders(const Song& song, const THyphens& syl, std::int32_t nextPos)
{
    std::vector<Work> gen;
    std::int32_t measure = SongPositionToBBT(song, syl.SongPosition).Measure;
    if (measure <= 2)
        ++measure;
    const std::int32_t limit = nextPos - BeatLength(song, syl.SongPosition) / 2;
    std::int32_t beat = 1, prevMeasure = -1, lastPos = -1;
    for (;;) {
        const std::int32_t beats = BeatsOfMeasure(song, measure);
        if (beats <= 0)
            break;
        if (beat > beats) {
            ++measure;
            beat = 1;
            continue;
        }
        const std::int32_t p = BeatPosition(song, measure, beat);
        if (p < 0 || p >= limit)
            break;
        // Beats before the syllable belong to the line it ends.
        if (p > syl.SongPosition + 4) {
            if (gen.empty() ? !IsLineBreak(syl.Text) : measure != prevMeasure)
                gen.push_back({p - 4, std::string(kLineBreak), Kind::LineBreak});
            gen.push_back({p, "**** ", Kind::BeatPlaceholder});
            prevMeasure = measure;
            lastPos = p;
        }
        ++beat;
    }
    if (lastPos >= 0)
        gen.push_back({lastPos + 4, std::string(kLineBreak), Kind::LineBreak});
    return gen;
}

// The nearest entry to a position that is not a line break (the earlier one on ties); -1 none.
std::int32_t NearestEntry(const std::vector<Work>& work, std::int32_t c)
{
    const auto firstAt = std::partition_point(work.begin(), work.end(),
                                              [c](const Work& w) { return w.Pos < c; });
    std::int32_t after = static_cast<std::int32_t>(firstAt - work.begin());
    while (after < static_cast<std::int32_t>(work.size()) && IsBreak(work[after]))
        ++after;
    std::int32_t before = static_cast<std::int32_t>(firstAt - work.begin()) - 1;
    while (before >= 0 && IsBreak(work[before]))
        --before;
    // Among entries at one position the first counts.
    while (before > 0 && !IsBreak(work[before - 1]) && work[before - 1].Pos == work[before].Pos)
        --before;
    if (before < 0)
        return after < static_cast<std::int32_t>(work.size()) ? after : -1;
    if (after >= static_cast<std::int32_t>(work.size()))
        return before;
    return std::int64_t(c) - work[before].Pos <= std::int64_t(work[after].Pos) - c ? before : after;
}

void AppendChord(std::string& chordText, const std::string& name)
{
    if (!chordText.empty())
        chordText += ' ';
    chordText += name;
}

bool StartsWithChordTextWord(std::string_view text, const std::vector<std::string>& words)
{
    for (const std::string& w : words)
        if (!w.empty() && text.substr(0, w.size()) == w)
            return true;
    return false;
}

// Gives each "xxxx " placeholder its text, now that its chords are known.
void FinishGapPlaceholders(const Song& song, std::vector<Work>& work,
                           const std::vector<std::string>& chordTextWords)
{
    std::int32_t lineStart = 0;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(work.size()); ++k) {
        Work& w = work[k];
        if (IsBreak(w)) {
            lineStart = k + 1;
            continue;
        }
        if (w.K != Kind::GapPlaceholder)
            continue;
        if (StartsWithChordTextWord(work[lineStart].Text, chordTextWords) && lineStart != k) {
            // A line such as "Intro ..." takes the chord names in the text itself.
            w.Text = w.Chord + " ";
            w.Chord.clear();
        } else if (NearBeatOne(song, w.Pos)) {
            w.Text = "| ";
        } else {
            w.Text = std::string(std::max<std::size_t>(4, Utf8Length(w.Chord)), '*') + " ";
        }
        // The placeholder is a word of its own: the text before it on the line must end there,
        // so that the chord above can start in the placeholder's column.
        if (k > lineStart && !work[k - 1].Text.empty() && work[k - 1].Text.back() != ' ')
            work[k - 1].Text += ' ';
    }
}

// Between two bar marks more than a measure apart, a copy of the first goes into every
// measure, so the passage shows one bar mark per measure.
std::vector<Work> FillBarMarks(const Song& song, std::vector<Work> work)
{
    auto isBar = [&](const Work& w) {
        return !IsBreak(w) && !w.Text.empty() && w.Text[0] == '|' && OnBeatOne(song, w.Pos);
    };
    std::vector<Work> out;
    out.reserve(work.size());
    for (std::size_t k = 0; k < work.size(); ++k) {
        out.push_back(work[k]);
        if (k + 1 >= work.size() || !isBar(work[k]) || !isBar(work[k + 1]))
            continue;
        const std::int32_t later = work[k + 1].Pos;
        const std::int32_t length = MeasureLength(song, later);
        for (std::int32_t p = work[k].Pos + length; length > 0 && later - (p - length) > length;
             p += length) {
            Work copy;
            copy.Pos = p;
            copy.Text = work[k].Text;
            copy.K = work[k].K;
            out.push_back(std::move(copy));
        }
    }
    return out;
}

THyphens Piece(std::int32_t pos, std::string text)
{
    THyphens h;
    h.SongPosition = pos;
    h.Text = std::move(text);
    return h;
}

// Chord line above lyric line, each chord in the column of its syllable where the text allows.
std::vector<THyphens> Rebuild(const std::vector<Work>& work)
{
    std::vector<THyphens> out;
    out.reserve(work.size() * 2 + 8);
    std::string cl, ll;
    std::size_t clLen = 0, llLen = 0;
    bool lineStarted = false;
    // The list starts as if after a line break: an empty first line keeps its chord line too.
    bool prevWasBreak = true;
    std::size_t chordLine = 0, lastSyllable = 0;

    auto closeLine = [&](std::size_t workIndex) {
        if (!lineStarted)
            return;
        const bool blank = std::all_of(cl.begin(), cl.end(), [](char c) { return c == ' '; });
        out[chordLine].Text = blank && workIndex < 4 ? std::string() : cl;
    };

    for (std::size_t k = 0; k < work.size(); ++k) {
        const Work& w = work[k];
        if (IsBreak(w)) {
            closeLine(k);
            if (prevWasBreak && !lineStarted)
                out.push_back(Piece(w.Pos, std::string(kLineBreak)));
            cl.clear();
            ll.clear();
            clLen = llLen = 0;
            lineStarted = false;
            out.push_back(Piece(w.Pos, std::string(kLineBreak)));
            prevWasBreak = true;
            continue;
        }
        if (!lineStarted) {
            cl = w.Chord;
            clLen = Utf8DisplayWidth(cl);
            out.push_back(Piece(std::max(0, w.Pos - 8), std::string()));
            chordLine = out.size() - 1;
            out.push_back(Piece(std::max(0, w.Pos - 4), std::string(kLineBreak)));
            lineStarted = true;
        } else if (!w.Chord.empty()) {
            if (!cl.empty() && cl.back() != ' ') {
                cl += ' ';
                ++clLen;
            }
            cl += w.Chord;
            clLen += Utf8DisplayWidth(w.Chord);
        }
        if (!ll.empty() && ll.back() != ' ' && !w.Text.empty() && w.Text[0] == '|') {
            out[lastSyllable].Text += ' ';
            ll += ' ';
            ++llLen;
        }
        ll += w.Text;
        llLen += Utf8DisplayWidth(w.Text);
        out.push_back(Piece(w.Pos, w.Text));
        lastSyllable = out.size() - 1;
        if (clLen >= llLen && !ll.empty() && ll.back() == ' ') {
            const std::size_t pad = clLen + 1 - llLen;
            ll.append(pad, ' ');
            out[lastSyllable].Text.append(pad, ' ');
            llLen += pad;
        } else if (clLen < llLen) {
            cl.append(llLen - clLen, ' ');
            clLen = llLen;
        }
        prevWasBreak = false;
    }
    if (lineStarted) {
        // Every page ends with a line break.
        closeLine(work.size());
        out.push_back(Piece(work.back().Pos + 4, std::string(kLineBreak)));
    }
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i].SongPosition < out[i - 1].SongPosition)
            out[i].SongPosition = out[i - 1].SongPosition + 4;
    return out;
}

} // namespace

void RestoreHyphensFromBackup(Song& song)
{
    const std::int32_t n = std::clamp<std::int32_t>(
        song.BackupHyphenArrayElements, 0,
        std::max<std::int32_t>(static_cast<std::int32_t>(song.BackupHyphenArray.size()) - 1, 0));
    song.HyphenArray.assign(static_cast<std::size_t>(n) + 1, THyphens{});
    for (std::int32_t i = 0; i <= n && i < static_cast<std::int32_t>(song.BackupHyphenArray.size());
         ++i)
        CopyBackedUpFields(song.BackupHyphenArray[i], song.HyphenArray[i]);
    song.HyphenArrayElements = n;
}

void InsertImportedChords(Song& song, const std::vector<THyphenArr>& chords, std::int32_t offset,
                          const std::vector<std::string>& chordTextWords)
{
    RestoreHyphensFromBackup(song);
    const std::int32_t n = song.HyphenArrayElements;
    const std::int32_t tb = song.SourceTimeBase;

    // Where the chords fall, with the offset applied (empty names place nothing).
    std::vector<std::int32_t> at;
    std::vector<const THyphenArr*> placed;
    for (const THyphenArr& c : chords)
        if (!c.Chord.empty()) {
            at.push_back(c.SongPosition + offset);
            placed.push_back(&c);
        }
    std::vector<std::int32_t> sortedAt = at;
    std::sort(sortedAt.begin(), sortedAt.end());

    // Syllables before an instrumental passage with chords in it get a line of "**** " per
    // measure after them.
    std::vector<Work> work;
    work.reserve(static_cast<std::size_t>(n) * 2);
    for (std::int32_t i = 0; i < n; ++i) {
        THyphens& syl = song.HyphenArray[i];
        work.push_back({syl.SongPosition, syl.Text,
                        IsLineBreak(syl.Text) ? Kind::LineBreak : Kind::Syllable});
    }
    std::vector<Work> placeholders;
    for (std::int32_t i = 0; i < n; ++i) {
        THyphens& syl = song.HyphenArray[i];
        const std::int32_t nextPos = song.HyphenArray[i + 1].SongPosition;
        const auto chordsBetween =
            std::lower_bound(sortedAt.begin(), sortedAt.end(), nextPos) -
            std::lower_bound(sortedAt.begin(), sortedAt.end(), syl.SongPosition);
        if (chordsBetween < 2 || nextPos - syl.SongPosition < TwoMeasuresLessBeat(song, syl.SongPosition))
            continue;
        syl.XInsertBeatLyric = true;
        std::vector<Work> gen = BeatPlaceholders(song, syl, nextPos);
        if (gen.size() >= 3)
            placeholders.insert(placeholders.end(), gen.begin(), gen.end());
    }
    work.insert(work.end(), placeholders.begin(), placeholders.end());
    std::stable_sort(work.begin(), work.end(),
                     [](const Work& a, const Work& b) { return a.Pos < b.Pos; });

    for (std::size_t k = 0; k < work.size(); ++k) {
        const std::int32_t distance = work[k].Pos - (k > 0 ? work[k - 1].Pos : 0);
        work[k].BreakMark = distance > TwoMeasuresLessBeat(song, work[k].Pos);
    }

    // A lone chord in a long pause gets a placeholder of its own.
    std::vector<Work> gaps;
    for (std::int32_t c : at) {
        const auto following = std::partition_point(work.begin(), work.end(),
                                                     [c](const Work& w) { return w.Pos <= c; });
        if (following == work.end() || !following->BreakMark ||
            std::int64_t(following->Pos) - c <= tb)
            continue;
        auto preceding = following;
        bool farFromPreceding = true;
        while (preceding != work.begin()) {
            --preceding;
            if (!IsBreak(*preceding)) {
                farFromPreceding = std::int64_t(c) - preceding->Pos > tb;
                break;
            }
        }
        if (farFromPreceding)
            gaps.push_back({c, "xxxx ", Kind::GapPlaceholder});
    }
    if (!gaps.empty()) {
        work.insert(work.end(), gaps.begin(), gaps.end());
        std::stable_sort(work.begin(), work.end(),
                         [](const Work& a, const Work& b) { return a.Pos < b.Pos; });
    }

    for (std::size_t j = 0; j < placed.size(); ++j) {
        const std::int32_t k = NearestEntry(work, at[j]);
        if (k >= 0)
            AppendChord(work[k].Chord, placed[j]->Chord);
    }
    FinishGapPlaceholders(song, work, chordTextWords);
    work = FillBarMarks(song, std::move(work));

    std::vector<THyphens> rebuilt = Rebuild(work);
    for (THyphens& h : rebuilt) {
        h.UndoSongPosition = !IsLineBreak(h.Text) && !h.Text.empty() && h.Text[0] == '|' &&
                                     OnBeatOne(song, h.SongPosition)
                                 ? 1
                                 : 0;
        h.MTC = SongPositionToMTC(song, h.SongPosition);
    }
    THyphens closing = Piece(song.MaxSongPosition, std::string(kLineBreak));
    closing.MTC = SongPositionToMTC(song, closing.SongPosition);
    song.HyphenArrayElements = static_cast<std::int32_t>(rebuilt.size());
    rebuilt.push_back(std::move(closing));
    song.HyphenArray = std::move(rebuilt);
    song.TextChanged = true;
}

} // namespace lv
