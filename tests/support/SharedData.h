#pragma once
// The team's shared data (full voice lists, real-world MIDI files) lives beside the checkout and
// is never committed. A developer without it skips the tests that need it; CI always has it, so
// there a missing folder fails those tests instead of passing them unseen.
#include <cstdlib>
#include <filesystem>

#define LYRA_REQUIRE_SHARED(path)                                                              \
    do {                                                                                       \
        if (!std::filesystem::exists(path)) {                                                  \
            if (std::getenv("CI"))                                                             \
                FAIL() << "shared data missing at " << (path);                                 \
            GTEST_SKIP() << "shared data not present at " << (path);                           \
        }                                                                                      \
    } while (0)
