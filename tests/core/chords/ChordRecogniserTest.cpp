#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "chords/ChordRecogniser.h"

using namespace lv;

namespace {

std::string Topology(std::initializer_list<int> notes)
{
    std::string t(128, '0');
    for (int n : notes)
        t[static_cast<std::size_t>(n)] = '1';
    return t;
}

struct Result {
    std::string name;
    std::string code;
    int bass;
    std::string pattern;
};

Result Recognise(std::initializer_list<int> notes, std::string pattern = "unchanged")
{
    TChord chord;
    chord.Topology = Topology(notes);
    FindChord(chord, pattern);
    return {chord.Name, chord.Code, chord.Bass, pattern};
}

std::string Code(int root, int type) { return {static_cast<char>(root), static_cast<char>(type)}; }

std::string Pad48(const std::string& s) { return s + std::string(48 - s.size(), '0'); }

// ---- The recogniser written out step by step on strings, as a second opinion. ----

// First row of every topology, found by walking the rows in order (independent of the index).
const std::unordered_map<std::string, std::int32_t>& FirstRows()
{
    static const std::unordered_map<std::string, std::int32_t> rows = [] {
        std::unordered_map<std::string, std::int32_t> m;
        const ChordTable& t = ChordsRecTable();
        for (std::int32_t i = 0; i < t.ChordsRecCount; ++i)
            m.try_emplace(t.ChordsRec[static_cast<std::size_t>(i)].Topology, i);
        return m;
    }();
    return rows;
}

bool RefMatch(const std::string& p, TChord& chord)
{
    const ChordTable& t = ChordsRecTable();
    std::int32_t row = -1;
    if (auto it = FirstRows().find(p); it != FirstRows().end())
        row = it->second;
    if (row < 0 && p.find('1', 36) == std::string::npos) {
        if (auto it = FirstRows().find(std::string(12, '0') + p.substr(0, 36)); it != FirstRows().end())
            row = it->second;
    }
    if (row < 0)
        return false;
    const T_ChordsRec& r = t.ChordsRec[static_cast<std::size_t>(row)];
    chord.Code = Code(r.ChordRoot, r.ChordType);
    chord.Name = r.Name;
    chord.Bass = r.Bass;
    return true;
}

int RootPitch(const TChord& chord)
{
    for (int r = 0; r < 12; ++r)
        if (static_cast<unsigned char>(chord.Code[0]) == RootCode(r))
            return r;
    return -1;
}

// Positions are counted from 1 as in the description of the steps.
char At(const std::string& s, int pos) { return s[static_cast<std::size_t>(pos - 1)]; }
void Put(std::string& s, int pos, char c) { s[static_cast<std::size_t>(pos - 1)] = c; }
int First1(const std::string& s) { return static_cast<int>(s.find('1')) + 1; }
int Last1(const std::string& s) { return static_cast<int>(s.rfind('1')) + 1; }
int Count1(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '1')); }

void ReferenceFindChord(TChord& chord, std::string& result)
{
    chord.Bass = 0;
    chord.Code = "???";
    chord.Name.clear();
    const std::string zeros12(12, '0'), zeros11(11, '0');
    if (chord.Topology == std::string(128, '0'))
        return;
    std::string s = chord.Topology;
    for (std::size_t i; (i = s.find(zeros12)) != std::string::npos;)
        s.erase(i, 12);
    if (Count1(s) < 3)
        return;
    {
        const int hi = Last1(s);
        const int next = static_cast<int>(s.rfind('1', static_cast<std::size_t>(hi - 2))) + 1;
        if (hi - next == 12)
            Put(s, hi, '0');
    }
    const int k = First1(s);
    int d = 0;
    while (true) {
        const int l = Last1(s);
        if (l == k) {
            chord.Bass = 0;
            return;
        }
        d = l - k;
        if (d >= 48) {
            Put(s, l, '0');
            Put(s, l - 12, '1');
            continue;
        }
        break;
    }
    if (s.size() > 48)
        s.resize(48);
    else
        s.append(48 - s.size(), '0');
    auto found = [&] { return chord.Code != "???"; };
    RefMatch(s, chord);
    if (!found() && s.find(zeros11) != std::string::npos) {
        std::string s2 = s;
        for (std::size_t i; (i = s2.find(zeros11, 1)) != std::string::npos;)
            s2.erase(i, 12);
        s2.append(48 - s2.size(), '0');
        RefMatch(s2, chord);
    }
    if (!found() && d > 24) {
        const int c = Last1(s);
        if (c > 12) {
            Put(s, c, '0');
            Put(s, c - 12, '1');
        }
        RefMatch(s, chord);
    }
    if (!found() && Count1(s) > 3 && Last1(s) > 12) {
        const int c = Last1(s);
        int e = Count1(s);
        if (At(s, c - 12) == '1') {
            Put(s, c, '0');
            --e;
            RefMatch(s, chord);
        } else if (c > 24 && At(s, c - 24) == '1') {
            Put(s, c, '0');
            --e;
            RefMatch(s, chord);
        }
        if (!found() && e > 3 && Last1(s) > 12) {
            const int f = Last1(s);
            if (At(s, f - 12) == '1') {
                Put(s, f, '0');
                --e;
                RefMatch(s, chord);
                const int g = Last1(s);
                if (!found() && e > 3 && g > 12 && At(s, g - 12) == '1') {
                    Put(s, g, '0');
                    RefMatch(s, chord);
                }
            } else {
                const char* names[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
                const int g = First1(s);
                const std::string bass = g >= 1 && g <= 12 ? names[g - 1] : "C";
                Put(s, g, '0');
                if (First1(s) > 12) {
                    s.erase(0, 12);
                    s.append(12, '0');
                }
                // The bass is named unless it is the chord's root (by pitch, not by spelling).
                if (RefMatch(s, chord) && RootPitch(chord) != (g - 1) % 12)
                    chord.Name += "/" + bass;
            }
        }
    }
    result = s;
}

} // namespace

// ---- Voicings the recogniser must name. ----

TEST(ChordRecogniser, CloseTriad)
{
    const Result r = Recognise({60, 64, 67});
    EXPECT_EQ(r.name, "C");
    EXPECT_EQ(r.code, Code(0x31, 0x00));
    EXPECT_EQ(r.code.size(), 2u);
    EXPECT_EQ(r.bass, 0);
    EXPECT_EQ(r.pattern, Pad48("100010010000"));
}

TEST(ChordRecogniser, TwoNotesAreNoChordAndLeaveThePatternAlone)
{
    const Result r = Recognise({60, 64});
    EXPECT_EQ(r.code, "???");
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.bass, 0);
    EXPECT_EQ(r.pattern, "unchanged");

    EXPECT_EQ(Recognise({}).pattern, "unchanged");       // silence
    EXPECT_EQ(Recognise({}).code, "???");
    EXPECT_EQ(Recognise({48, 60}).pattern, "unchanged"); // an octave is two notes too
}

TEST(ChordRecogniser, KnownVoicings)
{
    struct Case {
        std::initializer_list<int> notes;
        const char* name;
    } cases[] = {
        {{36, 64, 67, 91}, "C"},                // empty octaves out, the top doubling dropped
        {{64, 67, 72, 76}, "C"},                // E G C E
        {{58, 60, 64, 67}, "C7"},               // B flat under C E G
        {{60, 63, 66, 69}, "Cdim7"},
        {{59, 62, 65, 69}, "Bm7(b5)"},
        {{52, 62, 65, 69, 72}, "Dm7/E"},        // E under D F A C: slash-bass step
        {{36, 55, 59, 62, 65, 69}, "G7(9)/C"},  // low C under G B D F A
        {{43, 53, 57, 60, 64}, "FM7/G"},        // G under F A C E
        {{41, 56, 60, 63}, "Fm7"},              // F under A flat C E flat
    };
    for (const Case& c : cases) {
        const Result r = Recognise(c.notes);
        EXPECT_EQ(r.name, c.name);
        EXPECT_NE(r.code, "???");
    }
    EXPECT_EQ(Recognise({64, 67, 72, 76}).bass, 8); // the row E G C E carries E as its bass
    EXPECT_EQ(Recognise({58, 60, 64, 67}).code, Code(0x31, 19));
    EXPECT_EQ(Recognise({59, 62, 65, 69}).code, Code(0x37, 11));
    EXPECT_EQ(Recognise({52, 62, 65, 69, 72}).code, Code(0x32, 10));
    EXPECT_EQ(Recognise({36, 55, 59, 62, 65, 69}).code, Code(0x35, 22));
}

TEST(ChordRecogniser, BassBelowTheRootInBothPassesOfTheLookup)
{
    // G under C E G and F sharp under C E G, moved through all roots: with a low root the shape
    // is found as it is, with a high root only one octave up. The row's Bass comes back either way.
    const char* roots[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    for (int bass : {5, 6}) {
        for (int r = 0; r < 12; ++r) {
            const int root = 48 + r;
            const Result res = Recognise({root - bass, root, root + 4, root + 7});
            EXPECT_EQ(res.name, roots[r]) << bass << " " << r;
            EXPECT_EQ(res.bass, bass) << r;
        }
    }
    const ChordTable& t = ChordsRecTable();
    // Root C: the shape itself is in the table (pass 1).
    EXPECT_GE(t.Find(Pad48("000000010000100010010000")), 0);
    // Root A: E under A C# E is only there an octave up (pass 2).
    EXPECT_LT(t.Find(Pad48("000010000100010010000")), 0);
    EXPECT_EQ(Recognise({40, 45, 49, 52}).pattern, Pad48("000010000100010010000"));
}

TEST(ChordRecogniser, CommonVoicingsInEveryRoot)
{
    // Close voicings as a keyboard player plays them, from the lowest note up (semitones above the
    // root), in all twelve roots. Left out on purpose: shapes that are another chord in root
    // position (E G B D of CM7(9) is Em7, E G Bb D of C7(9) is Em7(b5)) and tensions in the bass.
    struct Case {
        std::vector<int> notes;
        const char* suffix;
    } cases[] = {
        {{0, 4, 7}, ""},          {{4, 7, 12}, ""},           {{7, 12, 16}, ""},
        {{0, 3, 7}, "m"},         {{3, 7, 12}, "m"},          {{7, 12, 15}, "m"},
        {{0, 4, 7, 10}, "7"},     {{4, 7, 10, 12}, "7"},      {{7, 10, 12, 16}, "7"},
        {{10, 12, 16, 19}, "7"},  {{0, 4, 7, 11}, "M7"},      {{4, 7, 11, 12}, "M7"},
        {{7, 11, 12, 16}, "M7"},  {{11, 12, 16, 19}, "M7"},   {{0, 3, 7, 10}, "m7"},
        {{7, 10, 12, 15}, "m7"},  {{10, 12, 15, 19}, "m7"},   {{0, 3, 6, 10}, "m7(b5)"},
        {{0, 3, 6}, "dim"},       {{0, 3, 6, 9}, "dim7"},     {{0, 4, 8}, "aug"},
        {{0, 5, 7}, "sus4"},      {{0, 2, 7}, "sus2"},        {{0, 4, 7, 9}, "6"},
        {{0, 3, 7, 9}, "m6"},     {{0, 2, 4, 7}, "9"},        {{0, 4, 7, 10, 14}, "7(9)"},
        {{0, 4, 7, 11, 14}, "M7(9)"}, {{0, 3, 7, 10, 14}, "m7(9)"}, {{0, 5, 7, 10}, "7sus4"},
        {{5, 7, 10, 12}, "7sus4"}, {{0, 3, 7, 11}, "mM7"},    {{0, 4, 7, 10, 13}, "7(b9)"},
        {{0, 4, 7, 10, 15}, "7(#9)"}, {{0, 4, 7, 9, 10}, "7(13)"}, {{0, 4, 8, 10}, "7aug"},
    };
    const char* roots[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    for (const Case& c : cases) {
        for (int r = 0; r < 12; ++r) {
            TChord chord;
            chord.Topology.assign(128, '0');
            for (int n : c.notes)
                chord.Topology[static_cast<std::size_t>(48 + r + n)] = '1';
            std::string pattern;
            FindChord(chord, pattern);
            EXPECT_EQ(chord.Name, std::string(roots[r]) + c.suffix) << "lowest " << c.notes[0] << " root " << r;
        }
    }
}

// ---- One case per step of the search. ----

TEST(ChordRecogniser, EachStepOfTheSearch)
{
    struct Case {
        std::initializer_list<int> notes;
        const char* name;
        const char* pattern; // without the trailing "0"
        const char* step;
    } cases[] = {
        {{56, 57, 60}, "AmM7", "000000001100100", "first look-up"},
        {{39, 40, 52, 55}, "EmM7", "0001100000000000100100", "octave doublings out"},
        {{37, 47, 53, 62}, "Db7(b9)", "010000000001001001", "wide voicing: top note an octave down"},
        {{42, 46, 51, 54}, "Ebm", "0000001000100001", "top note doubles one an octave below"},
        {{76, 86, 95, 100}, "E7", "000010000000001000000001", "top note doubles one two octaves below"},
        {{82, 83, 86, 95, 98}, "BmM7", "000000000011001", "two doublings off the top"},
        {{87, 92, 95, 99, 104, 107}, "Abm", "000100001001", "three doublings off the top"},
        {{83, 84, 87, 89}, "F7/B", "100101", "slash bass"},
        {{81, 84, 90, 92}, "Ab7/A", "1000001010", "slash bass A under a chord whose name begins with A"},
        {{64, 74, 75, 83}, "EbM7aug/E", "001100000001", "slash bass E under E flat"},
        {{30, 37, 42, 45, 48}, "Gbdim", "0100001001001", "slash bass F sharp is the root G flat itself"},
    };
    for (const Case& c : cases) {
        const Result r = Recognise(c.notes);
        EXPECT_EQ(r.name, c.name) << c.step;
        EXPECT_EQ(r.pattern, Pad48(c.pattern)) << c.step;
    }
}

TEST(ChordRecogniser, UnknownShapesStillReturnThePatternWorkedOnLast)
{
    struct Case {
        std::initializer_list<int> notes;
        const char* pattern;
    } cases[] = {
        {{60, 61, 62}, "111"},
        {{48, 55, 60}, "1000000100001"},                          // root and fifth only
        {{48, 60, 67}, "10000000000010000001"},
        {{60, 72, 84}, "1000000000001"},                          // top doubling dropped
        {{0, 60, 120}, "1000000000001"},                          // empty octaves too
        {{36, 46, 56, 66, 76, 86}, "00000000001000000000100000001010000000100000000"}, // folded
    };
    for (const Case& c : cases) {
        const Result r = Recognise(c.notes);
        EXPECT_EQ(r.code, "???");
        EXPECT_EQ(r.name, "");
        EXPECT_EQ(r.pattern, Pad48(c.pattern));
    }
}

TEST(ChordRecogniser, MatchChordTopologyTriesOneOctaveHigher)
{
    TChord chord;
    EXPECT_TRUE(MatchChordTopology(Pad48("100010010000"), chord));
    EXPECT_EQ(chord.Name, "C");
    // E under A C# E is in the table only an octave higher.
    TChord up;
    EXPECT_TRUE(MatchChordTopology(Pad48("000010000100010010000"), up));
    EXPECT_EQ(up.Name, "A");
    EXPECT_EQ(up.Bass, 5);
    // Something in the top octave blocks the second try.
    TChord none;
    none.Name = "kept";
    EXPECT_FALSE(MatchChordTopology("111" + std::string(44, '0') + "1", none));
    EXPECT_EQ(none.Name, "kept");
    EXPECT_EQ(none.Code, "???");
    EXPECT_FALSE(MatchChordTopology("1000100100", none)); // not 48 characters
}

TEST(ChordRecogniser, AgreesWithTheStepByStepVersion)
{
    std::mt19937 rng(20240611);
    std::vector<std::vector<int>> chords;
    for (int n = 0; n < 3000; ++n) {
        const int count = 3 + static_cast<int>(rng() % 6);
        const int low = static_cast<int>(rng() % 100);
        const int span = std::vector<int>{12, 19, 24, 36, 60, 127}[rng() % 6];
        std::vector<int> notes;
        for (int i = 0; i < count; ++i)
            notes.push_back(std::min(127, low + static_cast<int>(rng() % static_cast<unsigned>(span + 1))));
        chords.push_back(notes);
    }
    // Wide and dense sets that reach the folding and the cut at 48 positions.
    for (int step = 7; step <= 11; ++step)
        for (int low = 0; low < 12; ++low) {
            std::vector<int> notes;
            for (int n = low; n < 128; n += step)
                notes.push_back(n);
            chords.push_back(notes);
        }
    for (const std::vector<int>& notes : chords) {
        TChord fast, slow;
        fast.Topology.assign(128, '0');
        for (int n : notes)
            fast.Topology[static_cast<std::size_t>(n)] = '1';
        slow.Topology = fast.Topology;
        std::string pf = "x", ps = "x";
        FindChord(fast, pf);
        ReferenceFindChord(slow, ps);
        ASSERT_EQ(fast.Name, slow.Name) << fast.Topology;
        ASSERT_EQ(fast.Code, slow.Code) << fast.Topology;
        ASSERT_EQ(fast.Bass, slow.Bass) << fast.Topology;
        ASSERT_EQ(pf, ps) << fast.Topology;
    }
}

TEST(ChordRecogniser, TopologyOfOtherLengths)
{
    TChord chord;
    chord.Topology = std::string(60, '0') + "10001001"; // shorter than 128: the rest is silence
    std::string pattern;
    FindChord(chord, pattern);
    EXPECT_EQ(chord.Name, "C");
    chord.Topology = Topology({60, 64, 67}) + "1111"; // beyond note 127 nothing counts
    FindChord(chord, pattern);
    EXPECT_EQ(chord.Name, "C");
}
