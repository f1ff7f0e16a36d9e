// SCREEN 8: nearest fixed colour, carried error within pairs, preview, refusals.
#include <gtest/gtest.h>

#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/Converters.h"
#include "image/Contrast.h"
#include "support/ConversionTest.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

class Screen8 : public ConversionTest {
   protected:
    void SetUp() override {
        ConversionTest::SetUp();
        g_nScreen = 8;
    }
    CString Convert(const std::vector<uint8_t>& bmp) { return ConvertPicture(bmp); }
};

}  // namespace

TEST_F(Screen8, FlatPicturesMapToTheirByte) {
    const struct {
        Rgb colour;
        int midColor;
        uint8_t evenRow[2], oddRow[2];
    } cases[] = {
        {{255, 255, 255}, 0, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{255, 255, 255}, 1, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{0, 0, 0}, 1, {0x00, 0x00}, {0x00, 0x00}},
        {{128, 128, 128}, 0, {0x92, 0x92}, {0x92, 0x92}},
        // The second pixel of each pair takes -17 x 254 / 256 = -16 and aims at 112.
        {{128, 128, 128}, 1, {0x92, 0x6E}, {0x6E, 0x92}},
        // Half-way between two red levels: the lower byte wins the tie.
        {{54, 0, 0}, 0, {0x04, 0x04}, {0x04, 0x04}},
    };
    for (const auto& c : cases) {
        g_bMidColor = c.midColor;
        ASSERT_EQ(Convert(testbmp::FlatBmp(16, 8, c.colour)), "");
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(g_indexPlane[x], c.evenRow[x & 1]) << x;
            EXPECT_EQ(g_indexPlane[256 + x], c.oddRow[x & 1]) << x;
        }
        EXPECT_EQ(g_indexPlane[16], 0);  // beyond the picture
    }
}

TEST_F(Screen8, TallPictureFillsThePlaneButOnly212LinesOfThePreview) {
    ASSERT_EQ(Convert(testbmp::FlatBmp(256, 256, {255, 255, 255})), "");
    EXPECT_EQ(g_indexPlane[256 * 256 - 1], 0xFF);
    EXPECT_EQ(g_previewBmp[kPreviewBytes - 1], 255);  // preview row 423 is line 211
    EXPECT_EQ(g_previewBmp[0], 255);
}

TEST_F(Screen8, PreviewDoublesEachPixelAtTheTopLeft) {
    ASSERT_EQ(Convert(testbmp::MakeBmp(8, 8,
                                       [](int x, int y) {
                                           return x == 1 && y == 0 ? Rgb{255, 0, 0} : Rgb{0, 0, 0};
                                       })),
              "");
    EXPECT_EQ(g_indexPlane[1], 0x1C);
    for (int row : {0, 1})
        for (int col : {2, 3}) {
            const uint8_t* px = g_previewBmp + row * kPreviewRowBytes + col * 3;
            EXPECT_EQ(px[0], 0);
            EXPECT_EQ(px[2], 255);  // red is the third byte
        }
    EXPECT_EQ(g_previewBmp[4 * 3 + 2], 0);
    EXPECT_EQ(g_previewBmp[16 * kPreviewRowBytes + 2 * 3 + 2], 0);  // below the picture
}

TEST_F(Screen8, RefusalLeavesClearedResults) {
    ASSERT_EQ(Convert(testbmp::FlatBmp(16, 8, {255, 255, 255})), "");
    WorkAlloc(0);
    std::vector<uint8_t> longer = testbmp::FlatBmp(16, 8, {255, 255, 255});
    longer.push_back(0);
    EXPECT_EQ(Convert(longer), msg::kBadFormat);
    EXPECT_EQ(g_indexPlane[0], 0);
    EXPECT_EQ(g_previewBmp[0], 0);
    EXPECT_EQ(g_outBmp[0], 0);
}

namespace {

// The plain mapping: a scan of all 256 colours for every pixel of every pair.
int PlainNearest(int r, int g, int b) {
    static const int kBlue[4] = {0, 72, 145, 255};
    int best = 2147483647, bestColor = 0;
    for (int c = 0; c < 256; ++c) {
        const int er = ((c >> 2) & 7) * 255 / 7, eg = (c >> 5) * 255 / 7, eb = kBlue[c & 3];
        const int d = (r - er) * (r - er) + (g - eg) * (g - eg) + (b - eb) * (b - eb);
        if (d < best) best = d, bestColor = c;
    }
    return bestColor;
}

std::vector<uint8_t> PlainScreen8(int w, int h) {
    static const int kBlue[4] = {0, 72, 145, 255};
    std::vector<uint8_t> plane(256 * 256, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 2) {
            const int a = x + (y & 1), b = x + 1 - (y & 1);
            const int* pa = g_rgbImage[y][a];
            const int* pb = g_rgbImage[y][b];
            const int ca = PlainNearest(pa[0], pa[1], pa[2]);
            const int wa = g_carryWeight[y][a];
            const int er = pa[0] - ((ca >> 2) & 7) * 255 / 7, eg = pa[1] - (ca >> 5) * 255 / 7,
                      eb = pa[2] - kBlue[ca & 3];
            plane[256 * y + a] = static_cast<uint8_t>(ca);
            plane[256 * y + b] =
                static_cast<uint8_t>(PlainNearest(pb[0] + er * wa / 256, pb[1] + eg * wa / 256, pb[2] + eb * wa / 256));
        }
    return plane;
}

}  // namespace

TEST_F(Screen8, EqualsThePlainScanOfAllColoursOnRandomPictures) {
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 6; ++round) {
        const int w = 8 + 4 * static_cast<int>(next() % 63), h = 8 + static_cast<int>(next() % 249);
        g_bMidColor = round & 1;
        const bool noisy = round >= 2;
        ASSERT_EQ(Convert(testbmp::MakeBmp(w, h,
                                           [&](int x, int y) {
                                               if (noisy)
                                                   return Rgb{int(next() % 256), int(next() % 256), int(next() % 256)};
                                               return Rgb{(x * 7) % 256, (y * 5) % 256, (x + y) % 256};
                                           })),
                  "");
        const std::vector<uint8_t> plain = PlainScreen8(w, h);
        ASSERT_EQ(std::vector<uint8_t>(g_indexPlane, g_indexPlane + 256 * 256), plain) << w << "x" << h;
        WorkAlloc(0);
    }
}
