#include "melody/MelodyDetection.h"

#include <algorithm>
#include <cstdlib>

#include "lyrics/HyphenArray.h"
#include "melody/ChannelNotes.h"
#include "melody/MelodyNames.h"
#include "stage/NoteTranspose.h"

namespace lv {
namespace {

// How far apart a syllable and a note may lie, in ticks of the song's time base. Lyric events
// are placed by hand or by ear and land a little early or late; within a 32nd note they count
// fully, up to a third of a beat partly, beyond that not at all (an accompaniment in eighths
// would meet every syllable otherwise).
struct Reach {
    std::int64_t Exact;   // full credit up to here
    std::int64_t Partial; // no credit from here on
    std::int64_t Offset;  // the largest steady lead or lag of the lyrics that is looked for
    std::int64_t Phrase;  // notes this far from every syllable are an instrumental passage
    std::int32_t Spread;  // notes struck this close together are one chord
    std::int32_t Legato;  // a note ending this soon after the next starts has let go of it
};

Reach ReachOf(std::uint16_t timeBase)
{
    const std::int64_t tb = std::max<std::int64_t>(timeBase, 8);
    return {tb / 8, tb / 3, tb / 2, 2 * tb, std::int32_t(tb / 16), std::int32_t(tb / 4)};
}

double Credit(std::int64_t distance, const Reach& r)
{
    const std::int64_t d = std::llabs(distance);
    if (d <= r.Exact)
        return 1.0;
    if (d >= r.Partial)
        return 0.0;
    return double(r.Partial - d) / double(r.Partial - r.Exact);
}

// Signed distance from x to the nearest of the sorted values; nullopt when there are none.
std::optional<std::int64_t> Nearest(const std::vector<std::int32_t>& sorted, std::int64_t x)
{
    if (sorted.empty())
        return std::nullopt;
    const auto after = std::lower_bound(sorted.begin(), sorted.end(), x,
                                        [](std::int32_t v, std::int64_t key) { return v < key; });
    std::int64_t best = after == sorted.end() ? std::int64_t(sorted.back()) - x : std::int64_t(*after) - x;
    if (after != sorted.begin())
        if (const std::int64_t d = std::int64_t(*(after - 1)) - x; std::llabs(d) < std::llabs(best))
            best = d;
    return best;
}

// The lowest key a sung melody is written at, give or take: an octave below middle C.
constexpr std::uint8_t kLowestSungKey = 48;

struct ChannelFit {
    std::vector<double> Credits; // per syllable: how well a note of the channel meets it
    double Coverage = 0.0;       // the syllables met
    double Precision = 0.0;      // the channel's onsets within the sung passages that meet a syllable
    double Mono = 0.0;           // those onsets struck alone
    double High = 0.0;           // those onsets at or above kLowestSungKey
    double Character = 0.0;      // how much the channel's playing sounds like a voice, 0-1 (more with a name)
    double Score = 0.0;          // Coverage times Character
};

ChannelFit FitChannel(const std::vector<Onset>& onsets, const std::vector<std::int32_t>& syllables,
                      const Reach& reach)
{
    ChannelFit fit;
    fit.Credits.assign(syllables.size(), 0.0);
    std::vector<std::int32_t> ticks;
    ticks.reserve(onsets.size());
    for (const Onset& o : onsets)
        ticks.push_back(o.Tick);

    // A steady lead or lag of all the lyrics against the notes is measured first (the median of
    // the near misses), so that only the variations around it cost credit.
    std::vector<std::int64_t> misses;
    for (std::int32_t s : syllables)
        if (const auto d = Nearest(ticks, s); d && std::llabs(*d) <= reach.Offset)
            misses.push_back(*d);
    if (misses.empty())
        return fit;
    const auto middle = misses.begin() + std::ptrdiff_t(misses.size() / 2);
    std::nth_element(misses.begin(), middle, misses.end());
    const std::int64_t offset = *middle;

    double met = 0.0;
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        fit.Credits[i] = Credit(*Nearest(ticks, syllables[i] + offset), reach);
        met += fit.Credits[i];
    }
    fit.Coverage = met / double(syllables.size());

    double onTime = 0.0, alone = 0.0, high = 0.0, sung = 0.0;
    for (const Onset& o : onsets) {
        const std::int64_t d = *Nearest(syllables, std::int64_t(o.Tick) - offset);
        if (std::llabs(d) > reach.Phrase)
            continue; // an intro, a solo between verses: nobody sings there
        sung += 1.0;
        onTime += Credit(d, reach);
        alone += o.Alone ? 1.0 : 0.0;
        high += o.TopKey >= kLowestSungKey ? 1.0 : 0.0;
    }
    if (sung == 0.0)
        return fit;
    fit.Precision = onTime / sung;
    fit.Mono = alone / sung;
    fit.High = high / sung;
    // A voice starts a note on (nearly) every syllable and on little else, one note at a time,
    // above the bass. An accompaniment in even eighths meets most syllables too, but half its
    // notes meet none; hence the square.
    fit.Character = fit.Precision * fit.Precision * (0.2 + 0.8 * fit.Mono) * (0.5 + 0.5 * fit.High);
    return fit;
}

// Below this score nothing carries the melody.
constexpr double kMinScore = 0.3;
// A second channel joins the melody when it adds at least this much to the score: it sings a
// good share of the syllables the first leaves out.
constexpr double kMinGain = 0.15;
// A track name that says "melody" lifts a channel's character by this factor: enough to decide
// between channels that line up alike, too little to outweigh a channel that lines up better.
constexpr double kNameBonus = 1.15;

// The score of channels singing together: each syllable counts for the channel that sings it best.
double JointScore(const ChannelFit& a, const ChannelFit& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < a.Credits.size(); ++i)
        sum += std::max(a.Credits[i] * a.Character, b.Credits[i] * b.Character);
    return a.Credits.empty() ? 0.0 : sum / double(a.Credits.size());
}

bool HasLetterOrDigit(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    });
}

} // namespace

std::vector<std::int32_t> SungSyllableTicks(const Song& song)
{
    std::vector<std::int32_t> ticks;
    const std::int32_t count = CountedPieces(song);
    for (std::int32_t i = 0; i < count; ++i) {
        const THyphens& h = song.HyphenArray[std::size_t(i)];
        if (!IsLineBreak(h.Text) && HasLetterOrDigit(h.Text))
            ticks.push_back(h.SongPosition);
    }
    std::sort(ticks.begin(), ticks.end());
    return ticks;
}

MelodyGuess DetectMelody(const Song& song)
{
    MelodyGuess guess;
    const std::vector<std::int32_t> syllables = SungSyllableTicks(song);
    // A beat grid has its credit line as its only word; a handful of words cannot show a tune.
    if (syllables.size() < std::size_t(kMinLyricPieces))
        return guess;

    const Reach reach = ReachOf(song.SourceTimeBase);
    const std::array<std::vector<NoteSpan>, 16> notes = NotesByChannel(song);
    const ChannelFlags drums = DrumChannels(song);
    const std::array<bool, 16> named = MelodyNamedChannels(song);
    std::array<ChannelFit, 16> fits;
    std::vector<int> candidates;
    for (int c = 0; c < 16; ++c) {
        if (drums[std::size_t(c)] || notes[std::size_t(c)].empty())
            continue;
        ChannelFit& f = fits[std::size_t(c)];
        f = FitChannel(OnsetsOf(notes[std::size_t(c)], reach.Spread, reach.Legato), syllables, reach);
        if (named[std::size_t(c)])
            f.Character *= kNameBonus; // may pass 1: between two perfect voices the name decides
        f.Score = f.Coverage * f.Character;
        guess.Scores[std::size_t(c)] = std::min(1.0, f.Score);
        candidates.push_back(c);
    }

    // The best single channel (on a tie the lower one, where files usually put the lead voice),
    // then the best pair whose members both add to it.
    int first = -1, second = -1;
    double best = 0.0;
    for (int c : candidates)
        if (fits[std::size_t(c)].Score > best) {
            best = fits[std::size_t(c)].Score;
            first = c;
        }
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const ChannelFit& a = fits[std::size_t(candidates[i])];
            const ChannelFit& b = fits[std::size_t(candidates[j])];
            const double joint = JointScore(a, b);
            if (joint - std::max(a.Score, b.Score) < kMinGain || joint <= best)
                continue;
            best = joint;
            // The channel that sings more of the song is the one reported.
            const bool aFirst = a.Score >= b.Score;
            first = aFirst ? candidates[i] : candidates[j];
            second = aFirst ? candidates[j] : candidates[i];
        }
    if (first < 0 || best < kMinScore)
        return guess;
    guess.Channel = first + 1;
    if (second >= 0)
        guess.SecondChannel = second + 1;

    // The strongest rival that is not part of the melody itself.
    double rival = 0.0;
    for (int c : candidates)
        if (c != first && c != second)
            rival = std::max(rival, guess.Scores[std::size_t(c)]);
    guess.Confidence = std::clamp(best - 0.5 * rival, 0.0, 1.0);
    return guess;
}

} // namespace lv
