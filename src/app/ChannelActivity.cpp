#include "ChannelActivity.h"

#include <algorithm>

#include "song/MidiVocabulary.h"

namespace lvapp {

ChannelActivity::ChannelActivity(const lv::Song& song)
{
    namespace midi = lv::midi;
    std::array<std::vector<std::pair<std::int32_t, std::int32_t>>, 16> notes;
    // Per channel and key: how many note-ons are open (a key struck again before its note-off
    // sounds on until the last one ends) and when the first of them came.
    std::array<std::array<int, 128>, 16> open{};
    std::array<std::array<std::int32_t, 128>, 16> since{};
    const std::size_t fileTracks = song.MidiTrack.empty() ? 0 : song.MidiTrack.size() - 1; // not the lyrics track
    for (std::size_t t = 0; t < fileTracks; ++t) {
        for (const lv::TypMidiEvent& e : song.MidiTrack[t].Events) {
            if (!midi::IsChannelEvent(e))
                continue;
            const std::uint8_t kind = midi::Kind(e.Command);
            if (kind != midi::kNoteOn && kind != midi::kNoteOff)
                continue;
            const int ch = midi::ChannelOf(e.Command);
            const int key = e.Value[0] & 0x7F;
            if (kind == midi::kNoteOn && e.Value[1] > 0) {
                if (open[ch][key]++ == 0)
                    since[ch][key] = e.TimePosition;
            } else if (open[ch][key] > 0 && --open[ch][key] == 0) {
                notes[ch].push_back({since[ch][key], e.TimePosition});
            }
        }
        // A note the track never ends sounds to the song's end.
        for (int ch = 0; ch < 16; ++ch)
            for (int key = 0; key < 128; ++key)
                if (std::exchange(open[ch][key], 0) > 0)
                    notes[ch].push_back({since[ch][key], std::max(song.SongLength, since[ch][key])});
    }
    for (int ch = 0; ch < 16; ++ch) {
        auto& list = notes[ch];
        std::sort(list.begin(), list.end());
        auto& merged = spans_[std::size_t(ch)];
        for (auto [start, end] : list) {
            end = std::max(end, start + kMinLitMs);
            if (!merged.empty() && start <= merged.back().second)
                merged.back().second = std::max(merged.back().second, end);
            else
                merged.push_back({start, end});
        }
    }
}

bool ChannelActivity::Sounding(int channel, std::int32_t timeMs) const
{
    if (channel < 0 || channel >= 16)
        return false;
    const auto& spans = spans_[std::size_t(channel)];
    // The last stretch that starts at or before the time.
    auto after = std::upper_bound(spans.begin(), spans.end(), timeMs,
                                  [](std::int32_t t, const auto& span) { return t < span.first; });
    return after != spans.begin() && timeMs < std::prev(after)->second;
}

} // namespace lvapp
