// The palette modes' colour assignment by error diffusion or an ordered
// pattern, judged in OKLab and mixed in linear light.
#pragma once

#include "convert/palette/DisplayPalette.h"
#include "convert/palette/TileStage.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

struct PaletteDitherJob {
    const Picture& picture;
    const TilePlane& tiles;
    int n;
    bool interlace;  // picture line y to plane row y; else to rows 2y and 2y + 1
    const int (*display)[3];
    Dither dither;      // Floyd, Sierra, Bayer4 or Bayer8
    bool avx2 = false;  // judge the slots with 256-bit vectors
};

// Error diffusion: each pixel takes the slot nearest its colour plus the
// error spread to it, and passes on its own error. Ordered: each pixel takes
// one of the two slots whose mix shows its colour best, by the pattern's
// threshold. A tile order replaces the slot; its error is spread all the same.
void DitherPaletteColors(const PaletteDitherJob& job, Conversion& result);
