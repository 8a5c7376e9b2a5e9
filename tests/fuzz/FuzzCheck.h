// A check for fuzz targets that holds in every build type: on failure it prints what
// broke and aborts, so that libFuzzer saves the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kolvane::fuzz {

[[noreturn]] inline void checkFailed(const char* condition, const std::string& detail,
                                     const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.c_str());
    std::abort();
}

}  // namespace kolvane::fuzz

#define FUZZ_CHECK(condition, detail)                                               \
    do {                                                                            \
        if (!(condition)) {                                                         \
            ::kolvane::fuzz::checkFailed(#condition, (detail), __FILE__, __LINE__); \
        }                                                                           \
    } while (false)
