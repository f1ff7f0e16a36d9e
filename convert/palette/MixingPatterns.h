// Two-colour mixing patterns for the tile stage: for each ratio of the second
// colour (in sixteenths on 4 x 4 blocks, in eighths on 2 x 4 blocks) which
// cells of a block show the second colour.
#pragma once

constexpr int kPatternCount = 17;

// cell[ratio][row][column]: 1 = the pair's second colour, 0 = its first.
struct TilePatterns {
    int cell[kPatternCount][4][4];
};

// Rows of a tile block: 4 with interlace (ratios 0..16), 2 without (0..8).
inline int TileBlockRows(bool interlace) { return interlace ? 4 : 2; }

// The patterns for the block height that the interlace flag gives; the
// cells a block of that height does not use are 0.
TilePatterns BuildPatterns(bool interlace);
