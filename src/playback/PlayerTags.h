#pragma once
// The player's own notes on what it hands to an output: every message carries a tag saying where
// it came from, so that when the output gives it back (taken back before it went out) the player
// can undo what it noted of it. Shared by the player's files only.
#include <cstdint>

#include "MidiPlayer.h"
#include "song/MidiVocabulary.h"

namespace lv::player {

// Marks in the table of sent notes: nothing sounds for this note, or it was pushed out of range.
inline constexpr std::int16_t kNoNote = -1;
inline constexpr std::int16_t kDroppedNote = -2;
// A refused message, or an output that is full, is tried again this soon.
inline constexpr std::int64_t kRetryNs = kNsPerMs;
// With a look-ahead, the queue is topped up this often at the most (never more often than a
// quarter of the look-ahead), so the thread sleeps between refills instead of waking per event.
inline constexpr std::int64_t kRefillNs = 20 * kNsPerMs;

// What the tag of a handed-over message says, so that taking it back can be undone.
enum class Origin : std::uint64_t {
    SongEvent = 0, // track, event index and the note state before it
    Made = 1,      // a message the player made (the chase): index into made_, handed over again
    MadeNote = 2,  // a note the player made (a re-strike): channel, note and the state before it
    Final = 3,     // the stop messages: nothing to undo
};

constexpr std::uint64_t Tag(Origin o, std::uint64_t payload) { return (std::uint64_t(o) << 62) | payload; }
constexpr Origin OriginOf(std::uint64_t tag) { return Origin(tag >> 62); }
// A song event: its track, its index, the note state before it, and the loop pass (modulo 64) it
// was handed over in, so that the events of a loop jump that is undone do not move the cursors.
constexpr std::uint64_t SongEventTag(std::size_t track, EventIndex at, std::int16_t before, unsigned pass)
{
    return Tag(Origin::SongEvent, (std::uint64_t(pass & 0x3F) << 56) | (std::uint64_t(track & 0xFFFF) << 40)
                                      | (std::uint64_t(std::uint32_t(at)) << 8) | std::uint8_t(before));
}
constexpr std::size_t TrackOf(std::uint64_t tag) { return std::size_t((tag >> 40) & 0xFFFF); }
constexpr EventIndex EventOf(std::uint64_t tag) { return EventIndex((tag >> 8) & 0xFFFFFFFFu); }
constexpr unsigned PassOf(std::uint64_t tag) { return unsigned((tag >> 56) & 0x3F); }
constexpr std::uint64_t MadeNoteTag(int ch, int note, std::int16_t before)
{
    return Tag(Origin::MadeNote, (std::uint64_t(ch) << 16) | (std::uint64_t(note) << 8) | std::uint8_t(before));
}
constexpr std::int16_t NoteStateOf(std::uint64_t tag) { return std::int16_t(std::int8_t(std::uint8_t(tag & 0xFF))); }

inline bool IsNoteOn(std::uint8_t status, std::uint8_t velocity)
{
    return midi::Kind(status) == midi::kNoteOn && velocity > 0;
}


} // namespace lv::player
