#pragma once
// The options every command shares that opens a song with the user's chord settings and may
// import chords first (chords, save, export, page, chordline).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "CliCommon.h"
#include "lyrics/ChordLines.h"

namespace lvcli {

// --german and --chord-text WORD... as the options dialog would set them.
struct ChordTextArgs {
    bool german = false;
    std::vector<std::string> words;
    CLI::Option* wordsOption = nullptr;

    void Add(CLI::App* cmd);
    lv::ChordLineRules Rules() const;
};

// "Gebrochene Akkorde erkennen": `--broken-chords on|off`, with `--no-broken-chords` as a short form.
struct BrokenChordsArgs {
    std::string mode = "on";
    bool off = false;

    void Add(CLI::App* cmd);
    bool On() const { return !off && mode == "on"; }
};

// The import dialog's choices after "Importieren".
struct ImportArgs {
    std::string from; // "xf", "midi", or empty for no import
    std::string channels = "all";
    int bass = 0;     // 0: as the dialog presets it
    bool flat = false, sharp = false;
    BrokenChordsArgs brokenChords;
    std::optional<int> offset;
    ChordTextArgs text;

    // `fromRequired`: the command is the import itself; otherwise --from is optional.
    void Add(CLI::App* cmd, bool fromRequired);
};

// Opens FILE with the chord-text settings applied (they decide the chord-line census).
std::unique_ptr<lv::SongDocument> OpenWithRules(const CliContext& ctx, const std::string& file,
                                                const ChordTextArgs& text);

struct ImportOutcome {
    bool proceed = true;  // false: nothing could be imported, the command stops
    std::string message;  // the import's message box text, if it showed one
};

// Runs the import the arguments ask for on an open document and keeps it ("OK"), so the lyrics
// track carries the chord lines. Messages for the user go to stderr with exit code 3.
ImportOutcome RunImportIfAsked(const CliContext& ctx, lv::SongDocument& doc, const ImportArgs& args);

// "1,3,5" or "all" as channel boxes; channels count from 1.
bool ParseChannels(const std::string& text, std::array<bool, 16>& boxes);

} // namespace lvcli
