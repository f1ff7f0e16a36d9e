// Tile stage: block average, flatness, block ratio, pixel-pair mixes and the
// pattern written into g_tilePlane.
#include "convert/TileStage.h"

#include <climits>
#include <cstdlib>

#include "convert/MixingPatterns.h"
#include "convert/PaletteSearch.h"

// Covers even areas of the picture with two-colour patterns and leaves detailed ones to the final
// assignment. CoverFlatBlocks decides block by block and gets each mix through a callback, so the
// plain and the fast search share one walk. Here the callback is SearchEveryMix, which passes the
// palette data held in a PlainMixSearch to NearestTileMix. Skipped blocks are not written, so the
// plane must be zero before BuildTiles runs.
int g_tilePlane[kWorkRows][kWorkCols];

namespace {

// A block counts as flat when at least half of its channel values lie
// within this distance of the block average.
constexpr int kFlatSpread = 32;
// Pixels further than this from the block average keep their own colour.
constexpr int kTileSpread = 4;

}  // namespace

TileMix NearestTileMix(const int target[3], int divisor, int n, int spanLimit, int cells, const DisplayPalette display,
                       const int pairs[16][16]) {
    const int half = cells / 2;
    TileMix best = {0, 0, 0};
    int bestDistance = INT_MAX;
    for (int a = 0; a < n; ++a) {
        for (int b = a; b < n; ++b) {
            if (!PairWithinSpan(display, a, b, spanLimit)) continue;
            for (int r = 0; r <= cells; ++r) {
                // A pair marked 0 gets three ratios around the middle: 3, 4 and 5 of 8 cells, or
                // 7, 8 and 9 of 16.
                if (pairs[a][b] == 0 && (r < half - 1 || r > half + 1)) continue;
                int distance = 0;
                for (int c = 0; c < 3; ++c) {
                    // The mix is rounded down before the comparison. With 16 cells, r = 4 and
                    // channel values 0 and 255, the sum 1020 gives 63 for divisor 16 and 127 for
                    // divisor 8.
                    const int d = ((cells - r) * display[a][c] + r * display[b][c]) / divisor - target[c];
                    distance += d * d;
                }
                // Strictly less, so a tie keeps the earlier pair and ratio; the fast search
                // depends on the same order.
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = {a, b, r};
                }
            }
        }
    }
    return best;
}

// Writes only the rows of its own blocks, so separate row ranges can run at the same time if each
// has a context of its own.
void CoverFlatBlocks(int w, int yStart, int yEnd, bool interlace, TileMixSearch search, void* context) {
    const int rows = TileBlockRows(interlace);
    const int cells = 4 * rows;
    for (int y = yStart; y < yEnd; y += rows) {
        for (int x = 0; x < w; x += 4) {
            int average[3];
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int i = 0; i < rows; ++i) {
                    for (int j = 0; j < 4; ++j) sum += g_rgbImage[y + i][x + j][c];
                }
                average[c] = sum / cells;
            }

            int nearAverage = 0;
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < 4; ++j) {
                    for (int c = 0; c < 3; ++c) {
                        if (std::abs(g_rgbImage[y + i][x + j][c] - average[c]) <= kFlatSpread) ++nearAverage;
                    }
                }
            }
            // Half of the channel values: 24 of 48 in a 4-row block, 12 of 24 in a 2-row one.
            if (nearAverage < 3 * cells / 2) continue;

            // A block best shown by one palette colour is left to the final assignment.
            const TileMix blockMix = search(context, average, true);
            // The block mix serves only as this test; the colours drawn come from the pair mixes
            // below.
            if (blockMix.ratio == 0 || blockMix.ratio == cells) continue;

            // Each horizontal pixel pair finds its own mix, measured as twice the mix against the pair's sum.
            TileMix pairMix[4][2];
            for (int i = 0; i < rows; ++i) {
                for (int p = 0; p < 2; ++p) {
                    int sum[3];
                    for (int c = 0; c < 3; ++c) {
                        sum[c] = g_rgbImage[y + i][x + 2 * p][c] + g_rgbImage[y + i][x + 2 * p + 1][c];
                    }
                    pairMix[i][p] = search(context, sum, false);
                }
            }

            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < 4; ++j) {
                    const TileMix& mix = pairMix[i][j / 2];
                    // The pattern is read at the pixel's place in the block, so the two pixels of
                    // a pair can get different colours from one mix.
                    const int color = g_patterns[mix.ratio][i][j] ? mix.second : mix.first;
                    const int* pixel = g_rgbImage[y + i][x + j];
                    bool close = true;
                    for (int c = 0; c < 3; ++c) {
                        if (std::abs(pixel[c] - average[c]) > kTileSpread) close = false;
                    }
                    // The added 256 keeps an order for colour 0 apart from no order.
                    g_tilePlane[y + i][x + j] = close ? kTileOrder + color : 0;
                }
            }
        }
    }
}

namespace {

// Borrows the caller's tables, so it must not outlive the call that fills it.
struct PlainMixSearch {
    int n;
    int spanLimit;
    int cells;
    const int (*display)[3];
    const int (*pairs)[16];
};

TileMix SearchEveryMix(void* context, const int target[3], bool blockTarget) {
    const auto* s = static_cast<const PlainMixSearch*>(context);
    // A pair target is a sum of two pixels, so halving the divisor doubles the mix to match.
    const int divisor = blockTarget ? s->cells : s->cells / 2;
    return NearestTileMix(target, divisor, s->n, s->spanLimit, s->cells, s->display, s->pairs);
}

}  // namespace

void BuildTilesPlain(int w, int h, int n, int spanLimit, bool tile, bool interlace, const DisplayPalette display,
                     const int pairs[16][16]) {
    if (!tile) return;
    PlainMixSearch search = {n, spanLimit, 4 * TileBlockRows(interlace), display, pairs};
    CoverFlatBlocks(w, 0, h, interlace, SearchEveryMix, &search);
}

void BuildTiles(int w, int h, int n, int spanLimit, bool tile, bool interlace, const DisplayPalette display,
                const int pairs[16][16]) {
    const auto build = g_bPalettePlainSearch == 1 ? BuildTilesPlain : BuildTilesFast;
    build(w, h, n, spanLimit, tile, interlace, display, pairs);
}
