#pragma once
// The real-time player: walks the track lists with one cursor per track and sends every event
// whose time has come to the MIDI sink (or to the software synthesizer), keeps the chase table
// so that playing can start in mid-song with the right sounds, and paces the synthesizer's
// rendering one millisecond at a time.
//
// Threading:
// - PlayerTimerTimer is the 1 ms tick; only the timer thread (PlayerThread) calls it, or a
//   test with a virtual clock.
// - Play, Stop, MoveToPosition, ChangeTracks, SetSong, SetSink, SetEngine: GUI thread. Stop
//   also runs on the timer thread when the tick ends the song by itself.
// - OnAudioBlockMixed: the audio thread (start hand-off of the synthesizer route).
// - Playing, TimePosition, SongLength, State: readable from any thread.
// One mutex guards the play step; Play, Stop, MoveToPosition and ChangeTracks take it, so once
// Stop has begun no event follows its channel-mode messages and the sink is never used after
// Close. The tick only tries the mutex: it never waits for the GUI thread, it skips the
// millisecond and catches up on the next one.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "Clock.h"
#include "InstrumentEngine.h"
#include "MidiSink.h"
#include "song/Song.h"
#include "stage/NoteTranspose.h"

namespace lv {

// Player states; the synthesizer engine sets one of them, so the values are fixed.
enum PlayerState : int {
    kPlayerReady = 0,
    kPlayerStepping = 1,
    kPlayerFading = 2,
    kPlayerFadeStepping = 3,
    kPlayerIdle = 99,
};

// One row of the chase table per channel.
enum ChaseByte : int {
    kChaseChorus = 0,
    kChaseBankMsb = 1,
    kChaseBankLsb = 2,
    kChaseExpression = 3,
    kChaseReverb = 4,
    kChasePan = 5,
    kChaseProgram = 6,
    kChaseBendLsb = 7,
    kChaseBendMsb = 8,
    kChaseVolume = 9,
};
using ChaseTable = std::array<std::array<std::uint8_t, 10>, 16>;
using ShortMessage = std::array<std::uint8_t, 3>;

// What a start in mid-song sends so the sounds are right: channel by channel the program, then
// controllers 7, 10, 11, 91 and 93 from the table (bank select and pitch bend are kept but not
// sent). The offline renderer sends the same.
std::array<ShortMessage, 96> ChaseMessages(const ChaseTable& table);

// Told of every song event the step has sent (not of chase or stop messages); the timing run
// measures lateness with it. Called on the timer thread; must not block or allocate.
class SendProbe {
public:
    virtual ~SendProbe() = default;
    virtual void EventSent(std::int32_t dueMs) noexcept = 0;
};

class TMidiPlayer {
public:
    explicit TMidiPlayer(Clock& clock);

    // The song to play (nullptr: none), with the player stopped. Sizes the system-exclusive
    // buffer so the step never allocates. The song must outlive the player or be replaced.
    void SetSong(Song* song);
    // The port (nullptr: no port). Only while not playing.
    void SetSink(MidiSink* sink);
    // The synthesizer route; nullptr when there is none.
    void SetEngine(InstrumentEngine* engine);
    void SetProbe(SendProbe* probe);

    void InitializeChasedData();
    // Starts from TimePosition. False when nothing started (no song, no port, Open failed,
    // already playing).
    bool Play();
    // Pauses at the current position; when not playing, rewinds to the start.
    void Stop();
    void MoveToPosition(std::int32_t newPosition);
    // Runs `change` (which may rebuild a track list) with no step running, then re-seats the
    // cursors at the current TimePosition. GUI thread.
    void ChangeTracks(const std::function<void()>& change);

    // The 1 ms tick.
    void PlayerTimerTimer();
    // The synthesizer's mixer callback, once per mixed buffer: counts the delayed start down.
    void OnAudioBlockMixed();

    ChaseTable ChasedData() const;

    // Set by the window: the synthesizer is enabled, the destination is the synthesizer, and
    // how many ms early events go to it.
    std::atomic<bool> VSTiEnabled{false};
    std::atomic<bool> UseVSTi{false};
    std::atomic<std::int32_t> VSTiLatency{0};

    // Set by the window or the CLI at any time; the next step applies them. Transposition in
    // semitones (-12 ... +12): notes sounding when it changes are released and struck again at
    // the new pitch, so nothing hangs and the singer hears the new key at once. TempoPercent
    // (50 ... 200) scales the clock that walks the song; TimePosition stays song time and does
    // not jump when the tempo changes.
    std::atomic<int> Transposition{0};
    std::atomic<int> TempoPercent{100};

    std::atomic<std::int32_t> MidiPlayerDelayStart{0};
    std::atomic<bool> MidiPlayerFadeout{false};
    std::atomic<bool> Playing{false};
    std::atomic<std::int32_t> SongLength{0};
    std::atomic<std::int64_t> StartTime{0};
    std::atomic<std::int32_t> TimePosition{0};
    std::atomic<int> State{kPlayerIdle};

private:
    bool Loaded() const { return song_ && song_->MidiFileLoaded; }
    bool RouteActive() const;
    void StopLocked();
    void MoveToPositionLocked(std::int32_t newPosition);
    void PlayStep();
    void FadeStep();
    void RenderSlices(std::int64_t from, std::int64_t to);
    // False for events that are not sent (meta, empty system exclusive).
    bool SendEvent(const TypMidiEvent& e);
    void SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void ApplyToChase(const TypMidiEvent& e);
    void SizeSysexBuffer();
    // Transposition: a note message on its way out, and the re-strike of sounding notes.
    void SendNote(const TypMidiEvent& e);
    void ApplyTransposition();
    void ForgetSoundingNotes();
    // Tempo: song time from the clock, anchored where the tempo last changed.
    void AnchorClock(std::int64_t nowMs);
    std::int32_t SongTimeNow(std::int64_t nowMs);

    Clock& clock_;
    Song* song_ = nullptr;
    MidiSink* sink_ = nullptr;
    InstrumentEngine* engine_ = nullptr;
    SendProbe* probe_ = nullptr;
    ChaseTable chasedData_{};
    std::vector<std::uint8_t> sysexBuffer_;
    mutable std::mutex stepMutex_;

    ChannelFlags drums_{};
    int appliedTransposition_ = 0;
    // Per channel and song note: the note sent for it (-1 none) and its velocity, so a note-off
    // always finds the pitch its note-on went out with (-1 none sounding, -2 dropped).
    std::array<std::array<std::int16_t, 128>, 16> sentNote_{};
    std::array<std::array<std::uint8_t, 128>, 16> velocity_{};
    int appliedTempo_ = 100;
    std::int64_t anchorWallMs_ = 0;
    std::int32_t anchorSongMs_ = 0;
    std::int32_t playClockMs_ = 0; // real milliseconds played, for the synthesizer's slices
};

} // namespace lv
