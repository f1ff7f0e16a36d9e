// Contrast value and carry weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "batch/WorkArea.h"
#include "image/Contrast.h"

namespace {

void Fill(int w, int h, int (*value)(int x, int y)) {
    std::memset(g_rgbImage, 0, sizeof g_rgbImage);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) g_rgbImage[y][x][c] = value(x, y);
}

}  // namespace

TEST(Contrast, FlatPictureMeasuresOneEverywhere) {
    Fill(16, 8, [](int, int) { return 77; });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(ContrastValue(16, 8, y, x), 1) << y << "," << x;
    BuildCarryWeights(16, 8, true);
    EXPECT_EQ(g_carryWeight[3][5], 254);
    BuildCarryWeights(16, 8, false);
    EXPECT_EQ(g_carryWeight[3][5], 0);
}

TEST(Contrast, WhiteLineOnBlackIsHighBesideItAndFlatTwoColumnsAway) {
    Fill(16, 8, [](int x, int) { return x == 8 ? 255 : 0; });
    EXPECT_GT(ContrastValue(16, 8, 4, 8), 200);
    EXPECT_GT(ContrastValue(16, 8, 4, 7), 100);
    EXPECT_GT(ContrastValue(16, 8, 4, 9), 100);
    EXPECT_EQ(ContrastValue(16, 8, 4, 6), 1);
    EXPECT_EQ(ContrastValue(16, 8, 4, 10), 1);
}

TEST(Contrast, IsolatedWhitePixelReachesTheCap) {
    Fill(16, 8, [](int x, int y) { return x == 5 && y == 4 ? 255 : 0; });
    EXPECT_EQ(ContrastValue(16, 8, 4, 5), 255);
    BuildCarryWeights(16, 8, true);
    EXPECT_EQ(g_carryWeight[4][5], 0);
}

TEST(Contrast, TopRowSeesTheRowBelow) {
    // Stripes of height 1: the top row uses itself as its upper neighbour.
    Fill(8, 8, [](int, int y) { return (y & 1) * 100; });
    const int top = ContrastValue(8, 8, 0, 3);
    EXPECT_GT(top, 1);
    EXPECT_LT(top, ContrastValue(8, 8, 3, 3));
}

namespace {

// The measure with three double square roots per pixel, as plainly as it reads.
int PlainContrast(int w, int h, int y, int x) {
    static const int k[3] = {2, 4, 3};
    const int up = std::max(y - 1, 0), down = std::min(y + 1, h - 1);
    const int left = std::max(x - 1, 0), right = std::min(x + 1, w - 1);
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        auto sq = [&](int r, int q) {
            const int d = g_rgbImage[y][x][c] - g_rgbImage[r][q][c];
            return d * d;
        };
        const int s = sq(up, x) + sq(down, x) + sq(y, left) + sq(y, right) + sq(up, left) / 4 + sq(up, right) / 4 +
                      sq(down, left) / 4 + sq(down, right) / 4;
        sum += std::min(static_cast<int>(3.0 * std::sqrt(static_cast<double>(s * k[c] / 5 + 1))), 511);
    }
    return std::min(sum / 3, 511) / 2;
}

}  // namespace

TEST(Contrast, EqualsTheSquareRootMeasureOnRandomPictures) {
    unsigned seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 4; ++round) {
        const int spread = 16 << (2 * round);  // from gentle noise to full-range noise
        std::memset(g_rgbImage, 0, sizeof g_rgbImage);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 3; ++c)
                    g_rgbImage[y][x][c] = static_cast<int>(next() % 256) % std::min(spread, 256);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(ContrastValue(64, 64, y, x), PlainContrast(64, 64, y, x));
    }
}

// Whole rows and carry weights, through the vector kernel and one pixel at a
// time: widths that leave 0 to 3 pixels after the last four-pixel step and a
// full 512-pixel row, noise from nearly flat to full range (which reaches the
// cap), and noise in the spare int of every pixel, which must not count.
TEST(Contrast, RowsAndCarryWeightsEqualTheSquareRootMeasure) {
    struct Case {
        int w, h, spread;
    };
    const Case cases[] = {{8, 8, 2},    {9, 9, 16},     {10, 22, 64}, {11, 35, 256},
                          {12, 8, 256}, {512, 10, 256}, {512, 9, 24}};
    unsigned seed = 11;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (const int vectorBits : {256, 0}) {
        g_nContrastVectorBits = vectorBits;
        for (const Case& c : cases) {
            std::memset(g_rgbImage, 0, sizeof g_rgbImage);
            for (int y = 0; y < c.h; ++y) {
                for (int x = 0; x < c.w; ++x) {
                    for (int ch = 0; ch < 3; ++ch) g_rgbImage[y][x][ch] = static_cast<int>(next() % c.spread);
                    g_rgbImage[y][x][3] = static_cast<int>(next() << 15);
                }
            }
            int row[kMaxContrastCols];
            for (int y = 0; y < c.h; ++y) {
                ContrastRow(c.w, c.h, y, row);
                for (int x = 0; x < c.w; ++x)
                    ASSERT_EQ(row[x], PlainContrast(c.w, c.h, y, x)) << c.w << "x" << c.h << " at " << y << "," << x;
            }
            BuildCarryWeights(c.w, c.h, true);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) ASSERT_EQ(g_carryWeight[y][x], 255 - PlainContrast(c.w, c.h, y, x));
        }
    }
    g_nContrastVectorBits = 256;
    std::memset(g_rgbImage, 0, sizeof g_rgbImage);
}
