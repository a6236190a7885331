/*
 * Parses a plain-text demo description into a DemoDescription, or yields a one-line error that
 * names the source line. Read first sorts the trimmed lines into the header, the [tune] and
 * [chords] lists, and one list per [verse]. It then processes them in a fixed order: header
 * settings, then tune lines, then chord and verse lines. Note lengths need the ticks setting, and
 * chord and verse lines are checked against the tune line of the same index. Every Reader step
 * returns false after Fail has stored the message, and ReadDemoDescription passes that message on.
 */
#include "demo/DemoDescription.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "song/XfChords.h"

namespace lv {
namespace {

// ---------------------------------------------------------------------------------------------
// Text helpers

std::string_view Trim(std::string_view s)
{
    // Carriage returns count as blanks, so text with CRLF line ends reads the same.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Splits on spaces and tabs only; runs of them yield no empty words.
std::vector<std::string_view> Words(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<int> ToInt(std::string_view s)
{
    int value = 0;
    // The whole view must be the number: "12a", "" and "+3" give nullopt, while "-1" parses.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

// A trimmed line of the caller's text, valid only while that text lives, with its 1-based source
// line number; blank and comment lines are counted too.
struct TextLine {
    std::string_view Text;
    int SourceLine = 0;
};

// Notes of the chord types a block chord can be built for, in semitones above the root.
const std::vector<int>* Voicing(std::uint8_t xfType)
{
    static const std::vector<std::pair<std::uint8_t, std::vector<int>>> table = {
        {0, {0, 4, 7}},      {1, {0, 4, 7, 9}},   {2, {0, 4, 7, 11}},  {7, {0, 4, 8}},
        {8, {0, 3, 7}},      {9, {0, 3, 7, 9}},   {10, {0, 3, 7, 10}}, {11, {0, 3, 6, 10}},
        {15, {0, 3, 7, 11}}, {17, {0, 3, 6}},     {18, {0, 3, 6, 9}},  {19, {0, 4, 7, 10}},
        {20, {0, 5, 7, 10}}, {32, {0, 5, 7}},     {33, {0, 2, 7}},
    };
    // nullptr for any type without a voicing, and Chord rejects those types.
    for (const auto& [type, notes] : table)
        if (type == xfType)
            return &notes;
    return nullptr;
}

// A note letter with an optional "#" or "b" at the front of `text`: its semitones above C (-1
// for Cb up to 12 for B#) and its XF note byte (low nibble C 1 .. B 7, high nibble 2 flat,
// 3 natural, 4 sharp). Consumes what it read.
struct NoteName {
    int Semitone = 0;
    std::uint8_t Code = 0;
    // Adds 12 before the modulo, so Cb (-1) gives 11 and B# (12) gives 0.
    int PitchClass() const { return (Semitone + 12) % 12; }
};

std::optional<NoteName> ReadNoteName(std::string_view& text)
{
    static constexpr std::string_view letters = "CDEFGAB";
    static constexpr std::array<int, 7> semitones = {0, 2, 4, 5, 7, 9, 11};
    if (text.empty())
        return std::nullopt;
    const std::size_t letter = letters.find(text.front());
    if (letter == std::string_view::npos)
        return std::nullopt;
    // The letter's index 0..6 gives both values: "F#" is index 3, semitone 5+1=6, code 0x44; "Bb"
    // is index 6, semitone 10, code 0x27. The octave digits stay in text for the caller.
    NoteName name{semitones[letter], static_cast<std::uint8_t>(0x30 + letter + 1)};
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
        const bool sharp = text.front() == '#';
        name.Semitone += sharp ? 1 : -1;
        name.Code = static_cast<std::uint8_t>((sharp ? 0x40 : 0x20) + letter + 1);
        text.remove_prefix(1);
    }
    return name;
}

// Holds the message language and the error of the failing step; ReadDemoDescription makes a new
// Reader for each call.
class Reader {
public:
    explicit Reader(Language lang) : lang_(lang) {}

    // Fills d step by step, so on failure d may hold part of the description.
    bool Read(std::string_view text, DemoDescription& d)
    {
        std::vector<TextLine> header, tune, chords;
        std::vector<std::vector<TextLine>> verses;
        // Lines before any section header are settings. A repeated [tune] or [chords] appends to
        // the same list, while each [verse] starts a new verse.
        std::vector<TextLine>* section = &header;
        int number = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view raw = text.substr(0, end);
            // A last line without "\n" is taken whole and empties the text.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++number;
            const std::string_view line = Trim(raw);
            // Comments are whole lines that start with "#" after trimming.
            if (line.empty() || line.front() == '#')
                continue;
            if (line == "[tune]") {
                section = &tune;
            } else if (line == "[chords]") {
                section = &chords;
            } else if (line == "[verse]") {
                verses.emplace_back();
                section = &verses.back();
            } else if (line.front() == '[') {
                return Fail(number, Pick(lang_, "unbekannter Abschnitt ", "unknown section ") + Quoted(line));
            } else {
                section->push_back({line, number});
            }
        }
        // Settings are applied in file order, so a repeated setting keeps its last value.
        for (const TextLine& l : header)
            if (!Setting(l, d))
                return false;
        // Checked once all settings are read, as they may come in any order.
        for (const TextLine& l : header) {
            const std::string_view name = Trim(l.Text.substr(0, l.Text.find(':')));
            // For example, upbeat 4 in 4/4 fails and upbeat 3 passes.
            if (name == "upbeat" && d.Upbeat >= d.Numerator)
                return BadValue(l, name);
            // A whole note, Ticks*4, must divide by the denominator so that a beat is whole ticks:
            // ticks 25 with time 3/8 gives 100 % 8 = 4 and fails.
            if ((name == "ticks" || name == "time") && d.Ticks * 4 % d.Denominator != 0)
                return BadValue(l, name);
        }
        // Reported at the last line number, as no single line is at fault.
        if (tune.empty())
            return Fail(number, Pick(lang_, "Die Beschreibung hat keine Melodie ([tune]).",
                                     "The description has no tune ([tune])."));
        if (verses.empty())
            return Fail(number, Pick(lang_, "Die Beschreibung hat keine Strophe ([verse]).",
                                     "The description has no verse ([verse])."));
        for (const TextLine& l : tune)
            if (!TuneLineOf(l, d))
                return false;
        // With one verse the tune may end mid-bar; more verses need whole bars.
        if (verses.size() > 1 && d.TuneLength() % d.Bar() != 0)
            return Fail(tune.back().SourceLine,
                        Pick(lang_, "Für mehrere Strophen muss die Melodie ganze Takte dauern.",
                             "For several verses the tune must last whole bars."));
        // Chord line i belongs to tune line i, which ChordLineOf then measures.
        if (chords.size() != tune.size())
            return Fail(chords.empty() ? number : chords.back().SourceLine,
                        Pick(lang_, "[chords] braucht eine Zeile je Melodiezeile.",
                             "[chords] needs one line for each line of the tune."));
        for (std::size_t i = 0; i < chords.size(); ++i)
            if (!ChordLineOf(chords[i], d.Tune[i], d))
                return false;
        // Each verse needs one line per tune line, and line i is matched to the sounding notes of
        // tune line i.
        for (const std::vector<TextLine>& verse : verses) {
            if (verse.size() != tune.size())
                return Fail(verse.empty() ? number : verse.front().SourceLine,
                            Pick(lang_, "Eine Strophe braucht eine Zeile je Melodiezeile.",
                                 "A verse needs one line for each line of the tune."));
            d.Verses.emplace_back();
            for (std::size_t i = 0; i < verse.size(); ++i)
                if (!VerseLineOf(verse[i], d.Tune[i], d.Verses.back()))
                    return false;
        }
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    // Always returns false, so callers can write return Fail(...). The message starts with "Line
    // N: " in the chosen language.
    bool Fail(int line, const std::string& message)
    {
        error_ = Pick(lang_, "Zeile ", "Line ") + std::to_string(line) + ": " + message;
        return false;
    }

    bool BadValue(const TextLine& l, std::string_view name)
    {
        return Fail(l.SourceLine, Pick(lang_, "ungültiger Wert für ", "invalid value for ") + Quoted(name));
    }

    // Both bounds are inclusive: ticks 24 and 3840 pass, 23 fails.
    bool Number(const TextLine& l, std::string_view name, std::string_view value, int low, int high,
                int& out)
    {
        const std::optional<int> n = ToInt(value);
        if (!n || *n < low || *n > high)
            return BadValue(l, name);
        out = *n;
        return true;
    }

    bool Setting(const TextLine& l, DemoDescription& d)
    {
        // Only the first colon splits, so "title: A: B" keeps "A: B" as the title.
        const std::size_t colon = l.Text.find(':');
        if (colon == std::string_view::npos)
            return Fail(l.SourceLine, Pick(lang_, "erwartet \"Name: Wert\"", "expected \"name: value\""));
        const std::string_view name = Trim(l.Text.substr(0, colon));
        const std::string_view value = Trim(l.Text.substr(colon + 1));
        if (name == "title") {
            d.Title = value;
        } else if (name == "credit") {
            d.Credit = value;
        } else if (name == "ticks") {
            return Number(l, name, value, 24, 3840, d.Ticks);
        } else if (name == "tempo") {
            return Number(l, name, value, 20, 400, d.Bpm);
        } else if (name == "time") {
            // Both halves must be numbers: "3" alone has no denominator and fails. Numerators run
            // 1..16, and denominators must be 1, 2, 4, 8 or 16.
            const std::size_t slash = value.find('/');
            const std::optional<int> n = ToInt(value.substr(0, slash));
            const std::optional<int> den =
                slash == std::string_view::npos ? std::nullopt : ToInt(value.substr(slash + 1));
            if (!n || !den || *n < 1 || *n > 16 ||
                (*den != 1 && *den != 2 && *den != 4 && *den != 8 && *den != 16))
                return BadValue(l, name);
            d.Numerator = *n;
            d.Denominator = *den;
        } else if (name == "key") {
            return Key(l, value, d);
        } else if (name == "upbeat") {
            return Number(l, name, value, 0, 15, d.Upbeat);
        } else if (name == "melody-program") {
            return Number(l, name, value, 0, 127, d.MelodyProgram);
        } else if (name == "piano-program") {
            return Number(l, name, value, 0, 127, d.PianoProgram);
        } else if (name == "bass-program") {
            return Number(l, name, value, 0, 127, d.BassProgram);
        } else if (name == "piano") {
            if (value != "beats" && value != "bar")
                return BadValue(l, name);
            d.Piano = value == "bar" ? PianoStyle::Bar : PianoStyle::Beats;
        } else if (name == "bass") {
            if (value != "root" && value != "root-fifth")
                return BadValue(l, name);
            d.Bass = value == "root" ? BassStyle::Root : BassStyle::RootFifth;
        } else if (name == "drums") {
            if (value != "kick-hat" && value != "none")
                return BadValue(l, name);
            d.Drums = value == "none" ? DrumStyle::None : DrumStyle::KickHat;
        } else {
            return Fail(l.SourceLine, Pick(lang_, "unbekannte Einstellung ", "unknown setting ") + Quoted(name));
        }
        // Reached only by the settings that do not return on their own: title, credit, time,
        // piano, bass and drums.
        return true;
    }

    // "G", "Bb", "Em", "F#m": the number of sharps (negative: flats) and major or minor.
    bool Key(const TextLine& l, std::string_view value, DemoDescription& d)
    {
        static constexpr std::array<std::string_view, 15> majors = {
            "Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C", "G", "D", "A", "E", "B", "F#", "C#"};
        static constexpr std::array<std::string_view, 15> minors = {
            "Abm", "Ebm", "Bbm", "Fm", "Cm", "Gm", "Dm", "Am", "Em", "Bm", "F#m", "C#m", "G#m", "D#m", "A#m"};
        // The two lists are parallel, and the index minus 7 gives the sharps: "C" and "Am" at 7
        // give 0, "Bb" at 5 gives -2, and "F#m" at 10 gives 3 with KeyMinor set.
        for (int i = 0; i < 15; ++i) {
            if (value == majors[i] || value == minors[i]) {
                d.KeySharps = i - 7;
                d.KeyMinor = value == minors[i];
                return true;
            }
        }
        return BadValue(l, "key");
    }

    // "D4/q", "G4/h.~", "r/e": pitch, length, dot, tie.
    bool Note(const TextLine& l, std::string_view token, const DemoDescription& d, int& pitch,
              std::int32_t& length, bool& tie)
    {
        const auto bad = [&] {
            return Fail(l.SourceLine, Pick(lang_, "Note nicht lesbar: ", "cannot read the note ") + Quoted(token));
        };
        // The part before "/" is the pitch or "r", and the part after it is the length.
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos)
            return bad();
        std::string_view p = token.substr(0, slash);
        std::string_view len = token.substr(slash + 1);
        if (p == "r") {
            pitch = -1;
        } else {
            const auto name = ReadNoteName(p);
            const std::optional<int> octave = ToInt(p);
            if (!name || !octave || *octave < -1 || *octave > 9)
                return bad();
            // Octave -1 starts at 0: "D4" is 12*5+2 = 62. "Cb-1" gives -1 and "G#9" gives 128, and
            // both are rejected.
            pitch = 12 * (*octave + 1) + name->Semitone;
            if (pitch < 0 || pitch > 127)
                return bad();
        }
        // The tie mark must come last, with the dot before it: "h.~" reads, "h~." does not.
        tie = !len.empty() && len.back() == '~';
        if (tie)
            len.remove_suffix(1);
        const bool dotted = !len.empty() && len.back() == '.';
        if (dotted)
            len.remove_suffix(1);
        static constexpr std::string_view kinds = "whqes";
        // Lengths in 1/32 of a quarter note, so a dotted sixteenth is whole too.
        static constexpr std::array<int, 5> plain = {128, 64, 32, 16, 8};
        const std::size_t kind = len.size() == 1 ? kinds.find(len.front()) : std::string_view::npos;
        if (kind == std::string_view::npos)
            return bad();
        // Dotting multiplies by 3/2: a dotted quarter is 48 units and a dotted sixteenth is 12.
        const std::int32_t units = plain[kind] * (dotted ? 3 : 2) / 2;
        // The tick length must be whole: ticks 96 with an eighth (16 units) gives 1536 % 32 = 0,
        // while ticks 25 gives 400 % 32 = 16 and fails.
        if (d.Ticks * units % 32 != 0)
            return Fail(l.SourceLine, Pick(lang_, "Die Länge passt nicht in ganze Ticks: ",
                                           "The length does not come out in whole ticks: ") +
                                          Quoted(token));
        // For example, ticks 96 and a dotted eighth (24 units) give 96*24/32 = 72 ticks.
        length = d.Ticks * units / 32;
        // A rest cannot carry a tie.
        if (tie && pitch < 0)
            return bad();
        return true;
    }

    bool TuneLineOf(const TextLine& l, DemoDescription& d)
    {
        TuneLine line;
        line.SourceLine = l.SourceLine;
        // Times run on from the previous tune line's End, so they count from the start of the
        // tune.
        line.Start = line.End = d.Tune.empty() ? 0 : d.Tune.back().End;
        bool tied = false;
        for (std::string_view token : Words(l.Text)) {
            if (token == "|") {
                // A bar line takes no time; it only checks that the position, shifted by
                // TuneStart, is a multiple of Bar.
                if ((d.TuneStart() + line.End) % d.Bar() != 0)
                    return Fail(l.SourceLine, Pick(lang_, "Der Taktstrich fällt nicht auf einen Taktanfang.",
                                                   "The bar line does not fall on the start of a bar."));
                continue;
            }
            int pitch = -1;
            std::int32_t length = 0;
            bool tie = false;
            if (!Note(l, token, d, pitch, length, tie))
                return false;
            // The note after a tie merges into the tied note. A rest or a different pitch fails,
            // since a rest's -1 never equals a note's pitch.
            if (tied) {
                if (pitch != line.Notes.back().Pitch)
                    return Fail(l.SourceLine, Pick(lang_, "Ein Haltebogen verbindet zwei verschiedene Noten.",
                                                   "A tie joins two different notes."));
                line.Notes.back().Length += length;
            } else {
                // Rests are stored too, with pitch -1; VerseLineOf counts only notes with pitch >=
                // 0.
                line.Notes.push_back({pitch, line.End, length});
            }
            line.End += length;
            tied = tie;
        }
        // Ties never cross tune lines.
        if (tied)
            return Fail(l.SourceLine, Pick(lang_, "Der Haltebogen am Zeilenende führt zu keiner Note.",
                                           "The tie at the end of the line leads to no note."));
        // Only possible when every token was a bar line.
        if (line.Notes.empty())
            return Fail(l.SourceLine, Pick(lang_, "Die Melodiezeile hat keine Noten.", "The tune line has no notes."));
        d.Tune.push_back(std::move(line));
        return true;
    }

    // "G", "F#m7", "C/E": an XF chord with a block-chord voicing.
    bool Chord(const TextLine& l, std::string_view token, BarChord& chord)
    {
        const auto bad = [&] {
            return Fail(l.SourceLine, Pick(lang_, "unbekannter Akkord ", "unknown chord ") + Quoted(token));
        };
        std::string_view rest = token;
        const std::size_t slash = rest.find('/');
        // Only the first "/" splits; "C/" leaves an empty bass, which fails below.
        std::string_view bass = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        rest = rest.substr(0, slash);
        const auto root = ReadNoteName(rest);
        if (!root)
            return bad();
        std::optional<std::uint8_t> type;
        // The rest after the root must equal one type's text exactly. The first matching type
        // number wins, and a null text never matches.
        for (int t = 0; t < 128 && !type; ++t) {
            const char* text = XFChordTypeText(static_cast<std::uint8_t>(t));
            if (text && rest == text)
                type = static_cast<std::uint8_t>(t);
        }
        if (!type || !(chord.Intervals = Voicing(*type)))
            return bad();
        chord.RootClass = root->PitchClass();
        // Without a bass both bass bytes stay 0x7F; with one they become the bass note code and 0.
        chord.Xf = {root->Code, *type, 0x7F, 0x7F};
        if (slash != std::string_view::npos) {
            const auto bassNote = ReadNoteName(bass);
            // The bass must be a bare note name: "C/E7" leaves "7" unread and fails.
            if (!bassNote || !bass.empty())
                return bad();
            chord.BassClass = bassNote->PitchClass();
            chord.Xf[2] = bassNote->Code;
            chord.Xf[3] = 0;
        }
        return true;
    }

    bool ChordLineOf(const TextLine& l, const TuneLine& tuneLine, DemoDescription& d)
    {
        std::vector<BarChord> bars;
        std::string_view text = l.Text;
        while (true) {
            // Cells are split at "|" and each must hold exactly one word, so "G | | C" or a
            // trailing "|" fails on the empty cell.
            const std::size_t bar = text.find('|');
            const std::vector<std::string_view> cell = Words(text.substr(0, bar));
            if (cell.size() != 1)
                return Fail(l.SourceLine, Pick(lang_, "Je Takt genau ein Akkord, getrennt durch \"|\".",
                                               "Exactly one chord per bar, separated by \"|\"."));
            bars.emplace_back();
            if (!Chord(l, cell.front(), bars.back()))
                return false;
            if (bar == std::string_view::npos)
                break;
            text.remove_prefix(bar + 1);
        }
        const std::int32_t from = d.TuneStart() + tuneLine.Start;
        const std::int32_t to = d.TuneStart() + tuneLine.End;
        // A line owns the bars whose start lies in [from, to). With Bar 384, a line over 768..960
        // has firstBar 2 and endBar 3, so it takes one chord; the next line, starting at 960,
        // begins with bar 3.
        const std::int32_t firstBar = (from + d.Bar() - 1) / d.Bar();
        const std::int32_t endBar = (to + d.Bar() - 1) / d.Bar();
        if (static_cast<std::int32_t>(bars.size()) != endBar - firstBar)
            return Fail(l.SourceLine,
                        std::to_string(bars.size()) + Pick(lang_, " Akkorde für ", " chords for ") +
                            std::to_string(endBar - firstBar) +
                            Pick(lang_, " Takte der Melodiezeile", " bars of the tune line"));
        d.Chords.push_back(std::move(bars));
        return true;
    }

    bool VerseLineOf(const TextLine& l, const TuneLine& tuneLine,
                     std::vector<std::vector<std::string>>& verse)
    {
        const std::vector<std::string_view> tokens = Words(l.Text);
        // Rests get no syllable: only notes with pitch >= 0 are counted.
        const std::size_t notes = static_cast<std::size_t>(std::count_if(
            tuneLine.Notes.begin(), tuneLine.Notes.end(), [](const TuneNote& n) { return n.Pitch >= 0; }));
        if (tokens.size() != notes)
            return Fail(l.SourceLine, std::to_string(tokens.size()) + Pick(lang_, " Silben für ", " syllables for ") +
                                          std::to_string(notes) + Pick(lang_, " Noten", " notes"));
        // A line may not begin with "_", end on a syllable ending in "-", or hold a lone "-".
        if (tokens.front() == "_" || tokens.back().back() == '-' ||
            std::any_of(tokens.begin(), tokens.end(), [](std::string_view t) { return t == "-"; }))
            return Fail(l.SourceLine, Pick(lang_, "Eine Zeile beginnt mit einer Silbe und endet mit einem ganzen Wort.",
                                           "A line starts with a syllable and ends with a whole word."));
        // Copies the words into strings, as the views point into the caller's text.
        verse.emplace_back(tokens.begin(), tokens.end());
        return true;
    }

    Language lang_;
    // Set by Fail and read through Error once Read has returned false.
    std::string error_;
};

} // namespace

// An empty string means success; otherwise the error text is returned, and out may be partly
// filled.
std::string ReadDemoDescription(std::string_view text, Language lang, DemoDescription& out)
{
    Reader reader(lang);
    return reader.Read(text, out) ? std::string() : reader.Error();
}

} // namespace lv
