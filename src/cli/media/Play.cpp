// ports (the MIDI destinations) and play (a song in real time, to a port or through the software
// synthesizer), both through the playback session.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "CliMedia.h"
#include "MediaCalls.h"
#include "Session.h"
#include "Timing.h"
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

std::atomic<int> gSignals{0};
extern "C" void OnSignal(int) { gSignals.fetch_add(1); }

// The synthesizer's entry comes last, after the ports in their order.
const char* SynthName()
{
#ifdef LYRA_HAVE_SYNTH
    return lv::kSynthDestinationName;
#else
    return "SoundFont Synth";
#endif
}

// The page's lines, to show the one being sung.
std::vector<std::string> PageLines(const std::string& page)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = page.find('\r', start);
        lines.push_back(page.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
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
    int shownLine = -2;
    while (gSignals.load() == 0) {
        const lv::PlayerSnapshot now = session.Snapshot();
        if (!now.Playing)
            return;
        const lv::MusicalPosition mp = lv::MusicalPositionOfTime(song, now.TimePosition);
        const std::string position = lv::PositionLabelText(mp.Measure, mp.Beat);
        const auto highlight = lv::FindSyllableHighlight(song, mp.SongPositionTicks);
        const int line = highlight && highlight->CurrentHyphen >= 0 ? highlight->Line : -1;
        if (position != shownPosition || line != shownLine) {
            std::cerr << position;
            if (line >= 0 && std::size_t(line) < lines.size())
                std::cerr << "  " << lines[std::size_t(line)];
            std::cerr << '\n';
            shownPosition = position;
            shownLine = line;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Plays through the session's chosen output until the end, --to, or a signal; always ends with
// all sound off and all notes off on the 16 channels.
int Play(lv::SongDocument& doc, lv::PlaybackSession& session, const PlayOptions& o, const std::string& destination)
{
    session.SetSong(&doc.GetSong());
    session.SetTransposition(o.stage.transpose);
    session.SetTempoPercent(o.stage.tempo);
    lv::MixerState mix{};
    const std::array<bool, 16> muted = o.mute.Muted(doc.GetSong());
    for (std::size_t ch = 0; ch < 16; ++ch)
        mix[ch].Mute = muted[ch];
    session.SetMix(mix);
    session.SetCountIn(o.countIn);
    std::int32_t from = o.from;
    if (!o.loop.empty()) {
        const lv::LoopRangeResult loop = lv::ParseLoopRange(doc.GetSong(), o.loop, doc.Settings().CurrLanguage);
        if (!loop.Range) {
            std::cerr << loop.Message << '\n';
            return 1;
        }
        session.SetLoop(lv::PlayerLoop{loop.Range->StartMs, loop.Range->EndMs, o.repeat});
        from = loop.Range->StartMs; // a loop plays from its start
    }
    if (from > 0)
        session.MoveToPosition(from);
    session.SetEndPosition(o.to);
    if (!session.Play()) {
        std::cerr << "Cannot open MIDI port: " << destination << '\n';
        return 2;
    }
    if (!session.SynthesizerChosen())
        std::cerr << "Playing to " << destination << '\n';
    ShowWhilePlaying(doc, session);
    if (session.Snapshot().Playing) {
        // Stopped by a signal: when, on the output's own time line (JACK's frames for a JACK port).
        const lv::MidiSink* out = session.Output();
        std::fprintf(stderr, "Stopped at output time %.3f ms\n", out ? double(out->NowNs()) / 1e6 : 0.0);
    }
    session.Stop(); // at a signal; after the end it only rewinds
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
    lv::SoundFontSynth& synth = *session.Synthesizer();
    const int signals = gSignals.load();
    const auto cap = std::chrono::steady_clock::now() + std::chrono::milliseconds(lv::TailGate::kCapMs + 500);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (gSignals.load() <= signals && synth.Rendering() && std::chrono::steady_clock::now() < cap)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(synth.AudioTotalLatencyTime() + 50));
    const std::int64_t cpuNs = session.Thread() ? session.Thread()->CpuTimeNs() : 0;
    std::cerr << "Synthesizer: " << synth.CallbackCount << " audio buffers, " << synth.RenderedBlocks
              << " rendered, " << synth.LateMessages << " late messages, player thread CPU " << cpuNs / 1'000'000
              << " ms\n";
}
#endif

} // namespace

int PortsCommand(const CliContext& ctx)
{
    json out = json::array();
    const auto session = MakeSession(ctx.Lang());
    for (const auto& e : session->Destinations())
        out.push_back({{"name", e.Name}, {"api", e.Api}, {"deviceId", e.DeviceID}});
#ifdef LYRA_HAVE_SYNTH
    if (SynthesizerAvailable())
        out.push_back({{"name", SynthName()}, {"api", "FluidSynth"}, {"deviceId", lv::kSynthDeviceId}});
#endif
    PrintJson(out);
    return 0;
}

int PlayCommand(const CliContext& ctx, const PlayOptions& options)
{
    const PlayOptions* o = &options;
    auto doc = OpenDocument(ctx, o->file);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (o->timing) {
        PrintJson(RunTiming(doc->GetSong(), o->from, o->to, o->stage.transpose, o->stage.tempo));
        return 0;
    }
    auto session = MakeSession(ctx.Lang(), o->lookAhead);
    // The synthesizer when it is named, or when no port exists to be the default.
    const bool toSynth = o->portGiven ? o->port == SynthName() : session->Destinations().empty();
    if (toSynth) {
#ifdef LYRA_HAVE_SYNTH
        SynthOptions so;
        so.soundFont = o->soundFont;
        so.audioDevice = o->audioDevice;
        so.reverb = !o->noReverb;
        so.chorus = !o->noChorus;
        if (const int failed = UseSynthesizer(*session, so); failed != 0)
            return failed;
        const int code = Play(*doc, *session, *o, SynthName());
        LetTheTailRingOut(*session);
        return code;
#else
        std::cerr << (o->portGiven ? "This build has no software synthesizer.\n" : "No MIDI output port found.\n");
        return 2;
#endif
    }
    const auto& list = session->Destinations();
    if (list.empty()) {
        std::cerr << "No MIDI output port found.\n";
        return 2;
    }
    const int index = o->portGiven ? lv::FindDestination(list, o->port) : 0;
    if (index < 0) {
        std::cerr << "Unknown MIDI port: " << o->port << "\nAvailable ports:\n";
        for (const auto& e : list)
            std::cerr << "  " << e.Name << '\n';
        return 2;
    }
    session->ChooseDestination(index);
    return Play(*doc, *session, *o, list[std::size_t(index)].Name);
}

} // namespace lvcli
