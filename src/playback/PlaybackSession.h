#pragma once
// The one place that wires playback, for the window and the command line alike: it owns the
// player, the player's thread, the list of destinations (the MIDI ports and the software
// synthesizer), the open output and the choice between them, and the synthesizer itself. The
// window and the command line say what to play and how; nothing else builds a player or chooses
// an output for it.
//
// Threading: every method on the GUI thread (or the command line's main thread), except Snapshot,
// which any thread may call. The end of a song is told through the callback given to SetOnEnded,
// on the player's thread (the window hands it over to its own thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MidiPlayer.h"
#include "MidiSink.h"
#include "PortList.h"
#include "util/Language.h"

namespace lv {

class PlayerThread;
class SoundFontSynth;

// Where the outputs come from: the system's MIDI ports, or those of a test.
class OutputSystem {
public:
    virtual ~OutputSystem() = default;
    // The ports as the systems report them.
    virtual std::vector<RawPort> ListPorts() = 0;
    // An output for an entry of the destination list; nullptr when it cannot be had.
    virtual std::unique_ptr<MidiSink> MakePort(const TDeviceList& entry) = 0;
    // A stand-in for the built-in synthesizer (window tests): listed as the synthesizer's entry
    // from the start. The system has none; its synthesizer joins once it has loaded.
    virtual MidiSink* SynthesizerStandIn() { return nullptr; }
};

struct SessionOptions {
    Language Lang = Language::English;
    // How far ahead an output that places messages at their time gets them (ms).
    std::int64_t LookAheadMs = kDefaultLookAheadMs;
    // The player runs on its own thread; without it the caller steps the player (tests).
    bool Threaded = true;
};

class PlaybackSession {
public:
    PlaybackSession(std::unique_ptr<OutputSystem> outputs, const SessionOptions& options);
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    // ---- destinations
    // Looks the ports up (once at start: ports connected later are seen at the next start), with
    // the output system's stand-in synthesizer after them when it has one.
    void FindPorts();
    // The ports in list order, then the synthesizer once it is ready.
    const std::vector<TDeviceList>& Destinations() const { return destinations_; }
    std::size_t PortCount() const { return portCount_; }
    // The chosen entry, -1 for none.
    int CurrentDestination() const { return current_; }
    // Makes entry `index` the output (the player stops first). False when there is no such entry;
    // an entry whose output cannot be had stays chosen, and Play then simply does not start.
    bool ChooseDestination(int index);
    // The start-up choice without the synthesizer: the saved name's port, else the first, whose
    // name then replaces `savedName`. -1 (name cleared) when there is no port.
    int ChooseStartDestination(std::string& savedName);
    // The start-up choice with the synthesizer enabled: its entry is added when it is ready and
    // chosen; without it the first port. Replaces `savedName` with the chosen entry's name.
    int ChooseStartDestinationWithSynthesizer(std::string& savedName);
    // The synthesizer is the chosen output.
    bool SynthesizerChosen() const;

    // ---- the synthesizer (nullptr in builds without one, or before EnableSynthesizer)
    SoundFontSynth* Synthesizer() const { return synth_.get(); }
    // Makes the synthesizer for this run (the caller sets it up: devices, audio, SoundFont).
    SoundFontSynth* EnableSynthesizer();
    // No synthesizer in this run after all (no device, no SoundFont).
    void DisableSynthesizer();

    // ---- the song and the transport
    void SetSong(Song* song);
    bool Play();
    void Stop();
    void MoveToPosition(std::int32_t ms);
    // Playing ends at this song time (exclusive); negative: at the song's end.
    void SetEndPosition(std::int32_t ms);
    void ChangeTracks(const std::function<void()>& change);
    void SetTransposition(int semitones);
    void SetTempoPercent(int percent);
    int Transposition() const { return player_.Transposition(); }
    int TempoPercent() const { return player_.TempoPercent(); }
    void SetMix(const MixerState& mix) { player_.SetMix(mix); }
    MixerState Mix() const { return player_.Mix(); }
    void SetLoop(std::optional<PlayerLoop> loop) { player_.SetLoop(loop); }
    std::optional<PlayerLoop> Loop() const { return player_.Loop(); }
    int LoopPasses() const { return player_.LoopPasses(); }
    void SetCountIn(int measures) { player_.SetCountIn(measures); }
    PlayerSnapshot Snapshot() const { return player_.Snapshot(); }
    ChaseTable ChasedData() const { return player_.ChasedData(); }
    void SetOnEnded(std::function<void()> onEnded);
    void SetProbe(SendProbe* probe) { player_.SetProbe(probe); }

    // ---- stepping by hand (a session without its thread) and the thread's figures
    std::optional<std::int64_t> Step() { return player_.Step(); }
    PlayerThread* Thread() const { return thread_.get(); }
    // The output the player sends to now (nullptr: none).
    MidiSink* Output() const { return player_.Sink(); }

private:
    MidiSink* SinkOf(int index);

    std::unique_ptr<OutputSystem> outputs_;
    SessionOptions options_;
    std::vector<TDeviceList> destinations_;
    std::size_t portCount_ = 0;
    int current_ = -1;
    struct SynthDeleter {
        void operator()(SoundFontSynth* synth) const;
    };
    std::unique_ptr<MidiSink> port_; // the chosen port's output
    std::unique_ptr<SoundFontSynth, SynthDeleter> synth_;
    TMidiPlayer player_;
    std::unique_ptr<PlayerThread> thread_; // last: stopped (joined) first
};

} // namespace lv
