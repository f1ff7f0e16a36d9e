// GIF pictures through giflib: the first frame, with its transparency.
#pragma once

#include <cstdint>
#include <span>

#include "image/DecodedImage.h"

// The first frame of a GIF file's bytes on the file's canvas (the parts of
// the canvas the frame leaves uncovered, and its transparent colour, come
// out transparent), or why there is none. Later frames are not read.
Decoded ReadGif(std::span<const uint8_t> bytes, const DecodeRequest& request = {});
