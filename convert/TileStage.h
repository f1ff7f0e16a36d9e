// The tile stage: flat blocks of 4 pixels by 4 (interlace) or 2 rows are
// covered with a regular pattern of two palette colours, so that a colour
// between two palette colours shows as an even texture.
#pragma once

#include "batch/WorkArea.h"
#include "convert/MixingPairs.h"

// 0, or 256 + the colour number the tile stage orders for the pixel.
extern int g_tilePlane[kWorkRows][kWorkCols];
constexpr int kTileOrder = 256;

struct TileMix {
    int first;   // slot shown where the pattern cell is 0
    int second;  // slot shown where it is 1
    int ratio;   // pattern number: cells of the second colour
};

// The pair (a <= b, both below n, within the span limit) and ratio 0..cells
// whose mix ((cells - r) x display[a] + r x display[b]) / divisor lies nearest
// target; pairs the table does not allow are tried near half and half only.
// The first best found wins.
TileMix NearestTileMix(const int target[3], int divisor, int n, int spanLimit, int cells, const DisplayPalette display,
                       const int pairs[16][16]);

// Finds the mix for a block average (blockTarget) or for the sum of a pixel
// pair, as NearestTileMix does with divisor cells or cells / 2.
using TileMixSearch = TileMix (*)(void* context, const int target[3], bool blockTarget);

// The walk over the blocks of a picture w pixels wide in g_rgbImage whose top
// line y (a multiple of the block height) lies in yStart..yEnd-1: block
// average, flatness, block ratio, pixel-pair mixes and the pattern written
// into g_tilePlane, each mix found by search. The last row of blocks may
// reach below the picture, where the work image holds black.
void CoverFlatBlocks(int w, int yStart, int yEnd, bool interlace, TileMixSearch search, void* context);

// Writes g_tilePlane for the w x h picture in g_rgbImage (cleared beforehand).
// Does nothing when tiles are off. Tries every pair and ratio for every block
// and pixel pair.
void BuildTilesPlain(int w, int h, int n, int spanLimit, bool tile, bool interlace, const DisplayPalette display,
                     const int pairs[16][16]);

// The same plane: the mixes depend on the palette only, so they are listed
// once, repeats dropped, and each target looks only at the mixes that can be
// nearest within its cell of the colour cube.
void BuildTilesFast(int w, int h, int n, int spanLimit, bool tile, bool interlace, const DisplayPalette display,
                    const int pairs[16][16]);

// BuildTilesFast, or BuildTilesPlain when g_bPalettePlainSearch is 1.
void BuildTiles(int w, int h, int n, int spanLimit, bool tile, bool interlace, const DisplayPalette display,
                const int pairs[16][16]);
