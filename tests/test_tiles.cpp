// Mixing patterns and tiles: the pair span limit, the patterns of both block
// heights, the mixing pair table and the tile stage on flat and busy blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/palette/DisplayPalette.h"
#include "convert/palette/MixingPairs.h"
#include "convert/palette/MixingPatterns.h"
#include "convert/palette/TileStage.h"

namespace {

std::string PatternRows(const TilePatterns& patterns, int ratio, int rows) {
    std::string text;
    for (int i = 0; i < rows; ++i) {
        if (i) text += ' ';
        for (int j = 0; j < 4; ++j) text += static_cast<char>('0' + patterns.cell[ratio][i][j]);
    }
    return text;
}

// A display palette of grey slots; the slots not given are black.
void SetGreys(DisplayPalette display, std::initializer_list<int> greys) {
    std::memset(display, 0, sizeof(DisplayPalette));
    int slot = 0;
    for (int v : greys) {
        for (int c = 0; c < 3; ++c) display[slot][c] = v;
        ++slot;
    }
}

class TileStage : public ::testing::Test {
   protected:
    void SetPixel(int y, int x, int red, int green, int blue) {
        m_rgb[y][x][0] = red;
        m_rgb[y][x][1] = green;
        m_rgb[y][x][2] = blue;
    }
    void FillGrey(int y0, int y1, int x0, int x1, int v) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) SetPixel(y, x, v, v, v);
        }
    }
    // The tile stage over the top-left w x h pixels, with this pair table.
    void RunTiles(int w, int h, int n, bool interlace, bool tile, const int pairs[16][16]) {
        Picture picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) picture.Set(y, x, m_rgb[y][x][0], m_rgb[y][x][1], m_rgb[y][x][2]);
        const TilePatterns patterns = BuildPatterns(interlace);
        m_tiles = TilePlane(w, h);
        BuildTiles({picture, patterns, n, PairSpanLimit(n), tile, interlace, m_display, pairs}, Engine(), m_tiles);
    }
    // Runs patterns, pair table and tiles over a w x h picture.
    void Tile(int w, int h, int n, bool interlace, std::initializer_list<int> greys, bool tile = true) {
        SetGreys(m_display, greys);
        int pairs[16][16];
        BuildMixingPairs(m_display, n, pairs);
        RunTiles(w, h, n, interlace, tile, pairs);
    }
    // The colour numbers a tile block orders, row by row, '.' for no order.
    std::string TileRows(int y, int x, int rows) const {
        std::string text;
        for (int i = 0; i < rows; ++i) {
            if (i) text += ' ';
            for (int j = 0; j < 4; ++j) {
                const int entry = m_tiles.At(y + i, x + j);
                text += entry >= kTileOrder ? static_cast<char>('0' + entry - kTileOrder) : '.';
            }
        }
        return text;
    }
    DisplayPalette m_display;
    int m_rgb[8][16][3] = {};
    TilePlane m_tiles{0, 0};
};

}  // namespace

TEST(PairSpanLimit, EveryColourCount) {
    const int expected[17] = {0, 0, 255, 209, 181, 161, 147, 136, 127, 120, 114, 109, 104, 100, 96, 93, 90};
    for (int n = 2; n <= 16; ++n) EXPECT_EQ(PairSpanLimit(n), expected[n]) << n;
}

TEST(MixingPatterns, SixteenthsOnFourRows) {
    const char* expected[17] = {"0000 0000 0000 0000", "0000 0100 0000 0000", "0000 0100 0000 0001",
                                "0000 0100 0000 0001", "0000 0101 0000 1010", "0000 0101 0000 1010",
                                "0000 0101 0000 1010", "1010 0101 1010 0101", "1010 0101 1010 0101",
                                "1010 0101 1010 0101", "1111 1010 1111 0101", "1111 1010 1111 0101",
                                "1111 1010 1111 0101", "1111 1011 1111 1110", "1111 1011 1111 1110",
                                "1111 1011 1111 1111", "1111 1111 1111 1111"};
    const TilePatterns patterns = BuildPatterns(true);
    for (int r = 0; r <= 16; ++r) EXPECT_EQ(PatternRows(patterns, r, 4), expected[r]) << r;
}

TEST(MixingPatterns, EighthsOnTwoRows) {
    const char* expected[9] = {"0000 0000", "0100 0000", "0100 0001", "0101 1010", "0101 1010",
                               "0101 1010", "1011 1110", "1011 1111", "1111 1111"};
    const TilePatterns patterns = BuildPatterns(false);
    for (int r = 0; r <= 8; ++r) EXPECT_EQ(PatternRows(patterns, r, 2), expected[r]) << r;
    for (int r = 0; r < 17; ++r) EXPECT_EQ(PatternRows(patterns, r, 4).substr(10), "0000 0000") << r;
}

TEST(MixingPairs, WiderPairsInTheSameDirectionAreClearedOnly) {
    // Black, grey 72, white, and black beyond n = 3.
    DisplayPalette display;
    SetGreys(display, {0, 72, 255});
    int pairs[16][16];
    BuildMixingPairs(display, 3, pairs);
    EXPECT_EQ(pairs[0][1], 1);  // the inner pair itself
    EXPECT_EQ(pairs[0][2], 0);  // black to white reaches beyond black to grey
    EXPECT_EQ(pairs[1][2], 0);
    EXPECT_EQ(pairs[3][2], 0);  // unused slots take part as black
    EXPECT_EQ(pairs[2][0], 1);  // the other direction
    EXPECT_EQ(pairs[1][0], 1);
    for (int a = 0; a < 16; ++a) EXPECT_EQ(pairs[a][a], 1);
}

TEST(MixingPairs, ZeroDifferenceCountsOnlyFallingChannels) {
    // Two black slots differ by 0: a pair is then cleared when it falls in
    // every channel, and kept when one channel stays level.
    DisplayPalette display;
    SetGreys(display, {0, 0, 100});
    display[3][0] = 50;  // 50, 0, 0
    int pairs[16][16];
    BuildMixingPairs(display, 4, pairs);
    EXPECT_EQ(pairs[0][2], 0);
    EXPECT_EQ(pairs[3][2], 0);  // -50, -100, -100
    EXPECT_EQ(pairs[0][3], 1);  // -50, 0, 0
    EXPECT_EQ(pairs[0][1], 1);
}

TEST_F(TileStage, HalfwayGreyBecomesACheckerboard) {
    FillGrey(0, 4, 0, 4, 36);
    Tile(4, 4, 2, true, {0, 72});
    EXPECT_EQ(TileRows(0, 0, 4), "1010 0101 1010 0101");
}

TEST_F(TileStage, EarlierPairMixingExactlyWinsOverALaterSlot) {
    // Slot 2 shows 36 itself, but black and 72 at half and half reach it first.
    FillGrey(0, 4, 0, 4, 36);
    Tile(4, 4, 3, true, {0, 72, 36});
    EXPECT_EQ(TileRows(0, 0, 4), "1010 0101 1010 0101");
}

TEST_F(TileStage, ClearedPairMixesOnlyNearHalfAndHalf) {
    // Black and slot 2 reach further than black and slot 1 in every channel,
    // so the table allows them ratios 7..9 only: the block cannot take slot 2
    // at 4 sixteenths, which would match it exactly, and takes 13 sixteenths
    // of slot 1 instead.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) SetPixel(y, x, 18, 18, 50);
    }
    SetGreys(m_display, {0, 36, 72});
    m_display[2][2] = 200;
    int pairs[16][16];
    BuildMixingPairs(m_display, 3, pairs);
    ASSERT_EQ(pairs[0][2], 0);
    RunTiles(4, 4, 3, true, true, pairs);
    EXPECT_EQ(TileRows(0, 0, 4), "1111 1011 1111 1110");
}

TEST_F(TileStage, TwoRowBlocksWithoutInterlace) {
    FillGrey(0, 2, 0, 4, 36);
    Tile(4, 2, 2, false, {0, 72});
    EXPECT_EQ(TileRows(0, 0, 2), "0101 1010");
}

TEST_F(TileStage, BlocksLeftAlone) {
    const struct {
        const char* what;
        int grey;
        int n;
        std::initializer_list<int> greys;
        bool tile;
    } cases[] = {
        {"tiles off", 36, 2, {0, 72}, false},
        {"block equals slot 0", 0, 2, {0, 72}, true},
        {"block equals a slot no pair mixes into", 109, 3, {0, 109, 255}, true},
        // 0 and 109 differ by more than the 16-colour span limit of 90.
        {"pair beyond the span limit", 54, 16, {0, 109}, true},
    };
    for (const auto& c : cases) {
        FillGrey(0, 4, 0, 4, c.grey);
        Tile(4, 4, c.n, true, c.greys, c.tile);
        EXPECT_EQ(TileRows(0, 0, 4), ".... .... .... ....") << c.what;
    }
}

TEST_F(TileStage, BusyBlockIsLeftAlone) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) FillGrey(y, y + 1, x, x + 1, (x + y) % 2 ? 200 : 0);
    }
    Tile(4, 4, 2, true, {0, 72});
    EXPECT_EQ(TileRows(0, 0, 4), ".... .... .... ....");
}

TEST_F(TileStage, PixelFarFromTheAverageKeepsItsOwnColour) {
    FillGrey(0, 4, 0, 4, 36);
    FillGrey(2, 3, 1, 2, 44);  // 8 above the rest, 7 above the block average of 36
    Tile(4, 4, 2, true, {0, 72});
    EXPECT_EQ(TileRows(0, 0, 4), "1010 0101 1.10 0101");
}

TEST_F(TileStage, EachPixelPairFindsItsOwnRatio) {
    // Black and white mix in steps of 16: the left pairs (101) take ratio 6,
    // the right pairs (107) ratio 7, each read at its own cells, and every
    // pixel lies within 4 of the block average of 104.
    FillGrey(0, 4, 0, 2, 101);
    FillGrey(0, 4, 2, 4, 107);
    Tile(4, 4, 2, true, {0, 255});
    EXPECT_EQ(TileRows(0, 0, 4), "0010 0101 0010 1001");
}

TEST_F(TileStage, LastBlockCountsTheBlackRowsBelowThePicture) {
    // A 6-line picture of 8: the second row of blocks takes in rows 6 and 7,
    // black, which halves its average to 4 and gives its lower rows ratio 0.
    FillGrey(0, 6, 0, 4, 8);
    Tile(4, 6, 2, true, {0, 36});
    EXPECT_EQ(TileRows(0, 0, 4), "0000 0101 0000 1010");
    EXPECT_EQ(TileRows(4, 0, 4), "0000 0101 0000 0000");
}
