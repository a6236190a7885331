/*
 * Moves key names, chord names, chord lines and XF chord tone bytes by semitones. ReadNote turns a
 * root or slash bass into a pitch class, the class moves modulo 12, and the result is written from
 * the sharp or flat name table. The choice between the two tables comes from the caller's
 * ChordSpelling or, when that leaves it open, from the ScaleType of the key table row that RowOf
 * finds for the new root.
 */
#include "stage/ChordTranspose.h"

#include <array>
#include <set>

#include "chords/Keys.h"
#include "util/Cp1252.h"

namespace lv {
namespace {

// Indexed by pitch class, 0 C to 11 B.
constexpr std::array<const char*, 12> kSharpNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr std::array<const char*, 12> kFlatNames{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

struct NoteName {
    int PitchClass = 0;
    std::size_t Length = 0; // bytes of the name (letter and accidental)
};

// A note name at the start of `text`: a letter with an optional '#' or 'b'. German names read
// "H" as B and a bare "B" as B flat.
std::optional<NoteName> ReadNote(std::string_view text, bool german)
{
    if (text.empty())
        return std::nullopt;
    static constexpr std::array<int, 7> letters{9, 11, 0, 2, 4, 5, 7}; // A ... G
    int pc = 0;
    const char c = text[0];
    if (c >= 'A' && c <= 'G')
        pc = letters[std::size_t(c - 'A')];
    else if (german && c == 'H')
        pc = 11;
    else
        return std::nullopt;
    const bool germanB = german && c == 'B';
    if (germanB)
        pc = 10;
    const bool accidental = text.size() > 1 && (text[1] == '#' || text[1] == 'b');
    if (accidental)
        pc += text[1] == '#' ? 1 : (germanB ? 0 : -1); // German "Bb" is still B flat
    // The wrap covers both ends: "Cb" reads -1 and becomes 11, "B#" reads 12 and becomes 0; German
    // "B#" is 10+1, that is H.
    return NoteName{(pc + 12) % 12, accidental ? 2u : 1u};
}

// Also right for negatives: -1 gives 11, -14 gives 10.
int Mod12(int v) { return ((v % 12) + 12) % 12; }

// The first row of the key table, in table order, whose major or minor name reads (non-German) as
// that pitch class; null when none does.
const TTonleiter* RowOf(int pitchClass, bool minor)
{
    for (const TTonleiter& row : Tonleitern()) {
        const std::string& name = minor ? row.ChordMin : row.ChordMaj;
        if (auto n = ReadNote(name, false); n && n->PitchClass == pitchClass)
            return &row;
    }
    return nullptr;
}

bool IsMinorSuffix(std::string_view suffix)
{
    return !suffix.empty() && suffix[0] == 'm' && !suffix.starts_with("maj");
}

std::string Spelled(int pitchClass, bool flats) { return flats ? kFlatNames[pitchClass] : kSharpNames[pitchClass]; }

} // namespace

std::optional<std::string> TransposeKeyName(std::string_view key, int semitones)
{
    const auto root = ReadNote(key, false);
    if (!root)
        return std::nullopt;
    const std::string_view rest = key.substr(root->Length);
    // Only a bare root or a root plus "m" is a key; "Cm7" gives nullopt.
    if (!rest.empty() && rest != "m")
        return std::nullopt;
    const bool minor = rest == "m";
    const TTonleiter* row = RowOf(Mod12(root->PitchClass + semitones), minor);
    if (!row)
        return std::nullopt;
    return minor ? row->ChordMin : row->ChordMaj;
}

char KeySpellingPreference(std::string_view key)
{
    const auto root = ReadNote(key, false);
    if (!root)
        return '-';
    // Unlike TransposeKeyName, any suffix but "m" is read as major here instead of refused.
    const TTonleiter* row = RowOf(root->PitchClass, key.substr(root->Length) == "m");
    return row ? row->ScaleType : '-';
}

std::optional<std::string> KeyNameOfSignature(int sf, int mi)
{
    if (sf < -7 || sf > 7)
        return std::nullopt;
    // Each sharp is a fifth up; the major key's tonic is sf fifths from C.
    const TTonleiter* row = RowOf(Mod12(sf * 7), false);
    if (!row)
        return std::nullopt;
    // sf -3 gives Mod12(-21) = 3, E flat; sf 2 gives 14, that is 2, D. Any nonzero mi takes the
    // minor name of the same row.
    return mi ? row->ChordMin : row->ChordMaj;
}

std::vector<std::string> KeyNamesOfSignatures()
{
    std::vector<std::string> keys;
    for (int minor = 0; minor < 2; ++minor) {
        // Enharmonic signatures hit the same row (sf -5 and 7 both give pitch class 1), so the set
        // drops repeats and sorts the rest.
        std::set<std::string> names;
        for (int sf = -7; sf <= 7; ++sf)
            if (const auto name = KeyNameOfSignature(sf, minor))
                names.insert(*name);
        keys.insert(keys.end(), names.begin(), names.end());
    }
    return keys;
}

std::string TransposeChordName(std::string_view name, int semitones, const ChordSpelling& spelling)
{
    const auto root = ReadNote(name, spelling.UseGermanChords);
    if (!root)
        return std::string(name);
    std::string_view suffix = name.substr(root->Length);
    std::optional<NoteName> bass;
    const std::size_t slash = suffix.find('/');
    if (slash != std::string_view::npos) {
        // Only a bare note after the slash is a bass ("Cm/9" is a C9 written another way).
        const std::string_view after = suffix.substr(slash + 1);
        bass = ReadNote(after, spelling.UseGermanChords);
        // A bass must fill all the text after the first slash: "C/Bb" has one, while "Cm/9" and
        // "C/Bb7" keep their whole suffix.
        if (bass && bass->Length != after.size())
            bass.reset();
    }
    const int newRoot = Mod12(root->PitchClass + semitones);
    char preference = spelling.Preference;
    // With no fixed preference, the new root's key decides, minor when the suffix is minor; no row
    // gives '-', which writes sharps.
    if (preference != '#' && preference != 'b') {
        const TTonleiter* row = RowOf(newRoot, IsMinorSuffix(suffix));
        preference = row ? row->ScaleType : '-';
    }
    const bool flats = preference == 'b';
    std::string out = Spelled(newRoot, flats);
    // "Bb7/D" +2 with '#': root 10+2 = 0 gives "C", "7/" is copied, and bass 2+2 = 4 gives "E",
    // making "C7/E".
    if (bass) {
        out.append(suffix.substr(0, slash + 1));
        out += Spelled(Mod12(bass->PitchClass + semitones), flats);
    } else {
        out.append(suffix);
    }
    return spelling.UseGermanChords ? SpellChord(out, {flats, true}) : out;
}

namespace {

// A word of a chord line: its chord tokens (between bar marks and colons) move.
std::string TransposeWord(std::string_view word, int semitones, const ChordSpelling& spelling,
                          const ChordLineRules& rules)
{
    std::string out;
    std::size_t i = 0;
    while (i < word.size()) {
        if (word[i] == '|' || word[i] == ':') {
            out += word[i++];
            continue;
        }
        std::size_t end = i;
        while (end < word.size() && word[end] != '|' && word[end] != ':')
            ++end;
        const std::string_view token = word.substr(i, end - i);
        // Only tokens that CheckChordToken rates 1 move; separators and other tokens are copied.
        out += CheckChordToken(token, rules) == 1 ? TransposeChordName(token, semitones, spelling)
                                                  : std::string(token);
        i = end;
    }
    return out;
}

} // namespace

std::string TransposeChordLine(std::string_view line, int semitones, const ChordSpelling& spelling,
                               const ChordLineRules& rules)
{
    std::string out;
    std::size_t column = 0;   // characters written so far
    std::size_t original = 0; // characters of the original line passed so far
    std::size_t i = 0;
    bool first = true;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            ++original;
            continue;
        }
        std::size_t end = line.find(' ', i);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view word = line.substr(i, end - i);
        const std::string moved = TransposeWord(word, semitones, spelling, rules);
        // The word stays in its column unless the word before it grew into it.
        const std::size_t target = std::max(original, first ? column : column + 1);
        // "C G" +1 with sharps: "C#" ends at column 2, so G's target becomes 3 and one blank goes
        // in, giving "C# G#"; with three blanks before it, G keeps column 4.
        out.append(target - column, ' ');
        out += moved;
        column = target + Utf8Length(moved);
        original += Utf8Length(word);
        i = end;
        first = false;
    }
    if (original > column) // trailing blanks keep the line's length
        out.append(original - column, ' ');
    return out;
}

std::uint8_t TransposeXfTone(std::uint8_t tone, int semitones, bool flats)
{
    static constexpr std::array<int, 7> letterPitch{0, 2, 4, 5, 7, 9, 11};
    const int letter = tone & 0x0F;
    const int accidental = (tone >> 4) - 3;
    if (letter < 1 || letter > 7 || accidental < -3 || accidental > 3)
        return tone;
    const std::string name = Spelled(Mod12(letterPitch[std::size_t(letter - 1)] + accidental + semitones), flats);
    // 0x31, C natural, +1 with flats spells "Db": letter ('D'-'C'+7)%7+1 = 2, accidental -1 stored
    // as 2, giving 0x22. Double and triple accidentals come out as single ones.
    const int newLetter = (name[0] - 'C' + 7) % 7 + 1; // C=1 ... B=7
    const int newAccidental = name.size() == 1 ? 0 : (name[1] == '#' ? 1 : -1);
    return static_cast<std::uint8_t>(((newAccidental + 3) << 4) | newLetter);
}

} // namespace lv
