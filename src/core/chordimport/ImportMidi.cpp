/*
 * Turns the per-channel chord lists into a grid of measures and beats, then into XF chord events
 * and the list the insertion prints. ImportFromMidiTracks works through these steps in order. It
 * picks a leading channel and reads the bass note at each measure start. Each beat gets the chord
 * ChooseBeatChord finds in the leading channel's list, and open beats are filled from the other
 * ticked channels. The bass is then dropped or folded into the first chord, only chord changes are
 * kept, the key is detected, and the chords are spelled. Every step works on result.MeasuresArray
 * and reads what the step before left in the beats.
 */
#include "chordimport/ImportMidi.h"
#include "song/MidiVocabulary.h"

#include <algorithm>
#include <cctype>

#include "chordimport/ImportXF.h"
#include "timebase/TimeMap.h"

namespace lv {

namespace {

// Indexed by pitch class (note number mod 12), with index 0 for C. The black keys are named as
// flats except F#.
const char* const kBassNames[12] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                    "F#", "G",  "Ab", "A",  "Bb", "B"};

// The chord's 24 notes from the octave of its lowest note on (position 1 a C).
std::string Reduced24(const std::string& topology)
{
    // Empty octaves are stripped from the front, so index k then stands for pitch class k in the
    // lowest sounding octave and k + 12 for the octave above. For example, notes 48, 52 and 55
    // give ones at 0, 4 and 7.
    std::string_view t(topology);
    while (t.size() >= 12 && t.substr(0, 12) == "000000000000")
        t.remove_prefix(12);
    std::string r(t.substr(0, std::min<std::size_t>(t.size(), 24)));
    r.resize(24, '0');
    return r;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    // Letter case is ignored, so the change thinning treats names that differ only in case as the
    // same chord. Strings of different length never match.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Leaves a chord in the beat when the channel's chords cover more than a third of its window.
void TakeBeatChord(TChordsArr& beat, const std::vector<TChordsArr>& chords, std::int32_t s,
                   std::int32_t e)
{
    // Only the four display fields are copied, and the beat keeps its own TicksLeft. When no chord
    // qualifies, the beat is left untouched.
    if (const TChordsArr* c = ChooseBeatChord(chords, s, e)) {
        beat.Chord = c->Chord;
        beat.ChordType = c->ChordType;
        beat.Text = c->Text;
        beat.Topology = c->Topology;
    }
}

} // namespace

const TChordsArr* ChooseBeatChord(const std::vector<TChordsArr>& chords, std::int32_t s,
                                  std::int32_t e)
{
    struct Candidate {
        const TChordsArr* chord;
        std::int32_t overlap;
    };
    // Each chord that overlaps the window adds one candidate for every overlap case below it
    // matches, with the ticks it shares with the window.
    std::vector<Candidate> candidates;
    // The analysis leaves each channel's chords in song order without overlaps, so the search
    // can start at the first chord that ends at or after the window start.
    auto first = std::partition_point(chords.begin(), chords.end(),
                                      [s](const TChordsArr& c) { return c.TicksRight < s; });
    // The loop stops at the first chord that starts after the window end, because in song order
    // every later chord starts later still.
    for (auto it = first; it != chords.end() && it->TicksLeft <= e; ++it) {
        const std::int32_t start = it->TicksLeft, end = it->TicksRight;
        // The chord spans the whole window, so the overlap is the window length.
        if (start <= s && end >= e)
            candidates.push_back({&*it, e - s});
        // The chord starts before the window and ends inside it, so the overlap runs from the
        // window start to the chord end.
        if (start < s && end > s && end < e)
            candidates.push_back({&*it, end - s});
        // The chord lies inside the window, so the overlap is its own length.
        if (start >= s && end <= e)
            candidates.push_back({&*it, it->TicksLength});
        // The chord starts inside the window and ends after it, so the overlap runs from its start
        // to the window end.
        if (start > s && start < e && end > e)
            candidates.push_back({&*it, e - start});
    }
    if (candidates.empty())
        return nullptr;
    // Worked example: a window of 480 to 960 gives a third of 160. A chord from 0 to 600 adds 120,
    // and a chord from 600 to 960 adds its length of 360 and wins, since 360 > 160.
    const std::int32_t third = (e - s) / 3;
    std::size_t best = 0;
    // The largest overlap wins. On a tie the earlier candidate stays, because the comparison is
    // strict.
    for (std::size_t k = 1; k < candidates.size(); ++k)
        if (candidates[k].overlap > candidates[best].overlap)
            best = k;
    std::int64_t weight = candidates[best].overlap;
    // With three or more candidates, the other candidates with the same chord name add their
    // overlaps, so a chord cut into pieces can still pass the third.
    if (candidates.size() >= 3)
        for (std::size_t k = 0; k < candidates.size(); ++k)
            if (k != best && candidates[k].chord->Chord == candidates[best].chord->Chord)
                weight += candidates[k].overlap;
    // The weight must exceed a third of the window strictly, so a chord on exactly a third is not
    // taken.
    return weight > third ? candidates[best].chord : nullptr;
}

MidiImportResult ImportFromMidiTracks(Song& song, const std::array<TChordsOnChannel, 16>& channels,
                                      const ImportOptions& options, const ImportSettings& settings,
                                      Language lang, ChordNamer& namer)
{
    // The spelling boxes start as the user set them and change only after the key detection below.
    MidiImportResult result;
    result.Flat = options.Flat;
    result.Sharp = options.Sharp;
    if (std::none_of(options.Channels.begin(), options.Channels.end(), [](bool b) { return b; })) {
        result.Status = ImportStatus::NoChannelSelected;
        result.Message = Pick(lang, "Bitte wählen Sie mindestens ein Midikanal aus!",
                              "You have to select at least one midi channel!");
        return result;
    }

    // Channel 10 carries drums: its bass button is never looked at.
    const int bassChannel =
        options.BassChannel >= 0 && options.BassChannel <= 15 && options.BassChannel != 9
            ? options.BassChannel
            : 1;
    // An unset, out-of-range or channel-10 bass button falls back on index 1, and that channel
    // serves as the bass for every step below.
    result.BassChannel = bassChannel;

    // The leading channel: the ticked channel that covers most of the song, or failing that the
    // one with most chords, or the bass channel.
    const std::int32_t maxPos = song.MaxSongPosition;
    int lead = -1;
    std::int32_t coverage = 0;
    // The first ticked channel is taken even with zero coverage. A later channel replaces it only
    // with strictly more coverage, and the bass channel is never chosen here.
    for (int j = 0; j < 16; ++j)
        if (options.Channels[j] && j != bassChannel &&
            (lead < 0 || channels[j].Coverage > coverage)) {
            lead = j;
            coverage = channels[j].Coverage;
        }
    // Threshold example: with maxPos 30000, the lead needs at least 10000 ticks of coverage.
    if (lead >= 0 && coverage < maxPos / 3) {
        int most = -1;
        for (int j = 0; j < 16; ++j)
            if (options.Channels[j] && j != bassChannel &&
                (most < 0 || channels[j].Count > channels[most].Count))
                most = j;
        // A channel with ten or more chords is accepted whatever its coverage. Setting coverage to
        // maxPos lets it pass the checks below.
        if (most >= 0 && channels[most].Count >= 10) {
            lead = most;
            coverage = maxPos;
        }
    }
    // The bass channel steps in only when it has at least one chord. Its own coverage then decides
    // between TooFewChords and going on.
    if ((lead < 0 || coverage < maxPos / 3) && channels[bassChannel].Count >= 1) {
        lead = bassChannel;
        coverage = channels[bassChannel].Coverage;
    }
    // These early returns leave Key and ChordsArray unset, so the caller keeps its grid and chord
    // list from before.
    if (lead < 0) {
        result.Status = ImportStatus::NoUsableChords;
        result.Message = Pick(lang, "Leider keine brauchbaren Akkorde gefunden!",
                              "No usable chords found!");
        return result;
    }
    if (coverage < maxPos / 3) {
        result.Status = ImportStatus::TooFewChords;
        result.Message = Pick(lang, "Leider zu wenig Akkorde gefunden!",
                              "Too few usable chords found!");
        return result;
    }
    result.LeadingChannel = lead;

    // The measure grid reaches four quarter notes past the song's end.
    const std::int32_t tb = song.SourceTimeBase;
    // The position is the measure holding the point four beats of tb past the end. Index m of the
    // vector is measure m + 1.
    const std::int32_t measureCount = SongPositionToBBT(song, maxPos + 4 * tb).Measure;
    std::vector<TMeasureRec>& measures = result.MeasuresArray;
    measures.resize(std::max<std::int32_t>(measureCount, 0));

    // The bass note struck at the start of each measure (from measure 2 on).
    if (const int bassTrack = FirstTrackWithChannelNotes(song, bassChannel); bassTrack >= 0) {
        const std::vector<TypMidiEvent>& events = song.MidiTrack[bassTrack].Events;
        // Index 0 (measure 1) is skipped. A negative position from BeatPosition skips the
        // measure's bass.
        for (std::size_t i = 1; i < measures.size(); ++i) {
            const std::int32_t beat1 = BeatPosition(song, static_cast<std::int32_t>(i) + 1, 1);
            const std::int32_t beat2 = BeatPosition(song, static_cast<std::int32_t>(i) + 1, 2);
            if (beat1 < 0 || beat2 < 0)
                continue;
            // The note-on may come up to 10 ticks before beat 1 and must come at least 15 ticks
            // before beat 2. For example, beats at 1920 and 2400 accept 1910 to 2385.
            const std::int32_t from = beat1 - 10, to = beat2 - 15;
            // partition_point needs the track's events ordered by Position. The scan then takes
            // the first bass-channel note-on at or after from.
            auto it = std::partition_point(events.begin(), events.end(),
                                           [from](const TypMidiEvent& ev) { return ev.Position < from; });
            for (; it != events.end(); ++it)
                if (midi::IsChannelEvent(*it, midi::kNoteOn, bassChannel))
                    break;
            if (it != events.end() && it->Position <= to) {
                // Value[0] is read as the note number and reduced to a pitch class 0 to 11 that
                // indexes kBassNames.
                measures[i].BassNote = it->Value[0] % 12;
                measures[i].BassStr = kBassNames[measures[i].BassNote];
            }
        }
    }

    // Beats, and the leading channel's chord on each.
    const bool quarterBeats = song.TimeZone.empty() || song.TimeZone[0].TS_Denominator == 4;
    // Only the first time signature decides: a quarter-note denominator gives a window of tb, any
    // other gives tb / 2.
    const std::int32_t windowLength = quarterBeats ? tb : tb / 2;
    for (std::size_t m = 0; m < measures.size(); ++m) {
        TMeasureRec& rec = measures[m];
        // Clamped so a measure never claims more beats than the Beats array holds.
        rec.BeatsElm = std::clamp(BeatsOfMeasure(song, static_cast<std::int32_t>(m) + 1), 0,
                                  kMaxBeatsInMeasure);
        for (std::int32_t b = 0; b < rec.BeatsElm; ++b) {
            TChordsArr& beat = rec.Beats[b];
            // Each beat is reset first, so nothing from a previous run survives in it.
            beat = TChordsArr{};
            beat.TicksLeft = BeatPosition(song, static_cast<std::int32_t>(m) + 1, b + 1);
            // A beat past the song's end has no position and no chord.
            if (beat.TicksLeft >= 0)
                TakeBeatChord(beat, channels[lead].ChordsArray, beat.TicksLeft,
                              beat.TicksLeft + windowLength);
        }
    }

    // A bass name that starts with the same letter as the first chord is dropped here, before the
    // open beats are filled.
    for (TMeasureRec& rec : measures)
        if (!rec.BassStr.empty() && rec.BeatsElm > 0 && !rec.Beats[0].Chord.empty() &&
            rec.BassStr[0] == rec.Beats[0].Chord[0])
            rec.BassStr.clear();

    // Beats the leading channel leaves open are filled from the other ticked channels; the last
    // one in channel order that has a chord there wins.
    for (TMeasureRec& rec : measures)
        for (std::int32_t b = 0; b < rec.BeatsElm; ++b) {
            TChordsArr& beat = rec.Beats[b];
            // Only beats that have a position and no chord yet are filled.
            if (!beat.Chord.empty() || beat.TicksLeft < 0)
                continue;
            for (int j = 0; j < 16; ++j)
                if (options.Channels[j] && j != lead && j != bassChannel && channels[j].Count >= 1)
                    TakeBeatChord(beat, channels[j].ChordsArray, beat.TicksLeft,
                                  beat.TicksLeft + windowLength);
        }

    // A bass note that is a tone of the measure's first chord says nothing new.
    for (TMeasureRec& rec : measures) {
        if (rec.BassStr.empty() || rec.BeatsElm == 0 || rec.Beats[0].Chord.empty())
            continue;
        // Starts-with test: for example, bass Eb under Eb7 is dropped.
        if (rec.Beats[0].Chord.rfind(rec.BassStr, 0) == 0) {
            rec.BassStr.clear();
            continue;
        }
        // The bass counts as a chord tone when its pitch class sounds in either of the chord's two
        // lowest sounding octaves.
        const std::string reduced = Reduced24(rec.Beats[0].Topology);
        if (reduced[rec.BassNote] == '1' || reduced[rec.BassNote + 12] == '1')
            rec.BassStr.clear();
    }

    // Any other bass note goes below the chord, when the recogniser knows that shape.
    for (TMeasureRec& rec : measures) {
        if (rec.BassStr.empty() || rec.BeatsElm == 0 || rec.Beats[0].Chord.empty())
            continue;
        // The bass is added at its pitch class in the lowest octave of the pattern, and the
        // recogniser is asked whether the combined notes form a named chord.
        std::string reduced = Reduced24(rec.Beats[0].Topology);
        reduced[rec.BassNote] = '1';
        const NoteSet notes = NoteSet::FromTopology(reduced);
        const RecognisedChord& rc = namer.Recognise(notes);
        if (!rc.Found)
            continue;
        // On a match the bass string goes. Every beat of the measure that carries beat 1's chord
        // gets the new name and notes, and the other beats keep theirs.
        rec.BassStr.clear();
        const std::string old = rec.Beats[0].Chord;
        for (std::int32_t b = 0; b < rec.BeatsElm; ++b)
            if (rec.Beats[b].Chord == old) {
                rec.Beats[b].Chord = rc.Name;
                rec.Beats[b].Topology = notes.ToTopology();
            }
    }

    // A chord is written only where it changes.
    std::string remembered;
    // An empty beat also becomes the remembered chord, so a chord after a gap is written again.
    // ChordType 127 marks a thinned beat.
    for (TMeasureRec& rec : measures)
        for (std::int32_t b = 0; b < rec.BeatsElm; ++b) {
            TChordsArr& beat = rec.Beats[b];
            if (EqualNoCase(beat.Chord, remembered)) {
                beat.Chord.clear();
                beat.ChordType = 127;
                beat.Text.clear();
                beat.Topology.clear();
            } else {
                remembered = beat.Chord;
            }
        }

    // Key detection reads the thinned grid. Its key type may change the spelling boxes before any
    // chord is spelled.
    KeyState key = DetectKey(measures);
    // The key-signature event is written into the song here, before it is known whether any chord
    // converts.
    result.KeyWritten = WriteKeySignature(song, key.KeySignature);
    PresetSpelling(key.KeySignType, result.Flat, result.Sharp);
    result.Key = key;

    const SpellOptions spell{result.Flat, settings.UseGermanChords};
    for (const TMeasureRec& rec : measures)
        for (std::int32_t b = 0; b < rec.BeatsElm; ++b) {
            const TChordsArr& beat = rec.Beats[b];
            if (beat.Chord.empty())
                continue;
            // Chords that ChordToXF cannot turn into bytes are left out of both lists.
            if (const auto bytes = ChordToXF(beat.Chord, spell)) {
                TChordsArrayRec entry;
                entry.Chord = beat.Chord;
                entry.NewMeta.assign(bytes->begin(), bytes->end());
                entry.TickPosition = beat.TicksLeft;
                result.MidiChordsArray.push_back(std::move(entry));
            }
        }

    // Key is already set at this point, so the caller takes over the grid and the spelling, while
    // ChordsArray stays unset.
    if (result.MidiChordsArray.empty()) {
        result.Status = ImportStatus::NoChordsFound;
        result.Message = Pick(lang, "Es wurden keine Akkorde gefunden ...", "No chords were found ...");
        return result;
    }
    std::vector<THyphenArr> handOver;
    handOver.reserve(result.MidiChordsArray.size());
    // Each converted chord becomes one hand-over entry spelled with the key's flat choice. Offset
    // and ChordType stay 0.
    for (const TChordsArrayRec& c : result.MidiChordsArray) {
        THyphenArr entry;
        entry.Chord = SpellChord(c.Chord, spell);
        entry.SongPosition = c.TickPosition;
        entry.Text = "yyyy";
        handOver.push_back(std::move(entry));
    }
    // The count is the number of entries in the hand-over list.
    result.StatusText = std::to_string(handOver.size()) +
                        Pick(lang, " unterschiedliche Akkorde erkannt", " different chords found");
    result.ChordsArray = std::move(handOver);
    return result;
}

} // namespace lv
