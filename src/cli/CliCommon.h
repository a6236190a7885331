#pragma once
// Shared pieces of lyravane-cli: global options, command self-registration, opening a song.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "document/SongDocument.h"
#include "util/Language.h"

namespace lvcli {

struct CliContext {
    std::string langName = "en";
    int prevCommandMode = 1;
    std::string encoding = "auto";
    bool karaokeMarks = false;
    bool tolerant = false; // a damaged file opens with what can be read
    lv::Language Lang() const { return langName == "de" ? lv::Language::German : lv::Language::English; }
};

using Registrar = void (*)(CLI::App& app, CliContext& ctx);

// Each command file registers itself with a static RegisterCommand object.
std::vector<Registrar>& Registrars();
struct RegisterCommand {
    explicit RegisterCommand(Registrar r) { Registrars().push_back(r); }
};

// A document with the global options applied and the voice lists loaded.
std::unique_ptr<lv::SongDocument> MakeDocument(const CliContext& ctx);
// MakeDocument + Open; EMidiError propagates to main (message to stderr, exit 2).
std::unique_ptr<lv::SongDocument> OpenDocument(const CliContext& ctx, const std::string& path);

// Prints JSON followed by a newline.
void PrintJson(const nlohmann::json& j);
void PrintJson(const nlohmann::ordered_json& j);

// --transpose and --tempo of the commands that play, render or write the song.
struct StageArgs {
    int transpose = 0; // semitones
    int tempo = 100;   // percent of the song's tempo
    void AddTranspose(CLI::App* cmd)
    {
        cmd->add_option("--transpose", transpose, "Transpose by this many semitones (-12 ... 12)")
            ->check(CLI::Range(-12, 12));
    }
    void AddTempo(CLI::App* cmd)
    {
        cmd->add_option("--tempo", tempo, "Play at this percentage of the song's tempo (50 ... 200)")
            ->check(CLI::Range(50, 200));
    }
};

// --mute and --mute-melody of the commands that play or render the song.
struct MuteArgs {
    std::vector<int> channels; // 1-16
    bool melody = false;
    void Add(CLI::App* cmd)
    {
        cmd->add_option("--mute", channels, "Mute these channels (1-16, separated by commas)")
            ->delimiter(',')
            ->check(CLI::Range(1, 16));
        cmd->add_flag("--mute-melody", melody, "Mute the channel that sings the melody, as analyse finds it");
    }
    // The channels muted (index 0 = channel 1), the melody's found in `song` when asked for.
    std::array<bool, 16> Muted(const lv::Song& song) const;
};

// Exit code a command asks for (main returns it after parsing). 0 unless a command sets it.
int& ExitCode();

} // namespace lvcli
