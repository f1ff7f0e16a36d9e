// Small checks that turn a broken promise of the code under test into a
// finding, shared by the fuzz targets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Messages.h"

namespace fuzzchecks {

// A promise the code under test broke: report it and stop, so the fuzzer keeps the input.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// True for the texts with which the bitmap checks refuse a file.
inline bool IsInputMessage(const std::string& text) {
    for (const char* known : {msg::kWidthNotMultipleOf4, msg::kWidthOver256, msg::kWidthOver512, msg::kHeightOver212,
                              msg::kHeightOver424, msg::kHeightOver256, msg::kTooSmall, msg::kBadFormat}) {
        if (text == known) return true;
    }
    return false;
}

}  // namespace fuzzchecks
