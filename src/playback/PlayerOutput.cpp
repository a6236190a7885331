// The player's side of its output: handing events over in time order with their due times,
// transposing and mixing on the way, the messages it makes itself (the chase, re-struck and
// released notes), and undoing what it noted of whatever the output gives back.
#include <algorithm>
#include <limits>

#include "MidiPlayer.h"
#include "PlayerTags.h"
#include "stage/PlayTempo.h"

namespace lv {

using namespace player;

// ---- taking back --------------------------------------------------------------------------------

void TMidiPlayer::TakeBackLocked(bool dropMade)
{
    if (!sink_ || !song_)
        return;
    // A loop jump the output has not reached yet is undone with its messages.
    UndoLoopJumps(sink_->NowNs());
    std::vector<std::size_t> again;
    bool songEvents = false;
    sink_->TakeBack([&](std::uint64_t tag) {
        switch (OriginOf(tag)) {
        case Origin::SongEvent: {
            const std::size_t track = TrackOf(tag);
            const EventIndex at = EventOf(tag);
            if (track >= song_->MidiTrack.size() || at < 0 || std::size_t(at) >= song_->MidiTrack[track].Events.size())
                break;
            TMyTrack& trk = song_->MidiTrack[track];
            // An event of a pass after an undone loop jump leaves the cursors where the undo put them.
            if (PassOf(tag) == (unsigned(loopPasses_) & 0x3F))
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
        if (CarriesNote(e.Command) && !Audible(mix_, ch))
            return true; // a muted channel's notes are held back
        if (midi::Kind(e.Command) == midi::kControlChange && e.Value[0] == midi::kCtrlVolume)
            out[2] = ScaledVolume(e.Value[1], mix_[std::size_t(ch)].Volume); // the song's own volume, under the fader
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
        if (!sink_->Put(due, out, length, SongEventTag(track, at, before, unsigned(loopPasses_))))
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
    if (!sink_->Put(due, buffer.data(), buffer.size(), SongEventTag(track, at, kNoNote, unsigned(loopPasses_))))
        return false;
    if (probe_)
        probe_->EventSent(due);
    return true;
}

std::optional<std::int64_t> TMidiPlayer::SendDue(std::int64_t horizon)
{
    const std::size_t tracks = PlayedTracks();
    // Nothing due at or after the end, nor at or after the loop's end while the loop applies.
    const std::int64_t endNs = std::min(EndNs(), LoopEndNs().value_or(std::numeric_limits<std::int64_t>::max()));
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

void TMidiPlayer::PutChase(std::int64_t due)
{
    for (ShortMessage m : ChaseMessages(chasedData_)) {
        if (midi::Kind(m[0]) == midi::kControlChange && m[1] == midi::kCtrlVolume)
            m[2] = ScaledVolume(m[2], mix_[midi::ChannelOf(m[0])].Volume);
        PutMade(due, m);
    }
}

void TMidiPlayer::ReleaseSoundingNotes(std::int64_t due)
{
    std::array<bool, 16> all;
    all.fill(true);
    ReleaseSoundingNotes(due, all);
}

void TMidiPlayer::ReleaseSoundingNotes(std::int64_t due, const std::array<bool, 16>& which)
{
    for (int ch = 0; ch < 16; ++ch) {
        if (!which[std::size_t(ch)])
            continue;
        for (int note = 0; note < 128; ++note) {
            std::int16_t& sent = sentNote_[std::size_t(ch)][std::size_t(note)];
            if (sent < 0)
                continue;
            const std::uint8_t off[3] = {midi::Status(midi::kNoteOff, ch), std::uint8_t(sent), 0};
            const std::int16_t before = sent;
            sent = kNoNote;
            try {
                sink_->Put(due, off, 3, MadeNoteTag(ch, note, before));
            } catch (const MidiSinkError&) {
            }
        }
        // Notes already let go may still ring under the pedal.
        const std::uint8_t pedal[3] = {midi::Status(midi::kControlChange, ch), midi::kCtrlSustain, 0};
        try {
            sink_->Put(due, pedal, 3, Tag(Origin::Final, 0));
        } catch (const MidiSinkError&) {
        }
    }
}

} // namespace lv
