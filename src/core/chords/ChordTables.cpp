/*
 * Builds the chord lookup table from the two C-rooted source tables and answers look-ups on it.
 * BuildChordPatterns walks each source table group by group, adds the spread voicings made from a
 * group's head and lays bass rows under them; BuildChordsRec then writes every pattern in all
 * twelve roots with its name, XF codes and 48-character topology. A hash index on the 48-bit mask
 * keeps only the first row inserted per shape, so table order decides which chord wins a shared
 * shape. ChordsRecTable builds the table once, and FirstTableTopologyOfName reads a chord name
 * back to its topology.
 */
#include "chords/ChordTables.h"

#include <array>
#include <bit>
#include <cstring>

#include "chords/KeysTableLookup.h"

namespace lv {
namespace {

constexpr std::uint64_t kMask48 = (std::uint64_t(1) << 48) - 1;
// OR-ing this bit adds the root an octave above the lowest position.
constexpr std::uint64_t kRootAboveBass = std::uint64_t(1) << 12; // position 13

// Indexed by semitones above C, in step with kRootNames below.
constexpr std::array<std::uint8_t, 12> kRootCodes = {0x31, 0x22, 0x32, 0x23, 0x33, 0x34,
                                                     0x25, 0x35, 0x26, 0x36, 0x27, 0x37};
constexpr std::array<std::string_view, 12> kRootNames = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                         "Gb", "G",  "Ab", "A",  "Bb", "B"};

bool IsVoicingRow(const T_StringChords& row) { return row.Value.size() >= 24; }
// A 12-character row whose Bass is 0 is neither kind: it stays inside its group's bass range but
// is skipped when patterns are built.
bool IsBassRow(const T_StringChords& row) { return row.Value.size() == 12 && row.Bass != 0; }

// Positions past 48 are dropped; the bool from PatternToMask is not checked.
std::uint64_t ValueMask(std::string_view value)
{
    std::uint64_t mask = 0;
    PatternToMask(value, mask);
    return mask & kMask48;
}

// Calls f(first, voicingEnd, end) for every group of a source table: rows [first, voicingEnd)
// are its voicing rows (they share the leading row's name), [voicingEnd, end) its bass rows.
template <class F>
void ForEachGroup(std::span<const T_StringChords> table, F&& f)
{
    std::size_t i = 0;
    while (i < table.size()) {
        const std::size_t first = i;
        while (i < table.size() && IsVoicingRow(table[i]) && table[i].Name == table[first].Name)
            ++i;
        const std::size_t voicingEnd = i;
        // The first loop always takes at least table[first] when it is a voicing row, so each pass
        // advances i and the walk ends.
        while (i < table.size() && !IsVoicingRow(table[i]))
            ++i;
        f(first, voicingEnd, i);
    }
}

// The top bits of this product pick the slot: Find and BuildChordsRec shift by 64 minus log2 of
// the slot count.
std::uint64_t Hash(std::uint64_t mask) { return mask * 0x9E3779B97F4A7C15ull; }

// The eight characters of every byte value, lowest bit first.
constexpr std::array<std::array<char, 8>, 256> kByteText = [] {
    std::array<std::array<char, 8>, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int i = 0; i < 8; ++i)
            t[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)] = static_cast<char>('0' + ((v >> i) & 1));
    return t;
}();

} // namespace

// r is taken modulo 12, so 12 ... 23 name the same roots as 0 ... 11.
std::uint8_t RootCode(int r) { return kRootCodes[static_cast<std::size_t>(r % 12)]; }
std::string_view RootName(int r) { return kRootNames[static_cast<std::size_t>(r % 12)]; }

std::string MaskToPattern(std::uint64_t mask, std::size_t length)
{
    std::string s(length, '0');
    for (std::size_t i = 0; i < length && i < 64; ++i)
        if ((mask >> i) & 1)
            s[i] = '1';
    return s;
}

// On a bad character the bits set before it stay in `mask`.
bool PatternToMask(std::string_view pattern, std::uint64_t& mask)
{
    mask = 0;
    if (pattern.size() > 64)
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '1')
            mask |= std::uint64_t(1) << i;
        else if (pattern[i] != '0')
            return false;
    }
    return true;
}

// Example, head C E G: tones 0, 4, 7, so the two upper tones are lifted in the subsets {}, {E},
// {G}, {E, G}, giving masks of bits {0,4,7}, {0,7,16}, {0,4,19}, {0,16,19}. With three tones each
// is repeated with bit 12 added, so 8 in all. Five tones give 16 + 1 and six give 32 + 1.
std::vector<std::uint64_t> SpreadVoicings(std::string_view head)
{
    std::vector<int> tones;
    for (int i = 0; i < 12 && i < static_cast<int>(head.size()); ++i)
        if (head[static_cast<std::size_t>(i)] == '1')
            tones.push_back(i);
    const int n = static_cast<int>(tones.size());
    std::vector<std::uint64_t> out;
    if (n < 3 || n > 6)
        return out;
    std::uint64_t close = 0;
    for (int t : tones)
        close |= std::uint64_t(1) << t;
    // Subsets of the upper tones by size, each size in ascending lexicographic order; the tones of
    // a subset are lifted by an octave.
    const int m = n - 1;
    for (int size = 0; size <= m; ++size) {
        std::array<int, 6> idx{};
        for (int k = 0; k < size; ++k)
            idx[static_cast<std::size_t>(k)] = k;
        while (true) {
            std::uint64_t v = close;
            for (int k = 0; k < size; ++k) {
                // idx holds indices into tones[1...], so the lowest head tone is never lifted.
                const std::uint64_t bit = std::uint64_t(1) << tones[static_cast<std::size_t>(1 + idx[static_cast<std::size_t>(k)])];
                v = (v & ~bit) | (bit << 12);
            }
            out.push_back(v);
            // Next combination: find the rightmost index still below its largest value m - size +
            // k, raise it and pack the later ones right after it. For size 0, k starts at -1, so
            // only the close voicing is pushed.
            int k = size - 1;
            while (k >= 0 && idx[static_cast<std::size_t>(k)] == m - size + k)
                --k;
            if (k < 0)
                break;
            ++idx[static_cast<std::size_t>(k)];
            for (int j = k + 1; j < size; ++j)
                idx[static_cast<std::size_t>(j)] = idx[static_cast<std::size_t>(j - 1)] + 1;
        }
    }
    // Bit 12 is never set before this point, because lifted tones land on 12 + t with t of at
    // least 1.
    if (n <= 4) {
        const std::size_t count = out.size();
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(out[i] | kRootAboveBass);
    } else {
        out.push_back(close | kRootAboveBass);
    }
    return out;
}

// The order of `out` decides which row a shared shape resolves to, so reordering here changes
// recognition results.
std::vector<ChordPattern> BuildChordPatterns()
{
    std::vector<ChordPattern> out;
    out.reserve(kChordPatterns);
    auto add = [&out](const T_StringChords& row, std::uint8_t bass, std::uint64_t mask) {
        out.push_back({row.Name, row.Code, bass, mask & kMask48});
    };

    const auto main = StringChords();
    ForEachGroup(main, [&](std::size_t first, std::size_t voicingEnd, std::size_t end) {
        for (std::size_t i = first; i < voicingEnd; ++i)
            add(main[i], main[i].Bass, ValueMask(main[i].Value));
        if (first == voicingEnd)
            return; // bass rows without a group add nothing
        const T_StringChords& leading = main[first];
        // The spread voicings take their name and code from the leading row, with Bass 0.
        const std::vector<std::uint64_t> spread = SpreadVoicings(leading.Value.substr(0, 12));
        for (std::uint64_t s : spread)
            add(leading, 0, s);
        for (std::size_t i = voicingEnd; i < end; ++i) {
            if (!IsBassRow(main[i]))
                continue;
            const std::uint64_t bass = ValueMask(main[i].Value);
            // Every bass row is combined with every spread voicing moved up an octave, so the root
            // sits at position 13 above the bass octave.
            for (std::uint64_t s : spread)
                add(main[i], main[i].Bass, bass | (s << 12));
        }
    });

    const auto supplement = StringChordsAdd();
    ForEachGroup(supplement, [&](std::size_t first, std::size_t voicingEnd, std::size_t end) {
        for (std::size_t i = first; i < voicingEnd; ++i)
            add(supplement[i], supplement[i].Bass, ValueMask(supplement[i].Value));
        if (first == voicingEnd)
            return;
        // The supplementary table has no spread voicings: its bass rows lie only under the leading
        // row, moved up an octave.
        const std::uint64_t leading = ValueMask(supplement[first].Value);
        for (std::size_t i = voicingEnd; i < end; ++i)
            if (IsBassRow(supplement[i]))
                add(supplement[i], supplement[i].Bass, ValueMask(supplement[i].Value) | (leading << 12));
    });
    return out;
}

// Example: 7666 patterns give 91992 rows; the slot count doubles from 1024 until it reaches at
// least 183984, ending at 262144 = 2^18, so shift is 46.
ChordTable BuildChordsRec()
{
    ChordTable t;
    const std::vector<ChordPattern> patterns = BuildChordPatterns();
    const std::size_t rows = patterns.size() * 12;
    t.ChordsRec.resize(rows);
    t.masks_.resize(rows);
    t.ChordsRecCount = static_cast<std::int32_t>(rows);

    // Open addressing, load factor below one half: a look-up costs one or two probes.
    std::size_t slots = 1024;
    while (slots < rows * 2)
        slots *= 2;
    t.slots_.assign(slots, ChordTable::Slot{0, -1});
    t.slotMask_ = slots - 1;
    const int shift = 64 - std::countr_zero(slots);

    char text[48];
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        const ChordPattern& pat = patterns[p];
        // The source name's first character is its C root; the suffix is re-prefixed per root
        // below, for example "m7" with root 3 gives "Ebm7".
        const std::string_view suffix = pat.Name.empty() ? pat.Name : pat.Name.substr(1);
        // Only patterns sounding more than two notes register, and only the first pattern of each
        // suffix is kept.
        if (std::popcount(pat.Mask) > 2) {
            bool known = false;
            for (const auto& [s, first] : t.firstPatternOfSuffix_)
                known = known || s == suffix;
            if (!known)
                t.firstPatternOfSuffix_.emplace_back(suffix, static_cast<std::int32_t>(p));
        }
        for (int r = 0; r < 12; ++r) {
            const std::size_t row = 12 * p + static_cast<std::size_t>(r);
            // Notes moved above position 48 by the transposition are cut off.
            const std::uint64_t mask = (pat.Mask << r) & kMask48;
            T_ChordsRec& rec = t.ChordsRec[row];
            rec.Bass = pat.Bass;
            rec.ChordRoot = kRootCodes[static_cast<std::size_t>(r)];
            rec.ChordType = pat.Code;
            const std::string_view root = kRootNames[static_cast<std::size_t>(r)];
            rec.Name.reserve(root.size() + suffix.size());
            rec.Name.append(root).append(suffix);
            // Byte b of the mask gives positions 8 b + 1 ... 8 b + 8, lowest bit first.
            for (int b = 0; b < 6; ++b)
                std::memcpy(text + 8 * b, kByteText[(mask >> (8 * b)) & 0xFF].data(), 8);
            rec.Topology.assign(text, 48);
            t.masks_[row] = mask;

            // Linear probing; a key of 0 marks an empty slot.
            std::size_t h = static_cast<std::size_t>(Hash(mask) >> shift);
            while (true) {
                ChordTable::Slot& slot = t.slots_[h];
                if (slot.Key == 0) {
                    slot = {mask, static_cast<std::int32_t>(row)};
                    break;
                }
                if (slot.Key == mask)
                    break; // an earlier row keeps the shape
                h = (h + 1) & t.slotMask_;
            }
        }
    }
    return t;
}

// A zero mask returns -1 without probing, because key 0 marks an empty slot.
std::int32_t ChordTable::Find(std::uint64_t mask) const
{
    if (mask == 0 || slots_.empty())
        return -1;
    const int shift = 64 - std::countr_zero(slots_.size());
    std::size_t h = static_cast<std::size_t>(Hash(mask) >> shift);
    while (true) {
        const Slot& slot = slots_[h];
        if (slot.Key == mask)
            return slot.Row;
        // Reaching an empty slot ends the probe: with load under one half an empty slot is always
        // found.
        if (slot.Key == 0)
            return -1;
        h = (h + 1) & slotMask_;
    }
}

std::int32_t ChordTable::Find(std::string_view pattern) const
{
    std::uint64_t mask = 0;
    if (pattern.size() != 48 || !PatternToMask(pattern, mask))
        return -1;
    return Find(mask);
}

std::int32_t ChordTable::FirstRowOfName(std::string_view name) const
{
    int root = -1;
    std::size_t rootLength = 0;
    for (int r = 0; r < 12; ++r) {
        const std::string_view n = kRootNames[static_cast<std::size_t>(r)];
        // The longest matching root name wins: "Ebm7" matches both "E" and "Eb", takes "Eb" and
        // leaves the suffix "m7".
        if (name.substr(0, n.size()) == n && n.size() > rootLength) {
            root = r;
            rootLength = n.size();
        }
    }
    if (root < 0)
        return -1;
    const std::string_view suffix = name.substr(rootLength);
    for (const auto& [s, pattern] : firstPatternOfSuffix_)
        if (s == suffix)
            return 12 * pattern + root;
    return -1;
}

const ChordTable& ChordsRecTable()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // make that call.
    static const ChordTable table = BuildChordsRec();
    return table;
}

// The key detection reads chord names back through the table.
const std::string* FirstTableTopologyOfName(std::string_view name)
{
    const ChordTable& table = ChordsRecTable();
    const std::int32_t row = table.FirstRowOfName(name);
    // The pointer refers into the static table and stays valid for the rest of the program.
    return row < 0 ? nullptr : &table.ChordsRec[static_cast<std::size_t>(row)].Topology;
}

} // namespace lv
