// The final colour assignment of the palette modes: every pixel's colour
// number from the display palette, the carried error and the tile orders.
#pragma once

#include <vector>

#include "convert/engine/Engine.h"
#include "convert/palette/DisplayPalette.h"
#include "convert/palette/TileStage.h"
#include "core/Conversion.h"
#include "core/Picture.h"

// The lowest slot 0..n-1 of least squared distance to (r, g, b), which may
// lie outside 0..255.
int NearestPaletteColor(const DisplayPalette display, int n, int r, int g, int b);

// What the assignment works from: the picture, its carry weights (row by
// row; none: nothing is carried), the tile orders and the display palette of
// n slots.
struct AssignmentJob {
    const Picture& picture;
    const std::vector<int>& carryWeights;
    const TilePlane& tiles;
    int n;
    bool interlace;
    const int (*display)[3];
};

// Walks each row in horizontal pixel pairs, the left pixel first in even rows
// and the right one in odd rows. The second pixel of a pair aims at its value
// plus the first one's error times its own carry weight / 256. A tile order
// replaces either colour but leaves the carried error as it was. Picture line
// y goes to plane row y (interlace) or to rows 2y and 2y + 1. Scans the whole
// palette for every pixel.
void AssignPaletteColorsPlain(const AssignmentJob& job, Conversion& result);

// The same plane; a target within 0..255 looks only at the palette colours
// that can be nearest within its cell of the colour cube. A palette of at
// most eight colours is measured whole, eight colours at once, where AVX2
// may run.
void AssignPaletteColorsFast(const AssignmentJob& job, const Engine& engine, Conversion& result);

// AssignPaletteColorsFast, or AssignPaletteColorsPlain when the engine asks
// for plain searches.
void AssignPaletteColors(const AssignmentJob& job, const Engine& engine, Conversion& result);
