// The stage sequence shared by SCREEN 5, 7 and 6: input, carry weights,
// patterns, palette, mixing pairs, tiles, colour assignment and preview, run
// with the colour count and interlace form the mode gives.
#pragma once

#include "image/BmpInput.h"
#include "platform/CString.h"

struct SixteenColorRun {
    SourceLimits limits;
    int colorCount;           // n: palette slots in use, 2..16
    bool interlace;           // as the stages see it: 4-row tile blocks, one plane row per line
    bool mixedPaletteSearch;  // SCREEN 6: the palette is judged with the mixes of its colours
    bool doubledPreview;      // SCREEN 5: every pixel as 2 x 2 preview pixels
};

// Converts file number nFile of g_fileNames into g_indexPlane, g_palette and
// g_previewBmp. Returns the input stage's message on failure, after which the
// work area holds the cleared buffers.
CString RunSixteenColorPipeline(int nFile, const SixteenColorRun& run);
