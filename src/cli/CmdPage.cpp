// Commands about the lyrics page: page, chordline.
#include "CliImport.h"
#include "lyrics/ChordLines.h"

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;

// Both commands share the ChordTextArgs options. page opens a file with them, while chordline
// applies them to a line of text only.
void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("page", "Print the lyrics page as the text view shows it");
        auto file = std::make_shared<std::string>();
        auto asJson = std::make_shared<bool>(false);
        auto opts = std::make_shared<ChordTextArgs>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        cmd->add_flag("--json", *asJson, "Print the syllables and the page as JSON");
        opts->Add(cmd);
        cmd->callback([&ctx, file, asJson, opts] {
            // The rules from the options are passed in when the file is opened, so the page text
            // already reflects them.
            auto doc = OpenWithRules(ctx, *file, *opts);
            if (!*asJson) {
                std::cout << doc->PageText();
                return;
            }
            const lv::Song& song = doc->GetSong();
            json syllables = json::array();
            // Lists the first HyphenArrayElements entries of HyphenArray; the count field repeats
            // that same number.
            for (std::int32_t i = 0; i < song.HyphenArrayElements; ++i) {
                const lv::THyphens& h = song.HyphenArray[i];
                syllables.push_back({{"text", h.Text}, {"position", h.SongPosition}, {"mtc", h.MTC},
                                     {"undo", h.UndoSongPosition}});
            }
            PrintJson(json{{"syllables", std::move(syllables)},
                           {"count", song.HyphenArrayElements},
                           {"beatGrid", doc->BeatGrid()},
                           {"lineSynchronised", doc->LineSynchronised()},
                           {"lyricsChordsPresent", doc->LyricsChordsPresent()},
                           {"lyricsChordsNormal", doc->LyricsChordsNormal()},
                           {"page", doc->PageText()}});
        });
    }
    {
        auto* cmd = app.add_subcommand("chordline", "Count the chords of a text line (JSON)");
        auto text = std::make_shared<std::string>();
        auto opts = std::make_shared<ChordTextArgs>();
        opts->Add(cmd);
        cmd->add_option("TEXT", *text, "The line")->required();
        // Opens no file, so ctx is not captured. The rules are built once and used both to count
        // tokens and to decide whether the line is a chord line.
        cmd->callback([text, opts] {
            const lv::ChordLineRules rules = opts->Rules();
            PrintJson(json{{"tokens", lv::CountChordTokens(*text, rules)},
                           {"chordLine", lv::IsChordLine(*text, rules)}});
        });
    }
}

const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
