#include <gtest/gtest.h>

#include <algorithm>

#include "ImportFixture.h"
#include "chordimport/BrokenChords.h"
#include "chordimport/ImportSession.h"

namespace {

using lvtest::Track;

// One timed event of a generated accompaniment.
struct TimedEvent {
    std::uint32_t tick;
    int order; // note-offs and pedal-ups before note-ons at one tick
    std::vector<int> bytes;
};

Track EventsTrack(std::vector<TimedEvent> events, std::initializer_list<std::vector<int>> atStart = {})
{
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Track t;
    for (const std::vector<int>& bytes : atStart) {
        lvtest::AppendVlq(t.body, 0);
        for (int b : bytes)
            t.body.push_back(static_cast<std::uint8_t>(b));
    }
    std::uint32_t last = 0;
    for (const TimedEvent& e : events) {
        lvtest::AppendVlq(t.body, e.tick - last);
        for (int b : e.bytes)
            t.body.push_back(static_cast<std::uint8_t>(b));
        last = e.tick;
    }
    t.End();
    return t;
}

void AddNote(std::vector<TimedEvent>& out, int channel, int pitch, std::uint32_t start, std::uint32_t end)
{
    out.push_back({start, 2, {0x90 | channel, pitch, 90}});
    out.push_back({end, 0, {0x80 | channel, pitch, 0}});
}

// G, C, D7, Em twice: one chord a measure of 4/4 at 480 ticks per quarter. Each voicing lists
// the chord's notes from the bottom.
const std::vector<std::vector<int>> kVoicings = {
    {43, 47, 50, 55}, {48, 52, 55, 60}, {50, 54, 57, 60}, {40, 47, 52, 55}};
const std::vector<std::string> kChords = {"G", "C", "D7", "Em", "G", "C", "D7", "Em"};
constexpr std::uint32_t kMeasure = 1920;
constexpr std::uint32_t kEighth = 240;

enum class Style { Block, ArpeggioUp, ArpeggioDown, ArpeggioWithMelody, Picking, PedalledArpeggio };

// The accompaniment on channel 1 (index 0), and for one style a melody with passing notes on
// channel 3 that is not ticked (channel 2 is where the import looks for a bass when none is
// chosen).
std::vector<Track> Accompaniment(Style style)
{
    std::vector<TimedEvent> acc, melody;
    for (std::uint32_t m = 0; m < 8; ++m) {
        const std::vector<int>& v = kVoicings[m % 4];
        const std::uint32_t start = m * kMeasure;
        switch (style) {
        case Style::Block:
            for (int p : v)
                AddNote(acc, 0, p, start, start + kMeasure - 10);
            break;
        case Style::ArpeggioUp:
        case Style::ArpeggioDown:
        case Style::ArpeggioWithMelody:
            // Eighths up (or down) the chord and back: each note ends before the next starts.
            for (std::uint32_t i = 0; i < 8; ++i) {
                const int up[] = {0, 1, 2, 3, 2, 1, 0, 1};
                const int k = style == Style::ArpeggioDown ? 3 - up[i] : up[i];
                AddNote(acc, 0, v[k], start + i * kEighth, start + (i + 1) * kEighth - 20);
            }
            if (style == Style::ArpeggioWithMelody) {
                // A melody stepping through passing notes above: not a chord of its own.
                const int tune[] = {0, 2, 4, 5, 7, 5, 4, 2};
                for (std::uint32_t i = 0; i < 8; ++i)
                    AddNote(melody, 2, 72 + tune[i], start + i * kEighth, start + (i + 1) * kEighth - 20);
            }
            break;
        case Style::Picking: {
            // Alternating bass on the beats (root, fifth), the upper notes between them, and a
            // passing note on the last eighth.
            const int pattern[] = {0, 3, 2, 3, 1, 3, 2, -1};
            for (std::uint32_t i = 0; i < 8; ++i) {
                const int pitch = pattern[i] < 0 ? v[3] + 2 : v[pattern[i]];
                AddNote(acc, 0, pitch, start + i * kEighth, start + (i + 1) * kEighth - 30);
            }
            break;
        }
        case Style::PedalledArpeggio:
            // Sixteenths far shorter than the pedal, which holds the whole measure.
            acc.push_back({start, 1, {0xB0, 64, 127}});
            for (std::uint32_t i = 0; i < 8; ++i)
                AddNote(acc, 0, v[i % 4] + (i >= 4 ? 12 : 0), start + i * kEighth, start + i * kEighth + 60);
            acc.push_back({start + kMeasure - 5, 0, {0xB0, 64, 0}});
            break;
        }
    }
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(8 * kMeasure);
    std::vector<Track> tracks{conductor, EventsTrack(acc, {{0xC0, 0}})};
    if (!melody.empty())
        tracks.push_back(EventsTrack(melody, {{0xC2, 73}}));
    return tracks;
}

struct Imported {
    lv::ImportRun run;
    lv::ImportDialogState state;
    std::vector<std::string> chords;
};

Imported Import(Style style, bool brokenChords)
{
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, Accompaniment(style)));
    Imported out;
    lv::PrepareImportDialog(song, out.state, lv::Language::English);
    lv::SelectMidiSource(out.state);
    out.state.Options.Channels[0] = true;
    out.state.Options.BrokenChords = brokenChords;
    out.run = lv::RunImport(song, out.state, {}, lv::Language::English);
    for (const lv::THyphenArr& c : out.state.ChordsArray)
        out.chords.push_back(c.Chord);
    return out;
}

TEST(BrokenChords, AccompanimentTable)
{
    struct Case {
        const char* name;
        Style style;
        bool broken; // the import fell back on the broken-chord analysis
    };
    const Case cases[] = {
        {"block chords", Style::Block, false},
        {"arpeggio up", Style::ArpeggioUp, true},
        {"arpeggio down", Style::ArpeggioDown, true},
        {"arpeggio beside a melody", Style::ArpeggioWithMelody, true},
        {"alternating-bass picking", Style::Picking, true},
        {"pedalled arpeggio", Style::PedalledArpeggio, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Imported on = Import(c.style, true);
        EXPECT_EQ(on.run.Status, lv::ImportStatus::Ok) << on.run.Message;
        EXPECT_EQ(on.chords, kChords) << ::testing::PrintToString(on.chords);
        ASSERT_TRUE(on.state.Key.has_value());
        EXPECT_EQ(on.state.Key->KeySignature, "G");
        EXPECT_EQ(on.state.BrokenChordsUsed, c.broken);
        EXPECT_EQ(on.state.Message, "8 different chords found" +
                                        std::string(c.broken ? " (broken chords: channel 1)" : ""));

        // With the switch off, what sounds together alone, and its message unchanged.
        const Imported off = Import(c.style, false);
        EXPECT_FALSE(off.state.BrokenChordsUsed);
        if (c.broken) {
            EXPECT_EQ(off.run.Status, lv::ImportStatus::TooFewChords);
            EXPECT_EQ(off.run.Message, "Too few usable chords found!");
        } else {
            EXPECT_EQ(off.chords, kChords);
        }
    }
}

TEST(BrokenChords, ChannelCaptionCountsThemOnlyWhereNothingSoundsTogether)
{
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, Accompaniment(Style::ArpeggioWithMelody)));
    lv::ImportDialogState state;
    lv::PrepareImportDialog(song, state, lv::Language::German);
    EXPECT_TRUE(state.BrokenChordsFound[0]);
    EXPECT_EQ(state.ChordsOnChannel[0].Count, 0);
    EXPECT_EQ(state.ChannelCaptions[0], "01 Piano 1 - 8 Akkorde");
    // The melody's notes never form a chord, also not a broken one.
    EXPECT_FALSE(state.BrokenChordsFound[2]);
    state.Options.BrokenChords = false;
    lv::UpdateChannelCaptions(song, state);
    EXPECT_EQ(state.ChannelCaptions[0], "01 Piano 1");
}

TEST(BrokenChords, KeepsEveryChordThatSoundsTogether)
{
    // Measure 1 block chords, the rest broken: the block chords stay as the per-channel
    // analysis found them, and only the gaps are filled.
    std::vector<TimedEvent> acc;
    for (std::uint32_t m = 0; m < 8; ++m) {
        const std::vector<int>& v = kVoicings[m % 4];
        const std::uint32_t start = m * kMeasure;
        if (m < 1)
            for (int p : v)
                AddNote(acc, 0, p, start, start + kMeasure - 10);
        else
            for (std::uint32_t i = 0; i < 8; ++i)
                AddNote(acc, 0, v[i % 4], start + i * kEighth, start + (i + 1) * kEighth - 20);
    }
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(8 * kMeasure);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, EventsTrack(acc)}));
    lv::ChordNamer namer;
    const std::vector<lv::TChordsArr> found = lv::AnalyseChannel(song, 0, namer);
    ASSERT_EQ(found.size(), 1u);
    lv::TChordsOnChannel parts;
    parts.ChordsArray = found;
    parts.Count = 1;
    EXPECT_TRUE(lv::NeedsBrokenChordAnalysis(song, 0, parts));
    const std::vector<lv::TChordsArr> all = lv::AnalyseBrokenChords(song, 0, -1, found, namer);
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0].Chord, found[0].Chord);
    EXPECT_EQ(all[0].TicksLeft, found[0].TicksLeft);
    EXPECT_EQ(all[0].TicksRight, found[0].TicksRight);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].Chord, kChords[i]) << i;
}

} // namespace

namespace {

// A passing D struck on the beat before the pedal goes down, then C, E and G struck short
// under the pedal, which holds them to the end of the measure: the held notes outweigh the
// passing one. Without the pedal the four notes weigh alike and run like a scale: no chord.
TEST(BrokenChords, ThePedalHoldsTheChordOverAPassingNote)
{
    std::vector<TimedEvent> acc;
    for (std::uint32_t m = 0; m < 8; ++m) {
        const std::uint32_t start = m * kMeasure;
        AddNote(acc, 0, 62, start, start + 60);
        acc.push_back({start + 100, 1, {0xB0, 64, 127}});
        AddNote(acc, 0, 60, start + 120, start + 180);
        AddNote(acc, 0, 64, start + 240, start + 300);
        AddNote(acc, 0, 67, start + 360, start + 420);
        acc.push_back({start + kMeasure - 5, 0, {0xB0, 64, 0}});
    }
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(8 * kMeasure);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, EventsTrack(acc)}));
    lv::ChordNamer namer;
    const std::vector<lv::TChordsArr> chords = lv::AnalyseBrokenChords(song, 0, -1, {}, namer);
    ASSERT_EQ(chords.size(), 1u); // one C from the first measure to the last
    EXPECT_EQ(chords[0].Chord, "C");
    EXPECT_EQ(chords[0].TicksLeft, 0);
    EXPECT_EQ(chords[0].TicksRight, std::int32_t(8 * kMeasure));
}

} // namespace

namespace {

// C, E and G struck short in one measure under the pedal, which holds them through the next
// measure as well, where only the root is struck again: the held chord sounds there too, though
// its notes began in the measure before.
TEST(BrokenChords, NotesHeldFromThePreviousMeasureCount)
{
    std::vector<TimedEvent> acc;
    for (std::uint32_t m = 0; m < 8; m += 2) {
        const std::uint32_t start = m * kMeasure;
        acc.push_back({start, 1, {0xB0, 64, 127}});
        AddNote(acc, 0, 60, start, start + 60);
        AddNote(acc, 0, 64, start + 240, start + 300);
        AddNote(acc, 0, 67, start + 480, start + 540);
        AddNote(acc, 0, 48, start + kMeasure, start + kMeasure + 60);
        acc.push_back({start + 2 * kMeasure - 5, 0, {0xB0, 64, 0}});
    }
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(8 * kMeasure);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, EventsTrack(acc)}));
    lv::ChordNamer namer;
    const std::vector<lv::TChordsArr> chords = lv::AnalyseBrokenChords(song, 0, -1, {}, namer);
    ASSERT_EQ(chords.size(), 1u); // one C over all eight measures, the held ones included
    EXPECT_EQ(chords[0].Chord, "C");
    EXPECT_EQ(chords[0].TicksLeft, 0);
    EXPECT_EQ(chords[0].TicksRight, std::int32_t(8 * kMeasure));
}

} // namespace
