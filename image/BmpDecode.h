// Bitmap input: the header checks against a mode's limits, in the order the
// user is told about them, and the pixel load into a Picture. Works on the
// file's bytes in memory; reading the file is the file layer's part.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/Picture.h"
#include "core/ScreenMode.h"

// What the checks read from the header.
struct BmpHeader {
    uint32_t dataOffset = 0;
    int width = 0;
    int height = 0;
};

// Checks the bytes of a bitmap file against the limits. Empty text and the
// header's fields when the picture can be loaded, else the message of the
// first check that failed.
std::string CheckBmpHeader(std::span<const uint8_t> bytes, const SourceLimits& limits, BmpHeader& header);

// The pixels of a checked bitmap, top row first, and its header as the test
// bitmap keeps it.
Picture LoadBmpPixels(std::span<const uint8_t> bytes, const BmpHeader& header);

// Both: an empty refusal and the picture, or the refusal.
struct DecodedBmp {
    std::string refusal;
    Picture picture;
};
DecodedBmp DecodeBmp(std::span<const uint8_t> bytes, const SourceLimits& limits);
