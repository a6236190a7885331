// How often the melody search names the right channel: over generated songs of known melody
// channel (bench/melody/MelodySongs.h) and over the real files of the shared test data whose
// track names say which channel sings, with every track name blanked before the search runs.
//
//   melody_accuracy [SONGS]    SONGS generated songs with one melody channel (default 400),
//                              a quarter as many of each other kind
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "MelodySongs.h"
#include "document/OpenWorkflow.h"
#include "melody/MelodyDetection.h"
#include "melody/MelodyNames.h"
#include "song/MidiError.h"
#include "song/MidiVocabulary.h"
#include "song/PatchTables.h"

namespace {

// One PatchTables, built on the first call and then shared by every open in both runs.
const lv::PatchTables& Patches()
{
    static const lv::PatchTables patches;
    return patches;
}

// Lists only the channels scoring above 0.05, each 1-based with two decimals; for example,
// Scores[2] = 0.734 prints " 3:0.73".
std::string Scores(const lv::MelodyGuess& g)
{
    std::string s;
    char buf[32];
    for (int c = 0; c < 16; ++c)
        if (g.Scores[std::size_t(c)] > 0.05) {
            std::snprintf(buf, sizeof buf, " %d:%.2f", c + 1, g.Scores[std::size_t(c)]);
            s += buf;
        }
    return s;
}

// The per-kind counts. `both` counts songs judged right where the second melody channel was also
// named second. The confidence sums are split by outcome so each mean divides by its own count.
struct Tally {
    int songs = 0, right = 0, both = 0;
    double confidenceRight = 0, confidenceWrong = 0;
};

void RunGenerated(int singles)
{
    using lvmelody::Kind;
    std::printf("Generated songs\n");
    for (Kind kind : {Kind::Single, Kind::Moving, Kind::Duet, Kind::NoMelody}) {
        // The single-melody kind runs `singles` songs and every other kind a quarter as many, at
        // least one: 400 gives 100 and 3 gives 1.
        const int count = kind == Kind::Single ? singles : std::max(1, singles / 4);
        Tally t;
        int shown = 0;
        std::printf("  %s\n", lvmelody::KindName(kind));
        for (int i = 0; i < count; ++i) {
            // The seed depends only on kind and index, so every run makes the same songs.
            lvmelody::MelodySongMaker maker(std::uint32_t(1000 * int(kind) + i));
            const lvmelody::GeneratedSong g = maker.Make(kind);
            const lv::Song song = std::move(*lv::OpenSongBytes("melody.mid", g.bytes, Patches()).song);
            const lv::MelodyGuess guess = lv::DetectMelody(song);
            // Guessed channels are 1-based while melodyChannels is 0-based, hence the -1. A
            // missing guess never counts as named.
            const auto named = [&](std::optional<int> ch) {
                return ch && std::find(g.melodyChannels.begin(), g.melodyChannels.end(), *ch - 1) != g.melodyChannels.end();
            };
            // With no melody in the song, the search is right only when it names no channel.
            const bool right = g.melodyChannels.empty() ? !guess.Channel : named(guess.Channel);
            ++t.songs;
            t.right += right;
            t.both += right && g.melodyChannels.size() == 2 && named(guess.SecondChannel);
            (right ? t.confidenceRight : t.confidenceWrong) += guess.Confidence;
            // Prints at most the first five misses of each kind, because shown is incremented only
            // after the comparison.
            if (!right && shown++ < 5)
                std::printf("    miss #%d: truth %s, guess %s (conf %.2f), scores%s; %s\n", i,
                            g.melodyChannels.empty() ? "none" : std::to_string(g.melodyChannels[0] + 1).c_str(),
                            guess.Channel ? std::to_string(*guess.Channel).c_str() : "none", guess.Confidence,
                            Scores(guess).c_str(), g.traits.c_str());
        }
        std::printf("    %4d/%4d right = %5.1f %%", t.right, t.songs,
                    100.0 * t.right / t.songs);
        if (kind == Kind::Moving || kind == Kind::Duet)
            std::printf(", the other channel named second: %d", t.both);
        // A mean whose count is zero prints as 0.00 instead of dividing by zero.
        std::printf(", mean confidence right %.2f, wrong %.2f\n", t.right ? t.confidenceRight / t.right : 0.0,
                    t.songs > t.right ? t.confidenceWrong / (t.songs - t.right) : 0.0);
    }
}

// Empties the text and data length of every track-name meta event but leaves the event in place,
// so the search cannot read the answer from names.
void BlankTrackNames(lv::Song& song)
{
    for (lv::TMyTrack& track : song.MidiTrack)
        for (lv::TypMidiEvent& e : track.Events)
            if (lv::midi::IsMeta(e, lv::midi::kMetaTrackName)) {
                e.Meta.clear();
                e.DLength = 0;
            }
}

void RunReal()
{
    const std::filesystem::path dir = std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real";
    std::printf("Real files in %s (melody named by a track, names blanked before the search)\n", dir.c_str());
    if (!std::filesystem::exists(dir)) {
        std::printf("  not present\n");
        return;
    }
    std::vector<std::filesystem::path> files;
    // Every file except .tsv is tried, and the list is sorted so the output order is the same from
    // run to run.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() != ".tsv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int songs = 0, right = 0;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        lv::Song song;
        try {
            song = std::move(*lv::OpenSongBytes(path.filename().string(), bytes, Patches()).song);
        } catch (const lv::EMidiError&) {
            // A file the reader refuses is skipped entirely: it is neither printed nor counted.
            continue;
        }
        // The truth and the syllable count are read from the names before they are blanked, since
        // blanking erases exactly what the truth rests on.
        const std::array<bool, 16> truth = lv::MelodyNamedChannels(song);
        const bool hasTruth = std::find(truth.begin(), truth.end(), true) != truth.end();
        const std::size_t syllables = lv::SungSyllableTicks(song).size();
        BlankTrackNames(song);
        const lv::MelodyGuess guess = lv::DetectMelody(song);
        std::string named;
        for (int c = 0; c < 16; ++c)
            if (truth[std::size_t(c)])
                named += (named.empty() ? "" : ",") + std::to_string(c + 1);
        // The guess is 1-based, so it indexes truth at Channel - 1. A file with no named channel
        // is still printed but never enters the totals.
        const bool ok = hasTruth && guess.Channel && truth[std::size_t(*guess.Channel - 1)];
        if (hasTruth) {
            ++songs;
            right += ok;
        }
        std::printf("  %-54s %5zu syllables, named %-5s guess %-4s conf %.2f%s%s\n", path.filename().c_str(), syllables,
                    hasTruth ? named.c_str() : "-", guess.Channel ? std::to_string(*guess.Channel).c_str() : "none",
                    guess.Confidence, hasTruth ? (ok ? "  right" : "  WRONG") : "", Scores(guess).c_str());
    }
    std::printf("  files whose names say the melody: %d/%d right\n", right, songs);
}

} // namespace

int main(int argc, char** argv)
{
    // A non-numeric argument makes atoi return 0, which is raised to 1.
    const int singles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    RunGenerated(singles);
    RunReal();
    return 0;
}
