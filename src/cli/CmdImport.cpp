// Commands of the chord import: analyse (the per-channel chord counts the import dialog shows)
// and chords (the import as the dialog runs it after "Importieren", printing the page).
#include "CliImport.h"
#include "chordimport/ImportSession.h"
#include "chordimport/ImportXF.h"
#include "lyrics/ChordLines.h"
#include "lyrics/HyphenArray.h"
#include "melody/MelodyDetection.h"

#include <cmath>

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;

// Builds one entry for each of the 16 MIDI channels, numbered 1 to 16 in the output. Each entry's
// count and coverage come from whatever list ListedChords returns for that channel.
json AnalyseJson(const lv::Song& song, const lv::ImportDialogState& state)
{
    json channels = json::array();
    for (int j = 0; j < 16; ++j) {
        const lv::TChordsOnChannel& listed = lv::ListedChords(state, j);
        json channel = {{"channel", j + 1},
                        {"count", listed.Count},
                        {"coverage", listed.Coverage},
                        {"caption", state.ChannelCaptions[j]}};
        // This compares addresses, not contents. The flag is set only when ListedChords returned
        // an object other than the channel's own ChordsOnChannel entry.
        if (&listed != &state.ChordsOnChannel[j])
            channel["brokenChords"] = true; // counted from broken chords
        channels.push_back(std::move(channel));
    }
    // A negative BassChannel means no bass channel and prints as -1; otherwise the 0-based index
    // becomes 1-based, so 2 prints as 3. xfCount is 0 unless XFChordsAvailable accepts the song.
    return {{"bassChannel", state.BassChannel >= 0 ? state.BassChannel + 1 : -1},
            {"xfAvailable", state.XFAvailable},
            {"xfCount", lv::XFChordsAvailable(song) ? song.XF_ChordsArrElm : 0},
            {"channels", std::move(channels)}};
}

// The document is opened with the chord-line rules from args. If the outcome says not to proceed,
// nothing is printed. The transposition is set before the song and page text are read, so both the
// text and the JSON output are taken after it.
void RunChords(const CliContext& ctx, const std::string& file, const ImportArgs& args, int transpose, bool asJson)
{
    auto doc = OpenWithRules(ctx, file, args.text);
    const ImportOutcome outcome = RunImportIfAsked(ctx, *doc, args);
    if (!outcome.proceed)
        return;
    doc->SetTransposition(transpose);
    const lv::Song& song = doc->GetSong();
    if (!asJson) {
        std::cout << lv::PageDisplayText(song);
        return;
    }
    const lv::ImportDialogState& state = doc->ImportState();
    json chords = json::array();
    // The chord list is read from the import dialog state left behind by the import, not from the
    // song itself.
    for (const lv::THyphenArr& c : state.ChordsArray)
        chords.push_back({{"position", c.SongPosition}, {"name", c.Chord}});
    json keyBytes = json::array();
    // When KeySign returns null the array stays empty; otherwise each byte of the key event's Meta
    // data is listed as a number.
    if (const lv::TypMidiEvent* key = song.KeySign())
        for (unsigned char b : key->Meta)
            keyBytes.push_back(b);
    // key and keyType are null together when the state holds no detected key. keyType is the one
    // type character turned into a string.
    const bool detected = state.Key.has_value();
    PrintJson(json{{"key", detected ? json(state.Key->KeySignature) : json(nullptr)},
                   {"keyType", detected ? json(std::string(1, state.Key->KeySignType)) : json(nullptr)},
                   {"keySignature", std::move(keyBytes)},
                   {"shownKey", doc->ShownKey()},
                   {"message", outcome.message.empty() ? state.Message : outcome.message},
                   {"chords", std::move(chords)},
                   {"page", lv::PageDisplayText(song)}});
}

void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("analyse", "Chords per MIDI channel, as the import dialog shows them, and the melody channel (JSON)");
        auto file = std::make_shared<std::string>();
        auto broken = std::make_shared<BrokenChordsArgs>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        broken->Add(cmd);
        // Prepares the dialog state and then sets BrokenChords. The channel captions are updated
        // only after that, so they are computed with the option already set. The melody fields are
        // added to the analysis object after it is built.
        cmd->callback([&ctx, file, broken] {
            auto doc = OpenDocument(ctx, *file);
            lv::ImportDialogState state;
            lv::PrepareImportDialog(doc->GetSong(), state, ctx.Lang());
            state.Options.BrokenChords = broken->On();
            lv::UpdateChannelCaptions(doc->GetSong(), state);
            json out = AnalyseJson(doc->GetSong(), state);
            const lv::MelodyGuess melody = lv::DetectMelody(doc->GetSong());
            out["melodyChannel"] = melody.Channel ? json(*melody.Channel) : json(nullptr);
            // Rounds the confidence to two decimals: 0.876 becomes 87.6, rounds to 88, and divides
            // back to 0.88.
            out["melodyConfidence"] = std::round(melody.Confidence * 100.0) / 100.0;
            PrintJson(out);
        });
    }
    {
        auto* cmd = app.add_subcommand("chords", "Import chords into the page and print it");
        auto file = std::make_shared<std::string>();
        auto args = std::make_shared<ImportArgs>();
        auto asJson = std::make_shared<bool>(false);
        auto stage = std::make_shared<StageArgs>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        args->Add(cmd, true);
        stage->AddTranspose(cmd);
        cmd->add_flag("--json", *asJson, "Print key, chords and page as JSON");
        // The option values live in shared_ptrs captured by value because CLI11 fills them and
        // runs the callback after Register has returned. ctx is captured by reference and must
        // outlive the parse.
        cmd->callback([&ctx, file, args, asJson, stage] { RunChords(ctx, *file, *args, stage->transpose, *asJson); });
    }
}

// A namespace-scope object handed Register during static initialisation; nothing else in this file
// calls Register.
RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
