// Stage sequence of the palette modes over the static work area.
#include "convert/SixteenColorPipeline.h"

#include <cstring>

#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/CodeTables.h"
#include "convert/ColorAssignment.h"
#include "convert/DisplayPalette.h"
#include "convert/MixedPaletteSearch.h"
#include "convert/MixingPairs.h"
#include "convert/MixingPatterns.h"
#include "convert/PalettePreview.h"
#include "convert/PaletteSearch.h"
#include "convert/TileStage.h"
#include "convert/WorkerThreads.h"
#include "image/Contrast.h"

CString RunSixteenColorPipeline(int nFile, const SixteenColorRun& run) {
    // Cleared before the input checks, so a refused file leaves nothing of
    // an earlier picture behind.
    std::memset(g_rgbImage, 0, sizeof g_rgbImage);
    std::memset(g_indexPlane, 0, sizeof g_indexPlane);
    std::memset(g_previewBmp, 0, sizeof g_previewBmp);
    std::memset(g_outBmp, 0, sizeof g_outBmp);
    std::memset(g_tilePlane, 0, sizeof g_tilePlane);

    const int n = run.colorCount;
    const int spanLimit = PairSpanLimit(n);

    int w = 0;
    int h = 0;
    const CString text = LoadSourceBmp(nFile, run.limits, w, h);
    if (!text.IsEmpty()) return text;

    // Only the final assignment reads the carry weights: the fast run works
    // them out beside the palette and tile stages, which never touch them.
    const bool midColor = g_bMidColor != 0;
    const bool beside = g_bPalettePlainSearch != 1 && PaletteThreadCount() > 1;
    CBackgroundStage carryWeights(beside, [w, h, midColor] { BuildCarryWeights(w, h, midColor); });
    BuildPatterns(run.interlace);

    BuildCodeDistances(g_nPaletteMethod);
    BuildCodeWeights(w, h, g_nPaletteMethod);
    if (run.mixedPaletteSearch) {
        CreateMixedPalette(n, g_bColor0Black == 1, g_bForceWhite == 1);
    } else {
        CreatePalette(n, g_bColor0Black == 1, g_bForceWhite == 1);
    }

    DisplayPalette display;
    BuildDisplayPalette(display);
    int pairs[16][16];
    BuildMixingPairs(display, n, pairs);
    BuildTiles(w, h, n, spanLimit, g_bTile == 1, run.interlace, display, pairs);

    carryWeights.Wait();
    AssignPaletteColors(w, h, n, run.interlace, display);
    if (run.doubledPreview) {
        DrawDoubledPreview(w, h, display);
    } else {
        DrawOneToOnePreview(w, h, run.interlace, display);
    }
    return CString();
}
