/*
 * Checks the import of chords found in MIDI note channels: choosing one chord per beat window by
 * overlap, the chord list, key and XF metas built from an eight-measure progression, the status
 * messages in both languages, German spelling, the beat window in 6/8, and the dialog path that
 * inserts and removes chords on the page. The Progression fixture builds a song from generated
 * MIDI bytes, opens it through the open workflow and analyses all channels once. Its Import helper
 * ticks the given channels and sets the bass channel before calling ImportFromMidiTracks. Handed
 * flattens a result into position/name pairs so whole chord lists compare in one assertion.
 */
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "chordimport/ImportMidi.h"
#include "chordimport/ImportSession.h"

namespace {

using lvtest::AddChord;
using lvtest::Note;
using lvtest::NotesTrack;
using lvtest::Track;

// TicksLength is derived as right minus left, so Chord("C", 0, 600) has length 600 even though
// only 120 of its ticks fall inside the beat 480..960.
lv::TChordsArr Chord(const char* name, std::int32_t left, std::int32_t right)
{
    lv::TChordsArr c;
    c.Chord = name;
    c.TicksLeft = left;
    c.TicksRight = right;
    c.TicksLength = right - left;
    return c;
}

// Each case hands chord spans to ChooseBeatChord with the beat 480..960 and expects the chord
// whose overlap with that window exceeds 160 ticks, or none. For example, C 0..720 overlaps by 240
// and is taken, while C 0..600 overlaps by only 120 and is not. When C and F each overlap by 240,
// the first one listed wins.
TEST(ImportMidi, BeatTakesTheChordCoveringMoreThanAThird)
{
    struct Case {
        const char* what;
        std::vector<lv::TChordsArr> chords;
        const char* taken; // "" none
    };
    // The beat window is 480..960; a third is 160 ticks.
    const Case cases[] = {
        {"a quarter of the beat", {Chord("C", 0, 600)}, ""},
        {"half of the beat", {Chord("C", 0, 720)}, "C"},
        {"whole beat", {Chord("C", 0, 1920)}, "C"},
        {"starts inside, ends after", {Chord("C", 700, 1920)}, "C"},
        {"inside the beat", {Chord("C", 500, 700)}, "C"},
        {"equal overlaps: the first", {Chord("C", 0, 720), Chord("F", 720, 1920)}, "C"},
        {"larger second", {Chord("C", 0, 600), Chord("F", 600, 1920)}, "F"},
        // Am (150) is largest; the other Am (40) adds to it: 190 > 160.
        {"same names add up",
         {Chord("Am", 480, 630), Chord("G", 630, 740), Chord("Am", 740, 780), Chord("E", 780, 900)},
         "Am"},
        {"different names do not add up",
         {Chord("Am", 480, 630), Chord("G", 630, 740), Chord("Dm", 740, 780), Chord("E", 780, 900)},
         ""},
        {"nothing there", {Chord("C", 0, 480), Chord("F", 960, 1920)}, ""},
    };
    for (const Case& c : cases) {
        // A null result stands for "no chord". It is mapped to the empty string so these cases
        // compare like named ones, and the case text labels any failing row.
        const lv::TChordsArr* taken = lv::ChooseBeatChord(c.chords, 480, 960);
        EXPECT_EQ(taken ? taken->Chord : std::string(), c.taken) << c.what;
    }
}

// Eight measures of 4/4: block chords on channel 1, the bass on channel 2 (a bass sound).
struct Progression {
    // The song opened from the generated bytes. Import writes the key signature into it, and later
    // assertions read that back from here.
    lv::Song song;
    // Per-channel analysis indexed by MIDI channel 0..15, computed once in the constructor with
    // the detected bass channel, and reused by every Import call.
    std::array<lv::TChordsOnChannel, 16> channels;
    // Passed to both the analysis and the import, so the same object names the chords in both
    // steps.
    lv::ChordNamer namer;

    // Chords go on channel index 0 with program 0. When withBass is set, a bass track on channel
    // index 1 with program 33 plays the root of each measure for its first quarter (480 ticks). A
    // measure is 1920 ticks: four quarters at 480 each.
    Progression(bool withBass = true)
    {
        std::vector<Note> chords, bass;
        const std::vector<std::vector<int>> voicings = {
            {60, 64, 67}, {65, 69, 72}, {67, 71, 74, 77}, {60, 64, 67},
            {60, 64, 67}, {57, 60, 64, 69}, {65, 69, 72}, {67, 71, 74}};
        // One bass root per measure, lined up with the voicings above.
        const int roots[] = {48, 41, 43, 48, 50, 45, 41, 43}; // measure 5: D under C
        for (std::uint32_t m = 0; m < 8; ++m) {
            // For example, m = 4 starts at 7680.
            const std::uint32_t start = m * 1920;
            for (int p : voicings[m]) {
                // The fourth measure (m == 3) is split. The full voicing sounds on
                // start..start+960 and again on start+1440..start+1920, with only 64 and 67 in
                // between. The full C therefore returns at 5760 + 1440 = 7200.
                if (m == 3) {
                    // Beats 1 and 2, two notes on beat 3, the chord again on beat 4.
                    chords.push_back({0, p, start, start + 960});
                    chords.push_back({0, p, start + 1440, start + 1920});
                } else {
                    chords.push_back({0, p, start, start + 1920});
                }
            }
            if (m == 3)
                AddChord(chords, 0, {64, 67}, start + 960, start + 1440);
            bass.push_back({1, roots[m], start, start + 480});
        }
        Track conductor;
        // Tempo and 4/4 (denominator given as a power of two) sit at tick 0. The end of track
        // comes after eight measures, at 15360 ticks.
        conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(8 * 1920);
        // The leading {0xC0, 0} is a program change on channel index 0 at tick 0, placed before
        // the chord notes.
        std::vector<Track> tracks{conductor, NotesTrack(chords, {{0xC0, 0}})};
        if (withBass)
            tracks.push_back(NotesTrack(bass, {{0xC1, 33}}));
        song = lvtest::OpenSong(lvtest::Smf(1, 480, tracks));
        // FindBassChannel reads the opened song, so without the bass track its result differs.
        channels = lv::AnalyseAllChannels(song, lv::FindBassChannel(song), namer);
    }

    // ticked lists channel indices to select. bassChannel defaults to 1, the channel index the
    // bass track uses (0xC1).
    lv::MidiImportResult Import(std::initializer_list<int> ticked, int bassChannel = 1,
                                lv::Language lang = lv::Language::English, bool german = false)
    {
        lv::ImportOptions options;
        for (int j : ticked)
            options.Channels[j] = true;
        options.BassChannel = bassChannel;
        lv::ImportSettings settings;
        settings.UseGermanChords = german;
        return lv::ImportFromMidiTracks(song, channels, options, settings, lang, namer);
    }
};

std::vector<std::pair<std::int32_t, std::string>> Handed(const lv::MidiImportResult& r)
{
    // If ChordsArray is absent, the list stays empty, so a failed import compares as "no chords".
    std::vector<std::pair<std::int32_t, std::string>> out;
    if (r.ChordsArray)
        for (const lv::THyphenArr& c : *r.ChordsArray)
            out.emplace_back(c.SongPosition, c.Chord);
    return out;
}

// Both channels are ticked. One chord is expected per measure start (a multiple of 1920), plus
// 7200, where the full C comes back after the two-note beat, and 7680, where the D bass under C
// makes C9. The status counts nine entries, even though C appears in several of them.
TEST(ImportMidi, ChordsOfAProgressionOnePerChange)
{
    Progression p;
    const lv::MidiImportResult r = p.Import({0, 1});
    ASSERT_EQ(r.Status, lv::ImportStatus::Ok) << r.Message;
    // The leading channel is the chord channel 0, not the bass channel 1.
    EXPECT_EQ(r.LeadingChannel, 0);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {0, "C"},       {1920, "F"},  {3840, "G7"},   {5760, "C"},  {7200, "C"}, // after an empty beat
        {7680, "C9"},   // D in the bass under C
        {9600, "Am"},   {11520, "F"}, {13440, "G"}};
    EXPECT_EQ(Handed(r), expected);
    EXPECT_EQ(r.StatusText, "9 different chords found");
    ASSERT_TRUE(r.Key.has_value());
    EXPECT_EQ(r.Key->KeySignature, "C");
    EXPECT_TRUE(r.KeyWritten);
    // Because KeyWritten is set, the detected key is expected in the song's key signature meta.
    // The bytes are compared exactly as stored.
    EXPECT_EQ(p.song.KeySign()->Meta, std::string("\x00\x00", 2));
    ASSERT_EQ(r.MidiChordsArray.size(), 9u);
    // Entry 2 is the G7 at 3840. Its new meta has the same seven-byte layout that lvtest::XFChord
    // writes.
    EXPECT_EQ(r.MidiChordsArray[2].NewMeta, std::string("\x43\x7B\x01\x35\x13\x7F\x7F"));
    // Eight measures end at 15360, and four quarters more (1920 ticks) reach 17280, the start of
    // measure 10.
    EXPECT_EQ(r.MeasuresArray.size(), 10u); // four quarters past the end reach measure 10
}

// Every failing case is run in German and in English. A failed import returns neither a chord
// array nor a key.
TEST(ImportMidi, MessagesWhenNothingUsableIsThere)
{
    Progression p;
    struct Case {
        std::vector<int> ticked;
        lv::ImportStatus status;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {{}, lv::ImportStatus::NoChannelSelected, "Bitte wählen Sie mindestens ein Midikanal aus!",
         "You have to select at least one midi channel!"},
        // Only the bass channel, which was not analysed.
        {{1}, lv::ImportStatus::NoUsableChords, "Leider keine brauchbaren Akkorde gefunden!",
         "No usable chords found!"},
        // A channel without chords leads but covers nothing.
        {{5}, lv::ImportStatus::TooFewChords, "Leider zu wenig Akkorde gefunden!",
         "Too few usable chords found!"},
    };
    for (const Case& c : cases)
        for (lv::Language lang : {lv::Language::German, lv::Language::English}) {
            lv::ImportOptions options;
            for (int j : c.ticked)
                options.Channels[j] = true;
            options.BassChannel = 1;
            const lv::MidiImportResult r =
                lv::ImportFromMidiTracks(p.song, p.channels, options, {}, lang, p.namer);
            EXPECT_EQ(r.Status, c.status);
            EXPECT_EQ(r.Message, lang == lv::Language::German ? c.german : c.english);
            EXPECT_FALSE(r.ChordsArray.has_value());
            EXPECT_FALSE(r.Key.has_value());
        }
}

// A single C measure covers 1920 of the 15360 ticks, under a third of the song, so the import
// reports TooFewChords. The -1 tells the analysis that no bass channel was found.
TEST(ImportMidi, FewChordsBelowAThirdOfTheSong)
{
    std::vector<Note> notes;
    AddChord(notes, 0, {60, 64, 67}, 0, 1920); // one measure of eight
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(8 * 1920);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, NotesTrack(notes)}));
    lv::ChordNamer namer;
    const auto channels = lv::AnalyseAllChannels(song, -1, namer);
    lv::ImportOptions options;
    options.Channels[0] = true;
    const lv::MidiImportResult r =
        lv::ImportFromMidiTracks(song, channels, options, {}, lv::Language::German, namer);
    EXPECT_EQ(r.Status, lv::ImportStatus::TooFewChords);
    EXPECT_EQ(r.BassChannel, 1); // no bass button checked: channel 2
}

// Six whole-measure chords in E major with German chords switched on. The key is E with sharps,
// the B7 measure is handed over as H7, and the status text comes in German.
TEST(ImportMidi, GermanNamesAndSharpKeys)
{
    // E major: E, A, B7, C#m — sharps, and B as "H" in German.
    std::vector<Note> notes;
    const std::vector<std::vector<int>> voicings = {
        {64, 68, 71}, {69, 73, 76}, {71, 75, 78, 81}, {61, 64, 68, 73}, {64, 68, 71}, {69, 73, 76}};
    // Each measure's notes sound for the whole measure, from m * 1920 to (m + 1) * 1920.
    for (std::uint32_t m = 0; m < voicings.size(); ++m)
        for (int pitch : voicings[m])
            notes.push_back({0, pitch, m * 1920, (m + 1) * 1920});
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(6 * 1920);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, NotesTrack(notes)}));
    lv::ChordNamer namer;
    const auto channels = lv::AnalyseAllChannels(song, -1, namer);
    lv::ImportOptions options;
    options.Channels[0] = true;
    lv::ImportSettings settings;
    settings.UseGermanChords = true;
    const lv::MidiImportResult r =
        lv::ImportFromMidiTracks(song, channels, options, settings, lv::Language::German, namer);
    ASSERT_EQ(r.Status, lv::ImportStatus::Ok);
    EXPECT_EQ(r.Key->KeySignature, "E");
    EXPECT_FALSE(r.Flat);
    EXPECT_TRUE(r.Sharp);
    const std::vector<std::pair<std::int32_t, std::string>> expected = {
        {0, "E"}, {1920, "A"}, {3840, "H7"}, {5760, "C#m"}, {7680, "E"}, {9600, "A"}};
    EXPECT_EQ(Handed(r), expected);
    EXPECT_EQ(r.StatusText, "6 unterschiedliche Akkorde erkannt");
    EXPECT_EQ(song.KeySign()->Meta, std::string("\x04\x00", 2));
}

// Runs the dialog path on the progression. PrepareImportDialog presets bass channel 1, the
// MIDI-track source and flats. RunImport with all 16 channels ticked inserts the chords into the
// beat grid without a message, and RemoveImportedChords gives back exactly the grid page and
// clears ChordsInserted.
TEST(ImportMidi, DialogImportInsertsAndCancelRemoves)
{
    Progression p;
    // The progression has no lyrics: the page is a beat grid of "---- " per quarter.
    const std::string grid = lvtest::Page(p.song);
    ASSERT_NE(grid.find("---- "), std::string::npos);
    lv::ImportDialogState state;
    lv::PrepareImportDialog(p.song, state, lv::Language::English);
    EXPECT_EQ(state.BassChannel, 1);
    EXPECT_EQ(state.Options.BassChannel, 1);
    EXPECT_EQ(state.Options.Source, lv::ChordSource::MidiTracks);
    EXPECT_TRUE(state.Options.Flat);
    EXPECT_EQ(state.ChordsOnChannel[0].Count, 8); // the C of beat 4 goes on into measure 5
    // Ticking all sixteen channels, including empty ones, still imports.
    state.Options.Channels.fill(true);
    const lv::ImportRun run = lv::RunImport(p.song, state, {}, lv::Language::English);
    EXPECT_TRUE(run.Inserted);
    EXPECT_TRUE(run.Message.empty());
    const std::string page = lvtest::Page(p.song);
    // The F measure shows as its chord line above one grid line of four "---- " beats (20
    // columns), followed by the G7 line.
    EXPECT_NE(page.find("\nF                   \n---- ---- ---- ---- \nG7 "), std::string::npos) << page;
    lv::RemoveImportedChords(p.song, state);
    EXPECT_EQ(lvtest::Page(p.song), grid);
    EXPECT_FALSE(state.ChordsInserted);
}

// In 6/8 the window is an eighth, 240 ticks long. In window 0..240, F covers 200 ticks and G 40,
// so F wins. In window 240..480, G covers all 240, so G is handed over at 240. At 480, F starts
// again.
TEST(ImportMidi, BeatWindowIsAnEighthIn6_8)
{
    // Every quarter: F for 200 ticks, then G for 280. An eighth-note window at 0 sees F over
    // 200 of its 240 ticks; a quarter-note window would see G longer than F.
    std::vector<Note> notes;
    // Twelve quarters, 5760 ticks, which is four 6/8 measures of 1440 ticks each.
    for (std::uint32_t t = 0; t < 12 * 480; t += 480) {
        AddChord(notes, 0, {65, 69, 72}, t, t + 200);
        AddChord(notes, 0, {67, 71, 74}, t + 200, t + 480);
    }
    Track conductor;
    // The 3 is the denominator as a power of two: 2^3 = 8.
    conductor.Tempo(0, 500000).TimeSig(0, 6, 3).End(12 * 480);
    lv::Song song = lvtest::OpenSong(lvtest::Smf(1, 480, {conductor, NotesTrack(notes)}));
    lv::ChordNamer namer;
    const auto channels = lv::AnalyseAllChannels(song, -1, namer);
    lv::ImportOptions options;
    options.Channels[0] = true;
    const lv::MidiImportResult r =
        lv::ImportFromMidiTracks(song, channels, options, {}, lv::Language::English, namer);
    ASSERT_EQ(r.Status, lv::ImportStatus::Ok) << r.Message;
    const auto handed = Handed(r);
    ASSERT_GE(handed.size(), 3u);
    EXPECT_EQ(handed[0], (std::pair<std::int32_t, std::string>{0, "F"}));
    EXPECT_EQ(handed[1], (std::pair<std::int32_t, std::string>{240, "G"}));
    EXPECT_EQ(handed[2], (std::pair<std::int32_t, std::string>{480, "F"}));
}

// Flat and Sharp act as a pair with exactly one checked. Clicking the checked box leaves it
// checked, and clicking the other one moves the check over and clears the first.
TEST(ImportMidi, SpellingBoxesLeaveOneChecked)
{
    lv::ImportOptions o;
    lv::ClickFlat(o); // the only checked box stays checked
    EXPECT_TRUE(o.Flat);
    EXPECT_FALSE(o.Sharp);
    lv::ClickSharp(o);
    EXPECT_FALSE(o.Flat);
    EXPECT_TRUE(o.Sharp);
    lv::ClickFlat(o);
    EXPECT_TRUE(o.Flat);
    EXPECT_FALSE(o.Sharp);
}

} // namespace
