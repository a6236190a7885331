// The commands that play and render: ports, play and render. Their options are read here; the
// work is done by the media module (CliMedia.h), loaded when one of them runs.
#include "CliMedia.h"

namespace lvcli {
namespace {

// Only binds options into shared_ptr structs that outlive Register. Each callback asks Media() for
// the module and sets exit code 2 when it returns null, without touching the options.
void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("ports", "List the MIDI destinations in their list order (JSON)");
        cmd->callback([&ctx] {
            const MediaCalls* media = Media();
            // The value returned by Ports becomes the process exit code.
            ExitCode() = media ? media->Ports(ctx) : 2;
        });
    }
    {
        auto* cmd = app.add_subcommand("play", "Play a song in real time to a MIDI port or the SoundFont synthesizer");
        auto o = std::make_shared<PlayOptions>();
        cmd->add_option("FILE", o->file, "MIDI file")->required();
        // The option pointer is kept so the callback can tell whether --port was given at all,
        // which the port string alone does not show.
        auto* portOpt = cmd->add_option("--port", o->port, "Destination name as `ports` lists it (default: the first)");
        cmd->add_option("--from", o->from, "Start at this song time (ms)");
        cmd->add_option("--to", o->to, "Stop at this song time (ms); nothing due at or after it is sent");
        cmd->add_flag("--timing", o->timing,
                      "Play to a null sink and print how late the events went out (JSON)");
        cmd->add_option("--soundfont", o->soundFont, "SoundFont of the synthesizer (.sf2/.sf3)");
        cmd->add_option("--audio-device", o->audioDevice, "Audio device of the synthesizer (default: the first)");
        cmd->add_flag("--no-reverb", o->noReverb, "Synthesizer without reverb");
        cmd->add_flag("--no-chorus", o->noChorus, "Synthesizer without chorus");
        // Values outside 20 to 2000 ms are rejected at parse time; capture_default_str shows the
        // default in the help.
        cmd->add_option("--look-ahead", o->lookAhead,
                        "How far ahead (ms) JACK ports and the synthesizer get the events (20 ... 2000)")
            ->check(CLI::Range(20, 2000))
            ->capture_default_str();
        o->stage.AddTranspose(cmd);
        o->stage.AddTempo(cmd);
        o->mute.Add(cmd);
        cmd->add_option("--loop", o->loop,
                        "Play the passage A-B again and again: song times in ms or measures (m5-m9, the last measure whole)");
        // Without --repeat, repeat keeps the default set in PlayOptions.
        cmd->add_option("--repeat", o->repeat, "Passes of the loop (default: until stopped)")->check(CLI::Range(1, 100000));
        cmd->add_option("--count-in", o->countIn, "Measures of clicks before a play from the start or the loop's start")
            ->check(CLI::Range(0, 2));
        cmd->callback([&ctx, o, portOpt] {
            // portGiven is filled in the callback because count() is known only once parsing has
            // finished.
            o->portGiven = portOpt->count() > 0;
            const MediaCalls* media = Media();
            ExitCode() = media ? media->Play(ctx, *o) : 2;
        });
    }
#ifdef LYRA_HAVE_RENDER
    {
        // render is registered only when LYRA_HAVE_RENDER is defined; otherwise the word is an
        // unknown subcommand.
        auto* cmd =
            app.add_subcommand("render", "Render a song through the SoundFont synthesizer into a .wav, .flac or .ogg file");
        auto o = std::make_shared<RenderOptions>();
        cmd->add_option("FILE", o->file, "MIDI file")->required();
        cmd->add_option("OUT", o->out, "Audio file to write (.wav, .flac or .ogg)")->required();
        cmd->add_option("--soundfont", o->soundFont, "SoundFont (.sf2/.sf3); default: the search list");
        // Only 44100 and 48000 are accepted; any other rate fails at parse time.
        cmd->add_option("--rate", o->rate, "Sample rate")->check(CLI::IsMember({44100, 48000}))->capture_default_str();
        cmd->add_option("--from", o->from, "Start at this song time (ms)");
        cmd->add_option("--to", o->to, "End at this song time (ms); the tail follows");
        cmd->add_flag("--no-reverb", o->noReverb, "Without reverb");
        cmd->add_flag("--no-chorus", o->noChorus, "Without chorus");
        o->stage.AddTranspose(cmd);
        o->stage.AddTempo(cmd);
        o->mute.Add(cmd);
        cmd->callback([&ctx, o] {
            const MediaCalls* media = Media();
            ExitCode() = media ? media->Render(ctx, *o) : 2;
        });
    }
#endif
}

// A namespace-scope object handed Register during static initialisation, as in the other command
// files.
const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
