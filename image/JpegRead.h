// JPEG pictures through libjpeg-turbo: baseline and progressive, grey,
// colour and CMYK (as the library gives it), turned upright by the Exif
// orientation.
#pragma once

#include <cstdint>
#include <span>

#include "image/DecodedImage.h"

// The picture of a JPEG file's bytes, or why there is none. A picture far
// larger than the request is decoded at 1/2, 1/4 or 1/8 of its size, never
// below the size asked for.
Decoded ReadJpeg(std::span<const uint8_t> bytes, const DecodeRequest& request = {});
