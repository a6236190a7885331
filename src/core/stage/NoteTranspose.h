#pragma once
// Moving a song's notes by semitones for the singer's key. Only pitched notes move: drum
// channels keep their notes, because a drum note names an instrument, not a pitch.
#include <array>
#include <cstdint>
#include <optional>

#include "song/Song.h"

namespace lv {

inline constexpr int kMinTransposition = -12;
inline constexpr int kMaxTransposition = 12;

using ChannelFlags = std::array<bool, 16>;

// The channels that play drums for the whole song: channel 10 always, and every channel whose
// bank select picks a drum kit anywhere in the song (MSB 127 for XG, MSB 120 for GM2), or that a
// GS "use for rhythm part" system exclusive turns into a rhythm part.
ChannelFlags DrumChannels(const Song& song);

// Note-on, note-off and poly pressure carry a note number; nothing else is transposed.
bool CarriesNote(std::uint8_t status);

// The note moved by `semitones`; nullopt when it leaves 0 ... 127 (such notes are dropped, not
// wrapped into another octave).
std::optional<std::uint8_t> TransposeNote(int note, int semitones);

// Moves every note message of the song's file tracks that is not on a drum channel; note
// messages pushed out of range are removed. For a copy that is about to be saved: the player's
// cursors into the lists are not kept valid.
void TransposeSongNotes(Song& song, int semitones);

} // namespace lv
