/*
 * Turns the shared chord options into the settings and import choices the dialog would hold, then
 * drives a chord import on an open document. The Add methods register the options with CLI11;
 * Rules and ParseChannels turn the parsed values into chord-line rules and channel boxes.
 * ParseChannels serves twice: as the --channels validator and later to fill the import options.
 * OpenWithRules applies the chord-text rules before the file opens. RunImportIfAsked prepares the
 * dialog state, picks the source, applies each option, runs the import and accepts it.
 */
#include "CliImport.h"

#include <algorithm>
#include <sstream>

#include "chordimport/ImportSession.h"

namespace lvcli {

void ChordTextArgs::Add(CLI::App* cmd)
{
    cmd->add_flag("--german", german, "German chord names (B flat \"B\", B \"H\")");
    // The option pointer is kept so Rules can tell an absent --chord-text from one given with only
    // empty words.
    wordsOption = cmd->add_option("--chord-text", words,
                                  "Replaces the chord-text words (repeatable; \"\" alone for none)")
                      ->allow_extra_args(false)
                      ->take_all();
}

lv::ChordLineRules ChordTextArgs::Rules() const
{
    lv::ChordLineRules rules = lv::DefaultChordLineRules();
    rules.UseGermanChords = german;
    // Only when the option was given are the default words cleared; empty words are dropped, so
    // `--chord-text ""` leaves no words at all.
    if (wordsOption && wordsOption->count() > 0) {
        rules.ChordTextArray.clear();
        for (const std::string& w : words)
            if (!w.empty())
                rules.ChordTextArray.push_back(w);
    }
    return rules;
}

// True only when every comma-separated item is a whole number 1-16 and at least one was read:
// "3,5" sets boxes[2] and boxes[4]; "" reads no item and gives false; "3,,5" fails on the empty
// item, which stoi rejects by throwing.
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
            // Rejects trailing text such as "3x", which stoi alone would read as 3.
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

void BrokenChordsArgs::Add(CLI::App* cmd)
{
    auto* modeOption =
        cmd->add_option("--broken-chords", mode,
                        "on: a channel of arpeggios, picking or pedalled notes is named window by window "
                        "when the chords that sound together are too few; off: only chords whose notes "
                        "sound together")
            ->capture_default_str()
            ->check(CLI::IsMember({"on", "off"}));
    // With excludes, giving both forms is a parse error; On() treats either one as off.
    cmd->add_flag("--no-broken-chords", off, "The same as --broken-chords off")->excludes(modeOption);
}

void ImportArgs::Add(CLI::App* cmd, bool fromRequired)
{
    auto* fromOption = cmd->add_option("--from", from, "Import chords from XF chords or MIDI tracks first")
                           ->check(CLI::IsMember({"xf", "midi"}));
    if (fromRequired)
        fromOption->required();
    cmd->add_option("--channels", channels, "Channels to analyse, 1-16 separated by commas, or all")
        ->capture_default_str()
        ->check([](const std::string& s) {
            std::array<bool, 16> boxes;
            return ParseChannels(s, boxes) ? std::string() : std::string("a list of channels 1-16 or all");
        });
    cmd->add_option("--bass", bass, "Bass channel (1-16); default as the dialog presets it")
        ->check(CLI::Range(1, 16));
    auto* flatFlag = cmd->add_flag("--flat", flat, "Spell with flats (before the key detection)");
    cmd->add_flag("--sharp", sharp, "Spell with sharps (before the key detection)")->excludes(flatFlag);
    cmd->add_option("--offset", offset, "Ticks the chords come early; default 0 for MIDI, the estimate for XF")
        ->check(CLI::Range(0, 1000));
    brokenChords.Add(cmd);
    text.Add(cmd);
}

std::unique_ptr<lv::SongDocument> OpenWithRules(const CliContext& ctx, const std::string& file,
                                                const ChordTextArgs& text)
{
    auto doc = MakeDocument(ctx);
    const lv::ChordLineRules rules = text.Rules();
    doc->Settings().UseGermanChords = rules.UseGermanChords;
    doc->Settings().ChordTextArray = rules.ChordTextArray;
    // The rules go into the settings before Open because they decide how the chord lines are
    // counted.
    doc->Open(file);
    return doc;
}

ImportOutcome RunImportIfAsked(const CliContext& ctx, lv::SongDocument& doc, const ImportArgs& args)
{
    if (args.from.empty())
        return {};
    const lv::Language lang = ctx.Lang();
    // Lyrics that already carry chords stop the import with exit code 3 and proceed false.
    if (doc.LyricsChordsPresent()) {
        std::cerr << lv::LyricsHaveChordsMessage(lang) << '\n';
        ExitCode() = 3;
        return {false, {}};
    }
    lv::ImportDialogState& state = doc.ImportState();
    // Presets the state as the dialog would, including the bass channel that --bass replaces only
    // when given: --bass 3 becomes BassChannel 2.
    lv::PrepareImportDialog(doc.GetSong(), state, lang);
    if (args.from == "xf") {
        if (!state.XFAvailable) {
            std::cerr << lv::Pick(lang, "Dieses Midifile hat keine XF-Akkorde.", "This midifile has no XF chords.")
                      << '\n';
            ExitCode() = 3;
            return {false, {}};
        }
        lv::SelectXFSource(state);
    } else {
        lv::SelectMidiSource(state);
    }
    lv::ImportOptions& options = state.Options;
    // The result is not checked here because the --channels validator already accepted the text.
    ParseChannels(args.channels, options.Channels);
    if (args.bass > 0)
        options.BassChannel = args.bass - 1;
    if (args.flat)
        lv::ClickFlat(options);
    if (args.sharp)
        lv::ClickSharp(options);
    // Without --offset the preset offset stays; the clamp matches the option's 0-1000 range check.
    if (args.offset)
        options.Offset = std::clamp(*args.offset, 0, 1000);
    options.BrokenChords = args.brokenChords.On();

    const lv::ImportRun run = doc.RunChordImport();
    // The run is accepted even when it produced a message; only NoChannelSelected makes proceed
    // false, so a message with exit code 3 can still let the command go on.
    doc.AcceptChordImport();
    if (!run.Message.empty()) {
        std::cerr << run.Message << '\n';
        ExitCode() = 3;
    }
    return {run.Status != lv::ImportStatus::NoChannelSelected, run.Message};
}

} // namespace lvcli
