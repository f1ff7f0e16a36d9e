// The tile stage: flat blocks of 4 pixels by 4 (interlace) or 2 rows are
// covered with a regular pattern of two palette colours, so that a colour
// between two palette colours shows as an even texture.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/engine/Engine.h"
#include "convert/palette/MixingPairs.h"
#include "convert/palette/MixingPatterns.h"
#include "core/Picture.h"

constexpr int kTileOrder = 16;

// Per pixel 0, or 16 + the colour number the tile stage orders for it; the
// last row of blocks may reach into the picture's padding rows. A byte a
// pixel: the plane is as large as the picture, and every page of it touched
// costs the command line a page fault.
class TilePlane {
   public:
    TilePlane(int w, int h) : m_width(w), m_orders(static_cast<size_t>(w) * Picture::PaddedRows(h), 0) {}
    uint8_t& At(int y, int x) { return m_orders[static_cast<size_t>(y) * m_width + x]; }
    int At(int y, int x) const { return m_orders[static_cast<size_t>(y) * m_width + x]; }
    const uint8_t* Row(int y) const { return m_orders.data() + static_cast<size_t>(y) * m_width; }
    const std::vector<uint8_t>& Orders() const { return m_orders; }

   private:
    int m_width;
    std::vector<uint8_t> m_orders;
};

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

// What the tile stage works from.
struct TileJob {
    const Picture& picture;
    const TilePatterns& patterns;
    int n;
    int spanLimit;
    bool tile;
    bool interlace;
    const int (*display)[3];
    const int (*pairs)[16];
};

// The walk over the blocks whose top line y (a multiple of the block height)
// lies in yStart..yEnd-1: block average, flatness, block ratio, pixel-pair
// mixes and the pattern written into the plane, each mix found by search.
// The last row of blocks may reach below the picture, where it is black.
void CoverFlatBlocks(const TileJob& job, int yStart, int yEnd, TileMixSearch search, void* context, TilePlane& plane);

// Writes the plane (zeroed beforehand). Does nothing when tiles are off.
// Tries every pair and ratio for every block and pixel pair.
void BuildTilesPlain(const TileJob& job, TilePlane& plane);

// The same plane: the mixes depend on the palette only, so they are listed
// once, repeats dropped, and each target looks only at the mixes that can be
// nearest within its cell of the colour cube.
void BuildTilesFast(const TileJob& job, const Engine& engine, TilePlane& plane);

// BuildTilesFast, or BuildTilesPlain when the engine asks for plain searches.
void BuildTiles(const TileJob& job, const Engine& engine, TilePlane& plane);
