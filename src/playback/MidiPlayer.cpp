#include "MidiPlayer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "song/MidiVocabulary.h"
#include "stage/PlayTempo.h"

namespace lv {
namespace {

constexpr std::array<std::uint8_t, 10> kChaseReset{0, 255, 255, 127, 40, 64, 0, 0, 64, 100};
// The tick ends the song by itself this long after its last event, if nobody else did.
constexpr std::int32_t kAutoStopAfterMs = 3000;
// A longer stall of the timer leaves that stretch of synthesizer audio unrendered.
constexpr std::int64_t kMaxRenderGapMs = 100;
constexpr std::int64_t kFadeTailMs = 3500;
// Marks in the table of sent notes: nothing sounds for this note, or it was pushed out of range.
constexpr std::int16_t kNoNote = -1;
constexpr std::int16_t kDroppedNote = -2;

} // namespace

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

TMidiPlayer::TMidiPlayer(Clock& clock) : clock_(clock)
{
    InitializeChasedData();
}

void TMidiPlayer::SetSong(Song* song)
{
    std::lock_guard lock(stepMutex_);
    song_ = song;
    TimePosition = 0;
    SongLength = song ? song->SongLength : 0;
    SizeSysexBuffer();
    drums_ = song ? DrumChannels(*song) : ChannelFlags{};
    ForgetSoundingNotes();
}

void TMidiPlayer::SetSink(MidiSink* sink)
{
    std::lock_guard lock(stepMutex_);
    sink_ = sink;
}

void TMidiPlayer::SetEngine(InstrumentEngine* engine)
{
    std::lock_guard lock(stepMutex_);
    engine_ = engine;
}

void TMidiPlayer::SetProbe(SendProbe* probe)
{
    std::lock_guard lock(stepMutex_);
    probe_ = probe;
}

void TMidiPlayer::SizeSysexBuffer()
{
    std::size_t longest = 0;
    if (song_)
        for (const TMyTrack& trk : song_->MidiTrack)
            for (const TypMidiEvent& e : trk.Events)
                if (e.Command == midi::kSysEx || e.Command == midi::kSysExEscape)
                    longest = std::max(longest, e.Meta.size());
    sysexBuffer_.assign(longest + 1, 0);
}

void TMidiPlayer::InitializeChasedData()
{
    for (auto& row : chasedData_)
        row = kChaseReset;
}

ChaseTable TMidiPlayer::ChasedData() const
{
    std::lock_guard lock(stepMutex_);
    return chasedData_;
}

bool TMidiPlayer::RouteActive() const
{
    return VSTiEnabled && UseVSTi && engine_ && engine_->VSTiLoaded();
}

void TMidiPlayer::ApplyToChase(const TypMidiEvent& e)
{
    if (e.Command >= midi::kSysEx)
        return;
    auto& row = chasedData_[midi::ChannelOf(e.Command)];
    const std::uint8_t d1 = e.Value[0];
    const std::uint8_t d2 = e.Value[1];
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
        row[kChaseBendLsb] = d1;
        row[kChaseBendMsb] = d2;
        break;
    default:
        break;
    }
}

void TMidiPlayer::SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    if (UseVSTi) {
        if (engine_)
            engine_->SendMidiData(status, data1, data2);
    } else if (sink_) {
        sink_->PutShort(status, data1, data2);
    }
}

void TMidiPlayer::ForgetSoundingNotes()
{
    for (auto& row : sentNote_)
        row.fill(kNoNote);
}

void TMidiPlayer::SendNote(const TypMidiEvent& e)
{
    const int ch = midi::ChannelOf(e.Command);
    const std::uint8_t note = e.Value[0] & 0x7F;
    const std::uint8_t kind = midi::Kind(e.Command);
    std::int16_t& sent = sentNote_[std::size_t(ch)][note];
    if (kind == midi::kNoteOn && e.Value[1] > 0) {
        const auto moved = TransposeNote(note, appliedTransposition_);
        sent = moved ? *moved : kDroppedNote;
        velocity_[std::size_t(ch)][note] = e.Value[1];
        if (moved)
            SendShort(e.Command, *moved, e.Value[1]);
        return;
    }
    // A note-off (or pressure) goes to the pitch its note-on went out with, whatever the
    // transposition is now; a note that was dropped stays silent.
    std::optional<std::uint8_t> target;
    if (sent >= 0)
        target = std::uint8_t(sent);
    else if (sent == kNoNote) // a note-off whose note-on the player never sent (a seek)
        target = TransposeNote(note, appliedTransposition_);
    if (kind != midi::kPolyPressure)
        sent = kNoNote;
    if (target)
        SendShort(e.Command, *target, e.Value[1]);
}

void TMidiPlayer::ApplyTransposition()
{
    const int wanted = std::clamp(Transposition.load(), kMinTransposition, kMaxTransposition);
    if (wanted == appliedTransposition_)
        return;
    appliedTransposition_ = wanted;
    // Sounding notes are released and struck again at the new pitch.
    for (int ch = 0; ch < 16; ++ch) {
        for (int note = 0; note < 128; ++note) {
            std::int16_t& sent = sentNote_[std::size_t(ch)][std::size_t(note)];
            if (sent < 0)
                continue;
            SendShort(midi::Status(midi::kNoteOff, ch), std::uint8_t(sent), 0);
            const auto moved = TransposeNote(note, wanted);
            sent = moved ? *moved : kDroppedNote;
            if (moved)
                SendShort(midi::Status(midi::kNoteOn, ch), *moved, velocity_[std::size_t(ch)][std::size_t(note)]);
        }
    }
}

void TMidiPlayer::AnchorClock(std::int64_t nowMs)
{
    anchorWallMs_ = nowMs;
    anchorSongMs_ = TimePosition;
    appliedTempo_ = ClampTempoPercent(TempoPercent.load());
    StartTime = nowMs - TimePosition;
    playClockMs_ = TimePosition;
}

std::int32_t TMidiPlayer::SongTimeNow(std::int64_t nowMs)
{
    const int wanted = ClampTempoPercent(TempoPercent.load());
    if (wanted != appliedTempo_) {
        // The song time reached so far stays; only the pace from here on changes.
        anchorSongMs_ += std::int32_t(SongTimeOfPlayTime(nowMs - anchorWallMs_, appliedTempo_));
        anchorWallMs_ = nowMs;
        appliedTempo_ = wanted;
    }
    return anchorSongMs_ + std::int32_t(SongTimeOfPlayTime(nowMs - anchorWallMs_, appliedTempo_));
}

bool TMidiPlayer::SendEvent(const TypMidiEvent& e)
{
    if (e.Command < midi::kSysEx) {
        if (CarriesNote(e.Command) && !drums_[midi::ChannelOf(e.Command)])
            SendNote(e);
        else
            SendShort(e.Command, e.Value[0], e.Value[1]);
        ApplyToChase(e);
        return true;
    }
    if ((e.Command != midi::kSysEx && e.Command != midi::kSysExEscape) || e.DLength <= 0)
        return false; // meta events and empty system exclusive are not sent
    // Never past the stored bytes, whatever the length field says.
    const std::size_t dataLength = std::min<std::size_t>(std::size_t(e.DLength), e.Meta.size());
    const bool toEngine = UseVSTi;
    // The synthesizer only knows F0 messages; a port gets the F7 escape as it stands.
    sysexBuffer_[0] = (e.Command == midi::kSysExEscape && !toEngine) ? midi::kSysExEscape : midi::kSysEx;
    std::copy_n(e.Meta.data(), dataLength, sysexBuffer_.begin() + 1);
    if (toEngine) {
        if (engine_)
            engine_->SendSysex(sysexBuffer_.data(), dataLength + 1);
    } else if (sink_) {
        sink_->PutLong(sysexBuffer_.data(), dataLength + 1);
    }
    return true;
}

bool TMidiPlayer::Play()
{
    std::lock_guard lock(stepMutex_);
    if (!Loaded() || Playing)
        return false;
    if (!UseVSTi && (!sink_ || !sink_->Open()))
        return false; // the port is opened on every play and closed on every stop
    if (TimePosition != 0)
        for (const ShortMessage& m : ChaseMessages(chasedData_))
            SendShort(m[0], m[1], m[2]);
    MidiPlayerFadeout = false;
    const bool route = RouteActive();
    if (route) {
        engine_->VSTiLastPutTime = 0;
        engine_->PrepareStart();
    }
    clock_.AlignToNow();
    appliedTransposition_ = std::clamp(Transposition.load(), kMinTransposition, kMaxTransposition);
    ForgetSoundingNotes();
    AnchorClock(clock_.NowMs());
    if (route)
        MidiPlayerDelayStart = engine_->AudioTotalLatencyTime() < 100 ? 1 : 2;
    else
        State = kPlayerReady;
    Playing = true;
    return true;
}

void TMidiPlayer::OnAudioBlockMixed()
{
    // Playing starts in step with the audio buffers: after one or two mixed buffers.
    if (MidiPlayerDelayStart.load() <= 0)
        return;
    if (MidiPlayerDelayStart.fetch_sub(1) == 1) {
        AnchorClock(clock_.NowMs());
        State = kPlayerReady;
    }
}

void TMidiPlayer::Stop()
{
    std::lock_guard lock(stepMutex_);
    StopLocked();
}

void TMidiPlayer::StopLocked()
{
    if (Loaded()) {
        if (Playing) {
            if (RouteActive())
                MidiPlayerFadeout = true; // the running ticks pass into the fade step
            else
                State = kPlayerIdle;
            for (int ch = 0; ch < 16; ++ch) {
                SendShort(midi::Status(midi::kControlChange, ch), midi::kCtrlAllSoundOff, 0);
                SendShort(midi::Status(midi::kControlChange, ch), midi::kCtrlAllNotesOff, 0);
            }
            ForgetSoundingNotes();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!UseVSTi && sink_)
                sink_->Close();
        } else {
            TimePosition = 0;
            for (TMyTrack& trk : song_->MidiTrack)
                trk.TrkPlayEvent = trk.TrkFirstEvent();
        }
    }
    Playing = false;
}

void TMidiPlayer::MoveToPosition(std::int32_t newPosition)
{
    std::lock_guard lock(stepMutex_);
    MoveToPositionLocked(newPosition);
}

void TMidiPlayer::MoveToPositionLocked(std::int32_t newPosition)
{
    if (!Loaded() || newPosition > SongLength)
        return;
    InitializeChasedData();
    const std::size_t tracks = std::min<std::size_t>(song_->NumberOfSourceTracks + 1u, song_->MidiTrack.size());
    for (std::size_t t = 0; t < tracks; ++t) {
        TMyTrack& trk = song_->MidiTrack[t];
        EventIndex at = trk.TrkFirstEvent(); // the placeholder, skipped
        if (at < 0)
            continue;
        while (at < trk.TrkLastEvent()) {
            ++at;
            ApplyToChase(trk.Events[at]);
            if (trk.Events[at].TimePosition >= newPosition)
                break;
        }
        trk.TrkPlayEvent = at;
    }
    TimePosition = newPosition;
}

void TMidiPlayer::ChangeTracks(const std::function<void()>& change)
{
    std::lock_guard lock(stepMutex_);
    change();
    if (song_) {
        SongLength = song_->SongLength;
        SizeSysexBuffer();
        drums_ = DrumChannels(*song_);
    }
    MoveToPositionLocked(TimePosition);
}

void TMidiPlayer::PlayerTimerTimer()
{
    const int state = State.load(std::memory_order_acquire);
    if (state != kPlayerReady && state != kPlayerFading)
        return;
    std::unique_lock lock(stepMutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return; // Stop, a seek or a track change is running on the GUI thread
    int expected = kPlayerReady;
    if (State.compare_exchange_strong(expected, kPlayerStepping))
        PlayStep();
    else if (expected == kPlayerFading && State.compare_exchange_strong(expected, kPlayerFadeStepping))
        FadeStep();
}

void TMidiPlayer::PlayStep()
{
    bool stopped = false;
    if (Playing) {
        const std::int64_t nowMs = clock_.NowMs();
        TimePosition = SongTimeNow(nowMs);
        playClockMs_ = std::int32_t(nowMs - StartTime);
        if (TimePosition > SongLength + kAutoStopAfterMs) {
            StopLocked();
            stopped = true;
        }
    }
    if (!stopped && Loaded()) {
        ApplyTransposition();
        // The synthesizer's head start is real time: in song time it scales with the tempo.
        const std::int32_t latency =
            UseVSTi ? std::int32_t(SongTimeOfPlayTime(VSTiLatency.load(), appliedTempo_)) : 0;
        const std::int32_t due = TimePosition + latency;
        const std::size_t tracks =
            std::min<std::size_t>(song_->NumberOfSourceTracks + 1u, song_->MidiTrack.size());
        try {
            for (std::size_t t = 0; t < tracks; ++t) {
                TMyTrack& trk = song_->MidiTrack[t];
                EventIndex at = trk.TrkPlayEvent;
                const EventIndex last = trk.TrkLastEvent();
                if (at < 0 || at > last)
                    continue;
                // The cursor is stored only when the whole track went out: after a sink error
                // this track's due events go again on the next tick.
                while (trk.Events[at].TimePosition <= due) {
                    const TypMidiEvent& e = trk.Events[at];
                    if (SendEvent(e) && probe_)
                        probe_->EventSent(e.TimePosition);
                    if (at == last)
                        break; // the cursor never leaves the end-of-track event
                    ++at;
                }
                trk.TrkPlayEvent = at;
            }
        } catch (const std::exception&) {
            State = kPlayerReady;
            return;
        }
        if (RouteActive() && engine_) {
            // Audio is rendered in real milliseconds, whatever the tempo.
            const std::int32_t last = engine_->VSTiLastPutTime;
            const std::int32_t now = playClockMs_;
            if (now > last) {
                if (now - last < kMaxRenderGapMs)
                    RenderSlices(last + 1, now);
                engine_->VSTiLastPutTime = now;
            }
        }
    }
    if (MidiPlayerFadeout) {
        if (engine_) {
            engine_->VSTiStartCounter = clock_.NowMs();
            engine_->VSTiLastPutTime = 0;
        }
        State = kPlayerFading;
    } else {
        // A stop made by this step leaves the player idle; otherwise the next tick steps again.
        State = stopped ? kPlayerIdle : kPlayerReady;
    }
}

void TMidiPlayer::RenderSlices(std::int64_t from, std::int64_t to)
{
    const std::uint32_t rate = engine_->DeviceSampleRate;
    for (std::int64_t m = from; m <= to; ++m)
        engine_->PutNewData(SliceBytes(m, rate));
}

void TMidiPlayer::FadeStep()
{
    if (!RouteActive()) {
        State = kPlayerIdle;
        return;
    }
    const std::int64_t elapsed = clock_.NowMs() - engine_->VSTiStartCounter;
    engine_->VSTiTimeCounter = elapsed;
    if (!MidiPlayerFadeout) {
        State = kPlayerIdle; // a new Play cut the tail short
        return;
    }
    if (elapsed >= kFadeTailMs) {
        MidiPlayerFadeout = false;
        State = kPlayerIdle;
        return;
    }
    RenderSlices(engine_->VSTiLastPutTime + 1, elapsed);
    engine_->VSTiLastPutTime = std::int32_t(elapsed);
    State = kPlayerFading;
}

} // namespace lv
