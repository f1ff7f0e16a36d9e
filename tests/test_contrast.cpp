// Contrast value and carry weights.
#include <gtest/gtest.h>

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
