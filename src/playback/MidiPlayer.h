#pragma once
// The player: walks the track lists with one cursor per track and hands every event to the MIDI
// output with its due time on the output's time line, keeps the chase table so that playing can
// start in mid-song with the right sounds, transposes notes and scales the tempo on the way out.
//
// Events go out in time order across the tracks (events at the same time track by track, each
// track in list order), as far ahead as the output asks for (its look-ahead; 0 for a port that
// sends at once). Whatever the output still holds is taken back when the user stops, changes the
// key or the tempo, and the player re-sends from there, so nothing the user does waits behind the
// look-ahead. The player ends by itself at its end position (the song's end, or an end the caller
// sets): nothing due at or after it is sent.
//
// Threading: every method takes the one step mutex, so a step never overlaps a command and
// nothing follows the stop messages. Step runs on the player's thread (or a test's); the commands
// (SetSong, SetSink, Play, Stop, MoveToPosition, ChangeTracks, SetEndPosition, SetTransposition,
// SetTempoPercent) on the GUI thread or the command line's main thread; Snapshot and ChasedData
// from any thread. The callbacks (the wake-up and the end of the song) are called without the
// mutex held: the wake-up from the commanding thread, OnEnded from the player's thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "MidiSink.h"
#include "song/Song.h"
#include "stage/NoteTranspose.h"
#include "timebase/ExactTime.h"

namespace lv {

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

// Applies one event to a chase table (controllers 0, 7, 10, 11, 32, 91, 93, program, pitch bend).
void ApplyToChase(ChaseTable& table, const TypMidiEvent& e);

// The walk of a seek to `position` (ms): each played track from its first event up to and
// including the first event at or after the position, applied to a fresh chase table. Returns
// the table; `cursors`, when given, receives where each track's walk stopped (its next event to
// send). The offline renderer starts from the same table.
ChaseTable ChaseAt(const Song& song, std::int32_t position, std::vector<EventIndex>* cursors = nullptr);

// One channel's strip of the mixer.
struct ChannelMix {
    bool Mute = false;
    bool Solo = false;
    int Volume = 100; // percent of the song's own controller 7, 0 ... 100
};
using MixerState = std::array<ChannelMix, 16>;

// Whether channel `ch` (0-15) is heard: not muted, and soloed when any channel is.
bool Audible(const MixerState& mix, int ch);
// The controller 7 value sent for the song's `value` with the fader at `percent`.
std::uint8_t ScaledVolume(std::uint8_t value, int percent);

// A passage played again and again: song time [StartMs, EndMs); `Passes` times in all, then
// playing ends at EndMs (-1: until stopped).
struct PlayerLoop {
    std::int32_t StartMs = 0;
    std::int32_t EndMs = 0;
    int Passes = -1;
};

// Told of every song event handed to the output (not of chase or stop messages), with its due
// time on the output's time line; the timing run measures lateness with it. Called with the step
// mutex held; must not block or allocate.
class SendProbe {
public:
    virtual ~SendProbe() = default;
    virtual void EventSent(std::int64_t dueNs) noexcept = 0;
};

// What the display and the command line read while playing.
struct PlayerSnapshot {
    bool Playing = false;
    std::int32_t TimePosition = 0; // song milliseconds heard now, or where the next play starts
    std::int32_t SongLength = 0;
    std::uint32_t Ends = 0;        // how many times playing has reached its end position
    bool CountingIn = false;       // the count-in's clicks are sounding; the song has not begun
};

class TMidiPlayer {
public:
    TMidiPlayer();

    // The song to play (nullptr: none); stops first. The song must outlive the player or be
    // replaced.
    void SetSong(Song* song);
    // The output (nullptr: none); stops first.
    void SetSink(MidiSink* sink);
    MidiSink* Sink() const;
    void SetProbe(SendProbe* probe);
    // Called after every command that may change when the next step is due (the player's
    // thread waits for it).
    void SetWake(std::function<void()> wake);
    // Called on the player's thread when playing reaches the end position by itself.
    void SetOnEnded(std::function<void()> onEnded);

    void InitializeChasedData();
    // Starts from the current position. False when nothing started (no song, no output, the
    // output does not open, already playing).
    bool Play();
    // Pauses at the current position; when not playing, rewinds to the start.
    void Stop();
    // Moves the cursors and the chase table to a song time (ignored beyond the song's length).
    void MoveToPosition(std::int32_t newPosition);
    // Runs `change` (which may rebuild a track list) with no step running, then re-seats the
    // cursors at the current position.
    void ChangeTracks(const std::function<void()>& change);
    // Playing ends at this song time (ms, exclusive); negative: at the song's end.
    void SetEndPosition(std::int32_t endMs);

    // Transposition in semitones (-12 ... +12): notes sounding when it changes are released and
    // struck again at the new pitch. Tempo in percent of the song's own (50 ... 200): the song
    // time reached so far stays, only the pace from here on changes. Both act at once while
    // playing.
    void SetTransposition(int semitones);
    void SetTempoPercent(int percent);
    int Transposition() const;
    int TempoPercent() const;

    // The mixer: a channel that goes quiet has its sounding notes released (and its sustain pedal
    // lifted) and its notes held back until it is heard again; a fader scales the channel's
    // controller 7 as it is sent. Heard at once while playing; kept through stops, seeks and
    // songs until set again.
    void SetMix(const MixerState& mix);
    MixerState Mix() const;
    // A loop (nullopt: none). At its end the sounding notes are released and the song goes on
    // from its start with the chase there; nothing due at or after its end is sent. It applies
    // while the song is before its end.
    void SetLoop(std::optional<PlayerLoop> loop);
    std::optional<PlayerLoop> Loop() const;
    // Passes of the loop completed since Play.
    int LoopPasses() const;
    // Measures of clicks (0, 1 or 2) before a play from the song's start or from the loop's start.
    void SetCountIn(int measures);

    // Hands over everything due up to now plus the output's look-ahead, ends the song at its end
    // position, and tells how long until it wants to run again (nullopt: not until a command).
    std::optional<std::int64_t> Step();

    PlayerSnapshot Snapshot() const;
    ChaseTable ChasedData() const;

private:
    // Where song time stands against the output's time line: song time `songNs` at output time
    // `outNs`, running at `tempo` percent from there.
    struct Anchor {
        std::int64_t outNs = 0;
        std::int64_t songNs = 0;
        int tempo = 100;
    };

    bool Loaded() const { return song_ && song_->MidiFileLoaded; }
    std::size_t PlayedTracks() const;
    void TimeEvents();
    std::int64_t OutOfSong(std::int64_t songNs) const;
    std::int64_t SongOfOut(std::int64_t outNs) const;
    std::int32_t HeardPositionMs(std::int64_t outNs) const;
    std::int64_t EndNs() const;
    // Where this play ends: the end position, or the loop's end on its last pass.
    std::int64_t PlayEndNs() const;

    void StopLocked();
    void MoveToPositionLocked(std::int32_t newPosition);
    // Hands over events due up to `horizon`; the output time of the next one not handed over.
    std::optional<std::int64_t> SendDue(std::int64_t horizon);
    bool SendEvent(std::size_t track, EventIndex at, std::int64_t due);
    // A message the player makes (the chase): noted, so that taking it back hands it over again.
    void PutMade(std::int64_t due, const ShortMessage& m);
    void JumpLocked(std::int32_t newPosition, std::int64_t outNs);
    // Note-offs for the sounding notes of the channels `which` says, then their sustain pedals up.
    void ReleaseSoundingNotes(std::int64_t due, const std::array<bool, 16>& which);
    void ReleaseSoundingNotes(std::int64_t due);
    // The chase messages as the mixer sends them (controller 7 scaled).
    void PutChase(std::int64_t due);
    // The loop's end as a song time, when the loop applies to where the song is now.
    std::optional<std::int64_t> LoopEndNs() const;
    bool LastLoopPass() const;
    // At the loop's end (output time `outNs`): back to its start.
    void LoopJumpLocked(std::int64_t outNs);
    // Loop jumps queued but not yet reached when their messages are taken back are undone.
    void UndoLoopJumps(std::int64_t now);
    // Takes back what the output still holds and undoes what the player noted of it; messages the
    // player made itself (the chase) are handed over again unless `dropMade`.
    void TakeBackLocked(bool dropMade);
    void RebuildChase();
    void ForgetSoundingNotes();
    void ApplyTransposition(std::int64_t due);
    void Wake();

    mutable std::mutex mutex_;
    Song* song_ = nullptr;
    MidiSink* sink_ = nullptr;
    SendProbe* probe_ = nullptr;
    std::function<void()> wake_;
    std::function<void()> onEnded_;

    ExactTimeLine timeLine_;
    std::vector<std::vector<std::int64_t>> eventNs_; // per track, the exact song time of each event
    ChaseTable chasedData_{};
    ChannelFlags drums_{};

    bool playing_ = false;
    std::int32_t timePosition_ = 0; // while stopped: where the next play starts
    std::int32_t songLength_ = 0;
    std::int32_t endMs_ = -1;
    std::uint32_t ends_ = 0;
    Anchor anchor_;
    std::int32_t startPosition_ = 0; // where the running play began: the display never goes before it
    // A refused or full output: the step tries again this soon.
    bool retrySoon_ = false;

    int transposition_ = 0;
    int appliedTransposition_ = 0;
    int tempo_ = 100;
    // Per channel and song note: the note sent for it (-1 none, -2 pushed out of range) and its
    // velocity, so a note-off always finds the pitch its note-on went out with.
    std::array<std::array<std::int16_t, 128>, 16> sentNote_{};
    std::array<std::array<std::uint8_t, 128>, 16> velocity_{};
    // The messages the player made itself during this play (the chase, re-struck notes), by the
    // index their tag carries, so that what is taken back can go out again.
    struct Made {
        std::int64_t due;
        ShortMessage bytes;
        std::uint8_t length;
    };
    std::vector<Made> made_;
    std::vector<std::uint8_t> sysexBuffer_;

    MixerState mix_{};
    std::optional<PlayerLoop> loop_;
    int loopPasses_ = 0;
    int countIn_ = 0;
    std::int64_t songStartOutNs_ = 0; // where the song begins after a count-in
    // What a loop jump changed, kept until the output reaches it: a jump still queued when the
    // output gives its messages back is undone.
    struct LoopJump {
        std::int64_t outNs;
        Anchor anchorBefore;
        std::vector<EventIndex> cursorsBefore;
        std::size_t madeBefore;
        int passesBefore;
    };
    std::vector<LoopJump> jumps_;
};

} // namespace lv
