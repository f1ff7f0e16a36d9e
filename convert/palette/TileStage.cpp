// Tile stage: block average, flatness, block ratio, pixel-pair mixes and the
// pattern written into the tile plane.
#include "convert/palette/TileStage.h"

#include <climits>
#include <cstdlib>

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
                if (pairs[a][b] == 0 && (r < half - 1 || r > half + 1)) continue;
                int distance = 0;
                for (int c = 0; c < 3; ++c) {
                    const int d = ((cells - r) * display[a][c] + r * display[b][c]) / divisor - target[c];
                    distance += d * d;
                }
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = {a, b, r};
                }
            }
        }
    }
    return best;
}

void CoverFlatBlocks(const TileJob& job, int yStart, int yEnd, TileMixSearch search, void* context, TilePlane& plane) {
    const int w = job.picture.Width();
    const int rows = TileBlockRows(job.interlace);
    const int cells = 4 * rows;
    // Pixels and orders through local pointers: the stores below cannot be
    // taken for changes to the picture's or the plane's own fields.
    const uint8_t* const pixels = job.picture.Row(0);
    uint8_t* const orders = &plane.At(0, 0);
    const auto pixelAt = [pixels, w](int yy, int xx) { return pixels + (static_cast<size_t>(yy) * w + xx) * 4; };
    for (int y = yStart; y < yEnd; y += rows) {
        for (int x = 0; x < w; x += 4) {
            int average[3];
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int i = 0; i < rows; ++i) {
                    for (int j = 0; j < 4; ++j) sum += pixelAt(y + i, x + j)[c];
                }
                average[c] = sum / cells;
            }

            int nearAverage = 0;
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < 4; ++j) {
                    for (int c = 0; c < 3; ++c) {
                        if (std::abs(pixelAt(y + i, x + j)[c] - average[c]) <= kFlatSpread) ++nearAverage;
                    }
                }
            }
            if (nearAverage < 3 * cells / 2) continue;

            // A block best shown by one palette colour is left to the final assignment.
            const TileMix blockMix = search(context, average, true);
            if (blockMix.ratio == 0 || blockMix.ratio == cells) continue;

            // Each horizontal pixel pair finds its own mix, measured as twice the mix against the pair's sum.
            TileMix pairMix[4][2];
            for (int i = 0; i < rows; ++i) {
                for (int p = 0; p < 2; ++p) {
                    int sum[3];
                    for (int c = 0; c < 3; ++c) {
                        sum[c] = pixelAt(y + i, x + 2 * p)[c] + pixelAt(y + i, x + 2 * p + 1)[c];
                    }
                    pairMix[i][p] = search(context, sum, false);
                }
            }

            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < 4; ++j) {
                    const TileMix& mix = pairMix[i][j / 2];
                    const int color = job.patterns.cell[mix.ratio][i][j] ? mix.second : mix.first;
                    const uint8_t* pixel = pixelAt(y + i, x + j);
                    bool close = true;
                    for (int c = 0; c < 3; ++c) {
                        if (std::abs(pixel[c] - average[c]) > kTileSpread) close = false;
                    }
                    orders[static_cast<size_t>(y + i) * w + x + j] = static_cast<uint8_t>(close ? kTileOrder + color : 0);
                }
            }
        }
    }
}

namespace {

struct PlainMixSearch {
    int n;
    int spanLimit;
    int cells;
    const int (*display)[3];
    const int (*pairs)[16];
};

TileMix SearchEveryMix(void* context, const int target[3], bool blockTarget) {
    const auto* s = static_cast<const PlainMixSearch*>(context);
    const int divisor = blockTarget ? s->cells : s->cells / 2;
    return NearestTileMix(target, divisor, s->n, s->spanLimit, s->cells, s->display, s->pairs);
}

}  // namespace

void BuildTilesPlain(const TileJob& job, TilePlane& plane) {
    if (!job.tile) return;
    PlainMixSearch search = {job.n, job.spanLimit, 4 * TileBlockRows(job.interlace), job.display, job.pairs};
    CoverFlatBlocks(job, 0, job.picture.Height(), SearchEveryMix, &search, plane);
}

void BuildTiles(const TileJob& job, const Engine& engine, TilePlane& plane) {
    if (engine.plainSearch) {
        BuildTilesPlain(job, plane);
    } else {
        BuildTilesFast(job, engine, plane);
    }
}
