#pragma once
// The whole content of a file, for tests that read fixtures from disk.
#include <fstream>
#include <iterator>
#include <string>

namespace lvtest {

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace lvtest
