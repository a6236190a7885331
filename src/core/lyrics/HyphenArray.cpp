#include "lyrics/HyphenArray.h"
#include "song/MidiVocabulary.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "timebase/TimeMap.h"
#include "util/Cp1252.h"
#include "util/TextEncoding.h"

namespace lv {
namespace {

// Positions are 32-bit; a hostile file can place events near the top of the range, and the
// spacing rules add to them.
std::int32_t ClampPosition(std::int64_t value)
{
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lo, hi));
}


THyphens Piece(std::string text, std::int32_t position)
{
    THyphens h;
    h.Text = std::move(text);
    h.SongPosition = position;
    return h;
}

class PieceBuilder {
public:
    explicit PieceBuilder(Song& song) : song_(song), codec_(song.LyricsEncoding) {}

    std::vector<THyphens>& Pieces() { return pieces_; }

    void Break(std::int64_t position) { pieces_.push_back(Piece(std::string(kLineBreak), ClampPosition(position))); }

    void Text(std::string text, std::int32_t position) { pieces_.push_back(Piece(std::move(text), position)); }

    // A paragraph starts after an empty line: the page gets two line ends before the piece at
    // `position`, counting those already there. Nothing at the top of the page.
    void Paragraph(std::int64_t position)
    {
        int breaks = 0;
        for (auto it = pieces_.rbegin(); it != pieces_.rend() && breaks < 2 && IsLineBreak(it->Text); ++it)
            ++breaks;
        if (pieces_.empty() || breaks >= 2)
            return;
        if (breaks == 0)
            Break(position - 8);
        Break(position - 4);
    }

    // Text that is neither a comment nor a "/" line start: carriage returns split it into lines,
    // and what lies between them is shown without control characters.
    void Add(std::string_view s, std::int32_t position)
    {
        for (std::size_t start = 0;;) {
            const std::size_t cr = s.find('\r', start);
            std::string text(s.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start));
            if (WithoutControls(text))
                song_.TextChanged = true;
            if (!text.empty())
                Text(std::move(text), position);
            if (cr == std::string_view::npos)
                return;
            Break(position);
            start = cr + 1;
        }
    }

    void AddEvent(TypMidiEvent& e)
    {
        // A line feed alone ends a line like a carriage return; beside one it is redundant.
        // The event keeps the corrected bytes, so writing back stores a carriage return.
        std::string& bytes = e.Meta;
        if (const std::size_t lf = bytes.find('\n'); lf != std::string::npos) {
            if (bytes.find('\r') != std::string::npos)
                bytes.erase(lf, 1);
            else
                bytes[lf] = '\r';
            e.DLength = static_cast<std::int32_t>(bytes.size());
        }
        std::string s = codec_.Decode(bytes);
        if (const std::size_t nul = s.find('\0'); nul != std::string::npos)
            s.resize(nul);
        if (s.empty())
            return;
        if (s.front() == '%') // a comment for other programs, never shown
            return;
        if ((song_.Marks.BackslashParagraph && s.front() == '\\') ||
            (song_.Marks.AngleParagraph && s.front() == '<')) {
            Paragraph(e.Position);
            Add(std::string_view(s).substr(1), e.Position);
            return;
        }
        if (s.front() == '/' || (song_.Marks.AngleLine && s.front() == '<')) {
            const std::string_view rest = std::string_view(s).substr(1);
            if (rest.empty()) {
                Break(e.Position);
                return;
            }
            if (!pieces_.empty())
                Break(static_cast<std::int64_t>(e.Position) - 4);
            // The rest runs through the same rules as any other lyric, so a "/Good\r" or a
            // control character after the slash cannot leave a carriage return or a control
            // character inside a text piece.
            Add(rest, e.Position);
            return;
        }
        Add(s, e.Position);
    }

private:
    Song& song_;
    TextCodec codec_;
    std::vector<THyphens> pieces_;
};

} // namespace

bool WithoutControls(std::string& text)
{
    const auto plain = [](unsigned char c) { return c >= 0x20 && c != 0x7F && c < 0x80; };
    if (std::all_of(text.begin(), text.end(), [&](char c) { return plain(static_cast<unsigned char>(c)); }))
        return false;
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = Utf8Next(text, i);
        if (cp == '\t' || cp == '\n') {
            out += ' ';
            changed = true;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F && !IsApostropheLike(cp))) {
            changed = true;
        } else {
            out.append(text, start, i - start);
        }
    }
    text = std::move(out);
    return changed;
}

// Quote marks that keyboards and converters put where an apostrophe belongs: the grave accent,
// the acute accent, the C1 codes 0x82, 0x91, 0x92 and what those bytes mean in Windows-1252.
bool IsApostropheLike(char32_t cp)
{
    switch (cp) {
    case 0x60: case 0x82: case 0x91: case 0x92: case 0xB4:
    case 0x201A: case 0x2018: case 0x2019:
        return true;
    default:
        return false;
    }
}

void NormaliseApostrophes(std::string& text)
{
    bool ascii = true;
    for (const char c : text)
        if (c == '`' || static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t cp = Utf8Next(text, i);
        if (IsApostropheLike(cp))
            out += '\'';
        else
            out.append(text, start, i - start);
    }
    text = std::move(out);
}

std::int32_t CountedPieces(const Song& song)
{
    const auto size = static_cast<std::int64_t>(song.HyphenArray.size());
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(song.HyphenArrayElements, 0, size));
}

void BuildHyphenArray(Song& song)
{
    song.HyphenArray.clear();
    song.HyphenArrayElements = 0;
    song.HyphenArrayCounter = 0;
    if (song.MidiTrack.empty())
        return;

    std::vector<TypMidiEvent>& events = song.LyricsTrack().Events;
    const auto lyricCount = std::count_if(events.begin(), events.end(), midi::IsLyric);
    if (lyricCount < kMinLyricPieces)
        return;

    // An event yields at most one piece per line end, the text after the last one and the
    // break before a "/" line; reserving that bound keeps the pieces from being moved around.
    std::size_t bound = 2;
    for (const TypMidiEvent& e : events)
        if (midi::IsLyric(e))
            bound += 3 + static_cast<std::size_t>(std::count(e.Meta.begin(), e.Meta.end(), '\r')) +
                     static_cast<std::size_t>(std::count(e.Meta.begin(), e.Meta.end(), '\n'));
    PieceBuilder builder(song);
    builder.Pieces().reserve(bound);
    for (TypMidiEvent& e : events)
        if (midi::IsLyric(e))
            builder.AddEvent(e);

    std::vector<THyphens>& pieces = builder.Pieces();
    if (static_cast<std::int64_t>(pieces.size()) < kMinLyricPieces)
        return;

    if (!IsLineBreak(pieces.back().Text))
        pieces.push_back(Piece(std::string(kLineBreak),
                               ClampPosition(static_cast<std::int64_t>(song.MaxSongPosition) - 4)));
    const auto count = static_cast<std::int32_t>(pieces.size());

    // Spacing: two pieces never share a tick, so every syllable can be highlighted on its own.
    for (std::int32_t i = 1; i < count; ++i)
        if (pieces[i].SongPosition < static_cast<std::int64_t>(pieces[i - 1].SongPosition) + 4)
            pieces[i].SongPosition =
                ClampPosition(static_cast<std::int64_t>(pieces[i - 1].SongPosition) + 4);

    // A blank before a line end would show as a stray blank at the end of the line.
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        std::string& t = pieces[i].Text;
        if (IsLineBreak(pieces[i + 1].Text) && !t.empty() && t.back() == ' ')
            t.pop_back();
    }

    // Empty lines: the break that ends a text line keeps its time; the breaks that form the
    // empty lines move to just before the next line's first syllable.
    auto isText = [&](std::int32_t k) { return !IsLineBreak(pieces[k].Text); };
    for (std::int32_t k = 4; k < count; ++k) {
        const std::int64_t next = pieces[k].SongPosition;
        if (isText(k - 3) && !isText(k - 2) && !isText(k - 1) && isText(k))
            pieces[k - 1].SongPosition = ClampPosition(next - 4);
        if (isText(k - 4) && !isText(k - 3) && !isText(k - 2) && !isText(k - 1) && isText(k)) {
            pieces[k - 2].SongPosition = ClampPosition(next - 8);
            pieces[k - 1].SongPosition = ClampPosition(next - 4);
        }
    }

    pieces.push_back(Piece(std::string(kLineBreak), song.MaxSongPosition));
    for (THyphens& h : pieces) {
        NormaliseApostrophes(h.Text);
        h.MTC = SongPositionToMTC(song, h.SongPosition);
    }

    song.HyphenArray = std::move(pieces);
    song.HyphenArrayElements = count;
}

bool IsLineSynchronised(const Song& song)
{
    const std::int32_t count = CountedPieces(song);
    if (count <= 2)
        return false;
    for (std::int32_t i = 0; i + 1 <= count - 2; ++i)
        if (!IsLineBreak(song.HyphenArray[i].Text) && !IsLineBreak(song.HyphenArray[i + 1].Text))
            return false;
    return true;
}

std::string LineSynchronisedMessage(Language lang)
{
    return Pick(lang,
                "Die Lyrics in diesem Midifile sind zeilenweise synchronisiert\r"
                "und somit nicht geeignet zum Einf\u00FCgen von Akkorde!",
                "The Lyrics in this midifile are synch line wise\r"
                "therefor not appropriate for inserting chords!");
}

LyricsPage BuildLyricsPage(Song& song, std::string_view fileName)
{
    LyricsPage page;
    BuildHyphenArray(song);
    if (song.HyphenArrayElements > 2) {
        page.LineSynchronised = IsLineSynchronised(song);
    } else {
        BuildBeatGrid(song, fileName);
        page.BeatGrid = true;
    }
    return page;
}

std::string PageText(const Song& song)
{
    const std::int32_t count = CountedPieces(song);
    std::size_t size = 0;
    for (std::int32_t i = 0; i < count; ++i)
        size += song.HyphenArray[i].Text.size();
    std::string page;
    page.reserve(size);
    for (std::int32_t i = 0; i < count; ++i)
        page += song.HyphenArray[i].Text;
    return page;
}

std::string PageDisplayText(const Song& song)
{
    std::string page = PageText(song);
    for (char& c : page) {
        if (c == '\n')
            c = ' ';
        else if (c == '\r')
            c = '\n';
    }
    return page;
}

std::vector<std::int32_t> PieceCharOffsets(const Song& song)
{
    const std::int32_t count = CountedPieces(song);
    std::vector<std::int32_t> offsets;
    offsets.reserve(static_cast<std::size_t>(count) + 1);
    std::int64_t at = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        offsets.push_back(static_cast<std::int32_t>(at));
        at += static_cast<std::int64_t>(Utf8Length(song.HyphenArray[i].Text));
    }
    offsets.push_back(static_cast<std::int32_t>(at));
    return offsets;
}

void BackupHyphens(Song& song)
{
    const std::int32_t count = std::max<std::int32_t>(song.HyphenArrayElements, 0);
    song.BackupHyphenArrayElements = count;
    song.BackupHyphenArray.assign(static_cast<std::size_t>(count) + 1, THyphens{});
    const std::size_t available =
        std::min(song.HyphenArray.size(), static_cast<std::size_t>(count) + 1);
    for (std::size_t i = 0; i < available; ++i)
        CopyBackedUpFields(song.HyphenArray[i], song.BackupHyphenArray[i]);
}

void CopyBackedUpFields(const THyphens& from, THyphens& to)
{
    to.MTC = from.MTC;
    to.SongPosition = from.SongPosition;
    to.Text = from.Text;
    to.UndoSongPosition = from.UndoSongPosition;
}

} // namespace lv
