#include "MidiPlayer.h"

#include <algorithm>
#include <limits>

#include "song/MidiVocabulary.h"
#include "stage/PlayTempo.h"

namespace lv {
namespace {

constexpr std::array<std::uint8_t, 10> kChaseReset{0, 255, 255, 127, 40, 64, 0, 0, 64, 100};
// Marks in the table of sent notes: nothing sounds for this note, or it was pushed out of range.
constexpr std::int16_t kNoNote = -1;
constexpr std::int16_t kDroppedNote = -2;
// A refused message, or an output that is full, is tried again this soon.
constexpr std::int64_t kRetryNs = kNsPerMs;
// With a look-ahead, the queue is topped up this often at the most (never more often than a
// quarter of the look-ahead), so the thread sleeps between refills instead of waking per event.
constexpr std::int64_t kRefillNs = 20 * kNsPerMs;

// What the tag of a handed-over message says, so that taking it back can be undone.
enum class Origin : std::uint64_t {
    SongEvent = 0, // track, event index and the note state before it
    Made = 1,      // a message the player made (the chase): index into made_, handed over again
    MadeNote = 2,  // a note the player made (a re-strike): channel, note and the state before it
    Final = 3,     // the stop messages: nothing to undo
};

constexpr std::uint64_t Tag(Origin o, std::uint64_t payload) { return (std::uint64_t(o) << 62) | payload; }
constexpr Origin OriginOf(std::uint64_t tag) { return Origin(tag >> 62); }
constexpr std::uint64_t SongEventTag(std::size_t track, EventIndex at, std::int16_t before)
{
    return Tag(Origin::SongEvent,
               (std::uint64_t(track & 0x3FFFFF) << 40) | (std::uint64_t(std::uint32_t(at)) << 8) | std::uint8_t(before));
}
constexpr std::uint64_t MadeNoteTag(int ch, int note, std::int16_t before)
{
    return Tag(Origin::MadeNote, (std::uint64_t(ch) << 16) | (std::uint64_t(note) << 8) | std::uint8_t(before));
}
constexpr std::int16_t NoteStateOf(std::uint64_t tag) { return std::int16_t(std::int8_t(std::uint8_t(tag & 0xFF))); }

bool IsNoteOn(std::uint8_t status, std::uint8_t velocity)
{
    return midi::Kind(status) == midi::kNoteOn && velocity > 0;
}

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

void ApplyToChase(ChaseTable& table, const TypMidiEvent& e)
{
    if (e.Command >= midi::kSysEx)
        return;
    auto& row = table[midi::ChannelOf(e.Command)];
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
            ns[i] = timeLine_.NsOf(events[i].Position, hint);
            if (events[i].Command == midi::kSysEx || events[i].Command == midi::kSysExEscape)
                longest = std::max(longest, events[i].Meta.size());
        }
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
        if (!Loaded() || playing_ || !sink_)
            return false;
        if (!sink_->Open())
            return false; // the port is opened on every play and closed on every stop
        const std::int64_t start = sink_->NowNs() + sink_->StartDelayNs();
        anchor_ = {start, std::int64_t(timePosition_) * kNsPerMs, tempo_};
        startPosition_ = timePosition_;
        appliedTransposition_ = transposition_;
        ForgetSoundingNotes();
        made_.clear();
        retrySoon_ = false;
        if (timePosition_ != 0)
            for (const ShortMessage& m : ChaseMessages(chasedData_))
                PutMade(start, m);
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
        if (playing_)
            JumpLocked(newPosition, sink_->NowNs());
        else
            MoveToPositionLocked(newPosition);
    }
    Wake();
}

void TMidiPlayer::MoveToPositionLocked(std::int32_t newPosition)
{
    if (!Loaded() || newPosition > songLength_)
        return;
    InitializeChasedData();
    const std::size_t tracks = PlayedTracks();
    for (std::size_t t = 0; t < tracks; ++t) {
        TMyTrack& trk = song_->MidiTrack[t];
        EventIndex at = trk.TrkFirstEvent(); // the placeholder, skipped
        if (at < 0)
            continue;
        while (at < trk.TrkLastEvent()) {
            ++at;
            lv::ApplyToChase(chasedData_, trk.Events[at]);
            if (trk.Events[at].TimePosition >= newPosition)
                break;
        }
        trk.TrkPlayEvent = at;
    }
    timePosition_ = newPosition;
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
    made_.clear();
    for (const ShortMessage& m : ChaseMessages(chasedData_))
        PutMade(outNs, m);
}

void TMidiPlayer::ReleaseSoundingNotes(std::int64_t due)
{
    std::array<bool, 16> touched{};
    for (int ch = 0; ch < 16; ++ch) {
        for (int note = 0; note < 128; ++note) {
            std::int16_t& sent = sentNote_[std::size_t(ch)][std::size_t(note)];
            if (sent < 0)
                continue;
            const std::uint8_t off[3] = {midi::Status(midi::kNoteOff, ch), std::uint8_t(sent), 0};
            const std::int16_t before = sent;
            sent = kNoNote;
            touched[std::size_t(ch)] = true;
            try {
                sink_->Put(due, off, 3, MadeNoteTag(ch, note, before));
            } catch (const MidiSinkError&) {
            }
        }
    }
    for (int ch = 0; ch < 16; ++ch) {
        if (!touched[std::size_t(ch)])
            continue;
        const std::uint8_t pedal[3] = {midi::Status(midi::kControlChange, ch), midi::kCtrlSustain, 0};
        try {
            sink_->Put(due, pedal, 3, Tag(Origin::Final, 0));
        } catch (const MidiSinkError&) {
        }
    }
}

void TMidiPlayer::ChangeTracks(const std::function<void()>& change)
{
    {
        std::lock_guard lock(mutex_);
        std::int64_t now = 0;
        if (playing_) {
            now = sink_->NowNs();
            TakeBackLocked(false);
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

// ---- taking back --------------------------------------------------------------------------------

void TMidiPlayer::TakeBackLocked(bool dropMade)
{
    if (!sink_ || !song_)
        return;
    std::vector<std::size_t> again;
    bool songEvents = false;
    sink_->TakeBack([&](std::uint64_t tag) {
        switch (OriginOf(tag)) {
        case Origin::SongEvent: {
            const std::size_t track = std::size_t((tag >> 40) & 0x3FFFFF);
            const EventIndex at = EventIndex((tag >> 8) & 0xFFFFFFFFu);
            if (track >= song_->MidiTrack.size() || at < 0 || std::size_t(at) >= song_->MidiTrack[track].Events.size())
                break;
            TMyTrack& trk = song_->MidiTrack[track];
            trk.TrkPlayEvent = std::min(trk.TrkPlayEvent, at);
            songEvents = true;
            const TypMidiEvent& e = trk.Events[std::size_t(at)];
            if (CarriesNote(e.Command) && midi::Kind(e.Command) != midi::kPolyPressure)
                sentNote_[midi::ChannelOf(e.Command)][e.Value[0] & 0x7F] = NoteStateOf(tag);
            break;
        }
        case Origin::MadeNote:
            sentNote_[(tag >> 16) & 0x0F][(tag >> 8) & 0x7F] = NoteStateOf(tag);
            break;
        case Origin::Made:
            again.push_back(std::size_t(tag & 0xFFFFFFFFu));
            break;
        case Origin::Final:
            break;
        }
    });
    if (songEvents)
        RebuildChase();
    if (dropMade)
        return;
    // What the player made (the chase) goes out again, in its order, no earlier than now.
    const std::int64_t now = sink_->NowNs();
    for (auto it = again.rbegin(); it != again.rend(); ++it) {
        if (*it >= made_.size())
            continue;
        const Made& m = made_[*it];
        sink_->Put(std::max(m.due, now), m.bytes.data(), m.length, Tag(Origin::Made, *it));
    }
}

// The chase table as the events before the cursors left it.
void TMidiPlayer::RebuildChase()
{
    InitializeChasedData();
    const std::size_t tracks = PlayedTracks();
    for (std::size_t t = 0; t < tracks; ++t) {
        const TMyTrack& trk = song_->MidiTrack[t];
        for (EventIndex i = trk.TrkFirstEvent() + 1; i < trk.TrkPlayEvent && i <= trk.TrkLastEvent(); ++i)
            lv::ApplyToChase(chasedData_, trk.Events[std::size_t(i)]);
    }
}

void TMidiPlayer::ForgetSoundingNotes()
{
    for (auto& row : sentNote_)
        row.fill(kNoNote);
}

// ---- sending ------------------------------------------------------------------------------------

void TMidiPlayer::PutMade(std::int64_t due, const ShortMessage& m)
{
    const std::size_t index = made_.size();
    made_.push_back({due, m, std::uint8_t(ShortMessageLength(m[0]))});
    try {
        sink_->Put(due, m.data(), made_.back().length, Tag(Origin::Made, index));
    } catch (const MidiSinkError&) {
        // a refusing port: the song's own messages follow
    }
}

void TMidiPlayer::ApplyTransposition(std::int64_t due)
{
    const int wanted = transposition_;
    if (wanted == appliedTransposition_)
        return;
    appliedTransposition_ = wanted;
    // Sounding notes are released and struck again at the new pitch.
    for (int ch = 0; ch < 16; ++ch) {
        if (drums_[std::size_t(ch)])
            continue; // the drums do not move
        for (int note = 0; note < 128; ++note) {
            std::int16_t& sent = sentNote_[std::size_t(ch)][std::size_t(note)];
            if (sent < 0)
                continue;
            const std::uint8_t off[3] = {midi::Status(midi::kNoteOff, ch), std::uint8_t(sent), 0};
            const std::int16_t before = sent;
            const auto moved = TransposeNote(std::uint8_t(note), wanted);
            sent = moved ? *moved : kDroppedNote;
            try {
                sink_->Put(due, off, 3, MadeNoteTag(ch, note, before));
                if (moved) {
                    const std::uint8_t on[3] = {midi::Status(midi::kNoteOn, ch), *moved,
                                                velocity_[std::size_t(ch)][std::size_t(note)]};
                    sink_->Put(due, on, 3, MadeNoteTag(ch, note, before));
                }
            } catch (const MidiSinkError&) {
                // a refusing port: the notes are released by the stop messages at the latest
            }
        }
    }
}

// One song event; false when the output did not take it (full or refused: tried again later).
bool TMidiPlayer::SendEvent(std::size_t track, EventIndex at, std::int64_t due)
{
    const TypMidiEvent& e = song_->MidiTrack[track].Events[std::size_t(at)];
    if (e.Command < midi::kSysEx) {
        const int ch = midi::ChannelOf(e.Command);
        std::uint8_t out[3] = {e.Command, e.Value[0], e.Value[1]};
        const std::size_t length = ShortMessageLength(e.Command);
        std::int16_t* sent = nullptr;
        std::int16_t before = kNoNote;
        std::int16_t after = kNoNote;
        if (CarriesNote(e.Command)) {
            // Every sounding note is noted (a jump releases them); the drums do not move.
            const std::uint8_t note = e.Value[0] & 0x7F;
            const int by = drums_[std::size_t(ch)] ? 0 : appliedTransposition_;
            sent = &sentNote_[std::size_t(ch)][note];
            before = after = *sent;
            std::optional<std::uint8_t> target;
            if (IsNoteOn(e.Command, e.Value[1])) {
                target = TransposeNote(note, by);
                after = target ? *target : kDroppedNote;
            } else {
                // A note-off (or pressure) goes to the pitch its note-on went out with, whatever
                // the transposition is now; a note that was dropped stays silent; a note-off whose
                // note-on the player never sent (a seek) goes to the pitch it would have had.
                if (before >= 0)
                    target = std::uint8_t(before);
                else if (before == kNoNote)
                    target = TransposeNote(note, by);
                if (midi::Kind(e.Command) != midi::kPolyPressure)
                    after = kNoNote;
            }
            if (!target) {
                *sent = after;
                lv::ApplyToChase(chasedData_, e);
                return true; // nothing to send for it
            }
            out[1] = *target;
        }
        if (!sink_->Put(due, out, length, SongEventTag(track, at, before)))
            return false;
        if (sent) {
            *sent = after;
            if (IsNoteOn(e.Command, e.Value[1]))
                velocity_[std::size_t(ch)][e.Value[0] & 0x7F] = e.Value[1];
        }
        lv::ApplyToChase(chasedData_, e);
        if (probe_)
            probe_->EventSent(due);
        return true;
    }
    if ((e.Command != midi::kSysEx && e.Command != midi::kSysExEscape) || e.DLength <= 0)
        return true; // meta events and empty system exclusive are not sent
    // Never past the stored bytes, whatever the length field says. The escape goes out as it
    // stands; an output that only knows F0 messages converts it.
    const std::size_t dataLength = std::min<std::size_t>(std::size_t(e.DLength), e.Meta.size());
    std::vector<std::uint8_t>& buffer = sysexBuffer_; // sized for the song's longest: no allocation here
    buffer.resize(dataLength + 1);
    buffer[0] = e.Command;
    std::copy_n(e.Meta.data(), dataLength, buffer.begin() + 1);
    if (!sink_->Put(due, buffer.data(), buffer.size(), SongEventTag(track, at, kNoNote)))
        return false;
    if (probe_)
        probe_->EventSent(due);
    return true;
}

std::optional<std::int64_t> TMidiPlayer::SendDue(std::int64_t horizon)
{
    const std::size_t tracks = PlayedTracks();
    const std::int64_t endNs = EndNs();
    for (;;) {
        // The earliest unsent event of all tracks; the lower track first at the same time.
        std::size_t best = tracks;
        std::int64_t bestNs = std::numeric_limits<std::int64_t>::max();
        for (std::size_t t = 0; t < tracks; ++t) {
            const TMyTrack& trk = song_->MidiTrack[t];
            const EventIndex at = trk.TrkPlayEvent;
            // The cursor never leaves the end-of-track event, which is never sent.
            if (at < 0 || at >= trk.TrkLastEvent())
                continue;
            const std::int64_t ns = eventNs_[t][std::size_t(at)];
            if (ns < bestNs && ns < endNs) {
                best = t;
                bestNs = ns;
            }
        }
        if (best == tracks)
            return std::nullopt;
        const std::int64_t due = OutOfSong(bestNs);
        if (due > horizon)
            return due;
        TMyTrack& trk = song_->MidiTrack[best];
        try {
            if (!SendEvent(best, trk.TrkPlayEvent, due)) {
                retrySoon_ = true; // the output is full
                return due;
            }
        } catch (const MidiSinkError&) {
            // The port refused: this event goes again on the next step, nothing is lost.
            retrySoon_ = true;
            return due;
        }
        ++trk.TrkPlayEvent;
    }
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
        retrySoon_ = false;
        // A late step first hands over everything due before the end, then ends.
        const std::optional<std::int64_t> next = SendDue(now + lookAhead);
        const std::int64_t endNs = EndNs();
        if (SongOfOut(now) >= endNs && !retrySoon_) {
            StopLocked();
            timePosition_ = std::int32_t(std::min<std::int64_t>(endNs / kNsPerMs, songLength_));
            ++ends_;
            ended = onEnded_;
        } else {
            std::int64_t wakeAt = OutOfSong(endNs);
            if (retrySoon_) {
                wakeAt = now + kRetryNs; // the output refused or is full: it gets a moment
            } else if (next) {
                const std::int64_t refill = lookAhead > 0 ? std::min(lookAhead / 4, kRefillNs) : 0;
                wakeAt = std::min(wakeAt, *next - lookAhead + refill);
            }
            wait = std::max<std::int64_t>(wakeAt - now, 0);
        }
    }
    if (ended)
        ended();
    return wait;
}

} // namespace lv
