#pragma once
// Analysis of single MIDI channels for the chord import: each channel's notes are cut into
// segments of simultaneous notes, and every segment of three or more notes is named by the chord
// recogniser. The per-channel results tell the user which channels carry harmony and are what
// the import from MIDI tracks lays over the beats.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "chordimport/ChordImportTypes.h"
#include "song/Song.h"

namespace lv {

// A set of MIDI notes 0 ... 127.
struct NoteSet {
    std::uint64_t Lo = 0; // notes 0 ... 63
    std::uint64_t Hi = 0; // notes 64 ... 127

    void Set(int note) { (note < 64 ? Lo : Hi) |= std::uint64_t(1) << (note & 63); }
    void Reset(int note) { (note < 64 ? Lo : Hi) &= ~(std::uint64_t(1) << (note & 63)); }
    bool Test(int note) const { return ((note < 64 ? Lo : Hi) >> (note & 63)) & 1; }
    int Count() const { return __builtin_popcountll(Lo) + __builtin_popcountll(Hi); }
    bool operator==(const NoteSet&) const = default;
    // 128 characters, "1" where a note sounds (character n + 1 for note n).
    std::string ToTopology() const;
    static NoteSet FromTopology(std::string_view topology);
};

struct NoteSetHash {
    std::size_t operator()(const NoteSet& s) const
    {
        return std::hash<std::uint64_t>()(s.Lo * 0x9E3779B97F4A7C15ull ^ s.Hi);
    }
};

// What the recogniser says about one note set.
struct RecognisedChord {
    bool Found = false;
    std::string Name;
    std::uint8_t Root = 0;  // XF root code of the matched table row
    std::uint8_t Type = 0;  // chord-type code
    std::uint8_t Bass = 0;  // the bass lies this many semitones below the root, 0 none
};

// Names note sets with the recogniser and remembers the answers: songs repeat the same voicings
// over and over, and the recogniser is a pure function of the note set.
class ChordNamer {
public:
    const RecognisedChord& Recognise(const NoteSet& notes);

    // One call of the recogniser, without the memory.
    static RecognisedChord RecogniseUncached(const NoteSet& notes);

private:
    std::unordered_map<NoteSet, RecognisedChord, NoteSetHash> cache_;
};

// The first file track holding a note-on or note-off of the channel, -1 none.
int FirstTrackWithChannelNotes(const Song& song, int channel);

// The chords of one channel (0 ... 15), from the first track that holds notes of it. Empty when
// no track does or no chord was found.
std::vector<TChordsArr> AnalyseChannel(const Song& song, int channel, ChordNamer& namer);

// The channel that carries the bass: the first with a bass sound, else the first playing
// program 58, else -1.
int FindBassChannel(const Song& song);

// Channels that carry drums: channel 10 and channels on a drum bank (120, 126, 127).
bool IsDrumChannel(const Song& song, int channel);

// The per-channel results of the dialog: drum channels and the bass channel are left out.
std::array<TChordsOnChannel, 16> AnalyseAllChannels(const Song& song, int bassChannel,
                                                    ChordNamer& namer);

// "01 Piano - 12 Akkorde": number, sound name when the channel has a program change, and the
// count of chords (" Noten" for a bass channel).
std::string ChannelCaption(const Song& song, int channel, const TChordsOnChannel& result);

} // namespace lv
