#include "chordimport/ChannelAnalysis.h"
#include "song/MidiVocabulary.h"

#include <algorithm>

namespace lv {

std::string NoteSet::ToTopology() const
{
    std::string t(128, '0');
    for (int n = 0; n < 128; ++n)
        if (Test(n))
            t[n] = '1';
    return t;
}

NoteSet NoteSet::FromTopology(std::string_view topology)
{
    NoteSet s;
    for (std::size_t n = 0; n < topology.size() && n < 128; ++n)
        if (topology[n] == '1')
            s.Set(static_cast<int>(n));
    return s;
}

namespace {

enum class Kind : std::uint8_t { Start, On, Off, End };

// One entry of the scratch list of a channel's notes. A note-on with velocity 0 is an Off.
struct Ev {
    std::int32_t Pos = 0;
    Kind K = Kind::Start;
    std::uint8_t Note = 0;
    bool Deleted = false;
    bool OffBefore = false; // a note-off of the same note goes right before this note-on
};

std::vector<Ev> CollectNotes(const Song& song, int track, int channel)
{
    std::vector<Ev> list;
    list.push_back({0, Kind::Start});
    for (const TypMidiEvent& e : song.MidiTrack[track].Events) {
        if (!midi::IsChannelEvent(e))
            continue;
        if (e.Command == midi::Status(midi::kNoteOn, channel))
            list.push_back({e.Position, e.Value[1] > 0 ? Kind::On : Kind::Off,
                            static_cast<std::uint8_t>(e.Value[0] & 0x7F)});
        else if (e.Command == midi::Status(midi::kNoteOff, channel))
            list.push_back({e.Position, Kind::Off, static_cast<std::uint8_t>(e.Value[0] & 0x7F)});
    }
    list.push_back({song.MaxSongPosition, Kind::End});
    return list;
}

// Index of the next live event of the same note after each event (-1 none).
std::vector<std::int32_t> NextSameNote(const std::vector<Ev>& list)
{
    std::vector<std::int32_t> next(list.size(), -1);
    std::array<std::int32_t, 128> later;
    later.fill(-1);
    for (std::int32_t i = static_cast<std::int32_t>(list.size()) - 1; i >= 0; --i) {
        const Ev& e = list[i];
        if (e.K != Kind::On && e.K != Kind::Off)
            continue;
        next[i] = later[e.Note];
        later[e.Note] = i;
    }
    return next;
}

// A note struck again before its note-off is cut at the repetition. The note-offs that then
// belong to no sounding note are dropped, one per repetition, but never the one that ends the
// last repetition: dropping that one would leave the note hanging to the end of the song.
std::vector<Ev> CutRetriggers(std::vector<Ev> list)
{
    const std::vector<std::int32_t> next = NextSameNote(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].K != Kind::On)
            continue;
        int inserted = 0;
        for (std::int32_t j = next[i]; j >= 0; j = next[j]) {
            if (list[j].K == Kind::On) {
                if (list[j].OffBefore)
                    break; // ended by a note-off put in earlier
                list[j].OffBefore = true;
                ++inserted;
                continue;
            }
            // The first real note-off.
            int dropped = 0;
            for (std::int32_t k = j; k >= 0 && dropped < inserted; k = next[k]) {
                const std::int32_t after = next[k];
                if (list[k].K != Kind::Off || after < 0 || list[after].K != Kind::Off)
                    break;
                list[k].Deleted = true;
                ++dropped;
            }
            break;
        }
    }
    std::vector<Ev> out;
    out.reserve(list.size() + list.size() / 8);
    for (const Ev& e : list) {
        if (e.Deleted)
            continue;
        if (e.OffBefore)
            out.push_back({e.Pos, Kind::Off, e.Note});
        out.push_back({e.Pos, e.K, e.Note});
    }
    return out;
}

// Notes shorter than a sixty-fourth are dropped with their note-off.
void DropShortNotes(std::vector<Ev>& list, std::int32_t minTicks)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].K != Kind::On || list[i].Deleted)
            continue;
        const std::int32_t p = list[i].Pos;
        for (std::size_t j = i + 1; j < list.size() && list[j].Pos <= p + minTicks; ++j) {
            if (!list[j].Deleted && list[j].K == Kind::Off && list[j].Note == list[i].Note) {
                list[j].Deleted = true;
                list[i].Deleted = true;
                break;
            }
        }
    }
    std::erase_if(list, [](const Ev& e) { return e.Deleted; });
}

// Walks the notes and calls segment(notes, lastNoteOn, end) for every set of three or more
// notes that sounds together for at least minTicks, or noChord() where fewer notes sound.
template <typename Segment, typename NoChord>
void WalkSegments(const std::vector<Ev>& list, std::int32_t minTicks, Segment&& segment,
                  NoChord&& noChord)
{
    if (list.empty())
        return;
    const std::size_t last = list.size() - 1;
    NoteSet notes;
    std::int32_t lastOn = 0;
    std::size_t i = 0;
    auto isOn = [&](std::size_t k) { return list[k].K == Kind::On; };
    auto isOff = [&](std::size_t k) { return list[k].K == Kind::Off; };
    for (;;) {
        if (isOn(i)) {
            notes.Set(list[i].Note);
            lastOn = list[i].Pos;
        }
        if (i >= last)
            break;
        ++i;
        // Note-ons that follow each other form one chord.
        if (!isOff(i) && i < last)
            continue;
        const std::int32_t end = list[i].Pos;
        if (notes.Count() > 2) {
            if (end - lastOn < minTicks) {
                // Too short to count: let this note go and go on gathering.
                if (isOff(i))
                    notes.Reset(list[i].Note);
                continue;
            }
            segment(notes, lastOn, end);
        } else {
            noChord();
        }
        // Release until nothing sounds or a new note starts.
        for (;;) {
            if (isOff(i))
                notes.Reset(list[i].Note);
            if (i >= last)
                break;
            ++i;
            if (notes.Count() == 0 || isOn(i))
                break;
        }
        if (i >= last)
            break;
    }
}

} // namespace

int FirstTrackWithChannelNotes(const Song& song, int channel)
{
    const int fileTracks = std::min<int>(song.NumberOfSourceTracks,
                                         static_cast<int>(song.MidiTrack.size()));
    for (int t = 0; t < fileTracks; ++t)
        for (const TypMidiEvent& e : song.MidiTrack[t].Events)
            if (midi::IsChannelEvent(e, midi::kNoteOn, channel) || midi::IsChannelEvent(e, midi::kNoteOff, channel))
                return t;
    return -1;
}

const RecognisedChord& ChordNamer::Recognise(const NoteSet& notes)
{
    auto it = cache_.find(notes);
    if (it == cache_.end())
        it = cache_.emplace(notes, RecogniseUncached(notes)).first;
    return it->second;
}

std::vector<TChordsArr> AnalyseChannel(const Song& song, int channel, ChordNamer& namer)
{
    std::vector<TChordsArr> chords;
    if (channel < 0 || channel > 15)
        return chords;
    const int track = FirstTrackWithChannelNotes(song, channel);
    if (track < 0)
        return chords;
    const std::int32_t minTicks = song.SourceTimeBase / 16;
    std::vector<Ev> list = CutRetriggers(CollectNotes(song, track, channel));
    DropShortNotes(list, minTicks);

    // A dry run counts the segments, so the list is sized once.
    std::size_t segments = 0;
    WalkSegments(list, minTicks, [&](const NoteSet&, std::int32_t, std::int32_t) { ++segments; },
                 [] {});
    chords.reserve(segments);

    bool havePrevious = false;
    std::uint8_t prevRoot = 0, prevType = 0;
    WalkSegments(
        list, minTicks,
        [&](const NoteSet& notes, std::int32_t lastOn, std::int32_t end) {
            const RecognisedChord& rc = namer.Recognise(notes);
            if (!rc.Found) {
                havePrevious = false;
                return;
            }
            if (havePrevious && rc.Root == prevRoot && rc.Type == prevType) {
                TChordsArr& lastChord = chords.back();
                lastChord.TicksRight = end;
                lastChord.TicksLength = end - lastChord.TicksLeft;
                return;
            }
            TChordsArr c;
            c.Chord = rc.Name;
            c.ChordType = rc.Type;
            c.Offset = 0;
            c.Text = "yyyy";
            c.TicksLeft = lastOn;
            c.TicksLength = end - lastOn;
            c.TicksRight = end;
            c.Topology = notes.ToTopology();
            chords.push_back(std::move(c));
            havePrevious = true;
            prevRoot = rc.Root;
            prevType = rc.Type;
        },
        [&] { havePrevious = false; });
    return chords;
}

int FindBassChannel(const Song& song)
{
    for (int j = 0; j < 16; ++j)
        if (song.BassOnChannel[j])
            return j;
    for (int j = 0; j < 16; ++j)
        if (song.ProgChangeArr[j] == 58)
            return j;
    return -1;
}

bool IsDrumChannel(const Song& song, int channel)
{
    const std::int32_t bank = song.Ctrl00Arr[channel];
    return channel == 9 || bank == 120 || bank == 126 || bank == 127;
}

std::array<TChordsOnChannel, 16> AnalyseAllChannels(const Song& song, int bassChannel,
                                                    ChordNamer& namer)
{
    std::array<TChordsOnChannel, 16> result;
    for (int j = 0; j < 16; ++j) {
        if (IsDrumChannel(song, j) || j == bassChannel)
            continue;
        TChordsOnChannel& r = result[j];
        r.ChordsArray = AnalyseChannel(song, j, namer);
        r.Count = static_cast<std::int32_t>(r.ChordsArray.size());
        std::int64_t coverage = 0;
        for (const TChordsArr& c : r.ChordsArray)
            coverage += c.TicksLength;
        r.Coverage = static_cast<std::int32_t>(std::min<std::int64_t>(coverage, INT32_MAX));
    }
    return result;
}

std::string ChannelCaption(const Song& song, int channel, const TChordsOnChannel& result)
{
    std::string caption = (channel + 1 < 10 ? "0" : "") + std::to_string(channel + 1);
    if (song.ProgChangeArr[channel] >= 0)
        caption += " " + song.ProgChangeNames[channel];
    if (result.Count > 0)
        caption += " - " + std::to_string(result.Count) +
                   (song.BassOnChannel[channel] ? " Noten" : " Akkorde");
    return caption;
}

} // namespace lv
