/*
 * Checks that MakeCountIn clicks the meter and tempo in force where playback starts, as channel-10
 * note messages timed in milliseconds from the count-in's own start. Conducted builds a two-track
 * song at 480 ticks per quarter from a conductor track and one long note. The count-in it returns
 * is read back through OnTimes and Accented, which keep only note-ons (status 0x99). The table
 * test compares click times, accent ordinals and LengthMs; the second test checks the exact note
 * pairs, the reported meter and that the song's event counts do not change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DecodeHelpers.h"
#include "stage/CountIn.h"

using namespace lv;
using namespace lvtest;

namespace {

// A song of 16 measures' worth of ticks whose conductor track holds the given changes.
std::unique_ptr<Song> Conducted(const std::function<void(Track&)>& changes)
{
    Track conductor;
    // The changes go in before End(0), so the end-of-track event comes after every one of them.
    changes(conductor);
    conductor.End(0);
    Track notes;
    // 16 × 1920 ticks is sixteen 4/4 measures at 480 ticks per quarter; the note-off sets the
    // song's end, so start times such as 4000 ms still fall inside the song.
    notes.Ev(0, {0x90, 60, 100}).Ev(16 * 1920, {0x80, 60, 0}).End();
    // Format 1 with 480 ticks per quarter note; the time map is built so that millisecond starts
    // can be looked up.
    return DecodeWithTimeMap(Smf(1, 480, {conductor, notes}));
}

// Note-offs (0x89) are skipped, so each entry is one click's start time.
std::vector<std::int32_t> OnTimes(const CountIn& c)
{
    std::vector<std::int32_t> t;
    for (const TimedMessage& m : c.Events)
        if (m.Bytes[0] == 0x99)
            t.push_back(m.TimeMs);
    return t;
}

// The index counts only note-ons, so it is the click's ordinal, not its place in Events; a click
// is accented when its velocity byte equals kAccentVelocity.
std::vector<int> Accented(const CountIn& c)
{
    std::vector<int> indices;
    int i = 0;
    for (const TimedMessage& m : c.Events) {
        if (m.Bytes[0] != 0x99)
            continue;
        if (m.Bytes[2] == kAccentVelocity)
            indices.push_back(i);
        ++i;
    }
    return indices;
}

} // namespace

TEST(CountIn, ClicksTheMeterAndTempoTheSongStartsIn)
{
    struct Case {
        const char* what;
        std::function<void(Track&)> changes;
        std::int32_t startMs;
        CountInLength length;
        std::vector<std::int32_t> clicks; // note-on times
        std::vector<int> accents;         // indices of the accented clicks
        std::int32_t lengthMs;
    };
    // Tempos are microseconds per quarter: 600000 gives 600 ms beats, so two measures of 3/4 are
    // six clicks, accented on the first of each measure (ordinals 0 and 3), 3600 ms in all. In 6/8
    // at 500000 a dotted quarter is 750 ms, so a measure is two clicks. Tempo(3840, ...) falls two
    // 4/4 measures in, at 4000 ms.
    const std::vector<Case> cases{
        {"4/4 at 120 without any change", [](Track&) {}, 0, CountInLength::OneMeasure, {0, 500, 1000, 1500}, {0}, 2000},
        {"3/4 at 100, two measures",
         [](Track& t) { t.Tempo(0, 600000).TimeSig(0, 3, 2); },
         0, CountInLength::TwoMeasures, {0, 600, 1200, 1800, 2400, 3000}, {0, 3}, 3600},
        {"6/8 clicks the dotted quarters",
         [](Track& t) { t.Tempo(0, 500000).TimeSig(0, 6, 3); },
         0, CountInLength::TwoMeasures, {0, 750, 1500, 2250}, {0, 2}, 3000},
        {"12/8 clicks four dotted quarters",
         [](Track& t) { t.Tempo(0, 400000).TimeSig(0, 12, 3); },
         0, CountInLength::OneMeasure, {0, 600, 1200, 1800}, {0}, 2400},
        {"3/8 clicks its eighths",
         [](Track& t) { t.Tempo(0, 500000).TimeSig(0, 3, 3); },
         0, CountInLength::OneMeasure, {0, 250, 500}, {0}, 750},
        {"2/2 clicks half notes",
         [](Track& t) { t.Tempo(0, 500000).TimeSig(0, 2, 1); },
         0, CountInLength::OneMeasure, {0, 1000}, {0}, 2000},
        {"a tempo a few ticks after the start is the one counted in",
         [](Track& t) { t.Tempo(10, 1000000); }, 0, CountInLength::OneMeasure, {0, 1000, 2000, 3000}, {0}, 4000},
        {"from A where the tempo changes",
         [](Track& t) { t.Tempo(0, 500000).Tempo(3840, 750000); },
         4000, CountInLength::OneMeasure, {0, 750, 1500, 2250}, {0}, 3000},
        {"from A a little before a change: the first beat's tempo",
         [](Track& t) { t.Tempo(0, 500000).Tempo(3840, 750000); },
         3950, CountInLength::OneMeasure, {0, 750, 1500, 2250}, {0}, 3000},
        {"from A a beat before a change: the tempo in force",
         [](Track& t) { t.Tempo(0, 500000).Tempo(3840, 750000); },
         3500, CountInLength::OneMeasure, {0, 500, 1000, 1500}, {0}, 2000},
        {"from A after a change to 3/4",
         [](Track& t) { t.Tempo(0, 500000).TimeSig(0, 4, 2).TimeSig(3840, 3, 2); },
         4000, CountInLength::OneMeasure, {0, 500, 1000}, {0}, 1500},
    };
    for (const Case& c : cases) {
        const auto song = Conducted(c.changes);
        // The start is a millisecond time in the song, yet the returned click times begin at 0
        // whatever the start is.
        const CountIn in = MakeCountIn(*song, c.startMs, c.length);
        EXPECT_EQ(OnTimes(in), c.clicks) << c.what;
        EXPECT_EQ(Accented(in), c.accents) << c.what;
        EXPECT_EQ(in.LengthMs, c.lengthMs) << c.what;
    }
}

TEST(CountIn, NotePairsOnChannel10AndTheSongUntouched)
{
    const auto song = Conducted([](Track& t) { t.Tempo(0, 600000).TimeSig(0, 3, 2); });
    const std::size_t before = song->MidiTrack[0].Events.size() + song->MidiTrack[1].Events.size();
    const CountIn in = MakeCountIn(*song, 0, CountInLength::OneMeasure);
    // Each note-off follows its note-on by 300 ms, half the 600 ms beat, on note 37 with velocity
    // 0.
    const std::vector<TimedMessage> expected{
        {0, {0x99, 37, kAccentVelocity}}, {300, {0x89, 37, 0}},  {600, {0x99, 37, kClickVelocity}},
        {900, {0x89, 37, 0}},            {1200, {0x99, 37, kClickVelocity}}, {1500, {0x89, 37, 0}},
    };
    ASSERT_EQ(in.Events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(in.Events[i].TimeMs, expected[i].TimeMs) << i;
        EXPECT_EQ(in.Events[i].Bytes, expected[i].Bytes) << i;
    }
    // TimeSig takes the denominator as a power of two, so the 2 given above reads back as 4.
    EXPECT_EQ(in.Numerator, 3);
    EXPECT_EQ(in.Denominator, 4);
    // Counted over both tracks before and after, showing that MakeCountIn adds nothing to the
    // song.
    EXPECT_EQ(song->MidiTrack[0].Events.size() + song->MidiTrack[1].Events.size(), before);
}
