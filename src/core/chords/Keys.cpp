/*
 * Finds a song's key from the chord names of its measures and writes it as a key-signature event.
 * DetectKey gathers the chord beats in KeyMeasureRange, cuts their names down with Reduce and
 * passes name lists to KeyFromChords. KeyFromChords unions each name's table topology into a
 * twelve-position pattern and looks it up in Tonleitern. Every pass writes into one KeyState, and
 * the fallback reads the ScalePattern the last pass left behind. SpellChord then respells names
 * for display.
 */
#include "chords/Keys.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "chords/KeysTableLookup.h"

namespace lv {

const std::array<TTonleiter, 12>& Tonleitern()
{
    static const std::array<TTonleiter, 12> table{{
        {"C", "Am", "101011010101", "C,D,E,F,G,A,B", '-', "-"},
        {"G", "Em", "101010110101", "C,D,E,F#,G,A,B", '#', "-"},
        {"D", "Bm", "011010110101", "C#,D,E,F#,G,A,B", '#', "-"},
        {"A", "F#m", "011010101101", "C#,D,E,F#,G#,A,B", '#', "-"},
        {"E", "C#m", "010110101101", "C#,D#,E,F#,G#,A,B", '#', "-"},
        {"B", "G#m", "010110101011", "C#,D#,E,F#,G#,A#,B", '#', "-"},
        {"F", "Dm", "101011010110", "C,D,E,F,G,A,Bb", 'b', "-"},
        {"Bb", "Gm", "101101010110", "C,D,Eb,F,G,A,Bb", 'b', "-"},
        {"Eb", "Cm", "101101011010", "C,D,Eb,F,G,Ab,Bb", 'b', "-"},
        {"Ab", "Fm", "110101011010", "C,Db,Eb,F,G,Ab,Bb", 'b', "-"},
        {"Db", "Bbm", "110101101010", "C,Db,Eb,F,Gb,Ab,Bb", 'b', "-"},
        {"Gb", "Ebm", "010101101011", "Db,Eb,F,Gb,Ab,Bb,B", 'b', "-"},
    }};
    return table;
}

namespace {

// Shared by the name reduction and the last-chord fallback; they differ only in what a
// three-character name with a bare "m" becomes.
std::optional<std::string> Reduce(std::string_view name)
{
    // At most three characters count: "Cm7" becomes "Cm", "Eb7" "Eb", "Ebm7" "Ebm", and "C7" and
    // "CM7" both become "C". "Cmm" has no accidental before its "m" and gives nullopt. An empty
    // name returns an empty string, not nullopt.
    std::string s(name.substr(0, std::min<std::size_t>(name.size(), 3)));
    if (s.size() == 3) {
        if (s[2] == 'm') {
            if (s[1] != '#' && s[1] != 'b')
                return std::nullopt;
        } else {
            s.resize(2);
        }
    }
    if (s.size() == 2 && s[1] != '#' && s[1] != 'b' && s[1] != 'm')
        s.resize(1);
    return s;
}

void AddDistinct(std::vector<std::string>& list, const std::string& name)
{
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

std::string ReduceLastChord(std::string_view lastChord)
{
    std::optional<std::string> r = Reduce(lastChord);
    if (!r || r->empty())
        return "-";
    // The table spells these minor keys with sharps, so their flat forms are mapped to its rows.
    if (*r == "Dbm")
        return "C#m";
    if (*r == "Gbm")
        return "F#m";
    return *r;
}

// Every major name is tried before any minor name; nullptr when neither column matches.
const TTonleiter* FindKeyRow(std::string_view name)
{
    for (const TTonleiter& row : Tonleitern())
        if (row.ChordMaj == name)
            return &row;
    for (const TTonleiter& row : Tonleitern())
        if (row.ChordMin == name)
            return &row;
    return nullptr;
}

} // namespace

std::optional<std::string> ReduceChordName(std::string_view name) { return Reduce(name); }

// The pattern is the union of every name's notes, so one foreign note stops an exact match. Names
// without a topology still count as minor when they contain "m". An empty list gives all zeros and
// "-".
void KeyFromChords(const std::vector<std::string>& names, KeyState& key)
{
    std::array<int, 12> counters{};
    int minorCount = 0;
    for (const std::string& name : names) {
        if (name.find('m') != std::string::npos)
            ++minorCount;
        const std::string* topology = FirstTableTopologyOfName(name);
        if (!topology)
            continue;
        std::string_view t(*topology);
        // Drops leading silent octaves so the first sounding one lands at position 0.
        while (t.size() >= 12 && t.substr(0, 12) == "000000000000")
            t.remove_prefix(12);
        // Folds the first two remaining octaves onto one: positions j and j+12 both count for
        // pitch class j.
        for (std::size_t j = 0; j < 12; ++j) {
            if (j < t.size() && t[j] == '1')
                ++counters[j];
            if (j + 12 < t.size() && t[j + 12] == '1')
                ++counters[j];
        }
    }
    // Rewritten even when no row matches, because DetectKey's fallback compares against it.
    key.ScalePattern.assign(12, '0');
    for (std::size_t j = 0; j < 12; ++j)
        if (counters[j] > 0)
            key.ScalePattern[j] = '1';
    key.KeySignature = "-";
    key.KeySignType = '-';
    for (const TTonleiter& row : Tonleitern()) {
        if (row.Matrix == key.ScalePattern) {
            // Two or more minor names pick the minor: {"Am","Dm","F","G"} giving the C row yields
            // "Am", while {"C","F","G"} yields "C".
            key.KeySignature = minorCount < 2 ? row.ChordMaj : row.ChordMin;
            key.KeySignType = row.ScaleType;
            break;
        }
    }
}

// For example, 40 measures give 6..20 and 10 measures give 1..9; counts 0 and 1 give an empty
// range.
MeasureRange KeyMeasureRange(std::int32_t measureCount)
{
    if (measureCount > 19)
        return {6, measureCount / 2};
    return {1, measureCount - 1};
}

KeyState DetectKey(const std::vector<TMeasureRec>& measures)
{
    KeyState key;
    const MeasureRange range = KeyMeasureRange(static_cast<std::int32_t>(measures.size()));

    // The beats of the range that carry a chord, in song order.
    struct BeatChord {
        const TChordsArr* beat;
        bool first;
    };
    std::vector<BeatChord> beats;
    for (std::int32_t m = range.First; m <= range.Last; ++m) {
        if (m < 1 || m > static_cast<std::int32_t>(measures.size()))
            continue;
        const TMeasureRec& rec = measures[m - 1];
        const int count = std::clamp(rec.BeatsElm, 0, kMaxBeatsInMeasure);
        for (int b = 0; b < count; ++b)
            if (!rec.Beats[b].Chord.empty())
                beats.push_back({&rec.Beats[b], b == 0});
    }
    if (!beats.empty())
        key.KeySignLastChord = beats.back().beat->Chord;

    // Pass one: distinct names of chords on beat 0 only; names Reduce rejects are skipped.
    std::vector<std::string> names;
    for (const BeatChord& bc : beats)
        if (bc.first)
            if (auto r = Reduce(bc.beat->Chord))
                AddDistinct(names, *r);
    KeyFromChords(names, key);

    // Pass two appends every beat's names to the same list, so the pass-one names stay first.
    if (key.KeySignature == "-") {
        for (const BeatChord& bc : beats)
            if (auto r = Reduce(bc.beat->Chord))
                AddDistinct(names, *r);
        KeyFromChords(names, key);
    }

    if (key.KeySignature == "-") {
        // Weigh every name by how long its chords last (up to the next chord).
        std::map<std::string, std::int64_t> sums;
        for (std::size_t i = 0; i < beats.size(); ++i) {
            // A chord lasts until the next chord beat, so TicksLeft 960 then 1440 weighs 480. The
            // last chord beat weighs 0.
            const std::int64_t weight =
                i + 1 < beats.size()
                    ? std::int64_t(beats[i + 1].beat->TicksLeft) - beats[i].beat->TicksLeft
                    : 0;
            if (auto r = Reduce(beats[i].beat->Chord))
                sums[*r] += weight;
        }
        std::int64_t largest = 0;
        for (const auto& [name, sum] : sums)
            largest = std::max(largest, sum);
        std::vector<std::pair<std::int64_t, std::string>> kept;
        for (const auto& [name, sum] : sums) {
            // With a largest sum of 1000, a name at 99 is zeroed and one at 100 is kept; only
            // positive sums survive.
            const std::int64_t s = sum < largest / 10 ? 0 : sum;
            if (s > 0)
                kept.emplace_back(s, name);
        }
        // Sorted ascending by sum, then by name. Taking the first g entries means each shorter
        // round leaves out the heaviest remaining name.
        std::sort(kept.begin(), kept.end());
        bool found = false;
        // Runs from all kept names down to three, and not at all below three. The g >= 3 test also
        // keeps the unsigned counter from wrapping.
        for (std::size_t g = kept.size(); g >= 3 && !found; --g) {
            std::vector<std::string> subset;
            for (std::size_t i = 0; i < g; ++i)
                subset.push_back(kept[i].second);
            KeyFromChords(subset, key);
            found = key.KeySignature != "-";
        }
        if (!found) {
            const std::string last = ReduceLastChord(key.KeySignLastChord);
            // With exactly two weighted names the last chord is taken unchecked, even when it is
            // "-".
            if (kept.size() == 2) {
                key.KeySignature = last;
            } else if (const TTonleiter* row = FindKeyRow(last)) {
                int differences = 0;
                for (std::size_t j = 0; j < 12; ++j)
                    if (j >= key.ScalePattern.size() || row->Matrix[j] != key.ScalePattern[j])
                        ++differences;
                // Within one differing position the last chord's key stands; two or more
                // differences give "o".
                key.KeySignature = differences < 2 ? last : "o";
            } else {
                key.KeySignature = "-";
            }
            key.KeySignType = '-';
        }
    }
    return key;
}

// Minor names use their row's major: "F#m" finds the A row and gives (3, 1). Every table ChordMaj
// is a key of majors, so that second lookup always succeeds.
std::optional<std::pair<std::int8_t, std::uint8_t>> KeySignatureBytes(std::string_view keyName)
{
    static const std::map<std::string, std::int8_t, std::less<>> majors{
        {"Cb", -7}, {"Gb", -6}, {"Db", -5}, {"Ab", -4}, {"Eb", -3}, {"Bb", -2}, {"F", -1},
        {"C", 0},   {"G", 1},   {"D", 2},   {"A", 3},   {"E", 4},   {"B", 5},   {"F#", 6},
        {"C#", 7}};
    const std::uint8_t mi = keyName.find('m') != std::string_view::npos ? 1 : 0;
    if (auto it = majors.find(keyName); it != majors.end())
        return std::make_pair(it->second, mi);
    for (const TTonleiter& row : Tonleitern())
        if (row.ChordMin == keyName)
            return std::make_pair(majors.find(row.ChordMaj)->second, mi);
    return std::nullopt;
}

bool WriteKeySignature(Song& song, std::string_view keyName)
{
    const auto bytes = KeySignatureBytes(keyName);
    TypMidiEvent* event = song.KeySign();
    // Leaves the event untouched when the name is no table key or the song has no key-signature
    // event.
    if (!bytes || !event)
        return false;
    // The bytes are sf then mi; a negative sf keeps its bit pattern through the char cast.
    event->Meta = std::string{static_cast<char>(bytes->first), static_cast<char>(bytes->second)};
    event->DLength = 2;
    return true;
}

void PresetSpelling(char keySignType, bool& flat, bool& sharp)
{
    if (keySignType == 'b') {
        flat = true;
        sharp = false;
    } else if (keySignType == '#') {
        flat = false;
        sharp = true;
    }
}

namespace {

// B flat is tested first: "A#" or "Bb" becomes "B" ("Bbm7" to "Bm7") and any other leading "B"
// becomes "H" ("B7" to "H7"), so "Bb" never turns into "Hb".
std::string GermanRoot(std::string_view part)
{
    if (part.substr(0, 2) == "A#" || part.substr(0, 2) == "Bb")
        return "B" + std::string(part.substr(2));
    if (!part.empty() && part[0] == 'B')
        return "H" + std::string(part.substr(1));
    return std::string(part);
}

} // namespace

// Only the first two characters are respelled, so a slash bass keeps its accidental. With Flat,
// "C#m7/G#" becomes "Dbm7/G#"; without it, "Bb" becomes "A#". Roots such as "Cb" stay as they are.
std::string SpellChord(std::string_view name, const SpellOptions& options)
{
    std::string s(name);
    if (s.size() >= 2) {
        static const std::array<std::pair<const char*, const char*>, 5> pairs{
            {{"C#", "Db"}, {"D#", "Eb"}, {"F#", "Gb"}, {"G#", "Ab"}, {"A#", "Bb"}}};
        const std::string root = s.substr(0, 2);
        for (const auto& [sharpName, flatName] : pairs) {
            if (options.Flat && s[1] == '#' && root == sharpName) {
                s.replace(0, 2, flatName);
                break;
            }
            if (!options.Flat && s[1] == 'b' && root == flatName) {
                s.replace(0, 2, sharpName);
                break;
            }
        }
    }
    // Runs after the swap, so with Flat set "A#" ends as "B"; root and bass are converted
    // separately.
    if (options.UseGermanChords) {
        const std::size_t slash = s.find('/');
        if (slash == std::string::npos)
            return GermanRoot(s);
        return GermanRoot(std::string_view(s).substr(0, slash)) + "/" +
               GermanRoot(std::string_view(s).substr(slash + 1));
    }
    return s;
}

} // namespace lv
