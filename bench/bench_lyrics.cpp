// Speed of the text steps of opening a song: the syllable array and the page, the check for
// chord lines in the lyrics, and writing the syllables back into the lyrics track.
#include <benchmark/benchmark.h>

#include <string>

#include "MidiBytes.h"
#include "lyrics/ChordLines.h"
#include "lyrics/HyphenArray.h"
#include "lyrics/InsertLyrics.h"
#include "song/MidiDecoder.h"
#include "song/PatchTables.h"
#include "timebase/TimeMap.h"

namespace {

// A song with `lyricEvents` lyric events, one per eighth note: lyric lines of syllables
// (some with Windows-1252 letters and quote marks) and, every other line, a chord line, so the
// census has real work. Tempo and time signature change every 64 measures.
lv::Song LyricSong(int lyricEvents)
{
    lvtest::Track conductor;
    lvtest::Track voice;
    static const char* const syllables[] = {"Hal", "le", "lu", "ja ", "Gr\xFC\xDF ", "Got", "tes ", "I\x92m ",
                                            "sin", "ging\r"};
    static const char* const chordLines[] = {"C  G  Am  F\r", "Dm7  G7/B  C\r", "| F  C/E | Dm  Bb |\r",
                                             "Intro: Am  E7\r"};
    std::uint32_t tick = 0;
    std::uint32_t lastConductor = 0;
    int line = 0;
    int written = 0;
    while (written < lyricEvents) {
        if (tick - lastConductor >= 64 * 1920 || tick == 0) {
            conductor.Tempo(tick - lastConductor, 400000 + (written % 7) * 20000);
            conductor.TimeSig(0, (written / 100) % 2 ? 3 : 4, 2);
            lastConductor = tick;
        }
        if (line % 2 == 0) {
            voice.Lyric(written == 0 ? 0 : 240, chordLines[(line / 2) % 4]);
            ++written;
            tick += 240;
        } else {
            for (int s = 0; s < 10 && written < lyricEvents; ++s, ++written, tick += 240)
                voice.Lyric(240, syllables[s]);
        }
        ++line;
    }
    conductor.End(tick + 1920 - lastConductor);
    voice.End(1920);
    const std::string bytes = lvtest::AsString(lvtest::Smf(1, 480, {conductor, voice}));

    lv::Song song;
    const lv::PatchTables patches;
    lv::DecodeMidiData(bytes, song, patches, {});
    lv::BuildTimeMap(song);
    return song;
}

void BuildArrayAndPage(benchmark::State& state)
{
    lv::Song song = LyricSong(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        lv::BuildHyphenArray(song);
        std::string page = lv::PageText(song);
        benchmark::DoNotOptimize(page.data());
    }
    state.SetLabel(std::to_string(song.HyphenArrayElements) + " pieces");
}

void CensusOverPage(benchmark::State& state)
{
    lv::Song song = LyricSong(static_cast<int>(state.range(0)));
    lv::BuildHyphenArray(song);
    const lv::ChordLineRules rules = lv::DefaultChordLineRules();
    lv::LyricsChordsCensus census;
    for (auto _ : state) {
        census = lv::CensusLyricsChords(song, rules);
        benchmark::DoNotOptimize(census);
    }
    state.SetLabel(std::string("present=") + (census.LyricsChordsPresent ? "1" : "0") +
                   " normal=" + (census.LyricsChordsNormal ? "1" : "0"));
}

void WriteBack(benchmark::State& state)
{
    lv::Song song = LyricSong(static_cast<int>(state.range(0)));
    lv::BuildHyphenArray(song);
    for (auto _ : state) {
        lv::InsertLyrics(song);
        benchmark::DoNotOptimize(song.LyricsTrack().Events.data());
    }
    state.SetLabel(std::to_string(song.LyricsTrack().Events.size()) + " events");
}

void GridOfLongSong(benchmark::State& state)
{
    // No lyrics at all: the grid applies.
    lvtest::Track conductor;
    conductor.TimeSig(0, 4, 2).End(static_cast<std::uint32_t>(state.range(0)) * 1920);
    lv::Song song;
    const lv::PatchTables patches;
    lv::DecodeMidiData(lvtest::AsString(lvtest::Smf(0, 480, {conductor})), song, patches, {});
    lv::BuildTimeMap(song);
    for (auto _ : state) {
        lv::BuildBeatGrid(song, "long.mid");
        benchmark::DoNotOptimize(song.HyphenArray.data());
    }
    state.SetLabel(std::to_string(song.HyphenArrayElements) + " pieces");
}

} // namespace

BENCHMARK(BuildArrayAndPage)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(CensusOverPage)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBack)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(GridOfLongSong)->Arg(2000)->Unit(benchmark::kMillisecond);
