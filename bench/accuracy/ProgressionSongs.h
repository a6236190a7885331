#pragma once
// Songs made from known chord progressions, played the ways accompaniments are played: block
// chords, piano comping over a bass line, sustained pads, guitar strums, and broken chords
// (arpeggios, an arpeggio beside a melody, finger picking, a pedalled piano). Each song knows its
// chord on every beat, so the chord import can be scored against it; the speed benchmark uses
// the same generator for a dense song on sixteen channels.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "MidiBytes.h"

namespace lvaccuracy {

struct ChordSymbol {
    int root = 0;              // pitch class
    std::vector<int> intervals; // above the root, the root (0) included
    std::string quality;        // "maj", "min", "dim", "aug", "sus"
    std::string name;           // as the recogniser would print it, flats
};

inline ChordSymbol Parse(const std::string& name)
{
    static const char* roots[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    ChordSymbol c;
    c.name = name;
    std::size_t used = 0;
    for (int r = 0; r < 12; ++r) {
        const std::string n = roots[r];
        if (name.compare(0, n.size(), n) == 0 && n.size() > used) {
            c.root = r;
            used = n.size();
        }
    }
    const std::string suffix = name.substr(used);
    struct Type {
        const char* suffix;
        std::vector<int> intervals;
        const char* quality;
    };
    static const std::vector<Type> types = {
        {"", {0, 4, 7}, "maj"},          {"m", {0, 3, 7}, "min"},          {"7", {0, 4, 7, 10}, "maj"},
        {"M7", {0, 4, 7, 11}, "maj"},    {"m7", {0, 3, 7, 10}, "min"},     {"6", {0, 4, 7, 9}, "maj"},
        {"m7(b5)", {0, 3, 6, 10}, "dim"}, {"dim", {0, 3, 6}, "dim"},       {"sus4", {0, 5, 7}, "sus"},
        {"9", {0, 2, 4, 7}, "maj"},      {"7(9)", {0, 4, 7, 10, 14}, "maj"}, {"m6", {0, 3, 7, 9}, "min"},
    };
    for (const Type& t : types)
        if (suffix == t.suffix) {
            c.intervals = t.intervals;
            c.quality = t.quality;
        }
    return c;
}

// The quality a printed chord name stands for, by its suffix.
inline std::string QualityOfName(const std::string& name)
{
    std::size_t i = 1;
    if (i < name.size() && (name[i] == 'b' || name[i] == '#'))
        ++i;
    const std::string s = name.substr(i, name.find('/') == std::string::npos ? std::string::npos
                                                                               : name.find('/') - i);
    if (s.rfind("m7(b5)", 0) == 0 || s.rfind("dim", 0) == 0)
        return "dim";
    if (s.rfind("mM", 0) == 0 || (s.rfind("m", 0) == 0))
        return "min";
    if (s.find("aug") != std::string::npos)
        return "aug";
    if (s.find("sus") != std::string::npos)
        return "sus";
    return "maj";
}

inline int RootOfName(const std::string& name)
{
    static const char* roots[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    static const char* sharps[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    int best = -1;
    std::size_t used = 0;
    for (int r = 0; r < 12; ++r)
        for (const char* n : {roots[r], sharps[r]}) {
            const std::size_t len = std::string(n).size();
            if (name.compare(0, len, n) == 0 && len > used) {
                best = r;
                used = len;
            }
        }
    return best;
}

enum class Style {
    BlockChords,
    PianoComping,
    Pads,
    GuitarStrums,
    Arpeggio,
    ArpeggioWithMelody,
    FingerPicking,
    PedalledPiano
};

inline const char* StyleName(Style s)
{
    switch (s) {
    case Style::BlockChords: return "block chords";
    case Style::PianoComping: return "piano comping + bass";
    case Style::Pads: return "sustained pads";
    case Style::GuitarStrums: return "guitar strums";
    case Style::Arpeggio: return "arpeggio up and down";
    case Style::ArpeggioWithMelody: return "arpeggio + melody";
    case Style::FingerPicking: return "finger picking";
    case Style::PedalledPiano: return "pedalled piano";
    }
    return "";
}

struct GeneratedSong {
    std::string bytes;
    std::vector<std::string> beatChords; // the chord on every beat, in song order
    int ticksPerQuarter = 480;
    std::vector<int> chordChannels;      // channels that carry harmony (0-based)
    int bassChannel = -1;
};

struct Note {
    int channel, note, velocity;
    std::uint32_t start, end;
};

// A controller change (the sustain pedal of the pedalled piano).
struct Control {
    std::uint32_t tick;
    int controller, value;
};

// Notes to a track body, note-offs first at one tick.
inline lvtest::Track NotesToTrack(std::vector<Note> notes, int program, int channel,
                                  const std::vector<Control>& controls = {})
{
    struct Ev {
        std::uint32_t tick;
        int order;
        int status, d1, d2;
    };
    std::vector<Ev> evs;
    for (const Control& c : controls) // a pedal goes up before the notes at its tick
        evs.push_back({c.tick, c.value >= 64 ? 1 : 0, 0xB0 | channel, c.controller, c.value});
    for (const Note& n : notes) {
        evs.push_back({n.start, 1, 0x90 | n.channel, n.note, n.velocity});
        evs.push_back({n.end, 0, 0x80 | n.channel, n.note, 0});
    }
    std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    lvtest::Track t;
    t.Ev(0, {0xC0 | channel, program});
    std::uint32_t last = 0;
    for (const Ev& e : evs) {
        t.Ev(e.tick - last, {e.status, e.d1, e.d2});
        last = e.tick;
    }
    return t;
}

// A close voicing of the chord around `center`, in the inversion nearest to it.
inline std::vector<int> Voicing(const ChordSymbol& c, int center, std::mt19937& rng, bool allowInversion)
{
    std::vector<int> pcs;
    for (int i : c.intervals)
        pcs.push_back((c.root + i) % 12);
    const int inversion = allowInversion ? static_cast<int>(rng() % pcs.size()) : 0;
    std::vector<int> notes;
    int base = center - ((center - pcs[inversion]) % 12 + 12) % 12;
    int prev = base - 1;
    for (std::size_t k = 0; k < pcs.size(); ++k) {
        const int pc = pcs[(inversion + k) % pcs.size()];
        int n = prev + 1 + ((pc - (prev + 1)) % 12 + 12) % 12;
        notes.push_back(n);
        prev = n;
    }
    return notes;
}

// Six strings of an open guitar shape: root low, then the chord tones upwards. Each string
// moves to the nearest chord tone (a semitone down before one up), so minor, diminished and
// suspended shapes keep their third or fourth and fifth as a guitarist's fingers would.
inline std::vector<int> GuitarShape(const ChordSymbol& c)
{
    const int low = 40 + ((c.root - 4) % 12 + 12) % 12; // root from E2 upwards
    std::vector<int> notes = {low};
    const auto isTone = [&c](int n) {
        const int pc = ((n % 12) - c.root + 12) % 12;
        for (int i : c.intervals)
            if ((i % 12) == pc)
                return true;
        return false;
    };
    for (int step : {7, 12, 16, 19, 24}) {
        const int open = low + step;
        for (int d : {0, -1, 1, -2, 2, -3, 3}) {
            const int n = open + d;
            if (n > notes.back() && isTone(n)) {
                notes.push_back(n);
                break;
            }
        }
    }
    return notes;
}

// One chord per `beatsPerChord` beats of 4/4, repeated `repeats` times.
inline GeneratedSong MakeSong(const std::vector<std::string>& progression, int beatsPerChord,
                              int repeats, Style style, unsigned seed)
{
    GeneratedSong song;
    const std::uint32_t q = 480;
    std::mt19937 rng(seed);
    std::vector<Note> chordNotes, bassNotes, melodyNotes;
    std::vector<Control> pedal;
    std::uint32_t tick = 0;
    std::vector<int> previous;
    for (int r = 0; r < repeats; ++r)
        for (const std::string& name : progression) {
            const ChordSymbol c = Parse(name);
            const std::uint32_t len = q * beatsPerChord;
            for (int b = 0; b < beatsPerChord; ++b)
                song.beatChords.push_back(name);
            auto vel = [&] { return 60 + static_cast<int>(rng() % 40); };
            switch (style) {
            case Style::BlockChords: {
                const std::vector<int> v = Voicing(c, 60, rng, false);
                for (int b = 0; b < beatsPerChord; ++b)
                    for (int n : v)
                        chordNotes.push_back({0, n, vel(), tick + b * q, tick + b * q + q - 20});
                break;
            }
            case Style::PianoComping: {
                // Right hand: inversions near middle C, on beat 1 and on the off-beats of 2 and 4.
                const std::vector<int> v = Voicing(c, 64, rng, true);
                for (int b = 0; b < beatsPerChord; ++b) {
                    const std::uint32_t at = tick + b * q + (b % 2 == 1 ? q / 2 : 0);
                    const std::uint32_t dur = b % 2 == 1 ? q / 2 - 10 : q - 10;
                    for (int n : v)
                        chordNotes.push_back({0, n, vel(), at, at + dur});
                }
                // Bass: root on beat 1, fifth on beat 3, a passing note before the next chord.
                const int root = 36 + c.root;
                for (int b = 0; b < beatsPerChord; ++b) {
                    int n = root;
                    if (b % 4 == 2)
                        n = root + 7;
                    else if (b == beatsPerChord - 1 && b > 0)
                        n = root + (rng() % 2 ? 2 : -1);
                    bassNotes.push_back({1, n, vel(), tick + b * q, tick + b * q + q - 30});
                }
                break;
            }
            case Style::Pads: {
                // Held for the whole chord, voices moved to the nearest inversion.
                const int center = previous.empty() ? 62 : std::clamp(previous[previous.size() / 2], 55, 70);
                std::vector<int> v = Voicing(c, center, rng, true);
                for (int n : v)
                    chordNotes.push_back({0, n, 50, tick, tick + len - 5});
                bassNotes.push_back({1, 36 + c.root, 70, tick, tick + len - 20});
                previous = v;
                break;
            }
            case Style::GuitarStrums: {
                // Down on every beat, up on the off-beat of 2 and 4; strings 12 ticks apart.
                const std::vector<int> shape = GuitarShape(c);
                for (int e = 0; e < beatsPerChord * 2; ++e) {
                    if (e % 4 == 1)
                        continue;
                    const bool up = e % 2 == 1;
                    const std::uint32_t at = tick + e * (q / 2);
                    for (std::size_t s = 0; s < shape.size(); ++s) {
                        const std::size_t string = up ? shape.size() - 1 - s : s;
                        if (up && string < 2)
                            continue; // up-strums skip the low strings
                        const std::uint32_t start = at + static_cast<std::uint32_t>(s) * 12;
                        chordNotes.push_back({0, shape[string], vel(), start, at + q / 2 - 5});
                    }
                }
                break;
            }
            case Style::Arpeggio:
            case Style::ArpeggioWithMelody: {
                // Eighths up the chord and down again, each let go before the next.
                std::vector<int> v = Voicing(c, 55, rng, false);
                v.push_back(v.front() + 12);
                const std::uint32_t e8 = q / 2;
                for (std::uint32_t e = 0; e < std::uint32_t(beatsPerChord) * 2; ++e) {
                    const std::size_t span = v.size() * 2 - 2;
                    const std::size_t k = e % span < v.size() ? e % span : span - e % span;
                    chordNotes.push_back({0, v[k], vel(), tick + e * e8, tick + (e + 1) * e8 - 20});
                }
                if (style == Style::ArpeggioWithMelody) {
                    // A melody above in steps: chord tones on the beats, passing notes between.
                    const int top = 72 + c.root;
                    for (std::uint32_t e = 0; e < std::uint32_t(beatsPerChord) * 2; ++e) {
                        const int step = e % 2 == 0 ? c.intervals[(e / 2) % c.intervals.size()] : 2;
                        melodyNotes.push_back({2, top + step, vel(), tick + e * e8, tick + (e + 1) * e8 - 10});
                    }
                }
                break;
            }
            case Style::FingerPicking: {
                // Thumb on the beats alternating root and fifth, fingers on the upper strings
                // between them, a neighbour note now and then.
                const std::vector<int> shape = GuitarShape(c);
                const std::uint32_t e8 = q / 2;
                for (std::uint32_t e = 0; e < std::uint32_t(beatsPerChord) * 2; ++e) {
                    int n;
                    if (e % 2 == 0)
                        n = (e / 2) % 2 == 0 ? shape[0] : shape[1];
                    else
                        n = shape[3 + (e / 2) % 3];
                    if (e % 8 == 7 && rng() % 2)
                        n += 2; // a neighbour note on the last eighth
                    chordNotes.push_back({0, n, vel(), tick + e * e8, tick + (e + 1) * e8 - 30});
                }
                break;
            }
            case Style::PedalledPiano: {
                // Quick sixteenths up the chord, far shorter than the pedal that holds them.
                std::vector<int> v = Voicing(c, 60, rng, true);
                v.push_back(v.front() + 12);
                const std::uint32_t e16 = q / 4;
                pedal.push_back({tick + 10, 64, 127});
                for (std::uint32_t e = 0; e < std::uint32_t(beatsPerChord) * 4; ++e)
                    chordNotes.push_back({0, v[e % v.size()] + (e / v.size()) % 2 * 12, vel(), tick + e * e16,
                                          tick + e * e16 + 50});
                pedal.push_back({tick + len - 5, 64, 0});
                break;
            }
            }
            tick += len;
        }
    lvtest::Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(tick);
    const int program = style == Style::GuitarStrums || style == Style::FingerPicking ? 25
                        : style == Style::Pads                                       ? 89
                                                                                     : 0;
    std::vector<lvtest::Track> tracks = {conductor, NotesToTrack(chordNotes, program, 0, pedal)};
    tracks.back().End();
    song.chordChannels = {0};
    if (!melodyNotes.empty()) {
        tracks.push_back(NotesToTrack(melodyNotes, 73, 2));
        tracks.back().End();
    }
    if (!bassNotes.empty()) {
        tracks.push_back(NotesToTrack(bassNotes, 33, 1));
        tracks.back().End();
        song.bassChannel = 1;
    }
    song.bytes = lvtest::AsString(lvtest::Smf(1, 480, tracks));
    return song;
}

// Progressions as a player reads them from a lead sheet.
inline std::vector<std::pair<const char*, std::vector<std::string>>> Progressions()
{
    return {
        {"pop I-V-vi-IV in C", {"C", "G", "Am", "F"}},
        {"pop in G with sevenths", {"G", "Em7", "Am7", "D7"}},
        {"jazz ii-V-I in F", {"Gm7", "C7", "FM7", "Dm7"}},
        {"blues in A", {"A7", "D7", "A7", "A7", "D7", "D7", "A7", "A7", "E7", "D7", "A7", "E7"}},
        {"minor i-iv-V in Am", {"Am", "Dm", "E7", "Am"}},
        {"ballad in Eb", {"Eb", "Cm7", "Ab", "Bb7"}},
        {"half-diminished cadence in Dm", {"Em7(b5)", "A7", "Dm", "Dm"}},
    };
}

} // namespace lvaccuracy
