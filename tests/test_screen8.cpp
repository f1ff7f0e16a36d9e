// SCREEN 8: nearest fixed colour, carried error within pairs, preview, refusals.
#include <gtest/gtest.h>

#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/Converters.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

class Screen8 : public ::testing::Test {
protected:
    void SetUp() override {
        ResetOptions();
        g_nScreen = 8;
    }
    void TearDown() override {
        WorkAlloc(0);
        ResetOptions();
    }
    CString Convert(const std::vector<uint8_t>& bmp) {
        testbmp::WriteFile(m_dir / "pic.bmp", bmp);
        g_fileNames[0] = (m_dir / "pic.bmp").string();
        return ConvertS08(0);
    }
    testbmp::ScratchDir m_dir;
};

}  // namespace

TEST_F(Screen8, FlatPicturesMapToTheirByte) {
    const struct {
        Rgb colour;
        int midColor;
        uint8_t evenRow[2], oddRow[2];
    } cases[] = {
        {{255, 255, 255}, 0, {0xFF, 0xFF}, {0xFF, 0xFF}}, {{255, 255, 255}, 1, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{0, 0, 0}, 1, {0x00, 0x00}, {0x00, 0x00}},       {{128, 128, 128}, 0, {0x92, 0x92}, {0x92, 0x92}},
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
    ASSERT_EQ(Convert(testbmp::MakeBmp(8, 8, [](int x, int y) { return x == 1 && y == 0 ? Rgb{255, 0, 0} : Rgb{0, 0, 0}; })),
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
