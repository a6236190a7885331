// What reading the words' source and encoding adds to opening a song: the 11,000-lyric real file
// opened through the whole open workflow with the encoding detected ("auto"), side by side with
// the same open with Windows-1252 forced (no detection), and the source-and-encoding step alone.
// And the tolerant read beside the strict one: of the whole file (it must cost nothing), and of
// the file with its track chunk's length damaged (read up to its end-of-track).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "FileBytes.h"
#include "document/OpenWorkflow.h"
#include "lyrics/LyricsSource.h"
#include "song/MidiDecoder.h"

namespace {

const std::string& RealFile()
{
    static const std::string bytes = lvtest::ReadFileBytes(
        (std::filesystem::path(LYRA_SHARED_DIR) / "testdata" / "real" / "dwm_CREEDENCE_large_11012_lyrics.mid").string());
    return bytes;
}

// The file is the team's shared data; without it there is nothing to measure.
bool HaveRealFile(benchmark::State& state)
{
    if (RealFile().empty())
        state.SkipWithError("shared data missing");
    return !RealFile().empty();
}

// The real file with its one track chunk's length past the end of the file: the strict read
// refuses it.
const std::string& DamagedRealFile()
{
    static const std::string bytes = [] {
        std::string b = RealFile();
        if (b.size() > 22)
            b[18] = '\x7F';
        return b;
    }();
    return bytes;
}

void Open(benchmark::State& state, const std::string& bytes, const char* encoding, bool tolerant)
{
    const lv::PatchTables patches;
    lv::OpenOptions options;
    options.LyricsEncoding = encoding;
    options.Tolerant = tolerant;
    for (auto _ : state) {
        lv::OpenedSong opened = lv::OpenSongBytes("creedence.mid", bytes, patches, options);
        benchmark::DoNotOptimize(opened.song->HyphenArrayElements);
        state.PauseTiming();
        opened.song.reset(); // freeing belongs to the next open
        state.ResumeTiming();
    }
}

void OpenRealFile(benchmark::State& state, const char* encoding)
{
    if (HaveRealFile(state))
        Open(state, RealFile(), encoding, false);
}

void OpenRealFileTolerantly(benchmark::State& state, bool damaged)
{
    if (HaveRealFile(state))
        Open(state, damaged ? DamagedRealFile() : RealFile(), "auto", true);
}

void SourceAndEncodingStep(benchmark::State& state)
{
    if (!HaveRealFile(state))
        return;
    const std::string& bytes = RealFile();
    const lv::PatchTables patches;
    lv::Song song;
    lv::DecodeMidiData(bytes, song, patches, {});
    for (auto _ : state) {
        lv::ChooseLyricsSource(song, {}, lv::Language::English);
        benchmark::DoNotOptimize(song.LyricsEncoding.data());
    }
    state.SetLabel(song.LyricsEncoding);
}

} // namespace

BENCHMARK_CAPTURE(OpenRealFile, detected, "auto")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenRealFile, forced_windows1252, "WINDOWS-1252")->Unit(benchmark::kMillisecond);
BENCHMARK(SourceAndEncodingStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OpenRealFileTolerantly, whole, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenRealFileTolerantly, chunk_length_damaged, true)->Unit(benchmark::kMillisecond);
