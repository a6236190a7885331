// make_timed_song OUT SECONDS: writes the player's dense song (16 channels, ~2000 events/s).
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "DenseTimedSong.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_timed_song OUT SECONDS\n";
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary) << lvbench::DenseTimedSong(std::atoi(argv[2]));
    return 0;
}
