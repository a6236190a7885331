// Commands that play: ports (the MIDI destinations) and play (a song in real time, to a port or
// through the software synthesizer), both through the playback session.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "CliCommon.h"
#include "CliSynth.h"
#include "CliTiming.h"
#include "PlaybackSession.h"
#include "PortList.h"
#include "lyrics/SyllableHighlight.h"
#include "timebase/LoopRange.h"
#include "timebase/MusicalPosition.h"
#include "PlayerThread.h"
#ifdef LYRA_HAVE_SYNTH
#include "SoundFontSynth.h"
#include "SynthText.h"
#endif

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;

// Counts SIGINT and SIGTERM deliveries. It is an atomic so the handler can bump it while the
// waiting loops read it; a loop that remembers a count can notice a second signal.
std::atomic<int> gSignals{0};
// Only increments the counter; stopping is left to the loops that poll gSignals.
extern "C" void OnSignal(int) { gSignals.fetch_add(1); }

// The synthesizer's entry comes last, after the ports in their order.
const char* SynthName()
{
#ifdef LYRA_HAVE_SYNTH
    // Without the synthesizer build the fixed name is still used, so `--port` with that name can
    // be recognised and answered with an error.
    return lv::kSynthDestinationName;
#else
    return "SoundFont Synth";
#endif
}

// The page's lines, to show the one being sung.
std::vector<std::string> PageLines(const std::string& page)
{
    // Splits at each CR and also skips an LF right after it, so "a\r\nb\rc" gives "a", "b", "c". A
    // trailing "\r" yields an empty last line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = page.find('\r', start);
        lines.push_back(page.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        // Moves past the CR, and past a following LF when one is there, without reading beyond the
        // end of the page.
        start = end + 1 + (end + 1 < page.size() && page[end + 1] == '\n' ? 1 : 0);
    }
}

// Shows measure:beat and the line being sung on stderr as they change, until the song ends or a
// signal comes.
void ShowWhilePlaying(const lv::SongDocument& doc, lv::PlaybackSession& session)
{
    const lv::Song& song = doc.GetSong();
    const auto lines = PageLines(doc.PageText());
    std::string shownPosition;
    // -2 is a value line never takes (it is at least -1), so the first pass always prints.
    int shownLine = -2;
    // Polls every 10 ms and returns when the snapshot says playback stopped, or leaves the loop at
    // the first signal.
    while (gSignals.load() == 0) {
        const lv::PlayerSnapshot now = session.Snapshot();
        if (!now.Playing)
            return;
        const lv::MusicalPosition mp = lv::MusicalPositionOfTime(song, now.TimePosition);
        const std::string position = lv::PositionLabelText(mp.Measure, mp.Beat);
        const auto highlight = lv::FindSyllableHighlight(song, mp.SongPositionTicks);
        // -1 when there is no highlight or no current syllable, so only the position is printed.
        const int line = highlight && highlight->CurrentHyphen >= 0 ? highlight->Line : -1;
        if (position != shownPosition || line != shownLine) {
            std::cerr << position;
            // A line index outside the page's lines prints the position alone instead of indexing
            // past the end.
            if (line >= 0 && std::size_t(line) < lines.size())
                std::cerr << "  " << lines[std::size_t(line)];
            std::cerr << '\n';
            shownPosition = position;
            shownLine = line;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct PlayOptions {
    std::string file, port, soundFont, audioDevice;
    // to stays -1 unless --to is given and is passed to SetEndPosition unchanged.
    std::int32_t from = 0, to = -1;
    std::int64_t lookAhead = lv::kDefaultLookAheadMs;
    bool timing = false, noReverb = false, noChorus = false;
    std::string loop;
    // repeat stays -1 unless --repeat is given and goes into PlayerLoop unchanged; countIn 0 means
    // no clicks.
    int repeat = -1, countIn = 0;
    StageArgs stage;
    MuteArgs mute;
};

// Plays through the session's chosen output until the end, --to, or a signal; always ends with
// all sound off and all notes off on the 16 channels.
int Play(lv::SongDocument& doc, lv::PlaybackSession& session, const PlayOptions& o, const std::string& destination)
{
    // Song, transposition, tempo, mix, count-in, loop, start and end are all set on the session
    // before Play starts it.
    session.SetSong(&doc.GetSong());
    session.SetTransposition(o.stage.transpose);
    session.SetTempoPercent(o.stage.tempo);
    lv::MixerState mix{};
    // Each channel's mute flag from the options is copied into a default-initialised mixer state.
    const std::array<bool, 16> muted = o.mute.Muted(doc.GetSong());
    for (std::size_t ch = 0; ch < 16; ++ch)
        mix[ch].Mute = muted[ch];
    session.SetMix(mix);
    session.SetCountIn(o.countIn);
    std::int32_t from = o.from;
    if (!o.loop.empty()) {
        // A loop that does not parse prints its message and returns 1 before anything is played.
        const lv::LoopRangeResult loop = lv::ParseLoopRange(doc.GetSong(), o.loop, doc.Settings().CurrLanguage);
        if (!loop.Range) {
            std::cerr << loop.Message << '\n';
            return 1;
        }
        session.SetLoop(lv::PlayerLoop{loop.Range->StartMs, loop.Range->EndMs, o.repeat});
        from = loop.Range->StartMs; // a loop plays from its start
    }
    // The session is moved only for a start after 0; the --from default of 0 leaves it where it
    // is.
    if (from > 0)
        session.MoveToPosition(from);
    session.SetEndPosition(o.to);
    // A failed start returns 2, and the port or synth name is reported.
    if (!session.Play()) {
        std::cerr << "Cannot open MIDI port: " << destination << '\n';
        return 2;
    }
    if (!session.SynthesizerChosen())
        std::cerr << "Playing to " << destination << '\n';
    ShowWhilePlaying(doc, session);
    // Still playing after ShowWhilePlaying means it returned because of a signal, not because the
    // song ended.
    if (session.Snapshot().Playing) {
        // Stopped by a signal: when, on the output's own time line (JACK's frames for a JACK port).
        const lv::MidiSink* out = session.Output();
        std::fprintf(stderr, "Stopped at output time %.3f ms\n", out ? double(out->NowNs()) / 1e6 : 0.0);
    }
    session.Stop(); // at a signal; after the end it only rewinds
    // Statistics are printed only when the session has a player thread.
    if (lv::PlayerThread* thread = session.Thread())
        std::cerr << "Player thread: " << thread->Steps() << " wake-ups, CPU " << thread->CpuTimeNs() / 1'000'000
                  << " ms\n";
    return 0;
}

#ifdef LYRA_HAVE_SYNTH
// The release tail renders until it has died away; a second signal cuts it short. Then the last
// rendered block reaches the device before the stream goes.
void LetTheTailRingOut(lv::PlaybackSession& session)
{
    // Baseline of signals seen so far; one more signal ends the wait for the tail.
    lv::SoundFontSynth& synth = *session.Synthesizer();
    const int signals = gSignals.load();
    // The wait is capped at TailGate::kCapMs plus 500 ms, so a synthesizer that never stops
    // rendering cannot hold the command open.
    const auto cap = std::chrono::steady_clock::now() + std::chrono::milliseconds(lv::TailGate::kCapMs + 500);
    // The first 50 ms are waited unconditionally before Rendering is polled.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (gSignals.load() <= signals && synth.Rendering() && std::chrono::steady_clock::now() < cap)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // After rendering stops, waits the audio latency plus 50 ms so the last block reaches the
    // device.
    std::this_thread::sleep_for(std::chrono::milliseconds(synth.AudioTotalLatencyTime() + 50));
    const std::int64_t cpuNs = session.Thread() ? session.Thread()->CpuTimeNs() : 0;
    std::cerr << "Synthesizer: " << synth.CallbackCount << " audio buffers, " << synth.RenderedBlocks
              << " rendered, " << synth.LateMessages << " late messages, player thread CPU " << cpuNs / 1'000'000
              << " ms\n";
}
#endif

void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("ports", "List the MIDI destinations in their list order (JSON)");
        cmd->callback([&ctx] {
            json out = json::array();
            // Lists the session's destinations in their order, then the synthesizer entry last
            // when it is available.
            const auto session = MakeSession(ctx.Lang());
            for (const auto& e : session->Destinations())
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
        auto o = std::make_shared<PlayOptions>();
        cmd->add_option("FILE", o->file, "MIDI file")->required();
        auto* portOpt = cmd->add_option("--port", o->port, "Destination name as `ports` lists it (default: the first)");
        cmd->add_option("--from", o->from, "Start at this song time (ms)");
        cmd->add_option("--to", o->to, "Stop at this song time (ms); nothing due at or after it is sent");
        cmd->add_flag("--timing", o->timing,
                      "Play to a null sink and print how late the events went out (JSON)");
        cmd->add_option("--soundfont", o->soundFont, "SoundFont of the synthesizer (.sf2/.sf3)");
        cmd->add_option("--audio-device", o->audioDevice, "Audio device of the synthesizer (default: the first)");
        cmd->add_flag("--no-reverb", o->noReverb, "Synthesizer without reverb");
        cmd->add_flag("--no-chorus", o->noChorus, "Synthesizer without chorus");
        cmd->add_option("--look-ahead", o->lookAhead,
                        "How far ahead (ms) JACK ports and the synthesizer get the events (20 ... 2000)")
            ->check(CLI::Range(20, 2000))
            ->capture_default_str();
        o->stage.AddTranspose(cmd);
        o->stage.AddTempo(cmd);
        o->mute.Add(cmd);
        cmd->add_option("--loop", o->loop,
                        "Play the passage A-B again and again: song times in ms or measures (m5-m9, the last measure whole)");
        cmd->add_option("--repeat", o->repeat, "Passes of the loop (default: until stopped)")->check(CLI::Range(1, 100000));
        cmd->add_option("--count-in", o->countIn, "Measures of clicks before a play from the start or the loop's start")
            ->check(CLI::Range(0, 2));
        cmd->callback([&ctx, o, portOpt] {
            auto doc = OpenDocument(ctx, o->file);
            // The handlers are installed before both the timing run and real playback, so a signal
            // reaches either.
            std::signal(SIGINT, OnSignal);
            std::signal(SIGTERM, OnSignal);
            if (o->timing) {
                // --timing returns right after the JSON, without a session or port choice.
                PrintJson(RunTiming(doc->GetSong(), o->from, o->to, o->stage.transpose, o->stage.tempo));
                return;
            }
            auto session = MakeSession(ctx.Lang(), o->lookAhead);
            // The synthesizer when it is named, or when no port exists to be the default.
            const bool toSynth = portOpt->count() > 0 ? o->port == SynthName() : session->Destinations().empty();
            if (toSynth) {
#ifdef LYRA_HAVE_SYNTH
                SynthOptions so;
                so.soundFont = o->soundFont;
                so.audioDevice = o->audioDevice;
                so.reverb = !o->noReverb;
                so.chorus = !o->noChorus;
                // A non-zero result from UseSynthesizer becomes the exit code and playback is not
                // started.
                if ((ExitCode() = UseSynthesizer(*session, so)) != 0)
                    return;
                ExitCode() = Play(*doc, *session, *o, SynthName());
                // Waits for the release tail once Play has returned.
                LetTheTailRingOut(*session);
#else
                std::cerr << (portOpt->count() > 0 ? "This build has no software synthesizer.\n"
                                                   : "No MIDI output port found.\n");
                ExitCode() = 2;
#endif
                return;
            }
            const auto& list = session->Destinations();
            // Without --port an empty list already went to the synth branch, so this is reached
            // only when --port named something other than the synthesizer.
            if (list.empty()) {
                std::cerr << "No MIDI output port found.\n";
                ExitCode() = 2;
                return;
            }
            // Without --port the first destination, index 0, is used; FindDestination returns a
            // negative index for an unknown name.
            const int index = portOpt->count() > 0 ? lv::FindDestination(list, o->port) : 0;
            if (index < 0) {
                std::cerr << "Unknown MIDI port: " << o->port << "\nAvailable ports:\n";
                for (const auto& e : list)
                    std::cerr << "  " << e.Name << '\n';
                ExitCode() = 2;
                return;
            }
            session->ChooseDestination(index);
            // The name passed on is taken from the chosen list entry, so messages show it as
            // `ports` lists it.
            ExitCode() = Play(*doc, *session, *o, list[std::size_t(index)].Name);
        });
    }
}

const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
