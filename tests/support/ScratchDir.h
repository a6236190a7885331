#pragma once
// A folder of its own for one test, removed at the end. The tests run side by side as separate
// processes (ctest -j, and builds of several checkouts at once), so no two may share a fixed
// name in the temporary folder: the name holds the process, a random number and the test's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace lvtest {

struct ScratchDir {
    std::filesystem::path path;

    explicit ScratchDir(const std::string& stem = "lv")
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path()
               / (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()) + "-"
                  + (test ? test->name() : "none"));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return File(name);
    }
};

} // namespace lvtest
