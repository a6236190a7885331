#include "chordimport/BrokenChords.h"

#include <algorithm>
#include <array>
#include <set>

#include "song/MidiVocabulary.h"
#include "timebase/TimeMap.h"

namespace lv {
namespace {

// One note as it sounds: from its note-on to its note-off, or to the pedal's release when the
// sustain pedal holds it.
struct Sounding {
    std::int32_t Start = 0;
    std::int32_t End = 0;
    std::uint8_t Pitch = 0;
};

// The channel's notes in the track the per-channel analysis reads (the first with the
// channel's notes), sorted by their start.
std::vector<Sounding> SoundingNotes(const Song& song, int channel)
{
    std::vector<Sounding> notes;
    const int track = FirstTrackWithChannelNotes(song, channel);
    if (track < 0)
        return notes;
    std::array<std::int32_t, 128> startedAt;
    startedAt.fill(-1);
    std::array<bool, 128> heldByPedal{};
    bool pedalDown = false;
    const auto close = [&](int pitch, std::int32_t at) {
        if (startedAt[pitch] >= 0 && at > startedAt[pitch])
            notes.push_back({startedAt[pitch], at, static_cast<std::uint8_t>(pitch)});
        startedAt[pitch] = -1;
        heldByPedal[pitch] = false;
    };
    for (const TypMidiEvent& e : song.MidiTrack[track].Events) {
        if (!midi::IsChannelEvent(e) || midi::ChannelOf(e.Command) != channel)
            continue;
        const std::uint8_t kind = midi::Kind(e.Command);
        const int pitch = e.Value[0] & 0x7F;
        if (kind == midi::kNoteOn && e.Value[1] > 0) {
            close(pitch, e.Position); // a struck note ends its own earlier sound
            startedAt[pitch] = e.Position;
        } else if (kind == midi::kNoteOff || kind == midi::kNoteOn) {
            if (pedalDown && startedAt[pitch] >= 0)
                heldByPedal[pitch] = true;
            else
                close(pitch, e.Position);
        } else if (kind == midi::kControlChange && e.Value[0] == midi::kCtrlSustain) {
            pedalDown = e.Value[1] >= 64;
            if (!pedalDown)
                for (int p = 0; p < 128; ++p)
                    if (heldByPedal[p])
                        close(p, e.Position);
        }
    }
    for (int p = 0; p < 128; ++p)
        close(p, song.MaxSongPosition);
    std::sort(notes.begin(), notes.end(), [](const Sounding& a, const Sounding& b) {
        return a.Start != b.Start ? a.Start < b.Start : a.Pitch < b.Pitch;
    });
    return notes;
}

struct WindowChord {
    bool Found = false;
    RecognisedChord Chord;
    NoteSet Notes;
    std::uint16_t PitchClasses = 0; // the notes named, as pitch classes
    bool SameAs(const WindowChord& o) const
    {
        return Found && o.Found && Chord.Root == o.Chord.Root && Chord.Type == o.Chord.Type;
    }
};

// A note counts for a window's chord from this share of the strongest pitch class on (a third
// struck once between the beats of a measure still counts); from the second share on it is one
// of the notes that decide whether the window holds a chord at all.
constexpr double kCountingShare = 0.12;
constexpr double kStrongShare = 0.4;
// Struck on a beat, a note weighs this much more than the same note between the beats.
constexpr std::int64_t kOnBeatFactor = 2;
constexpr std::size_t kMostChordNotes = 4;

// How many neighbouring pitch classes of the set (around the octave) lie a step apart.
int StepsBetween(const std::vector<int>& pitchClasses)
{
    std::vector<int> pcs = pitchClasses;
    std::sort(pcs.begin(), pcs.end());
    int steps = 0;
    for (std::size_t i = 0; i < pcs.size(); ++i) {
        const int next = i + 1 < pcs.size() ? pcs[i + 1] : pcs[0] + 12;
        steps += next - pcs[i] <= 2;
    }
    return pcs.size() < 2 ? 0 : steps;
}

class WindowNamer {
public:
    WindowNamer(const Song& song, std::vector<Sounding> notes, ChordNamer& namer)
        : song_(song), notes_(std::move(notes)), namer_(namer)
    {
        for (const Sounding& n : notes_)
            longest_ = std::max(longest_, n.End - n.Start);
    }

    bool Empty() const { return notes_.empty(); }

    // The chord of the notes sounding in [from, to), with beats at `beats`.
    WindowChord Name(std::int32_t from, std::int32_t to, const std::vector<std::int32_t>& beats)
    {
        std::array<std::int64_t, 12> weight{};
        std::array<int, 12> lowest;
        lowest.fill(128);
        const std::int32_t nearBeat = std::max<std::int32_t>(1, song_.SourceTimeBase / 8);
        const auto first = std::lower_bound(notes_.begin(), notes_.end(), from - longest_,
                                             [](const Sounding& n, std::int32_t v) { return n.Start < v; });
        for (auto it = first; it != notes_.end() && it->Start < to; ++it) {
            const std::int32_t overlap = std::min(it->End, to) - std::max(it->Start, from);
            if (overlap <= 0)
                continue;
            std::int64_t w = overlap;
            if (it->Start >= from && std::any_of(beats.begin(), beats.end(), [&](std::int32_t b) {
                    return std::abs(it->Start - b) <= nearBeat;
                }))
                w *= kOnBeatFactor;
            const int pc = it->Pitch % 12;
            weight[pc] += w;
            lowest[pc] = std::min<int>(lowest[pc], it->Pitch);
        }
        const std::int64_t strongest = *std::max_element(weight.begin(), weight.end());
        if (strongest == 0)
            return {};
        const auto share = [&](int pc) { return double(weight[pc]) / double(strongest); };
        // Many strong notes, or strong notes a step apart more than once (a seventh's step to
        // the octave and a suspension's step are fine): a scale or a melody runs through them,
        // not a broken chord.
        std::vector<int> strong;
        for (int pc = 0; pc < 12; ++pc)
            if (share(pc) >= kStrongShare)
                strong.push_back(pc);
        if (strong.size() > kMostChordNotes || StepsBetween(strong) > 1)
            return {};

        std::vector<int> chosen;
        for (int pc = 0; pc < 12; ++pc)
            if (weight[pc] > 0 && share(pc) >= kCountingShare)
                chosen.push_back(pc);
        std::sort(chosen.begin(), chosen.end(), [&](int a, int b) { return weight[a] > weight[b]; });
        const auto bass = [&] {
            return *std::min_element(chosen.begin(), chosen.end(),
                                     [&](int a, int b) { return lowest[a] < lowest[b]; });
        };
        // The weakest notes go first, but never the bass: first the passing notes that make the
        // set no chord at all, then until the recogniser knows the rest.
        const auto dropWeakest = [&] {
            auto weakest = chosen.end() - 1;
            if (*weakest == bass())
                --weakest;
            chosen.erase(weakest);
        };
        while (chosen.size() >= 3 && (chosen.size() > kMostChordNotes || StepsBetween(chosen) > 1))
            dropWeakest();
        while (chosen.size() >= 3) {
            WindowChord w;
            for (int pc : chosen) {
                w.Notes.Set(lowest[pc]);
                w.PitchClasses |= 1u << pc;
            }
            const RecognisedChord& rc = namer_.Recognise(w.Notes);
            if (rc.Found) {
                w.Found = true;
                w.Chord = rc;
                return w;
            }
            dropWeakest();
        }
        return {};
    }

    // The pitch class of the lowest note struck in [from, to), -1 none.
    int LowestStruck(std::int32_t from, std::int32_t to) const
    {
        int lowest = 128;
        for (auto it = std::lower_bound(notes_.begin(), notes_.end(), from,
                                        [](const Sounding& n, std::int32_t v) { return n.Start < v; });
             it != notes_.end() && it->Start < to; ++it)
            lowest = std::min<int>(lowest, it->Pitch);
        return lowest < 128 ? lowest % 12 : -1;
    }

private:
    const Song& song_;
    std::vector<Sounding> notes_;
    ChordNamer& namer_;
    std::int32_t longest_ = 0;
};

TChordsArr Entry(const WindowChord& w, std::int32_t from, std::int32_t to)
{
    TChordsArr c;
    c.Chord = w.Chord.Name;
    c.ChordType = w.Chord.Type;
    c.Offset = 0;
    c.Text = "yyyy";
    c.TicksLeft = from;
    c.TicksLength = to - from;
    c.TicksRight = to;
    c.Topology = w.Notes.ToTopology();
    return c;
}

} // namespace

bool NeedsBrokenChordAnalysis(const Song& song, int channel, const TChordsOnChannel& found)
{
    const int track = FirstTrackWithChannelNotes(song, channel);
    if (track < 0 || song.TimeZone.empty())
        return false;
    std::set<std::int32_t> measures;
    for (const TypMidiEvent& e : song.MidiTrack[track].Events)
        if (midi::IsChannelEvent(e, midi::kNoteOn, channel) && e.Value[1] > 0)
            measures.insert(SongPositionToBBT(song, e.Position).Measure);
    return std::int64_t(found.Count) * 4 < std::int64_t(measures.size());
}

std::vector<TChordsArr> AnalyseBrokenChords(const Song& song, int channel, int bassChannel,
                                            const std::vector<TChordsArr>& found, ChordNamer& namer)
{
    std::vector<TChordsArr> result = found;
    WindowNamer chords(song, SoundingNotes(song, channel), namer);
    if (chords.Empty() || song.TimeZone.empty())
        return result;
    WindowNamer bass(song, bassChannel >= 0 && bassChannel != channel ? SoundingNotes(song, bassChannel)
                                                                     : std::vector<Sounding>{},
                     namer);

    struct Placed {
        WindowChord Chord;
        std::int32_t From, To;
    };
    std::vector<Placed> placed;
    const auto place = [&](const WindowChord& w, std::int32_t from, std::int32_t to) {
        if (w.Found && to > from)
            placed.push_back({w, from, to});
    };
    for (std::int32_t m = 1;; ++m) {
        const std::int32_t start = BeatPosition(song, m, 1);
        const std::int32_t beats = BeatsOfMeasure(song, m);
        if (start < 0 || beats <= 0)
            break;
        const std::int32_t next = BeatPosition(song, m + 1, 1);
        const std::int32_t end = next > start ? next : start + MeasureLength(song, start);
        std::vector<std::int32_t> beatAt;
        for (std::int32_t b = 1; b <= beats; ++b)
            if (const std::int32_t p = BeatPosition(song, m, b); p >= 0)
                beatAt.push_back(p);

        const WindowChord whole = chords.Name(start, end, beatAt);
        // A measure of an even number of beats may change its harmony in the middle.
        if (beats % 2 == 0 && std::int32_t(beatAt.size()) > beats / 2) {
            const std::int32_t mid = beatAt[beats / 2];
            const std::vector<std::int32_t> firstBeats(beatAt.begin(), beatAt.begin() + beats / 2);
            const std::vector<std::int32_t> secondBeats(beatAt.begin() + beats / 2, beatAt.end());
            const WindowChord h1 = chords.Name(start, mid, firstBeats);
            const WindowChord h2 = chords.Name(mid, end, secondBeats);
            // The halves name different chords, and neither is merely a part of the other (a
            // D7 arpeggio's upper half alone is F# diminished, a pedalled D grows into D7).
            const auto within = [](std::uint16_t a, std::uint16_t b) { return (a & ~b) == 0; };
            bool split = h1.Found && h2.Found && !h1.SameAs(h2) &&
                         !within(h1.PitchClasses, h2.PitchClasses) && !within(h2.PitchClasses, h1.PitchClasses);
            // Where a bass plays, the harmony moves with it: no change of bass, no split.
            const int bass1 = bass.Empty() ? -1 : bass.LowestStruck(start, mid);
            const int bass2 = bass.Empty() ? -1 : bass.LowestStruck(mid, end);
            if (bass1 >= 0 && bass2 >= 0 && bass1 == bass2 && whole.Found)
                split = false;
            if (split || !whole.Found) {
                place(h1, start, mid);
                place(h2, mid, end);
                continue;
            }
        }
        place(whole, start, end);
    }

    // Only where the per-channel list has nothing; equal neighbours become one chord.
    std::vector<TChordsArr> added;
    const WindowChord* previous = nullptr;
    for (const Placed& p : placed) {
        const bool covered = std::any_of(found.begin(), found.end(), [&](const TChordsArr& c) {
            return c.TicksLeft < p.To && c.TicksRight > p.From;
        });
        if (covered) {
            previous = nullptr;
            continue;
        }
        if (previous && previous->SameAs(p.Chord) && !added.empty() && added.back().TicksRight == p.From) {
            added.back().TicksRight = p.To;
            added.back().TicksLength = p.To - added.back().TicksLeft;
            continue;
        }
        added.push_back(Entry(p.Chord, p.From, p.To));
        previous = &p.Chord;
    }
    result.insert(result.end(), added.begin(), added.end());
    std::stable_sort(result.begin(), result.end(),
                     [](const TChordsArr& a, const TChordsArr& b) { return a.TicksLeft < b.TicksLeft; });
    return result;
}

} // namespace lv
