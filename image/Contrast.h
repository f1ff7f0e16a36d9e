// The contrast value of a pixel (how sharply the colour changes around it,
// 1 in a flat area, up to 255 at a sharp edge) and the carry weights that the
// converters derive from it.
#pragma once

constexpr int kMaxContrastRows = 424;
constexpr int kMaxContrastCols = 512;

// Per-pixel weight: 255 - contrast (carried error share) for SCREEN 5 to 8,
// 319 - contrast (error weight) for SCREEN 10 and 12.
extern int g_carryWeight[kMaxContrastRows][kMaxContrastCols];

// Widest vectors ContrastRow may use where the processor has them: 256
// (AVX2, the start value, two pixels at a time) or 0 (one pixel at a time).
// The values do not depend on it.
extern int g_nContrastVectorBits;

// Contrast value 0..255 of pixel (y, x) of the w x h picture in g_rgbImage.
int ContrastValue(int w, int h, int y, int x);

// Contrast values of row y of the w x h picture, columns 0..w-1, into out:
// the same values as ContrastValue, the bulk of the row without neighbour
// clamping. Rows may be done on different threads at once.
void ContrastRow(int w, int h, int y, int* out);

// g_carryWeight = 255 - contrast with intermediate colours on, else 0.
void BuildCarryWeights(int w, int h, bool midColor);
