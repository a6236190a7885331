// Commands that play: ports (the MIDI destinations) and play (a song in real time, to a port or
// through the software synthesizer).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "CliCommon.h"
#include "CliSynth.h"
#include "CliTiming.h"
#include "MidiPlayer.h"
#include "PlayerThread.h"
#include "PortList.h"
#include "lyrics/HyphenArray.h"
#include "timebase/MusicalPosition.h"
#include "timebase/TimeMap.h"
#ifdef LYRA_HAVE_RTMIDI
#include "RtMidiPort.h"
#endif
#ifdef LYRA_HAVE_SYNTH
#include "SynthText.h"
#endif

namespace lvcli {

std::atomic<bool> gInterrupted{false};
void ShowWhilePlaying(const lv::Song& song, const lv::TMidiPlayer& player, std::int32_t end);

namespace {

using json = nlohmann::ordered_json;

extern "C" void OnSignal(int) { gInterrupted = true; }

// The synthesizer's entry comes last, after the ports in their order.
const char* SynthName()
{
#ifdef LYRA_HAVE_SYNTH
    return lv::kSynthDestinationName;
#else
    return "SoundFont Synth";
#endif
}

std::vector<lv::TDeviceList> Destinations()
{
#ifdef LYRA_HAVE_RTMIDI
    return lv::BuildPortList(lv::ListMidiPorts());
#else
    return {};
#endif
}

// The lyric lines with the time of their first piece, for the line shown while playing.
struct LyricLine {
    std::int32_t time = 0;
    std::string text;
};
std::vector<LyricLine> LyricLines(const lv::Song& song)
{
    std::vector<LyricLine> lines;
    bool open = false;
    for (std::int32_t i = 0; i < lv::CountedPieces(song); ++i) {
        const lv::THyphens& h = song.HyphenArray[i];
        if (lv::IsLineBreak(h.Text)) {
            open = false;
            continue;
        }
        if (!open) // the pieces keep ticks; the time map gives their time
            lines.push_back({lv::SongPositionToTime(song, h.SongPosition), {}});
        open = true;
        lines.back().text += h.Text;
    }
    return lines;
}

const std::string* LineAt(const std::vector<LyricLine>& lines, std::int32_t time)
{
    auto it = std::upper_bound(lines.begin(), lines.end(), time,
                               [](std::int32_t t, const LyricLine& l) { return t < l.time; });
    return it == lines.begin() ? nullptr : &(it - 1)->text;
}

// Plays to the port until the end, --to, or a signal; shows position and line on stderr.
int PlayToPort(lv::Song& song, const std::string& portName, bool portGiven, std::int32_t from, std::int32_t to,
               const StageArgs& stage)
{
#ifdef LYRA_HAVE_RTMIDI
    const auto list = Destinations();
    if (list.empty()) {
        std::cerr << "No MIDI output port found.\n";
        return 2;
    }
    const int index = portGiven ? lv::FindDestination(list, portName) : 0;
    if (index < 0) {
        std::cerr << "Unknown MIDI port: " << portName << "\nAvailable ports:\n";
        for (const auto& e : list)
            std::cerr << "  " << e.Name << '\n';
        return 2;
    }
    lv::RtMidiPort port;
    try {
        port.SetDeviceID(list[index].Api, list[index].DeviceID);
    } catch (const lv::MidiSinkError& e) {
        std::cerr << "Cannot select MIDI port " << list[index].Name << ": " << e.what() << '\n';
        return 2;
    }
    lv::MonotonicClock clock;
    lv::TMidiPlayer player(clock);
    player.SetSong(&song);
    player.SetSink(&port);
    player.Transposition = stage.transpose;
    player.TempoPercent = stage.tempo;
    if (from > 0)
        player.MoveToPosition(from);
    const std::int32_t end = to >= 0 ? std::min(to, song.SongLength) : song.SongLength;
    lv::PlayerThread timer(clock, [&player] { player.PlayerTimerTimer(); });
    if (!player.Play()) {
        std::cerr << "Cannot open MIDI port: " << list[index].Name << '\n';
        return 2;
    }
    std::cerr << "Playing to " << list[index].Name << '\n';
    ShowWhilePlaying(song, player, end);
    player.Stop(); // all sound off and all notes off on every channel, then the port closes
    return 0;
#else
    (void)song, (void)portName, (void)portGiven, (void)from, (void)to, (void)stage;
    std::cerr << "This build has no MIDI ports.\n";
    return 2;
#endif
}

} // namespace

// Shows measure:beat and the lyric line on stderr as they change, until the end, a signal, or
// the player stops.
void ShowWhilePlaying(const lv::Song& song, const lv::TMidiPlayer& player, std::int32_t end)
{
    const auto lines = LyricLines(song);
    std::string shownPosition;
    const std::string* shownLine = nullptr;
    while (!gInterrupted && player.Playing && player.TimePosition < end) {
        const std::int32_t now = player.TimePosition;
        const lv::MusicalPosition mp = lv::MusicalPositionOfTime(song, now);
        const std::string position = lv::PositionLabelText(mp.Measure, mp.Beat);
        const std::string* line = LineAt(lines, now);
        if (position != shownPosition || line != shownLine) {
            std::cerr << position;
            if (line)
                std::cerr << "  " << *line;
            std::cerr << '\n';
            shownPosition = position;
            shownLine = line;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("ports", "List the MIDI destinations in their list order (JSON)");
        cmd->callback([] {
            json out = json::array();
            for (const auto& e : Destinations())
                out.push_back({{"name", e.Name}, {"api", e.Api}, {"deviceId", e.DeviceID}});
#ifdef LYRA_HAVE_SYNTH
            if (SynthesizerAvailable())
                out.push_back({{"name", SynthName()}, {"api", "FluidSynth"}, {"deviceId", lv::kSynthDeviceId}});
#endif
            PrintJson(out);
        });
    }
    {
        auto* cmd = app.add_subcommand("play", "Play a song in real time to a MIDI port or the SoundFont synthesizer");
        struct Options {
            std::string file, port, soundFont, audioDevice;
            std::int32_t from = 0, to = -1;
            bool timing = false, noReverb = false, noChorus = false;
            StageArgs stage;
        };
        auto o = std::make_shared<Options>();
        cmd->add_option("FILE", o->file, "MIDI file")->required();
        auto* portOpt = cmd->add_option("--port", o->port, "Destination name as `ports` lists it (default: the first)");
        cmd->add_option("--from", o->from, "Start at this song time (ms)");
        cmd->add_option("--to", o->to, "Stop at this song time (ms)");
        cmd->add_flag("--timing", o->timing,
                      "Play to a null sink and print how late the events went out (JSON)");
        cmd->add_option("--soundfont", o->soundFont, "SoundFont of the synthesizer (.sf2/.sf3)");
        cmd->add_option("--audio-device", o->audioDevice, "Audio device of the synthesizer (default: the first)");
        cmd->add_flag("--no-reverb", o->noReverb, "Synthesizer without reverb");
        cmd->add_flag("--no-chorus", o->noChorus, "Synthesizer without chorus");
        o->stage.AddTranspose(cmd);
        o->stage.AddTempo(cmd);
        cmd->callback([&ctx, o, portOpt] {
            auto doc = OpenDocument(ctx, o->file);
            std::signal(SIGINT, OnSignal);
            std::signal(SIGTERM, OnSignal);
            if (o->timing) {
                PrintJson(RunTiming(doc->GetSong(), o->from, o->to));
                return;
            }
            // The synthesizer when it is named, or when no port exists to be the default.
            const bool toSynth = portOpt->count() > 0 ? o->port == SynthName() : Destinations().empty();
#ifdef LYRA_HAVE_SYNTH
            if (toSynth) {
                SynthPlayOptions so;
                so.soundFont = o->soundFont;
                so.audioDevice = o->audioDevice;
                so.from = o->from;
                so.to = o->to;
                so.reverb = !o->noReverb;
                so.chorus = !o->noChorus;
                so.transpose = o->stage.transpose;
                so.tempo = o->stage.tempo;
                ExitCode() = PlayToSynth(doc->GetSong(), so, ctx.Lang());
                return;
            }
#else
            if (toSynth && portOpt->count() > 0) {
                std::cerr << "This build has no software synthesizer.\n";
                ExitCode() = 2;
                return;
            }
#endif
            ExitCode() = PlayToPort(doc->GetSong(), o->port, portOpt->count() > 0, o->from, o->to, o->stage);
        });
    }
}

const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
