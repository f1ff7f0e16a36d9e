// The contrast value of a pixel (how sharply the colour changes around it,
// 1 in a flat area, up to 255 at a sharp edge) and the carry weights the
// converters derive from it.
#pragma once

#include <vector>

#include "core/Picture.h"

// Contrast value 0..255 of pixel (y, x) of the picture.
int ContrastValue(const Picture& picture, int y, int x);

// Contrast values of row y, columns 0..w-1, into out: the same values as
// ContrastValue, the bulk of the row without neighbour clamping, with AVX2
// where allowed. Rows may be done on different threads at once.
void ContrastRow(const Picture& picture, int y, int* out, bool avx2);

// Per pixel, row by row: 255 - contrast (the carried error's share, out of
// 256) with intermediate colours on, else 0.
std::vector<int> BuildCarryWeights(const Picture& picture, bool midColor, bool avx2);
