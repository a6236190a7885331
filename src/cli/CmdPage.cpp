// Commands about the lyrics page: page, chordline.
#include "CliCommon.h"
#include "lyrics/ChordLines.h"

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;

// --german and --chord-text WORD... as the options dialog would set them.
struct ChordTextOptions {
    bool german = false;
    std::vector<std::string> words;
    CLI::Option* wordsOption = nullptr;

    void Add(CLI::App* cmd)
    {
        cmd->add_flag("--german", german, "German chord names (H for B, B for B flat)");
        wordsOption = cmd->add_option("--chord-text", words,
                                      "Replaces the chord-text words (repeatable; \"\" alone for none)")
                          ->allow_extra_args(false)
                          ->take_all();
    }

    lv::ChordLineRules Rules() const
    {
        lv::ChordLineRules rules = lv::DefaultChordLineRules();
        rules.UseGermanChords = german;
        if (wordsOption && wordsOption->count() > 0) {
            rules.ChordTextArray.clear();
            for (const std::string& w : words)
                if (!w.empty())
                    rules.ChordTextArray.push_back(w);
        }
        return rules;
    }
};

void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("page", "Print the lyrics page as the text view shows it");
        auto file = std::make_shared<std::string>();
        auto asJson = std::make_shared<bool>(false);
        auto opts = std::make_shared<ChordTextOptions>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        cmd->add_flag("--json", *asJson, "Print the syllables and the page as JSON");
        opts->Add(cmd);
        cmd->callback([&ctx, file, asJson, opts] {
            auto doc = MakeDocument(ctx);
            const lv::ChordLineRules rules = opts->Rules();
            doc->Settings().UseGermanChords = rules.UseGermanChords;
            doc->Settings().ChordTextArray = rules.ChordTextArray;
            doc->Open(*file);
            if (!*asJson) {
                std::cout << doc->PageText();
                return;
            }
            const lv::Song& song = doc->GetSong();
            json syllables = json::array();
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
        auto opts = std::make_shared<ChordTextOptions>();
        opts->Add(cmd);
        cmd->add_option("TEXT", *text, "The line")->required();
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
