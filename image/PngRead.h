// PNG pictures through libpng: every colour type and depth, palettes,
// 16-bit channels, Adam7 interlacing and tRNS transparency.
#pragma once

#include <cstdint>
#include <span>

#include "image/DecodedImage.h"

// The picture of a PNG file's bytes, or why there is none (a checksum that
// does not match, a cut-off file, a size over the cap, ...). Gamma, colour
// profiles and the other ancillary chunks are not applied.
Decoded ReadPng(std::span<const uint8_t> bytes, const DecodeRequest& request = {});
