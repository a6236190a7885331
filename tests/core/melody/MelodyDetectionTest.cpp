/*
 * Checks DetectMelody, which picks the channel whose notes line up with the sung syllables. It
 * also reports a second channel when the melody moves, and a confidence between 0 and 1. Each case
 * builds a song from MelodySongFixture parts: a band, voices, chord or drum parts on 0-based
 * channels, and syllables at given ticks, optionally shifted. Expected channels are numbered 1-16,
 * so a part on channel 3 is reported as 4. Songs are built per case through std::function.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "MelodySongFixture.h"
#include "melody/MelodyDetection.h"

using namespace lv;
using namespace lvtest;

namespace {

// Length of the band in measures; the arpeggio case also loops to kMeasures * kMeasure ticks.
constexpr int kMeasures = 10;

// Takes the parts by value, so the shared band stays unchanged for the next case.
std::vector<Part> With(std::vector<Part> parts, const std::vector<Part>& more)
{
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
}

// Notes on every onset on a drum channel: they line up with the words like a voice.
Part HitsOn(int channel, const std::vector<std::uint32_t>& onsets, std::vector<std::vector<int>> setup = {})
{
    Part p{channel, {}, {}, std::move(setup)};
    // Each onset becomes a 60-tick note on key 42.
    for (std::uint32_t t : onsets)
        p.notes.push_back({t, t + 60, 42});
    return p;
}

std::vector<std::uint32_t> Join(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b)
{
    // Merges two onset lists into one sorted list without duplicates, so a tick both lists share
    // is sung once.
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

struct Case {
    const char* what;
    std::function<Song()> song;
    // Empty when DetectMelody must name no channel.
    std::optional<int> channel; // 1-16
    // The channel the melody also moves to, numbered 1-16 like channel.
    std::optional<int> second;
};

} // namespace

TEST(MelodyDetection, FindsTheChannelThatSingsTheSyllables)
{
    const std::vector<std::uint32_t> sung = SungRhythm(1, 8);
    const std::vector<Part> band = Band(0, 1, kMeasures);
    // In the drum case, {0xBB, 0, 127} is a control change on channel 12 setting controller 0 to
    // 127, which the case name calls an XG drum kit. A voice on channel 4 (part 3) must lose to it
    // no more than channel 10 does.
    const std::vector<Case> cases{
        {"a voice over held chords and a bass", [&] { return MelodySong(With(band, {Voice(3, sung)}), Syllables(sung)); }, 4, {}},
        {"chords struck on every syllable are no voice",
         [&] { return MelodySong(With(band, {ChordsOn(4, sung), Voice(5, sung)}), Syllables(sung)); }, 6, {}},
        {"channel 10 on every syllable is drums",
         [&] { return MelodySong(With(band, {HitsOn(9, sung), Voice(2, sung)}), Syllables(sung)); }, 3, {}},
        {"only drums line up: channel 10 and an XG drum kit",
         [&] { return MelodySong(With(band, {HitsOn(9, sung), HitsOn(11, sung, {{0xBB, 0, 127}})}), Syllables(sung)); },
         {}, {}},
        {"syllables a little early and late",
         [&] { return MelodySong(With(band, {Voice(7, sung)}), Syllables(sung, {-60, 45, -30, 60, 0, -50})); }, 8, {}},
        {"all syllables a 16th and more early",
         [&] { return MelodySong(With(band, {Voice(7, sung)}), Syllables(sung, {-100, -150, -90, -130})); }, 8, {}},
        {"an arpeggio in even eighths meets every syllable, but half its notes meet none",
         [&] {
             // Notes every eighth (kTb / 2 ticks) with keys cycling 60, 64, 68, 72. Every syllable
             // finds a note, but half the notes find no syllable, so no channel is expected.
             Part arpeggio{6, {}, {}, {}};
             for (std::uint32_t t = 0; t < kMeasures * kMeasure; t += kTb / 2)
                 arpeggio.notes.push_back({t, t + kTb / 2 - 10, 60 + int(t / (kTb / 2) % 4) * 4});
             return MelodySong(With(band, {arpeggio}), Syllables(sung));
         },
         {}, {}},
        {"no lyrics", [&] { return MelodySong(With(band, {Voice(3, sung)}), {}); }, {}, {}},
        {"the voice plays where nobody sings",
         [&] { return MelodySong(With(Band(0, 1, 18), {Voice(3, SungRhythm(10, 8))}), Syllables(sung)); }, {}, {}},
        {"a bass in the rhythm of the words sings lower than the voice",
         [&] { return MelodySong(With(band, {Voice(3, sung, 33), Voice(4, sung, 62)}), Syllables(sung)); }, 5, {}},
        {"the voice also plays the intro and a solo",
         [&] {
             // The voice keeps its sung notes and gains sixteenths in the first and tenth
             // measures, where no syllables fall; it must still be picked.
             Part voice = Voice(3, sung);
             for (std::uint32_t t = 0; t < kMeasure; t += kTb / 4)
                 voice.notes.push_back({t, t + kTb / 4 - 10, 72});
             for (std::uint32_t t = 9 * kMeasure; t < 10 * kMeasure; t += kTb / 4)
                 voice.notes.push_back({t, t + kTb / 4 - 10, 74});
             return MelodySong(With(band, {voice}), Syllables(sung));
         },
         4, {}},
        {"the melody moves to another channel for the chorus: the longer part is reported",
         [&] {
             // The verse is sung on channel 5 and the longer chorus on channel 7, so 7 is the
             // channel and 5 the second.
             const auto verse = SungRhythm(1, 3), chorus = SungRhythm(4, 5);
             return MelodySong(With(band, {Voice(4, verse), Voice(6, chorus, 64)}), Syllables(Join(verse, chorus)));
         },
         7, 5},
        {"a duet: the voice that sings more, whatever its channel number",
         [&] {
             // Her part sings more syllables than his, so her channel 9 wins over his
             // lower-numbered 3.
             const auto her = Join(SungRhythm(1, 4), SungRhythm(7, 2)), him = SungRhythm(5, 4);
             return MelodySong(With(band, {Voice(8, her, 64), Voice(2, him, 52)}), Syllables(Join(her, him)));
         },
         9, 3},
        {"two voices in unison: the lower channel",
         [&] { return MelodySong(With(band, {Voice(2, sung), Voice(5, sung)}), Syllables(sung)); }, 3, {}},
        {"two voices in unison: the one whose track says it sings",
         [&] {
             // Same notes as the part on channel 3, but a track name that says it sings; that
             // outweighs the lower channel.
             Part named = Voice(5, sung);
             named.name = "Lead Vocal";
             return MelodySong(With(band, {Voice(2, sung), named}), Syllables(sung));
         },
         6, {}},
    };
    for (const Case& c : cases) {
        const MelodyGuess guess = DetectMelody(c.song());
        EXPECT_EQ(guess.Channel, c.channel) << c.what;
        EXPECT_EQ(guess.SecondChannel, c.second) << c.what;
        // Confidence must stay within 0 to 1 for every case, and be exactly 0 when no channel is
        // expected.
        EXPECT_GE(guess.Confidence, 0.0) << c.what;
        EXPECT_LE(guess.Confidence, 1.0) << c.what;
        if (!c.channel) {
            EXPECT_EQ(guess.Confidence, 0.0) << c.what;
        }
    }
}

TEST(MelodyDetection, ConfidenceFallsWhenAnotherChannelLinesUpAlike)
{
    const std::vector<std::uint32_t> sung = SungRhythm(1, 8);
    const std::vector<Part> band = Band(0, 1, kMeasures);
    // The voice alone, doubled on another channel, and with syllables up to 60 ticks off. Doubling
    // must cost more than 0.3 of confidence, while the timing shifts cost only part of it.
    const MelodyGuess clear = DetectMelody(MelodySong(With(band, {Voice(3, sung)}), Syllables(sung)));
    const MelodyGuess doubled = DetectMelody(MelodySong(With(band, {Voice(3, sung), Voice(6, sung)}), Syllables(sung)));
    const MelodyGuess late = DetectMelody(MelodySong(With(band, {Voice(3, sung)}), Syllables(sung, {-60, 45, -30, 60, 0, -50})));
    EXPECT_GT(clear.Confidence, 0.8);
    EXPECT_LT(doubled.Confidence, clear.Confidence - 0.3);
    EXPECT_LT(late.Confidence, clear.Confidence);
    EXPECT_GT(late.Confidence, 0.3);
}

TEST(MelodyDetection, SungSyllablesLeaveOutLineBreaksAndTheBeatGrid)
{
    // Each sung onset becomes one syllable, and only those may be counted, not the page's line
    // breaks.
    const std::vector<std::uint32_t> sung = SungRhythm(1, 2);
    const Song lyrics = MelodySong(Band(0, 1, 4), Syllables(sung));
    EXPECT_EQ(SungSyllableTicks(lyrics).size(), sung.size());
    // Without lyrics the page is a beat grid: its file-name line is no syllable of a song.
    EXPECT_LE(SungSyllableTicks(MelodySong(Band(0, 1, 4), {})).size(), 1u);
}
