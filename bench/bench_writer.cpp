// Writing speed of the MIDI file writer on a generated dense song (16 tracks with lyrics),
// side by side with decoding the same bytes. Bytes per second count the file's size.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "DenseSong.h"
#include "song/MidiDecoder.h"
#include "song/MidiWriter.h"
#include "song/PatchTables.h"

namespace {

const std::string& DenseFile()
{
    // Built once, on the first call, and shared by every benchmark here, so generating the song is
    // never timed.
    static const std::string file = lvbench::DenseSong(10 * 1024 * 1024);
    return file;
}

const lv::Song& DecodedDenseSong()
{
    // Decoded once, outside any timed loop, so Write and Save time only the writing.
    static const lv::Song song = [] {
        lv::Song s;
        lv::DecodeMidiData(DenseFile(), s, lv::PatchTables{}, {});
        return s;
    }();
    return song;
}

void Label(benchmark::State& state, std::size_t bytes)
{
    // Iterations times size makes the reported rate file bytes per second: 20 iterations of a
    // 2048-KiB file count 40 MiB. The label truncates, so 1500 bytes show as "1 KiB".
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
    state.SetLabel(std::to_string(bytes / 1024) + " KiB");
}

void Decode(benchmark::State& state)
{
    const lv::PatchTables patches;
    for (auto _ : state) {
        // A fresh song for each iteration, so every decode starts empty and freeing it is part of
        // the time.
        lv::Song song;
        lv::DecodeMidiData(DenseFile(), song, patches, {});
        benchmark::DoNotOptimize(song.MaxSongPosition);
    }
    Label(state, DenseFile().size());
}

void Write(benchmark::State& state)
{
    // Each registered argument, 0 or 1, is cast to a save format.
    const auto format = static_cast<lv::MidiSaveFormat>(state.range(0));
    const lv::Song& song = DecodedDenseSong();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::optional<std::string> file = lv::BuildMidiFile(song, format);
        bytes = file->size();
        benchmark::DoNotOptimize(file->data());
    }
    Label(state, bytes);
}

// The whole save: bytes, temporary file, flush to disk and rename.
void Save(benchmark::State& state)
{
    const lv::Song& song = DecodedDenseSong();
    const std::string path =
        (std::filesystem::temp_directory_path() / "lv-bench-writer.mid").string();
    for (auto _ : state) {
        const lv::MidiSaveResult result =
            lv::SaveMidiFile(path, song, lv::MidiSaveFormat::Format1, lv::Language::English);
        if (!result.Ok())
            state.SkipWithError(result.Message.c_str());
    }
    // The size comes from the file the last save left behind, which is then deleted.
    Label(state, std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->Arg(0)->Arg(1)->ArgName("format")->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Unit(benchmark::kMillisecond);
