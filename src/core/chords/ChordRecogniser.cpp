#include "chords/ChordRecogniser.h"

#include <array>
#include <bit>

namespace lv {
namespace {

// The recogniser works on strings of "0"/"1" that it shortens and shifts; here such a string is a
// bit set, bit i for position i + 1. Before the folding of step 6 a string can be 128 long.
using Bits = unsigned __int128;

constexpr std::uint64_t kMask48 = (std::uint64_t(1) << 48) - 1;

constexpr std::array<std::string_view, 12> kSlashBassNames = {"C",  "Db", "D",  "Eb", "E", "F",
                                                              "F#", "G",  "Ab", "A",  "Bb", "B"};

int Lowest(Bits x)
{
    const auto lo = static_cast<std::uint64_t>(x);
    return lo ? std::countr_zero(lo) : 64 + std::countr_zero(static_cast<std::uint64_t>(x >> 64));
}

int Highest(Bits x)
{
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    return hi ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(static_cast<std::uint64_t>(x));
}

Bits Bit(int i) { return Bits(1) << i; }

int Highest64(std::uint64_t x) { return 63 - std::countl_zero(x); }
int Lowest64(std::uint64_t x) { return std::countr_zero(x); }
bool Has(std::uint64_t x, int i) { return (x >> i) & 1; }
std::uint64_t Bit64(int i) { return std::uint64_t(1) << i; }

// Bit i set where positions i ... i + 10 of a string of `length` positions are all "0".
std::uint64_t RunsOfElevenZeros(std::uint64_t s, int length)
{
    if (length < 11)
        return 0;
    const std::uint64_t inside = length >= 64 ? ~std::uint64_t(0) : Bit64(length) - 1;
    const std::uint64_t z = ~s & inside;
    std::uint64_t r = z;
    for (int j = 1; j < 11; ++j)
        r &= z >> j;
    return r;
}

// Step 9: octave doublings out. Repeatedly, the first run of eleven "0" that does not start at
// the first position is deleted together with the character after it (twelve characters; fewer
// at the end of the string). The result is taken as padded to 48 again.
std::uint64_t WithoutOctaveDoublings(std::uint64_t s)
{
    int length = 48;
    while (true) {
        const std::uint64_t runs = RunsOfElevenZeros(s, length) & ~std::uint64_t(1);
        if (!runs)
            return s;
        const int i = std::countr_zero(runs);
        const std::uint64_t low = s & (Bit64(i) - 1);
        const std::uint64_t high = i + 12 < 64 ? s >> (i + 12) : 0;
        s = low | (high << i);
        length -= std::min(12, length - i);
    }
}

// The name written after "/" for the bass note that the last step takes off: flats, but "F#".
// (The key-dependent respelling of names happens later, in the import.)
std::string_view SlashBassName(int pitchClass)
{
    return pitchClass >= 0 && pitchClass < 12 ? kSlashBassNames[static_cast<std::size_t>(pitchClass)]
                                              : kSlashBassNames[0];
}

} // namespace

std::int32_t MatchChordMask(std::uint64_t pattern, const ChordTable& table)
{
    const std::int32_t row = table.Find(pattern);
    if (row >= 0)
        return row;
    if ((pattern >> 36) == 0) // nothing in the top octave: try the pattern an octave higher
        return table.Find(pattern << 12);
    return -1;
}

ChordResult FindChordNotes(std::uint64_t lo, std::uint64_t hi, const ChordTable& table)
{
    ChordResult res;
    const int count = std::popcount(lo) + std::popcount(hi);
    if (count == 0)
        return res;

    // Every run of "0" (also before the first and after the last note) loses whole octaves: the
    // run of z zeros keeps z mod 12 of them, so each note keeps its pitch class.
    Bits s = 0;
    {
        int pos = 0;
        int prev = -1;
        auto place = [&](int note) {
            pos += (note - prev - 1) % 12;
            s |= Bit(pos);
            ++pos;
            prev = note;
        };
        for (std::uint64_t w = lo; w; w &= w - 1)
            place(std::countr_zero(w));
        for (std::uint64_t w = hi; w; w &= w - 1)
            place(64 + std::countr_zero(w));
    }
    if (count < 3)
        return res; // not a chord

    // An octave doubling on top is ignored.
    {
        const int h = Highest(s);
        const Bits rest = s & ~Bit(h);
        if (h - Highest(rest) == 12)
            s = rest;
    }

    // Fold voicings of four octaves or more: the top note comes down an octave at a time.
    const int k = Lowest(s);
    int d = 0;
    while (true) {
        const int l = Highest(s);
        if (l == k)
            return res; // everything fell onto one note
        d = l - k;
        if (d < 48)
            break;
        s = (s & ~Bit(l)) | Bit(l - 12);
    }

    // Exactly 48 positions: notes beyond are cut off.
    std::uint64_t p = static_cast<std::uint64_t>(s) & kMask48;
    res.HasPattern = true;

    std::int32_t row = MatchChordMask(p, table);
    if (row < 0 && RunsOfElevenZeros(p, 48))
        row = MatchChordMask(WithoutOctaveDoublings(p), table);
    if (row < 0 && d > 24) {
        const int c = Highest64(p);
        if (c >= 12) // a top note in the first octave cannot move down (only after the cut)
            p = (p & ~Bit64(c)) | Bit64(c - 12);
        row = MatchChordMask(p, table);
    }
    if (row < 0 && std::popcount(p) > 3 && Highest64(p) >= 12) {
        int e = std::popcount(p);
        const int c = Highest64(p);
        if (Has(p, c - 12)) {
            p &= ~Bit64(c);
            --e;
            row = MatchChordMask(p, table);
        } else if (c >= 24 && Has(p, c - 24)) {
            p &= ~Bit64(c);
            --e;
            row = MatchChordMask(p, table);
        }
        if (row < 0 && e > 3 && Highest64(p) >= 12) {
            const int f = Highest64(p);
            if (Has(p, f - 12)) {
                p &= ~Bit64(f);
                --e;
                row = MatchChordMask(p, table);
                if (row < 0 && e > 3) {
                    const int g = Highest64(p);
                    if (g >= 12 && Has(p, g - 12)) {
                        p &= ~Bit64(g);
                        row = MatchChordMask(p, table);
                    }
                }
            } else {
                // Slash bass: the lowest note comes off and is named after the chord.
                const int g = Lowest64(p);
                const int bass = g < 12 ? g : 0;
                p &= ~Bit64(g);
                if (Lowest64(p) >= 12)
                    p >>= 12;
                row = MatchChordMask(p, table);
                // The bass is named unless it is the chord's own root. (Comparing the names'
                // first letters instead would drop the A under A flat 7 and write G flat dim
                // over F sharp.) Row 12 p + r has its root r semitones above C.
                if (row >= 0 && row % 12 != bass)
                    res.SlashBass = static_cast<std::int8_t>(bass);
            }
        }
    }
    res.Row = row;
    res.Pattern = p;
    return res;
}

std::string ChordResultName(const ChordResult& result, const ChordTable& table)
{
    if (result.Row < 0)
        return {};
    std::string name = table.ChordsRec[static_cast<std::size_t>(result.Row)].Name;
    if (result.SlashBass >= 0)
        name.append("/").append(SlashBassName(result.SlashBass));
    return name;
}

void ApplyChordResult(const ChordResult& result, TChord& chord, const ChordTable& table)
{
    if (result.Row < 0) {
        chord.Bass = 0;
        chord.Code = "???";
        chord.Name.clear();
        return;
    }
    const T_ChordsRec& rec = table.ChordsRec[static_cast<std::size_t>(result.Row)];
    chord.Bass = rec.Bass;
    chord.Code.assign({static_cast<char>(rec.ChordRoot), static_cast<char>(rec.ChordType)});
    chord.Name = ChordResultName(result, table);
}

bool MatchChordTopology(std::string_view pattern, TChord& chord, const ChordTable& table)
{
    std::uint64_t mask = 0;
    if (pattern.size() != 48 || !PatternToMask(pattern, mask))
        return false;
    const std::int32_t row = MatchChordMask(mask, table);
    if (row < 0)
        return false;
    ChordResult r;
    r.Row = row;
    ApplyChordResult(r, chord, table);
    return true;
}

void FindChord(TChord& chord, std::string& pattern, const ChordTable& table)
{
    std::uint64_t lo = 0, hi = 0;
    const std::size_t n = std::min<std::size_t>(chord.Topology.size(), 128);
    for (std::size_t i = 0; i < n; ++i)
        if (chord.Topology[i] == '1')
            (i < 64 ? lo : hi) |= std::uint64_t(1) << (i & 63);
    const ChordResult result = FindChordNotes(lo, hi, table);
    ApplyChordResult(result, chord, table);
    if (result.HasPattern)
        pattern = MaskToPattern(result.Pattern, 48);
}

} // namespace lv
