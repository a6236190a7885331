#pragma once
// The commands that need the heavy libraries (the MIDI and audio systems, the synthesizer, Qt for
// the printed chord sheet) live in a module of their own, media/, that the command line loads only
// when such a command runs: every other command starts as fast as the core allows. This header is
// what the two sides share: the options those commands take and the module's table of calls.
#include <cstdint>
#include <string>
#include <vector>

#include "CliCommon.h"
#include "MidiSink.h"

namespace lvcli {

struct PlayOptions {
    std::string file, port, soundFont, audioDevice;
    bool portGiven = false;
    std::int32_t from = 0, to = -1;
    std::int64_t lookAhead = lv::kDefaultLookAheadMs;
    bool timing = false, noReverb = false, noChorus = false;
    std::string loop;
    int repeat = -1, countIn = 0;
    StageArgs stage;
    MuteArgs mute;
};

struct RenderOptions {
    std::string file, out, soundFont;
    int rate = 44100;
    std::int32_t from = 0, to = -1;
    bool noReverb = false, noChorus = false;
    StageArgs stage;
    MuteArgs mute;
};

// What the module offers. Each call prints its own messages and returns the exit code.
struct MediaCalls {
    int (*Ports)(const CliContext& ctx);
    int (*Play)(const CliContext& ctx, const PlayOptions& options);
    int (*Render)(const CliContext& ctx, const RenderOptions& options);
    // The printed chord sheet of a page as PDF bytes; empty in a build without printing.
    std::string (*ChordSheetPdf)(const std::vector<std::string>& pageLines, const std::string& fileName,
                                 lv::Language lang);
};

// The module's calls, loaded at the first use; nullptr (and the reason on stderr) when the module
// cannot be loaded.
const MediaCalls* Media();

} // namespace lvcli

// The module's one entry point.
extern "C" const lvcli::MediaCalls* LyravaneCliMedia();
