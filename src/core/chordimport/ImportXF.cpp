/*
 * Encodes chord names as the seven data bytes of an XF chord meta event, and turns a song's XF
 * chord events into the lists the import works with. ChordToXF respells a name, splits it at the
 * slash, and maps each part's root and suffix through RootByte and TypeByte. PrepareXFChordsArray
 * copies the song's XF chords, fills in one placeholder syllable per chord when the song has none,
 * and asks EstimateXFOffset for an average tick offset. XFChordsToInsert returns chords only once
 * the syllables have a backup, so for a song without syllables PrepareXFChordsArray must run
 * first.
 */
#include "chordimport/ImportXF.h"

#include <algorithm>

#include "lyrics/HyphenArray.h"
#include "timebase/TimeMap.h"

namespace lv {

bool XFChordsAvailable(const Song& song)
{
    // Needs at least kMinXFChords chords and a track number that is not negative.
    return song.XF_ChordsArrElm >= kMinXFChords && song.XF_TrackNb >= 0;
}

namespace {

std::string_view Trim(std::string_view s)
{
    // Every byte up to 32 counts as blank, control characters included; the unsigned cast keeps
    // UTF-8 bytes above 127 from comparing as negative.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

// German names write B flat as "B" and B as "H"; the XF root codes know only the letters A to G.
std::string FromGerman(std::string_view part, bool flat)
{
    // "H7" becomes "B7", while "Bm" becomes "Bbm" with Flat and "A#m" without.
    if (!part.empty() && part[0] == 'H')
        return "B" + std::string(part.substr(1));
    if (!part.empty() && part[0] == 'B')
        return (flat ? "Bb" : "A#") + std::string(part.substr(1));
    return std::string(part);
}

// Root byte of a note name (low nibble the letter, high nibble the accidental); the accidental
// and letter are taken off `part`. nullopt when it starts with no note letter.
std::optional<std::uint8_t> RootByte(std::string& part)
{
    if (part.empty())
        return std::nullopt;
    // Indexed by letter minus 'A', so C gets 1 and B gets 7. For example, "F#m" gives 4 + 0x40 =
    // 0x44 and leaves "m" in `part`.
    static constexpr std::uint8_t letters[7] = {6, 7, 1, 2, 3, 4, 5}; // A ... G
    // A lowercase letter is raised by 32, but the accidental after it must still be exactly '#' or
    // 'b'.
    const char c = static_cast<char>(part[0] >= 'a' && part[0] <= 'z' ? part[0] - 32 : part[0]);
    if (c < 'A' || c > 'G')
        return std::nullopt;
    std::uint8_t byte = letters[c - 'A'];
    std::size_t used = 1;
    if (part.size() > 1 && part[1] == '#') {
        byte += 0x40;
        used = 2;
    } else if (part.size() > 1 && part[1] == 'b') {
        byte += 0x20;
        used = 2;
    } else {
        byte += 0x30;
    }
    // What remains is the type suffix that TypeByte looks up.
    part.erase(0, used);
    return byte;
}

std::uint8_t TypeByte(std::string_view rest, bool bassList)
{
    static const std::array<std::pair<std::string_view, std::uint8_t>, 37> types{{
        {"", 0},        {"6", 1},        {"M7", 2},      {"M7(#11)", 3}, {"9", 4},
        {"M7(9)", 5},   {"6(9)", 6},     {"aug", 7},     {"m", 8},       {"m6", 9},
        {"m7", 10},     {"m7(b5)", 11},  {"m(9)", 12},   {"m7(9)", 13},  {"m7(11)", 14},
        {"mM7", 15},    {"mM7(9)", 16},  {"dim", 17},    {"dim7", 18},   {"7", 19},
        {"7sus4", 20},  {"7(b5)", 21},   {"7(9)", 22},   {"7(#11)", 23}, {"7(13)", 24},
        {"7(b9)", 25},  {"7(b13)", 26},  {"7(#9)", 27},  {"M7aug", 28},  {"7aug", 29},
        {"1+8", 30},    {"1+5", 31},     {"sus4", 32},   {"sus2", 33},   {"M7(b5)", 35},
        {"(b5)", 36},   {"mM7(b5)", 37},
    }};
    if (bassList) {
        // The bass list writes the two flat-five types without brackets.
        if (rest == "m7b5")
            return 11;
        if (rest == "7b5")
            return 21;
        // In the bass list the bracketed flat-five forms give 34, the same code as any suffix the
        // table lacks.
        if (rest == "m7(b5)" || rest == "7(b5)")
            return 34;
    }
    for (const auto& [text, code] : types)
        if (text == rest)
            return code;
    return 34;
}

} // namespace

std::optional<XFChordBytes> ChordToXF(std::string_view name, const SpellOptions& spell,
                                      bool nameIsGerman)
{
    name = Trim(name);
    // Only the first slash splits the name; everything after it is the bass part.
    const std::size_t slash = name.find('/');
    std::string_view chordPart = Trim(name.substr(0, slash));
    std::optional<std::string_view> bassPart;
    if (slash != std::string_view::npos)
        bassPart = Trim(name.substr(slash + 1));

    // A German name would be turned German once more by the respelling (its "B" into "H").
    SpellOptions respell = spell;
    if (nameIsGerman)
        respell.UseGermanChords = false;
    const bool german = spell.UseGermanChords || nameIsGerman;
    auto prepare = [&](std::string_view part) {
        std::string s = SpellChord(part, respell);
        return german ? FromGerman(s, spell.Flat) : s;
    };

    std::string chord = prepare(chordPart);
    const std::optional<std::uint8_t> root = RootByte(chord);
    if (!root)
        return std::nullopt;
    // The bass bytes stay 0x7F when there is no bass part or it starts with no note letter; the
    // chord itself is still returned.
    XFChordBytes bytes{0x43, 0x7B, 0x01, *root, TypeByte(chord, false), 0x7F, 0x7F};
    if (bassPart) {
        std::string bass = prepare(*bassPart);
        if (const std::optional<std::uint8_t> bassRoot = RootByte(bass)) {
            bytes[5] = *bassRoot;
            bytes[6] = TypeByte(bass, true);
        }
    }
    return bytes;
}

std::int32_t EstimateXFOffset(const Song& song, std::vector<TChordsArrayRec>& xfChords)
{
    const std::int32_t tb = song.SourceTimeBase;
    std::int64_t sum = 0;
    std::int32_t n = 0;
    for (TChordsArrayRec& chord : xfChords) {
        chord.Offset = 0;
        // With no usable time base, every offset is reset to 0 and the result is 0.
        if (tb <= 0)
            continue;
        const std::int32_t p = chord.TickPosition;
        // The double modulo keeps r in 0 to tb-1 for negative positions. For example, with tb 480,
        // p 950 gives r 470 and e +10 (toward 960), p 1000 gives e -40, and p 1200 (r 240) is
        // skipped.
        const std::int32_t r = ((p % tb) + tb) % tb;
        std::int32_t e = 0;
        if (r < tb / 4)
            e = -r;
        else if (r > 3 * tb / 4)
            e = tb - r;
        else
            continue;
        // The beat field of the measure.beat.ticks form ends in 1 (beat 11 counts as well).
        const std::string mtc = SongPositionToMTC(song, p + e);
        const std::size_t dot = mtc.find('.');
        const std::size_t dot2 = dot == std::string::npos ? dot : mtc.find('.', dot + 1);
        // The character before the second dot is the last digit of the beat field.
        if (dot2 != std::string::npos && dot2 > 0 && mtc[dot2 - 1] == '1') {
            chord.Offset = e;
            ++n;
        }
        sum += chord.Offset;
    }
    // Chords that are not on beat one keep Offset 0 and are not counted; the integer division
    // truncates toward zero.
    return n == 0 ? 0 : static_cast<std::int32_t>(sum / n);
}

XFPreparation PrepareXFChordsArray(Song& song)
{
    XFPreparation prep;
    // The count is clamped so that an element count above the array's size never indexes past it.
    const std::int32_t count =
        std::clamp<std::int32_t>(song.XF_ChordsArrElm, 0,
                                 static_cast<std::int32_t>(song.XF_ChordsArray.size()));
    const bool noSyllables = song.HyphenArrayElements == 0;
    // One entry per chord, plus the closing entry filled in below.
    if (noSyllables)
        song.HyphenArray.assign(static_cast<std::size_t>(count) + 1, THyphens{});
    prep.XFChordsArray.resize(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const TXF_Chords& xf = song.XF_ChordsArray[i];
        TChordsArrayRec& rec = prep.XFChordsArray[i];
        rec.Chord = xf.ChordName;
        rec.TickPosition = xf.Position;
        if (xf.ChordName.find('#') != std::string::npos)
            prep.SharpPresent = true;
        if (noSyllables) {
            THyphens& h = song.HyphenArray[i];
            h.SongPosition = xf.Position;
            h.UndoSongPosition = xf.Position;
            h.Text = "xxxxx ";
        }
    }
    prep.XFChordsOffset = EstimateXFOffset(song, prep.XFChordsArray);
    if (noSyllables) {
        // The closing entry every syllable array carries after its counted pieces.
        THyphens& closing = song.HyphenArray.back();
        closing.SongPosition = song.MaxSongPosition;
        closing.Text = std::string(kLineBreak);
        song.HyphenArrayElements = count;
        // The backup is taken after the closing entry and the count are set, so XFChordsToInsert
        // finds syllables to work with.
        BackupHyphens(song);
        prep.PlaceholdersAdded = true;
    }
    return prep;
}

std::vector<THyphenArr> XFChordsToInsert(const Song& song, const std::vector<TChordsArrayRec>& xf,
                                         const SpellOptions& spell)
{
    std::vector<THyphenArr> list;
    if (song.BackupHyphenArrayElements == 0)
        return list;
    list.reserve(xf.size());
    for (const TChordsArrayRec& chord : xf) {
        THyphenArr entry;
        entry.Chord = SpellChord(chord.Chord, spell);
        // The raw tick position goes in; the offset is applied later by the insertion.
        entry.SongPosition = chord.TickPosition;
        entry.Text = "yyyy";
        list.push_back(std::move(entry));
    }
    return list;
}

} // namespace lv
