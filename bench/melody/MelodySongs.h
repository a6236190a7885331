#pragma once
// Songs with a known melody channel, made the way karaoke files are made: a sung line on one
// channel with its syllables as lyric events (placed a little early or late, a syllable held
// over several notes now and then), over an accompaniment that tries to look like a melody too:
// block chords, chords struck on every syllable, a bass line, drums that hit with the words, a
// monophonic arpeggio, a counter-melody, an instrument doubling the voice now and then, and the
// melody instrument playing the intro alone.
// Besides songs with one melody channel the generator makes songs whose melody moves to
// another channel, duets, and karaoke files without a guide melody at all.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "MidiBytes.h"

namespace lvmelody {

enum class Kind { Single, Moving, Duet, NoMelody };

inline const char* KindName(Kind k)
{
    switch (k) {
    case Kind::Single: return "one melody channel";
    case Kind::Moving: return "melody moves to a 2nd channel";
    case Kind::Duet: return "duet, two channels";
    case Kind::NoMelody: return "no melody channel";
    }
    return "";
}

struct GeneratedSong {
    Kind kind = Kind::Single;
    std::string bytes;
    std::vector<int> melodyChannels; // 0-based; empty: none; two for moving melodies and duets
    std::string traits;              // what the accompaniment does, for the misses' report
};

namespace detail {

struct Event {
    std::uint32_t tick;
    int order; // meta 0, note-off 1, note-on 2
    std::vector<int> bytes;
    std::string meta;
    int metaType = -1;
};

struct TrackEvents {
    std::vector<Event> events;
    void Note(int channel, int key, std::uint32_t start, std::uint32_t end, int velocity = 90)
    {
        events.push_back({start, 2, {0x90 | channel, key, velocity}, {}, -1});
        events.push_back({std::max(end, start + 1), 1, {0x80 | channel, key, 0}, {}, -1});
    }
    void Program(int channel, int program) { events.push_back({0, 0, {0xC0 | channel, program}, {}, -1}); }
    void Lyric(std::uint32_t tick, std::string text) { events.push_back({tick, 0, {}, std::move(text), 0x05}); }
    void Name(std::string text) { events.push_back({0, 0, {}, std::move(text), 0x03}); }

    lvtest::Track Build() const
    {
        std::vector<Event> sorted = events;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        lvtest::Track t;
        std::uint32_t last = 0;
        for (const Event& e : sorted) {
            if (e.metaType >= 0) {
                t.Meta(e.tick - last, e.metaType, e.meta);
            } else {
                lvtest::AppendVlq(t.body, e.tick - last);
                for (int b : e.bytes)
                    t.body.push_back(static_cast<std::uint8_t>(b));
            }
            last = e.tick;
        }
        t.End();
        return t;
    }
};

} // namespace detail

class MelodySongMaker {
public:
    explicit MelodySongMaker(std::uint32_t seed) : rng_(seed) {}

    GeneratedSong Make(Kind kind)
    {
        using detail::TrackEvents;
        GeneratedSong out;
        out.kind = kind;
        tb_ = Pick<int>({96, 120, 192, 240, 384, 480});
        const int meter = Uniform(0, 9);
        numerator_ = meter < 6 ? 4 : meter < 8 ? 3 : 6;
        denominator_ = numerator_ == 6 ? 8 : 4;
        beat_ = denominator_ == 8 ? tb_ / 2 : tb_;
        measureTicks_ = numerator_ * beat_;
        const int bpm = Uniform(70, 150);
        const int measures = Uniform(24, 40);
        const std::uint32_t end = std::uint32_t(measures * measureTicks_);

        // Channels: never 10; the melody, its second voice and up to six accompaniment
        // channels, all different.
        std::vector<int> free;
        for (int c = 0; c < 16; ++c)
            if (c != 9)
                free.push_back(c);
        std::shuffle(free.begin(), free.end(), rng_);
        const int melody = free[0], melody2 = free[1], chords = free[2], bass = free[3], arp = free[4],
                  counter = free[5], decoy = free[6], doubler = free[7];

        // Sung phrases of two measures after an intro, with rests between them and a break.
        const int intro = Uniform(2, 4);
        std::vector<std::pair<int, int>> phrases; // first measure, measures
        for (int m = intro; m + 2 <= measures - 1;) {
            phrases.push_back({m, 2});
            m += 2 + (Chance(0.4) ? 1 : 0);
            if (phrases.size() == 6)
                m += 4; // the instrumental break
        }

        TrackEvents melodyTrack, secondTrack, lyricTrack, chordTrack, bassTrack, drumTrack, arpTrack, counterTrack, decoyTrack;
        melodyTrack.Program(melody, Pick<int>({0, 52, 53, 54, 65, 73, 80, 85}));
        if (kind == Kind::Moving || kind == Kind::Duet)
            secondTrack.Program(melody2, Pick<int>({52, 53, 54, 56, 65, 71}));
        const bool lyricsInMelodyTrack = Chance(0.5);

        // Jitter of the syllables around their notes, and a steady lead or lag of all of them.
        const int jitter = Pick<int>({0, tb_ / 24, tb_ / 12, tb_ / 8, tb_ / 6});
        const int lag = Chance(0.6) ? 0 : Pick<int>({-tb_ / 6, -tb_ / 8, -tb_ / 16, tb_ / 16, tb_ / 10});
        const int low = Pick<int>({45, 50, 55, 60}); // from a low to a high voice
        // How the voice is played: syllables held over several notes, notes that overlap the
        // next, grace notes, a harmony note below, a melody played in by hand against lyrics
        // on the grid, a second instrument doubling the voice in the last phrase of each verse.
        const double melisma = Pick<double>({0.03, 0.08, 0.12, 0.2});
        const bool overlapping = Chance(0.3);
        const bool graces = Chance(0.25);
        const double harmony = Pick<double>({0.0, 0.03, 0.1, 0.25});
        const bool humanised = Chance(0.4);
        const bool doubled = Chance(0.2);
        char how[128];
        std::snprintf(how, sizeof how, "melisma %.2f, harmony %.2f%s%s%s%s; ", melisma, harmony,
                      overlapping ? ", overlapping" : "", graces ? ", grace notes" : "",
                      humanised ? ", played by hand" : "", doubled ? ", doubled" : "");
        out.traits += how;
        TrackEvents doubleTrack;
        if (doubled)
            doubleTrack.Program(doubler, 48);
        std::vector<std::uint32_t> onsets;
        for (std::size_t p = 0; p < phrases.size(); ++p) {
            const auto [first, length] = phrases[p];
            // Who sings this phrase: the melody channel, or for a moving melody the second
            // channel from the middle on, for a duet each in turn and both together every third.
            bool onFirst = true, onSecond = false;
            if (kind == Kind::Moving) {
                onSecond = p >= phrases.size() / 2;
                onFirst = !onSecond;
            } else if (kind == Kind::Duet) {
                onFirst = p % 3 != 1;
                onSecond = p % 3 != 0;
            }
            std::uint32_t t = std::uint32_t(first * measureTicks_);
            const std::uint32_t phraseEnd = std::uint32_t((first + length) * measureTicks_ - beat_ / 2);
            int key = low + Uniform(0, 10);
            bool firstSyllable = true;
            while (t < phraseEnd) {
                std::uint32_t d = NextDuration();
                d = std::min(d, phraseEnd - t);
                if (d < std::uint32_t(tb_ / 8))
                    break;
                key = std::clamp(key + Uniform(-4, 4), low, low + 19);
                const std::uint32_t start = humanised ? std::uint32_t(std::max(0, int(t) + Uniform(-tb_ / 16, tb_ / 16))) : t;
                const std::uint32_t off = overlapping ? t + d + std::uint32_t(Uniform(0, tb_ / 6))
                                                      : t + std::uint32_t(d * Uniform(80, 100) / 100);
                const auto sing = [&](TrackEvents& track, int channel, int k) {
                    if (graces && Chance(0.1) && start >= std::uint32_t(tb_ / 16))
                        track.Note(channel, k + 2, start - std::uint32_t(tb_ / 16), start);
                    track.Note(channel, k, start, off);
                };
                if (kind != Kind::NoMelody) {
                    if (onFirst)
                        sing(melodyTrack, melody, key);
                    if (onSecond)
                        sing(secondTrack, melody2, onFirst ? key - 4 : key); // a third below in a duet
                    if (onFirst && Chance(harmony))
                        melodyTrack.Note(melody, key - 3, start, off);
                }
                if (doubled && p % 3 == 2)
                    doubleTrack.Note(doubler, key + 12, start, off, 60);
                onsets.push_back(t);
                // Now and then a syllable is held over the next note too.
                if (firstSyllable || !Chance(melisma)) {
                    int at = int(t) + lag + Uniform(-jitter, jitter);
                    if (Chance(0.03))
                        at += Chance(0.5) ? tb_ / 4 : -tb_ / 4; // a careless one
                    std::string text = Pick<std::string>({"la", "lo", "ve", "you", "my", "heart", "sha", "ne", "ri", "to"});
                    if (firstSyllable && p > 0)
                        text = "/" + text;
                    (lyricsInMelodyTrack ? melodyTrack : lyricTrack).Lyric(std::uint32_t(std::max(0, at)), text + " ");
                    firstSyllable = false;
                }
                t += d;
            }
        }
        if (kind == Kind::NoMelody)
            out.traits += "karaoke without guide; ";
        else {
            out.melodyChannels.push_back(melody);
            if (kind != Kind::Single)
                out.melodyChannels.push_back(melody2);
        }

        // The melody instrument plays the intro on its own, nobody sings it.
        if (kind != Kind::NoMelody && Chance(0.3)) {
            out.traits += "melody plays intro; ";
            for (std::uint32_t t = 0; t + beat_ <= std::uint32_t(intro * measureTicks_ - beat_); t += beat_)
                melodyTrack.Note(melody, low + Uniform(0, 12), t, t + beat_ - 10);
        }

        // Chords: held for a measure, or struck on the beats.
        const bool struck = Chance(0.5);
        out.traits += struck ? "chords on beats; " : "held chords; ";
        chordTrack.Program(chords, Pick<int>({0, 4, 16, 48, 89}));
        for (int m = 0; m < measures; ++m) {
            const int root = 48 + Pick<int>({0, 5, 7, 9});
            for (int b = 0; b < (struck ? numerator_ : 1); ++b) {
                const std::uint32_t s = std::uint32_t(m * measureTicks_ + b * beat_);
                const std::uint32_t e = struck ? s + std::uint32_t(beat_ * 9 / 10) : std::uint32_t((m + 1) * measureTicks_ - 5);
                for (int i : {0, 4, 7, 12})
                    chordTrack.Note(chords, root + i, s, e, 70);
            }
        }
        // Chords struck on every syllable: the rhythm of the words, but never one note alone.
        if (Chance(0.35)) {
            out.traits += "chords on the syllables; ";
            decoyTrack.Program(decoy, 0);
            for (std::uint32_t t : onsets)
                for (int i : {0, 3, 7})
                    decoyTrack.Note(decoy, 60 + i, t, t + std::uint32_t(tb_ / 3), 60);
        }
        // Bass on the beats, low.
        bassTrack.Program(bass, Pick<int>({32, 33, 34, 38}));
        for (int m = 0; m < measures; ++m)
            for (int b = 0; b < numerator_; b += (numerator_ == 4 ? 2 : 3)) {
                const std::uint32_t s = std::uint32_t(m * measureTicks_ + b * beat_);
                bassTrack.Note(bass, 36 + Pick<int>({0, 5, 7}), s, s + std::uint32_t(beat_ * 15 / 10), 90);
            }
        // Drums on channel 10: beats and off-beats, and with the words when they line up.
        const bool drumsOnWords = Chance(0.3);
        if (drumsOnWords) {
            out.traits += "drums on the syllables; ";
            for (std::uint32_t t : onsets)
                drumTrack.Note(9, 42, t, t + 20, 80);
        }
        for (std::uint32_t t = 0; t < end; t += std::uint32_t(beat_ / 2))
            drumTrack.Note(9, t % std::uint32_t(measureTicks_) == 0 ? 36 : 42, t, t + 20, 80);
        // A monophonic arpeggio in eighths, in the singing range.
        if (Chance(0.5)) {
            out.traits += "arpeggio; ";
            arpTrack.Program(arp, Pick<int>({24, 25, 46, 11}));
            const int pattern[] = {0, 4, 7, 12, 7, 4};
            int i = 0;
            for (std::uint32_t t = 0; t < end; t += std::uint32_t(beat_ / 2))
                arpTrack.Note(arp, 55 + pattern[i++ % 6], t, t + std::uint32_t(beat_ / 2 - 5), 70);
        }
        // A counter-melody with its own, slower rhythm while the voice sings.
        if (Chance(0.35)) {
            out.traits += "counter-melody; ";
            counterTrack.Program(counter, Pick<int>({40, 41, 60, 68, 71}));
            for (const auto& [first, length] : phrases) {
                std::uint32_t t = std::uint32_t(first * measureTicks_ + beat_ / 2);
                const std::uint32_t stop = std::uint32_t((first + length) * measureTicks_);
                int key = 64 + Uniform(0, 7);
                while (t + std::uint32_t(beat_) < stop) {
                    const std::uint32_t d = std::uint32_t(beat_ * Pick<int>({1, 2, 2, 3}));
                    counterTrack.Note(counter, key, t, std::min(stop, t + d) - 5, 70);
                    key = std::clamp(key + Uniform(-3, 3), 58, 80);
                    t += d;
                }
            }
        }

        lvtest::Track conductor;
        conductor.Tempo(0, std::uint32_t(60000000 / bpm)).TimeSig(0, numerator_, denominator_ == 8 ? 3 : 2);
        conductor.End(end);
        std::vector<lvtest::Track> tracks{conductor};
        for (const TrackEvents* t : {&melodyTrack, &secondTrack, &lyricTrack, &chordTrack, &bassTrack, &drumTrack,
                                     &arpTrack, &counterTrack, &decoyTrack, &doubleTrack})
            if (!t->events.empty())
                tracks.push_back(t->Build());
        std::shuffle(tracks.begin() + 1, tracks.end(), rng_); // the melody is not always the first track
        out.bytes = lvtest::AsString(lvtest::Smf(1, tb_, tracks));
        char head[96];
        std::snprintf(head, sizeof head, "TB %d, %d/%d, %d bpm, jitter %d, lag %d; ", tb_, numerator_, denominator_,
                      bpm, jitter, lag);
        out.traits = head + out.traits;
        return out;
    }

private:
    int Uniform(int lo, int hi) { return lo > hi ? lo : std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T>
    T Pick(std::initializer_list<T> values)
    {
        return *(values.begin() + Uniform(0, int(values.size()) - 1));
    }

    // A sung rhythm: mostly eighths and quarters, some longer notes, pairs of sixteenths.
    std::uint32_t NextDuration()
    {
        if (denominator_ == 8)
            return std::uint32_t(beat_ * Pick<int>({1, 1, 1, 2, 2, 3}));
        return std::uint32_t(tb_ * Pick<int>({1, 2, 2, 2, 3, 4, 4, 6}) / 4);
    }

    std::mt19937 rng_;
    int tb_ = 480, numerator_ = 4, denominator_ = 4, beat_ = 480, measureTicks_ = 1920;
};

} // namespace lvmelody
