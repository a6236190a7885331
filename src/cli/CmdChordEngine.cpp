// Commands of the chord engine: recognise the chord of some notes, and the size of the lookup table.
//
//   lyravane-cli recognise NOTE...      NOTE: a MIDI note number 0 ... 127, or a note name with an
//                                       octave, C4 = 60 (C-1 = 0, G9 = 127): C4, Eb3, F#2, bb1.
//                                       Prints {name, root, type, bass, pattern}: root and type are
//                                       the XF code bytes (-1 and an empty name when no chord was
//                                       found), pattern the 48 characters the recogniser worked on
//                                       last ("" when it stopped before it had one).
//   lyravane-cli chordtable --count     the number of rows of the lookup table
#include <cctype>
#include <optional>
#include <string_view>

#include "CliCommon.h"
#include "chords/ChordRecogniser.h"

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;

std::optional<int> ParseInt(std::string_view s)
{
    if (s.empty() || s.size() > 4)
        return std::nullopt;
    bool negative = false;
    if (s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
        if (s.empty())
            return std::nullopt;
    }
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// A MIDI note number, or a letter, an optional "#" or "b", and an octave (C4 = 60).
std::optional<int> ParseNote(std::string_view s)
{
    std::optional<int> note;
    if (!s.empty() && (std::isdigit(static_cast<unsigned char>(s.front())))) {
        note = ParseInt(s);
    } else if (!s.empty()) {
        static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s.front())));
        if (letter < 'A' || letter > 'G')
            return std::nullopt;
        int pc = kLetters[letter - 'A'];
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '#' || s.front() == 'b')) {
            pc += s.front() == '#' ? 1 : -1;
            s.remove_prefix(1);
        }
        if (const std::optional<int> octave = ParseInt(s))
            note = (*octave + 1) * 12 + pc;
    }
    if (!note || *note < 0 || *note > 127)
        return std::nullopt;
    return note;
}

json Recognise(const std::vector<std::string>& notes)
{
    lv::TChord chord;
    chord.Topology.assign(128, '0');
    for (const std::string& n : notes)
        chord.Topology[static_cast<std::size_t>(*ParseNote(n))] = '1';
    std::string pattern;
    lv::FindChord(chord, pattern);
    const bool found = chord.Found();
    return {{"name", chord.Name},
            {"root", found ? static_cast<unsigned char>(chord.Code[0]) : -1},
            {"type", found ? static_cast<unsigned char>(chord.Code[1]) : -1},
            {"bass", chord.Bass},
            {"pattern", pattern}};
}

void Register(CLI::App& app, CliContext&)
{
    {
        auto* cmd = app.add_subcommand(
            "recognise", "Name the chord of the notes (JSON: name, root and type codes, bass, pattern)");
        auto notes = std::make_shared<std::vector<std::string>>();
        cmd->add_option("NOTE", *notes, "MIDI note number 0-127, or a note name with octave (C4 = 60, Eb3, F#2)")
            ->required()
            ->check(CLI::Validator(
                [](std::string& s) { return ParseNote(s) ? std::string() : "not a note: " + s; }, "NOTE"));
        cmd->callback([notes] { PrintJson(Recognise(*notes)); });
    }
    {
        auto* cmd = app.add_subcommand("chordtable", "Facts about the chord lookup table");
        auto count = std::make_shared<bool>(false);
        cmd->add_flag("--count", *count, "Print the number of rows")->required();
        cmd->callback([] { std::cout << lv::ChordsRecTable().ChordsRecCount << '\n'; });
    }
}

const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
