// Contrast value and carry weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "convert/Weights.h"
#include "convert/engine/ProcessorFeatures.h"

namespace {

Picture Fill(int w, int h, int (*value)(int x, int y)) {
    Picture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.Set(y, x, value(x, y), value(x, y), value(x, y));
    return picture;
}

int WeightAt(const std::vector<int>& weights, int w, int y, int x) { return weights[static_cast<size_t>(y) * w + x]; }

}  // namespace

TEST(Contrast, FlatPictureMeasuresOneEverywhere) {
    const Picture p = Fill(16, 8, [](int, int) { return 77; });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(ContrastValue(p, y, x), 1) << y << "," << x;
    EXPECT_EQ(WeightAt(BuildCarryWeights(p, true, false), 16, 3, 5), 254);
    EXPECT_EQ(WeightAt(BuildCarryWeights(p, false, false), 16, 3, 5), 0);
}

TEST(Contrast, WhiteLineOnBlackIsHighBesideItAndFlatTwoColumnsAway) {
    const Picture p = Fill(16, 8, [](int x, int) { return x == 8 ? 255 : 0; });
    EXPECT_GT(ContrastValue(p, 4, 8), 200);
    EXPECT_GT(ContrastValue(p, 4, 7), 100);
    EXPECT_GT(ContrastValue(p, 4, 9), 100);
    EXPECT_EQ(ContrastValue(p, 4, 6), 1);
    EXPECT_EQ(ContrastValue(p, 4, 10), 1);
}

TEST(Contrast, IsolatedWhitePixelReachesTheCap) {
    const Picture p = Fill(16, 8, [](int x, int y) { return x == 5 && y == 4 ? 255 : 0; });
    EXPECT_EQ(ContrastValue(p, 4, 5), 255);
    EXPECT_EQ(WeightAt(BuildCarryWeights(p, true, false), 16, 4, 5), 0);
}

TEST(Contrast, TopRowSeesTheRowBelow) {
    // Stripes of height 1: the top row uses itself as its upper neighbour.
    const Picture p = Fill(8, 8, [](int, int y) { return (y & 1) * 100; });
    const int top = ContrastValue(p, 0, 3);
    EXPECT_GT(top, 1);
    EXPECT_LT(top, ContrastValue(p, 3, 3));
}

namespace {

// The measure with three double square roots per pixel, as plainly as it reads.
int PlainContrast(const Picture& p, int y, int x) {
    static const int k[3] = {2, 4, 3};
    const int w = p.Width(), h = p.Height();
    const int up = std::max(y - 1, 0), down = std::min(y + 1, h - 1);
    const int left = std::max(x - 1, 0), right = std::min(x + 1, w - 1);
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        auto sq = [&](int r, int q) {
            const int d = p.At(y, x)[c] - p.At(r, q)[c];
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
        Picture p(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 3; ++c) p.At(y, x)[c] = static_cast<int>(next() % 256) % std::min(spread, 256);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(ContrastValue(p, y, x), PlainContrast(p, y, x));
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
    for (const bool avx2 : {ProcessorHasAvx2(), false}) {
        for (const Case& c : cases) {
            Picture p(c.w, c.h);
            for (int y = 0; y < c.h; ++y) {
                for (int x = 0; x < c.w; ++x) {
                    for (int ch = 0; ch < 3; ++ch) p.At(y, x)[ch] = static_cast<int>(next() % c.spread);
                    p.At(y, x)[3] = static_cast<int>(next() << 15);
                }
            }
            std::vector<int> row(static_cast<size_t>(c.w));
            for (int y = 0; y < c.h; ++y) {
                ContrastRow(p, y, row.data(), avx2);
                for (int x = 0; x < c.w; ++x)
                    ASSERT_EQ(row[x], PlainContrast(p, y, x)) << c.w << "x" << c.h << " at " << y << "," << x;
            }
            const std::vector<int> weights = BuildCarryWeights(p, true, avx2);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) ASSERT_EQ(WeightAt(weights, c.w, y, x), 255 - PlainContrast(p, y, x));
        }
    }
}
