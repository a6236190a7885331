// Speed of the chord import on a dense five-minute song: the analysis of all sixteen channels,
// the import from MIDI tracks, and the insertion of the chords into the page, together and
// one by one. Each round starts from the song as the open workflow leaves it and with an empty
// recogniser memory.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/OpenWorkflow.h"
#include "accuracy/ProgressionSongs.h"
#include "chordimport/ImportSession.h"
#include "chordimport/InsertChords.h"
#include "lyrics/ChordLines.h"
#include "lyrics/LyricsText.h"
#include "song/MidiDecoder.h"
#include "song/PatchTables.h"
#include "song/XfChords.h"
#include "timebase/TimeMap.h"

namespace {

using lvaccuracy::Note;

// 150 measures of 4/4 at 120 bpm (five minutes): the blues and a pop progression played at once
// in different ways on fifteen channels, drums on channel 10, one syllable per beat.
std::string DenseChordSong()
{
    const std::uint32_t q = 480;
    const int measures = 150;
    const std::vector<std::string> progression = {"A7", "D7", "A7", "A7", "D7", "D7", "A7", "A7",
                                                  "E7", "D7", "A7", "E7", "Gbm", "D", "A", "E"};
    std::mt19937 rng(99);
    std::vector<lvtest::Track> tracks;
    lvtest::Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).End(measures * 4 * q);
    tracks.push_back(conductor);
    for (int ch = 0; ch < 16; ++ch) {
        std::vector<Note> notes;
        for (int m = 0; m < measures; ++m) {
            const lvaccuracy::ChordSymbol c = lvaccuracy::Parse(progression[m % progression.size()]);
            const std::uint32_t start = m * 4 * q;
            const std::vector<int> v = lvaccuracy::Voicing(c, 52 + 3 * (ch % 6), rng, ch % 2 == 0);
            switch (ch % 4) {
            case 0: // block chords on every eighth
                for (int e = 0; e < 8; ++e)
                    for (int n : v)
                        notes.push_back({ch, n, 80, start + e * q / 2, start + e * q / 2 + q / 2 - 10});
                break;
            case 1: // sixteenth arpeggios over a held chord
                for (int s = 0; s < 16; ++s)
                    notes.push_back({ch, v[s % v.size()] + 12, 70, start + s * q / 4, start + s * q / 4 + q / 4 - 5});
                for (int n : v)
                    notes.push_back({ch, n, 50, start, start + 4 * q - 5});
                break;
            case 2: { // strums on eighths
                const std::vector<int> shape = lvaccuracy::GuitarShape(c);
                for (int e = 0; e < 8; ++e)
                    for (std::size_t k = 0; k < shape.size(); ++k)
                        notes.push_back({ch, shape[k], 75, start + e * q / 2 + k * 10, start + e * q / 2 + q / 2 - 5});
                break;
            }
            default: // a walking line with random neighbour notes
                for (int b = 0; b < 4; ++b)
                    notes.push_back({ch, 36 + c.root + static_cast<int>(rng() % 12), 90, start + b * q, start + b * q + q - 20});
            }
        }
        tracks.push_back(lvaccuracy::NotesToTrack(notes, ch == 1 ? 33 : ch * 5, ch));
        tracks.back().End();
    }
    lvtest::Track voice;
    static const char* syllables[] = {"A", "ma", "zing ", "grace\r"};
    for (int b = 0; b < measures * 4; ++b)
        voice.Lyric(b == 0 ? 0 : q, syllables[b % 4]);
    voice.End();
    tracks.push_back(voice);
    return lvtest::AsString(lvtest::Smf(1, 480, tracks));
}

const lv::Song& OpenedSong()
{
    static const lv::Song song = [] {
        const lv::PatchTables patches;
        return std::move(*lv::OpenSongBytes("dense.mid", DenseChordSong(), patches).song);
    }();
    return song;
}

// The dialog's analysis, "All channels", "Importieren".
void BM_AnalyseImportInsert(benchmark::State& state)
{
    lv::ImportSettings settings;
    settings.ChordTextArray = lv::DefaultChordTextWords();
    std::size_t chords = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lv::Song song = OpenedSong();
        auto dialog = std::make_unique<lv::ImportDialogState>();
        state.ResumeTiming();
        lv::PrepareImportDialog(song, *dialog, lv::Language::English);
        dialog->Options.Channels.fill(true);
        lv::RunImport(song, *dialog, settings, lv::Language::English);
        chords = dialog->ChordsArray.size();
        benchmark::DoNotOptimize(song.HyphenArray.data());
    }
    state.counters["chords"] = static_cast<double>(chords);
    state.counters["syllables"] = static_cast<double>(OpenedSong().HyphenArrayElements);
}
BENCHMARK(BM_AnalyseImportInsert)->Unit(benchmark::kMillisecond);

void BM_AnalyseAllChannels(benchmark::State& state)
{
    const lv::Song& song = OpenedSong();
    for (auto _ : state) {
        lv::ChordNamer namer;
        auto result = lv::AnalyseAllChannels(song, lv::FindBassChannel(song), namer);
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_AnalyseAllChannels)->Unit(benchmark::kMillisecond);

void BM_ImportFromMidiTracks(benchmark::State& state)
{
    lv::Song song = OpenedSong();
    lv::ImportDialogState dialog;
    lv::PrepareImportDialog(song, dialog, lv::Language::English);
    dialog.Options.Channels.fill(true);
    for (auto _ : state) {
        auto r = lv::ImportFromMidiTracks(song, dialog.ChordsOnChannel, dialog.Options, {},
                                          lv::Language::English, dialog.Namer);
        benchmark::DoNotOptimize(r.MeasuresArray.data());
    }
}
BENCHMARK(BM_ImportFromMidiTracks)->Unit(benchmark::kMillisecond);

void BM_InsertImportedChords(benchmark::State& state)
{
    lv::Song song = OpenedSong();
    lv::ImportDialogState dialog;
    lv::PrepareImportDialog(song, dialog, lv::Language::English);
    dialog.Options.Channels.fill(true);
    lv::RunImport(song, dialog, {}, lv::Language::English);
    const std::vector<std::string> words = lv::DefaultChordTextWords();
    for (auto _ : state) {
        lv::InsertImportedChords(song, dialog.ChordsArray, 0, words);
        benchmark::DoNotOptimize(song.HyphenArray.data());
    }
}
BENCHMARK(BM_InsertImportedChords)->Unit(benchmark::kMillisecond);

} // namespace
