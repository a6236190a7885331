/*
 * Schedules a song's MIDI events onto a MidiSink ahead of their sounding time. Step runs from a
 * timer, hands over everything due up to the sink's current time plus its look-ahead, and returns
 * how long to wait before the next step. Song time maps to output time through anchor_, a song
 * instant, an output instant and a tempo percent; tempo changes, jumps, loop passes and track
 * changes each set a fresh anchor so the song time already reached stays in place. A chase table
 * keeps each channel's program, controllers and bend so a start or jump mid-song can restore them.
 * The setters and commands hold mutex_ and most call Wake after releasing it.
 */
#include "MidiPlayer.h"

#include <algorithm>
#include <limits>

#include "PlayerTags.h"
#include "song/MidiVocabulary.h"
#include "stage/CountIn.h"
#include "stage/PlayTempo.h"

namespace lv {

using namespace player;

namespace {

// The row every channel starts from before any event is chased, indexed by the kChase* positions.
constexpr std::array<std::uint8_t, 10> kChaseReset{0, 255, 255, 127, 40, 64, 0, 0, 64, 100};

} // namespace

// Six messages per channel, the program change first and then volume, pan, expression, reverb and
// chorus; 16 channels × 6 fill the 96 slots exactly.
std::array<ShortMessage, 96> ChaseMessages(const ChaseTable& table)
{
    std::array<ShortMessage, 96> out{};
    std::size_t i = 0;
    for (int ch = 0; ch < 16; ++ch) {
        const auto& row = table[std::size_t(ch)];
        const auto cc = midi::Status(midi::kControlChange, ch);
        out[i++] = {midi::Status(midi::kProgramChange, ch), row[kChaseProgram], 0};
        out[i++] = {cc, midi::kCtrlVolume, row[kChaseVolume]};
        out[i++] = {cc, midi::kCtrlPan, row[kChasePan]};
        out[i++] = {cc, midi::kCtrlExpression, row[kChaseExpression]};
        out[i++] = {cc, midi::kCtrlReverb, row[kChaseReverb]};
        out[i++] = {cc, midi::kCtrlChorus, row[kChaseChorus]};
    }
    return out;
}

void ApplyToChase(ChaseTable& table, const TypMidiEvent& e)
{
    // Commands from SysEx up carry no channel, so they leave the table alone.
    if (e.Command >= midi::kSysEx)
        return;
    auto& row = table[midi::ChannelOf(e.Command)];
    const std::uint8_t d1 = e.Value[0];
    const std::uint8_t d2 = e.Value[1];
    // Only control changes with a listed controller, program changes and pitch bend update the
    // row; note messages and everything else are ignored.
    switch (midi::Kind(e.Command)) {
    case midi::kControlChange:
        switch (d1) {
        case midi::kCtrlBankSelectMsb: row[kChaseBankMsb] = d2; break;
        case midi::kCtrlVolume: row[kChaseVolume] = d2; break;
        case midi::kCtrlPan: row[kChasePan] = d2; break;
        case midi::kCtrlExpression: row[kChaseExpression] = d2; break;
        case midi::kCtrlBankSelectLsb: row[kChaseBankLsb] = d2; break;
        case midi::kCtrlReverb: row[kChaseReverb] = d2; break;
        case midi::kCtrlChorus: row[kChaseChorus] = d2; break;
        default: break;
        }
        break;
    case midi::kProgramChange:
        row[kChaseProgram] = d1;
        break;
    case midi::kPitchBend:
        // Pitch bend carries its low 7 bits in the first data byte and its high 7 bits in the
        // second.
        row[kChaseBendLsb] = d1;
        row[kChaseBendMsb] = d2;
        break;
    default:
        break;
    }
}

ChaseTable ChaseAt(const Song& song, std::int32_t position, std::vector<EventIndex>* cursors)
{
    ChaseTable table;
    for (auto& row : table)
        row = kChaseReset;
    // Played tracks are the source tracks plus one, capped at the number of tracks that exist.
    const std::size_t tracks =
        std::min<std::size_t>(std::size_t(song.NumberOfSourceTracks) + 1u, song.MidiTrack.size());
    if (cursors)
        cursors->assign(tracks, -1);
    for (std::size_t t = 0; t < tracks; ++t) {
        const TMyTrack& trk = song.MidiTrack[t];
        EventIndex at = trk.TrkFirstEvent(); // the placeholder, skipped
        if (at < 0)
            continue;
        // Each track is walked from the event after its placeholder; the cursor stops on the first
        // event at or past position, or on the last event when every event is earlier. A track
        // without a first event keeps cursor -1.
        while (at < trk.TrkLastEvent()) {
            ++at;
            ApplyToChase(table, trk.Events[std::size_t(at)]);
            if (trk.Events[std::size_t(at)].TimePosition >= position)
                break;
        }
        if (cursors)
            (*cursors)[t] = at;
    }
    return table;
}

bool Audible(const MixerState& mix, int ch)
{
    // A muted channel is never audible. Once any channel is soloed, only soloed ones are: with
    // channel 3 soloed, an unmuted channel 5 is silent.
    const bool anySolo = std::any_of(mix.begin(), mix.end(), [](const ChannelMix& c) { return c.Solo; });
    const ChannelMix& c = mix[std::size_t(ch)];
    return !c.Mute && (!anySolo || c.Solo);
}

std::uint8_t ScaledVolume(std::uint8_t value, int percent)
{
    // Rounds to the nearest step: 127 at 50% gives (6350 + 50) / 100 = 64. The percent is clamped
    // to 0–100.
    return std::uint8_t((int(value) * std::clamp(percent, 0, 100) + 50) / 100);
}

TMidiPlayer::TMidiPlayer()
{
    InitializeChasedData();
    ForgetSoundingNotes();
}

// ---- set-up -------------------------------------------------------------------------------------

void TMidiPlayer::SetSong(Song* song)
{
    {
        std::lock_guard lock(mutex_);
        // Changing the song stops playback first. Position, length, drum channels, event times and
        // the chase are then all rebuilt for the new song.
        if (playing_)
            StopLocked();
        song_ = song;
        timePosition_ = 0;
        songLength_ = song ? song->SongLength : 0;
        drums_ = song ? DrumChannels(*song) : ChannelFlags{};
        TimeEvents();
        InitializeChasedData();
    }
    Wake();
}

void TMidiPlayer::SetSink(MidiSink* sink)
{
    {
        std::lock_guard lock(mutex_);
        if (playing_)
            StopLocked();
        sink_ = sink;
    }
    Wake();
}

MidiSink* TMidiPlayer::Sink() const
{
    std::lock_guard lock(mutex_);
    return sink_;
}

void TMidiPlayer::SetProbe(SendProbe* probe)
{
    std::lock_guard lock(mutex_);
    probe_ = probe;
}

void TMidiPlayer::SetWake(std::function<void()> wake)
{
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void TMidiPlayer::SetOnEnded(std::function<void()> onEnded)
{
    std::lock_guard lock(mutex_);
    onEnded_ = std::move(onEnded);
}

void TMidiPlayer::Wake()
{
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        // The callback is copied under the lock and run after it is released, so it runs without
        // mutex_ held.
        wake = wake_;
    }
    if (wake)
        wake();
}

std::size_t TMidiPlayer::PlayedTracks() const
{
    return song_ ? std::min<std::size_t>(std::size_t(song_->NumberOfSourceTracks) + 1u, song_->MidiTrack.size()) : 0;
}

// The exact time of every event, once per song (and again when a track is rebuilt), so the
// step only compares numbers.
void TMidiPlayer::TimeEvents()
{
    eventNs_.clear();
    if (!song_)
        return;
    timeLine_ = ExactTimeLine(*song_);
    eventNs_.resize(song_->MidiTrack.size());
    for (std::size_t t = 0; t < song_->MidiTrack.size(); ++t) {
        const auto& events = song_->MidiTrack[t].Events;
        auto& ns = eventNs_[t];
        ns.resize(events.size());
        std::size_t hint = 0;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < events.size(); ++i) {
            // Positions are turned into nanoseconds once here, so Step only compares numbers.
            ns[i] = timeLine_.NsOf(events[i].Position, hint);
            if (events[i].Command == midi::kSysEx || events[i].Command == midi::kSysExEscape)
                longest = std::max(longest, events[i].Meta.size());
        }
        // reserve only grows, so after the loop the buffer fits the longest sysex of any track
        // plus one byte.
        sysexBuffer_.reserve(longest + 1);
    }
}

void TMidiPlayer::InitializeChasedData()
{
    for (auto& row : chasedData_)
        row = kChaseReset;
}

ChaseTable TMidiPlayer::ChasedData() const
{
    std::lock_guard lock(mutex_);
    return chasedData_;
}

// ---- time ---------------------------------------------------------------------------------------

std::int64_t TMidiPlayer::OutOfSong(std::int64_t songNs) const
{
    // Song time becomes output time, stretched by 100 / tempo. At tempo 50, one song second after
    // the anchor lands two output seconds after it.
    return anchor_.outNs + (songNs - anchor_.songNs) * 100 / anchor_.tempo;
}

std::int64_t TMidiPlayer::SongOfOut(std::int64_t outNs) const
{
    return anchor_.songNs + (outNs - anchor_.outNs) * anchor_.tempo / 100;
}

std::int64_t TMidiPlayer::EndNs() const
{
    // The song's end includes its last events: the end lies just after the longest time.
    const std::int32_t end = endMs_ >= 0 ? endMs_ : songLength_ + 1;
    return std::int64_t(end) * kNsPerMs;
}

std::int32_t TMidiPlayer::HeardPositionMs(std::int64_t outNs) const
{
    const std::int64_t heard = SongOfOut(outNs - sink_->OutputLatencyNs());
    // Rounds toward minus infinity so a time just before zero (during a count-in) gives -1 ms
    // rather than 0. The result is then clamped between the start position and the song length.
    const std::int64_t ms = heard >= 0 ? heard / kNsPerMs : -((-heard + kNsPerMs - 1) / kNsPerMs);
    return std::int32_t(std::clamp<std::int64_t>(ms, startPosition_, std::max(startPosition_, songLength_)));
}

PlayerSnapshot TMidiPlayer::Snapshot() const
{
    std::lock_guard lock(mutex_);
    PlayerSnapshot s;
    s.Playing = playing_;
    s.SongLength = songLength_;
    s.Ends = ends_;
    s.TimePosition = playing_ && sink_ ? HeardPositionMs(sink_->NowNs()) : timePosition_;
    // The count-in is reported while the heard output time still lies before the song's first
    // output instant.
    s.CountingIn = playing_ && sink_ && sink_->NowNs() - sink_->OutputLatencyNs() < songStartOutNs_;
    return s;
}

int TMidiPlayer::Transposition() const
{
    std::lock_guard lock(mutex_);
    return transposition_;
}

int TMidiPlayer::TempoPercent() const
{
    std::lock_guard lock(mutex_);
    return tempo_;
}

// ---- commands -----------------------------------------------------------------------------------

bool TMidiPlayer::Play()
{
    {
        std::lock_guard lock(mutex_);
        // Play refuses when nothing is loaded, when it is already playing, when there is no sink,
        // or when the sink will not open.
        if (!Loaded() || playing_ || !sink_)
            return false;
        if (!sink_->Open())
            return false; // the port is opened on every play and closed on every stop
        const std::int64_t start = sink_->NowNs() + sink_->StartDelayNs();
        appliedTransposition_ = transposition_;
        ForgetSoundingNotes();
        made_.clear();
        jumps_.clear();
        loopPasses_ = 0;
        retrySoon_ = false;
        // The count-in: before a play from the song's start or from the loop's start, its clicks
        // come first and the song begins after them.
        std::int64_t songStart = start;
        // A count-in is played only for a start at 0 or at the loop's start, with one measure for
        // a setting of 1 and two for a setting of 2.
        if (countIn_ > 0 && (timePosition_ == 0 || (loop_ && timePosition_ == loop_->StartMs))) {
            const CountIn clicks = MakeCountIn(*song_, timePosition_, countIn_ > 1 ? CountInLength::TwoMeasures
                                                                                 : CountInLength::OneMeasure);
            for (const TimedMessage& m : clicks.Events)
                PutMade(start + std::int64_t(m.TimeMs) * kNsPerMs * 100 / tempo_, m.Bytes);
            songStart = start + std::int64_t(clicks.LengthMs) * kNsPerMs * 100 / tempo_;
        }
        // The anchor ties the chosen song position to the moment the song itself begins, after any
        // clicks.
        anchor_ = {songStart, std::int64_t(timePosition_) * kNsPerMs, tempo_};
        songStartOutNs_ = songStart;
        startPosition_ = timePosition_;
        // Only a start past 0 sends the chase; a start at 0 sends none.
        if (timePosition_ != 0)
            PutChase(songStart);
        playing_ = true;
    }
    Wake();
    return true;
}

void TMidiPlayer::Stop()
{
    {
        std::lock_guard lock(mutex_);
        StopLocked();
    }
    Wake();
}

void TMidiPlayer::StopLocked()
{
    if (Loaded()) {
        // While playing, the heard position is kept for the next Play. When already stopped, a
        // second Stop rewinds to 0 and resets every track's cursor.
        if (playing_) {
            const std::int64_t now = sink_->NowNs();
            timePosition_ = HeardPositionMs(now);
            TakeBackLocked(true);
            // All sound off, then all notes off, channel by channel: they end whatever the
            // output still sounds.
            for (int ch = 0; ch < 16; ++ch) {
                for (const std::uint8_t cc : {midi::kCtrlAllSoundOff, midi::kCtrlAllNotesOff}) {
                    const std::uint8_t m[3] = {midi::Status(midi::kControlChange, ch), cc, 0};
                    try {
                        // Each message gets its own try, so one refused message does not keep the
                        // remaining messages of the 32 from being tried.
                        sink_->Put(now, m, 3, Tag(Origin::Final, 0));
                    } catch (const MidiSinkError&) {
                        // the port refuses: the next message is still tried
                    }
                }
            }
            ForgetSoundingNotes();
            sink_->Close(); // once the stop messages are out
        } else {
            timePosition_ = 0;
            for (TMyTrack& trk : song_->MidiTrack)
                trk.TrkPlayEvent = trk.TrkFirstEvent();
        }
    }
    playing_ = false;
}

void TMidiPlayer::MoveToPosition(std::int32_t newPosition)
{
    {
        std::lock_guard lock(mutex_);
        // While playing, a move becomes a jump at the current output time; when stopped, it only
        // moves the cursors and the chase.
        if (playing_)
            JumpLocked(newPosition, sink_->NowNs());
        else
            MoveToPositionLocked(newPosition);
    }
    Wake();
}

void TMidiPlayer::MoveToPositionLocked(std::int32_t newPosition)
{
    // Positions past the song length are ignored and leave the position unchanged.
    if (!Loaded() || newPosition > songLength_)
        return;
    std::vector<EventIndex> cursors;
    chasedData_ = ChaseAt(*song_, newPosition, &cursors);
    for (std::size_t t = 0; t < cursors.size(); ++t)
        if (cursors[t] >= 0)
            song_->MidiTrack[t].TrkPlayEvent = cursors[t];
    timePosition_ = newPosition;
    // While playing, the new position becomes the lower limit of the position HeardPositionMs
    // reports.
    if (playing_)
        startPosition_ = newPosition;
}

// A jump while playing: what is queued is taken back, the sounding notes are released (and the
// sustain pedals lifted), and the song goes on from the new place with its chase.
void TMidiPlayer::JumpLocked(std::int32_t newPosition, std::int64_t outNs)
{
    if (!Loaded() || newPosition > songLength_)
        return;
    TakeBackLocked(true);
    ReleaseSoundingNotes(outNs);
    MoveToPositionLocked(newPosition);
    anchor_ = {outNs, std::int64_t(newPosition) * kNsPerMs, tempo_};
    // The recorded loop jumps and made messages belong to the timeline before the jump, so they
    // are dropped.
    made_.clear();
    jumps_.clear();
    PutChase(outNs);
}

void TMidiPlayer::ChangeTracks(const std::function<void()>& change)
{
    {
        std::lock_guard lock(mutex_);
        std::int64_t now = 0;
        if (playing_) {
            now = sink_->NowNs();
            TakeBackLocked(false);
            // The heard position is captured before the change runs. Afterwards the song is timed
            // and sought anew, and the anchor is set at the same output instant so playback goes
            // on at the same song time.
            timePosition_ = HeardPositionMs(now);
        }
        change();
        if (song_) {
            songLength_ = song_->SongLength;
            drums_ = DrumChannels(*song_);
            TimeEvents();
        }
        MoveToPositionLocked(timePosition_);
        if (playing_)
            anchor_ = {now, std::int64_t(timePosition_) * kNsPerMs, tempo_};
    }
    Wake();
}

void TMidiPlayer::SetEndPosition(std::int32_t endMs)
{
    {
        std::lock_guard lock(mutex_);
        endMs_ = endMs;
    }
    Wake();
}

void TMidiPlayer::SetTransposition(int semitones)
{
    {
        std::lock_guard lock(mutex_);
        transposition_ = std::clamp(semitones, kMinTransposition, kMaxTransposition);
        // Queued messages are resent only when the clamped value differs from the one in effect.
        if (playing_ && transposition_ != appliedTransposition_) {
            TakeBackLocked(false);
            ApplyTransposition(sink_->NowNs());
        }
    }
    Wake();
}

void TMidiPlayer::SetTempoPercent(int percent)
{
    {
        std::lock_guard lock(mutex_);
        const int wanted = ClampTempoPercent(percent);
        if (playing_ && wanted != tempo_) {
            TakeBackLocked(false);
            // The song time reached so far stays; only the pace from here on changes.
            const std::int64_t now = std::max(sink_->NowNs(), anchor_.outNs);
            anchor_ = {now, SongOfOut(now), wanted};
        }
        tempo_ = wanted;
    }
    Wake();
}

// ---- the mixer, the loop and the count-in ------------------------------------------------------

void TMidiPlayer::SetMix(const MixerState& mix)
{
    {
        std::lock_guard lock(mutex_);
        const MixerState before = mix_;
        mix_ = mix;
        if (playing_) {
            // What is queued was mixed the old way: it comes back and goes out again mixed anew.
            TakeBackLocked(false);
            const std::int64_t now = sink_->NowNs();
            std::array<bool, 16> silenced{};
            for (int ch = 0; ch < 16; ++ch)
                silenced[std::size_t(ch)] = Audible(before, ch) && !Audible(mix_, ch);
            ReleaseSoundingNotes(now, silenced);
            for (int ch = 0; ch < 16; ++ch) {
                // Volume is resent only where the mixer volume changed, scaled from the chased
                // value: a chased 100 at mixer 50 goes out as 50.
                if (before[std::size_t(ch)].Volume == mix_[std::size_t(ch)].Volume)
                    continue;
                PutMade(now, {midi::Status(midi::kControlChange, ch), midi::kCtrlVolume,
                              ScaledVolume(chasedData_[std::size_t(ch)][kChaseVolume], mix_[std::size_t(ch)].Volume)});
            }
        }
    }
    Wake();
}

MixerState TMidiPlayer::Mix() const
{
    std::lock_guard lock(mutex_);
    return mix_;
}

void TMidiPlayer::SetLoop(std::optional<PlayerLoop> loop)
{
    {
        std::lock_guard lock(mutex_);
        // A loop whose end is not after its start is treated as no loop.
        if (loop && loop->EndMs <= loop->StartMs)
            loop.reset();
        if (playing_)
            TakeBackLocked(false); // a loop end that was queued may no longer be one
        loop_ = loop;
    }
    Wake();
}

std::optional<PlayerLoop> TMidiPlayer::Loop() const
{
    std::lock_guard lock(mutex_);
    return loop_;
}

int TMidiPlayer::LoopPasses() const
{
    std::lock_guard lock(mutex_);
    return loopPasses_;
}

void TMidiPlayer::SetCountIn(int measures)
{
    std::lock_guard lock(mutex_);
    // Clamped to 0–2 measures; 0 means no count-in. No Wake is needed because only Play reads it.
    countIn_ = std::clamp(measures, 0, 2);
}

std::optional<std::int64_t> TMidiPlayer::LoopEndNs() const
{
    if (!loop_)
        return std::nullopt;
    const std::int64_t end = std::int64_t(loop_->EndMs) * kNsPerMs;
    // A song that is already past the loop's end plays on.
    if (anchor_.songNs >= end)
        return std::nullopt;
    return end;
}

// A negative pass count loops without end. With Passes 3 the loop end is jumped twice; on the
// third pass PlayEndNs stops playback at the loop's end.
bool TMidiPlayer::LastLoopPass() const { return loop_ && loop_->Passes >= 0 && loopPasses_ + 1 >= loop_->Passes; }

void TMidiPlayer::LoopJumpLocked(std::int64_t outNs)
{
    // The undo entry records the jump's output time, the previous anchor, the number of made
    // messages, the pass count and every played track's cursor, so UndoLoopJumps can restore them
    // all.
    LoopJump undo{outNs, anchor_, {}, made_.size(), loopPasses_};
    for (std::size_t t = 0; t < PlayedTracks(); ++t)
        undo.cursorsBefore.push_back(song_->MidiTrack[t].TrkPlayEvent);
    jumps_.push_back(std::move(undo));
    ++loopPasses_;
    // No note hangs over the jump; the passage starts with its sounds as a start there would.
    ReleaseSoundingNotes(outNs);
    std::vector<EventIndex> cursors;
    chasedData_ = ChaseAt(*song_, loop_->StartMs, &cursors);
    for (std::size_t t = 0; t < cursors.size(); ++t)
        if (cursors[t] >= 0)
            song_->MidiTrack[t].TrkPlayEvent = cursors[t];
    // The anchor keeps its tempo; only the song position moves back to the loop's start.
    anchor_ = {outNs, std::int64_t(loop_->StartMs) * kNsPerMs, anchor_.tempo};
    PutChase(outNs);
}

void TMidiPlayer::UndoLoopJumps(std::int64_t now)
{
    // Jumps are undone newest first, and only those whose output time still lies after now.
    while (!jumps_.empty() && jumps_.back().outNs > now) {
        const LoopJump& j = jumps_.back();
        anchor_ = j.anchorBefore;
        for (std::size_t t = 0; t < j.cursorsBefore.size() && t < song_->MidiTrack.size(); ++t)
            song_->MidiTrack[t].TrkPlayEvent = j.cursorsBefore[t];
        made_.resize(std::min(made_.size(), j.madeBefore)); // its chase is not handed over again
        loopPasses_ = j.passesBefore;
        jumps_.pop_back();
    }
}

std::int64_t TMidiPlayer::PlayEndNs() const
{
    const std::int64_t end = EndNs();
    const std::optional<std::int64_t> loopEnd = LoopEndNs();
    return loopEnd && LastLoopPass() ? std::min(end, *loopEnd) : end;
}

std::optional<std::int64_t> TMidiPlayer::Step()
{
    std::function<void()> ended;
    std::optional<std::int64_t> wait;
    {
        std::lock_guard lock(mutex_);
        if (!playing_ || !sink_ || !Loaded())
            return std::nullopt;
        const std::int64_t now = sink_->NowNs();
        const std::int64_t lookAhead = sink_->LookAheadNs();
        const std::int64_t horizon = now + lookAhead;
        retrySoon_ = false;
        // Everything due up to the horizon; a loop's end within it sends the song back to the
        // loop's start there and the passage is handed over on (a few passes at the most per step).
        std::optional<std::int64_t> next = SendDue(horizon);
        // At most eight loop jumps per step, so a loop shorter than the look-ahead cannot keep the
        // step busy. A refusing output ends the jumping early.
        for (int jumps = 0; jumps < 8 && !retrySoon_; ++jumps) {
            const std::optional<std::int64_t> loopEnd = LoopEndNs();
            if (!loopEnd || LastLoopPass() || OutOfSong(*loopEnd) > horizon)
                break;
            LoopJumpLocked(OutOfSong(*loopEnd));
            next = SendDue(horizon);
        }
        // A late step first hands over everything due before the end, then ends.
        const std::int64_t endNs = PlayEndNs();
        // The end is judged on song time now, not on the heard time. StopLocked records the heard
        // position, but it is then replaced by the end position, capped at the length.
        if (SongOfOut(now) >= endNs && !retrySoon_) {
            StopLocked();
            timePosition_ = std::int32_t(std::min<std::int64_t>(endNs / kNsPerMs, songLength_));
            ++ends_;
            ended = onEnded_;
        } else {
            // The step wakes at the end at the latest. Otherwise it wakes when the next event or
            // the loop's end enters the look-ahead, plus up to a quarter of the look-ahead so
            // events are handed over in batches. With a 40 ms look-ahead, an event at 1000 ms
            // wakes the step shortly after 960 ms.
            std::int64_t wakeAt = OutOfSong(endNs);
            if (retrySoon_) {
                wakeAt = now + kRetryNs; // the output refused or is full: it gets a moment
            } else {
                const std::int64_t refill = lookAhead > 0 ? std::min(lookAhead / 4, kRefillNs) : 0;
                if (next)
                    wakeAt = std::min(wakeAt, *next - lookAhead + refill);
                if (const std::optional<std::int64_t> loopEnd = LoopEndNs(); loopEnd && !LastLoopPass())
                    wakeAt = std::min(wakeAt, OutOfSong(*loopEnd) - lookAhead + refill);
            }
            // A wake time already passed gives a wait of zero, never a negative one.
            wait = std::max<std::int64_t>(wakeAt - now, 0);
        }
    }
    if (ended)
        ended();
    return wait;
}

} // namespace lv
