/*
 * Finds which channels a track name marks as the melody: each name is cut into lowercase words
 * that must match the word list whole, and each matching track marks the channel with the most
 * note-ons in it, which DetectMelody then favours.
 */
#include "melody/MelodyNames.h"

#include <algorithm>
#include <string>

#include "song/MidiVocabulary.h"

namespace lv {
namespace {

// Whole words only: "Leadsheet" or "Voicings" name no singer.
constexpr std::string_view kMelodyWords[] = {
    "melody", "melodie", "melodia", "mel", "vocal", "vocals", "vox", "voice", "voce", "voz", "voix",
    "singer", "sing", "gesang", "stimme", "canto", "chant", "lead", "guide",
};

// Bytes of 0x80 and above count as word bytes, so a UTF-8 letter does not split a word; capitals
// are lowered before this test.
bool IsWordByte(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80; }

} // namespace

bool IsMelodyTrackName(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    // Each pass skips separators and then takes one word; e.g. "Lead-Vox 2" gives "lead", "vox"
    // and "2", and "lead" matches at once.
    for (std::size_t i = 0; i < lower.size();) {
        while (i < lower.size() && !IsWordByte(static_cast<unsigned char>(lower[i])))
            ++i;
        std::size_t j = i;
        while (j < lower.size() && IsWordByte(static_cast<unsigned char>(lower[j])))
            ++j;
        const std::string_view word(lower.data() + i, j - i);
        if (!word.empty() && std::find(std::begin(kMelodyWords), std::end(kMelodyWords), word) != std::end(kMelodyWords))
            return true;
        i = j;
    }
    return false;
}

std::array<bool, 16> MelodyNamedChannels(const Song& song)
{
    std::array<bool, 16> named{};
    // The last track is the lyrics track and is left out.
    const std::size_t fileTracks = song.MidiTrack.empty() ? 0 : song.MidiTrack.size() - 1;
    for (std::size_t t = 0; t < fileTracks; ++t) {
        const std::vector<TypMidiEvent>& events = song.MidiTrack[t].Events;
        const auto name = std::find_if(events.begin(), events.end(),
                                       [](const TypMidiEvent& e) { return midi::IsMeta(e, midi::kMetaTrackName); });
        if (name == events.end() || !IsMelodyTrackName(name->Meta))
            continue;
        std::array<int, 16> notes{};
        for (const TypMidiEvent& e : events)
            if (midi::IsChannelEvent(e) && midi::Kind(e.Command) == midi::kNoteOn)
                ++notes[midi::ChannelOf(e.Command)];
        // On a tie the lowest channel wins; a named track without note-ons marks nothing.
        const auto most = std::max_element(notes.begin(), notes.end());
        if (*most > 0)
            named[std::size_t(most - notes.begin())] = true;
    }
    return named;
}

} // namespace lv
