// The "TEST_" bitmap: the preview's picture area of a conversion as a 24-bit
// BMP, bottom row first, behind the source's header.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Conversion.h"

std::vector<uint8_t> BuildTestBitmap(const Conversion& conversion);
