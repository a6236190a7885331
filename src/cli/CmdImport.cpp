// Commands of the chord import: analyse (the per-channel chord counts the import dialog shows)
// and chords (the import as the dialog runs it after "Importieren", printing the page).
#include <algorithm>
#include <sstream>

#include "CliCommon.h"
#include "chords/ImportSession.h"
#include "chords/ImportXF.h"
#include "lyrics/ChordLines.h"
#include "lyrics/HyphenArray.h"

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;

json AnalyseJson(const lv::Song& song, const lv::ImportDialogState& state)
{
    json channels = json::array();
    for (int j = 0; j < 16; ++j)
        channels.push_back({{"channel", j + 1},
                            {"count", state.ChordsOnChannel[j].Count},
                            {"coverage", state.ChordsOnChannel[j].Coverage},
                            {"caption", state.ChannelCaptions[j]}});
    return {{"bassChannel", state.BassChannel >= 0 ? state.BassChannel + 1 : -1},
            {"xfAvailable", state.XFAvailable},
            {"xfCount", lv::XFChordsAvailable(song) ? song.XF_ChordsArrElm : 0},
            {"channels", std::move(channels)}};
}

// "1,3,5" or "all" as channel boxes; channels count from 1.
bool ParseChannels(const std::string& text, std::array<bool, 16>& boxes)
{
    boxes.fill(false);
    if (text == "all") {
        boxes.fill(true);
        return true;
    }
    std::stringstream in(text);
    std::string item;
    bool any = false;
    while (std::getline(in, item, ',')) {
        int n = 0;
        try {
            std::size_t used = 0;
            n = std::stoi(item, &used);
            if (used != item.size())
                return false;
        } catch (const std::exception&) {
            return false;
        }
        if (n < 1 || n > 16)
            return false;
        boxes[n - 1] = true;
        any = true;
    }
    return any;
}

struct ChordsArgs {
    std::string file;
    std::string from;
    std::string channels = "all";
    int bass = 0; // 0: as the dialog presets it
    bool flat = false, sharp = false, german = false, asJson = false;
    std::optional<int> offset;
    std::vector<std::string> chordText;
};

void RunChords(const CliContext& ctx, const ChordsArgs& args)
{
    const lv::Language lang = ctx.Lang();
    auto doc = OpenDocument(ctx, args.file);
    lv::Song& song = doc->GetSong();
    if (doc->LyricsChordsPresent()) {
        std::cerr << lv::LyricsHaveChordsMessage(lang) << '\n';
        ExitCode() = 3;
        return;
    }
    lv::ImportDialogState state;
    lv::PrepareImportDialog(song, state, lang);
    lv::ImportOptions& options = state.Options;
    if (args.from == "xf") {
        if (!state.XFAvailable) {
            std::cerr << lv::Pick(lang, "Dieses Midifile hat keine XF-Akkorde.",
                                  "This midifile has no XF chords.")
                      << '\n';
            ExitCode() = 3;
            return;
        }
        lv::SelectXFSource(state);
    } else {
        lv::SelectMidiSource(state);
    }
    ParseChannels(args.channels, options.Channels);
    if (args.bass > 0)
        options.BassChannel = args.bass - 1;
    if (args.flat)
        lv::ClickFlat(options);
    if (args.sharp)
        lv::ClickSharp(options);
    if (args.offset)
        options.Offset = std::clamp(*args.offset, 0, 1000);

    lv::ImportSettings settings;
    settings.UseGermanChords = args.german || doc->Settings().UseGermanChords;
    settings.ChordTextArray = !args.chordText.empty() ? args.chordText
                              : !doc->Settings().ChordTextArray.empty()
                                  ? doc->Settings().ChordTextArray
                                  : lv::DefaultChordTextWords();

    const lv::ImportRun run = lv::RunImport(song, state, settings, lang);
    if (!run.Message.empty()) {
        std::cerr << run.Message << '\n';
        ExitCode() = 3;
    }
    if (run.Status == lv::ImportStatus::NoChannelSelected)
        return;

    if (!args.asJson) {
        std::cout << lv::PageDisplayText(song);
        return;
    }
    json chords = json::array();
    for (const lv::THyphenArr& c : state.ChordsArray)
        chords.push_back({{"position", c.SongPosition}, {"name", c.Chord}});
    json keyBytes = json::array();
    if (const lv::TypMidiEvent* key = song.KeySign())
        for (unsigned char b : key->Meta)
            keyBytes.push_back(b);
    const bool detected = state.Key.has_value();
    PrintJson(json{{"key", detected ? json(state.Key->KeySignature) : json(nullptr)},
               {"keyType", detected ? json(std::string(1, state.Key->KeySignType)) : json(nullptr)},
               {"keySignature", std::move(keyBytes)},
               {"message", run.Message.empty() ? state.Message : run.Message},
               {"chords", std::move(chords)},
               {"page", lv::PageDisplayText(song)}});
}

void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("analyse", "Chords per MIDI channel, as the import dialog shows them (JSON)");
        auto file = std::make_shared<std::string>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        cmd->callback([&ctx, file] {
            auto doc = OpenDocument(ctx, *file);
            lv::ImportDialogState state;
            lv::PrepareImportDialog(doc->GetSong(), state, ctx.Lang());
            PrintJson(AnalyseJson(doc->GetSong(), state));
        });
    }
    {
        auto* cmd = app.add_subcommand("chords", "Import chords into the page and print it");
        auto args = std::make_shared<ChordsArgs>();
        cmd->add_option("FILE", args->file, "MIDI file")->required();
        cmd->add_option("--from", args->from, "Source of the chords")
            ->required()
            ->check(CLI::IsMember({"xf", "midi"}));
        cmd->add_option("--channels", args->channels,
                        "Channels to analyse, 1-16 separated by commas, or all")
            ->capture_default_str()
            ->check([](const std::string& s) {
                std::array<bool, 16> boxes;
                return ParseChannels(s, boxes) ? std::string() : std::string("a list of channels 1-16 or all");
            });
        cmd->add_option("--bass", args->bass, "Bass channel (1-16); default as the dialog presets it")
            ->check(CLI::Range(1, 16));
        auto* flat = cmd->add_flag("--flat", args->flat, "Spell with flats (before the key detection)");
        cmd->add_flag("--sharp", args->sharp, "Spell with sharps (before the key detection)")->excludes(flat);
        cmd->add_flag("--german", args->german, "German chord names (B flat \"B\", B \"H\")");
        cmd->add_option("--offset", args->offset,
                        "Ticks the chords come early; default 0 for MIDI, the estimate for XF")
            ->check(CLI::Range(0, 1000));
        cmd->add_option("--chord-text", args->chordText, "A chord-text word (repeatable)");
        cmd->add_flag("--json", args->asJson, "Print key, chords and page as JSON");
        cmd->callback([&ctx, args] { RunChords(ctx, *args); });
    }
}

RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
