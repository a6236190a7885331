// make_dense_song OUT BYTES: writes a generated dense song of about BYTES bytes.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "DenseSong.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_dense_song OUT BYTES\n";
        return 1;
    }
    const std::string file = lvbench::DenseSong(std::strtoull(argv[2], nullptr, 10));
    std::ofstream(argv[1], std::ios::binary) << file;
    return 0;
}
