// The final colour assignment of the palette modes: every pixel's colour
// number from the display palette, the carried error and the tile orders.
#pragma once

#include "convert/DisplayPalette.h"

// The lowest slot 0..n-1 of least squared distance to (r, g, b), which may
// lie outside 0..255.
int NearestPaletteColor(const DisplayPalette display, int n, int r, int g, int b);

// Walks each row in horizontal pixel pairs, the left pixel first in even rows
// and the right one in odd rows. The second pixel of a pair aims at its value
// plus the first one's error times its own carry weight / 256. A tile order
// replaces either colour but leaves the carried error as it was. Picture line
// y goes to plane row y (interlace) or to rows 2y and 2y + 1. Scans the whole
// palette for every pixel.
void AssignPaletteColorsPlain(int w, int h, int n, bool interlace, const DisplayPalette display);

// The same plane; a target within 0..255 looks only at the palette colours
// that can be nearest within its cell of the colour cube. A palette of at
// most eight colours is measured whole, eight colours at once, where the
// processor has AVX2.
void AssignPaletteColorsFast(int w, int h, int n, bool interlace, const DisplayPalette display);

// Widest vectors AssignPaletteColorsFast may use where the processor has
// them: 256 (AVX2, the start value) or 0 (cell lists for every palette).
// The plane does not depend on it.
extern int g_nAssignVectorBits;

// AssignPaletteColorsFast, or AssignPaletteColorsPlain when
// g_bPalettePlainSearch is 1.
void AssignPaletteColors(int w, int h, int n, bool interlace, const DisplayPalette display);
