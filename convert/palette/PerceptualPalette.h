// Palette method E: the palette chosen in OKLab from the picture's colours,
// weighted by how often each shows, then snapped to the 512 MSX colours and
// refined on their grid, judging each palette by the colours its slots and
// their mixes can show once dithered.
#pragma once

#include <array>

#include "convert/dither/Perceptual.h"
#include "convert/palette/CodeTables.h"
#include "core/Picture.h"
#include "core/ScreenColors.h"

struct PerceptualPaletteJob {
    const Picture& picture;
    int n;              // slots to fill, 2..16
    bool color0Black;   // slot 0 stays black
    bool forceWhite;    // slot n - 1 is white
    bool avx2 = false;  // the AVX2 kernels may run (the bytes do not depend on it)
};

// Levels of slots 0..n-1, the free ones in rising lightness; slots n..15 are 0.
PaletteLevels CreatePerceptualPalette(const PerceptualPaletteJob& job);

// OKLab of the 512 colour codes, as the screen shows them.
const std::array<OkLab, kColorCodes>& CodeLabs();
