// Contrast value: squared differences to the eight neighbours (diagonals at a
// quarter), scaled per channel, square-rooted and averaged over the channels.
#include "image/Contrast.h"

#include <algorithm>
#include <cmath>

#include "batch/WorkArea.h"

int g_carryWeight[kMaxContrastRows][kMaxContrastCols];

namespace {

constexpr int kChannelFactor[3] = {2, 4, 3};  // red, green, blue

int Square(int d) { return d * d; }

// 3 x the square root of a scaled sum, truncated, reaches the cap 511 from
// this sum on; below it a table holds the very value the double square root gives.
constexpr int kCappedFrom = 29014;
static_assert(kCappedFrom * 9 >= 511 * 511 && (kCappedFrom - 1) * 9 < 511 * 511);

struct ChannelMeasureTable {
    int d[kCappedFrom];
    ChannelMeasureTable() {
        for (int s = 0; s < kCappedFrom; ++s) d[s] = static_cast<int>(3.0 * std::sqrt(static_cast<double>(s)));
    }
};

const ChannelMeasureTable g_channelMeasure;

inline int ChannelMeasure(int scaled) { return scaled < kCappedFrom ? g_channelMeasure.d[scaled] : 511; }

}  // namespace

int ContrastValue(int w, int h, int y, int x) {
    const int up = std::max(y - 1, 0);
    const int down = std::min(y + 1, h - 1);
    const int left = std::max(x - 1, 0);
    const int right = std::min(x + 1, w - 1);
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int v = g_rgbImage[y][x][c];
        const int s = Square(v - g_rgbImage[up][x][c]) + Square(v - g_rgbImage[down][x][c]) +
                      Square(v - g_rgbImage[y][left][c]) + Square(v - g_rgbImage[y][right][c]) +
                      Square(v - g_rgbImage[up][left][c]) / 4 + Square(v - g_rgbImage[up][right][c]) / 4 +
                      Square(v - g_rgbImage[down][left][c]) / 4 + Square(v - g_rgbImage[down][right][c]) / 4;
        const int scaled = s * kChannelFactor[c] / 5 + 1;
        sum += ChannelMeasure(scaled);
    }
    return std::min(sum / 3, 511) / 2;
}

namespace {

// Contrast of a pixel with all eight neighbours inside the picture: the same
// sums as ContrastValue without the clamping, for the bulk of every row.
int InteriorContrast(int y, int x) {
    const int(*up)[4] = g_rgbImage[y - 1];
    const int(*row)[4] = g_rgbImage[y];
    const int(*down)[4] = g_rgbImage[y + 1];
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        const int v = row[x][c];
        const int s = Square(v - up[x][c]) + Square(v - down[x][c]) + Square(v - row[x - 1][c]) +
                      Square(v - row[x + 1][c]) + Square(v - up[x - 1][c]) / 4 + Square(v - up[x + 1][c]) / 4 +
                      Square(v - down[x - 1][c]) / 4 + Square(v - down[x + 1][c]) / 4;
        sum += ChannelMeasure(s * kChannelFactor[c] / 5 + 1);
    }
    return std::min(sum / 3, 511) / 2;
}

}  // namespace

void BuildCarryWeights(int w, int h, bool midColor) {
    for (int y = 0; y < h; ++y) {
        int* weights = g_carryWeight[y];
        if (!midColor) {
            std::fill(weights, weights + w, 0);
            continue;
        }
        const bool interiorRow = y > 0 && y < h - 1;
        for (int x = 0; x < w; ++x) {
            const bool interior = interiorRow && x > 0 && x < w - 1;
            weights[x] = 255 - (interior ? InteriorContrast(y, x) : ContrastValue(w, h, y, x));
        }
    }
}
