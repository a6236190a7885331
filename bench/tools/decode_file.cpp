// decode_file FILE: reads, decodes and time-stamps one file, as a whole process, for the
// side-by-side comparison with other readers.
#include <fstream>
#include <iostream>
#include <iterator>

#include "song/MidiDecoder.h"
#include "song/MidiError.h"
#include "song/PatchTables.h"
#include "timebase/TimeMap.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lv::Song song;
    try {
        lv::DecodeMidiData(bytes, song, lv::PatchTables(), {});
        lv::BuildTimeMap(song);
    } catch (const lv::EMidiError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    std::size_t events = 0;
    for (const auto& t : song.MidiTrack)
        events += t.Events.size();
    std::cout << events << " events, " << song.SongLength << " ms\n";
    return 0;
}
