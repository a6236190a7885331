#pragma once
// Which channel sings: the channel whose note onsets line up with the syllables of the lyrics
// and that mostly plays one note at a time. A performer mutes it to sing the part himself.
//
// Threading: any thread, on a song nobody changes meanwhile (the GUI thread after opening).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "song/Song.h"

namespace lv {

struct MelodyGuess {
    // The melody channel as the user counts (1-16); none when no channel carries the melody
    // (no lyrics, or nothing lines up with them). Never a drum channel.
    std::optional<int> Channel;
    // How sure the guess is, 0-1: how well the melody lines up with the syllables, less half
    // the score of the best other channel; 0 when there is no melody channel.
    double Confidence = 0.0;
    // Where the melody moves to another channel (verses on one, chorus on another) or a duet
    // gives the voices turns: the channel (1-16) that sings most of what Channel leaves out.
    // Channel itself is the one of the two that sings more.
    std::optional<int> SecondChannel;
    // Every channel's score 0-1 (index 0 = channel 1); 0 for drum channels and silent ones.
    std::array<double, 16> Scores{};
};

// The song positions of the sung syllables: the text pieces of the syllable array with a
// letter or digit in them (not line breaks, not the dashes of a beat grid), in order.
std::vector<std::int32_t> SungSyllableTicks(const Song& song);

// Needs the song as the open workflow leaves it (time map, syllable array). Track names
// that say "melody" or "vocal" tip the balance between channels that line up alike.
MelodyGuess DetectMelody(const Song& song);

} // namespace lv
