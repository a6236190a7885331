/*
 * Transposes the pitched notes of a song's file tracks in place. DrumChannels first scans every
 * event once for drum-kit bank selects and GS rhythm-part messages. TransposeSongNotes then
 * rebuilds each track's event list, moving note numbers through TransposeNote on non-drum channels
 * and dropping those that leave the MIDI range. The key-signature reference and the track's event
 * counter are carried along with the shortened list.
 */
#include "stage/NoteTranspose.h"

#include <algorithm>
#include <vector>

#include "song/MidiVocabulary.h"

namespace lv {
namespace {

constexpr int kDrumChannel = 9; // channel 10 as the user counts
constexpr std::uint8_t kXgDrumKitMsb = 127;
constexpr std::uint8_t kGm2RhythmMsb = 120;

// GS part mode: F0 41 dev 42 12 40 1p 15 mode sum F7, stored without the leading F0. The part
// number p counts 1..9 for channels 1..9, 0 for channel 10 and A..F for 11..16.
std::optional<int> GsRhythmPartChannel(const TypMidiEvent& e)
{
    // The size check covers every byte read below, indices 0 to 7.
    if (e.Command != midi::kSysEx || e.Meta.size() < 9)
        return std::nullopt;
    const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(e.Meta[i]); };
    if (b(0) != 0x41 || b(2) != 0x42 || b(3) != 0x12 || b(4) != 0x40 || (b(5) & 0xF0) != 0x10 ||
        b(6) != 0x15 || b(7) == 0)
        return std::nullopt;
    const int part = b(5) & 0x0F;
    // Part 0 is the drum channel. Parts 1 to 9 move down by one to channel indices 0 to 8, while A
    // to F (10 to 15) already equal their indices: part 0x0A gives index 10, channel 11.
    if (part == 0)
        return kDrumChannel;
    return part <= 9 ? part - 1 : part;
}

} // namespace

ChannelFlags DrumChannels(const Song& song)
{
    ChannelFlags drums{};
    // A channel once flagged stays a drum channel for the whole song, whatever bank select follows
    // later.
    drums[kDrumChannel] = true;
    for (const TMyTrack& trk : song.MidiTrack) {
        for (const TypMidiEvent& e : trk.Events) {
            if (e.DType == midi::kChannelEvent && midi::Kind(e.Command) == midi::kControlChange &&
                e.Value[0] == midi::kCtrlBankSelectMsb &&
                (e.Value[1] == kXgDrumKitMsb || e.Value[1] == kGm2RhythmMsb))
                drums[midi::ChannelOf(e.Command)] = true;
            else if (auto ch = GsRhythmPartChannel(e))
                drums[std::size_t(*ch)] = true;
        }
    }
    return drums;
}

bool CarriesNote(std::uint8_t status)
{
    const std::uint8_t kind = midi::Kind(status);
    return kind == midi::kNoteOn || kind == midi::kNoteOff || kind == midi::kPolyPressure;
}

std::optional<std::uint8_t> TransposeNote(int note, int semitones)
{
    const int moved = note + semitones;
    if (moved < 0 || moved > 127)
        return std::nullopt;
    return static_cast<std::uint8_t>(moved);
}

void TransposeSongNotes(Song& song, int semitones)
{
    if (semitones == 0)
        return;
    const ChannelFlags drums = DrumChannels(song);
    // Only the song's source tracks are moved, and never more than the list holds.
    const std::size_t tracks = std::min<std::size_t>(song.NumberOfSourceTracks, song.MidiTrack.size());
    for (std::size_t t = 0; t < tracks; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        std::vector<TypMidiEvent> kept;
        kept.reserve(trk.Events.size());
        for (std::size_t i = 0; i < trk.Events.size(); ++i) {
            TypMidiEvent& e = trk.Events[i];
            if (e.DType == midi::kChannelEvent && CarriesNote(e.Command) && !drums[midi::ChannelOf(e.Command)]) {
                const auto moved = TransposeNote(e.Value[0], semitones);
                // A note-off or pressure message with the same note number and channel as a
                // dropped note-on leaves the range by the same amount, so it is dropped with it.
                if (!moved)
                    continue;
                e.Value[0] = e.ValueOrg[0] = *moved;
            }
            // The key-signature reference is an index into this list: it follows its event.
            if (song.KeySignEvent.Track == std::int32_t(t) && song.KeySignEvent.Index == EventIndex(i))
                song.KeySignEvent.Index = EventIndex(kept.size());
            kept.push_back(std::move(e));
        }
        trk.TrkEventCounter -= static_cast<std::int32_t>(trk.Events.size() - kept.size());
        trk.Events = std::move(kept);
    }
}

} // namespace lv
