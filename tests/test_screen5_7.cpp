// SCREEN 5 and SCREEN 7: the final assignment (carried error, pair order,
// tile orders), plane rows and previews of both interlace forms, the SCREEN 5
// interlace override, refusals and the screen files a batch writes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "batch/BatchRun.h"
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/ColorAssignment.h"
#include "convert/Converters.h"
#include "convert/TileStage.h"
#include "image/Contrast.h"
#include "support/ConversionTest.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

// Preview pixel (row, column) as red, green, blue.
Rgb PreviewAt(int row, int column) {
    const uint8_t* at = g_previewBmp + row * kPreviewRowBytes + column * 3;
    return {at[2], at[1], at[0]};
}

bool SameRgb(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class Screen5And7 : public ConversionTest {
   protected:
    CString Convert(int screen, const std::vector<uint8_t>& bmp) {
        g_nScreen = screen;
        return ConvertPicture(bmp);
    }
};

// Black and (72, 72, 72): values up to 36 are nearer black (ties to black).
class FinalAssignment : public ::testing::Test {
   protected:
    void SetUp() override {
        std::memset(m_display, 0, sizeof m_display);
        for (int c = 0; c < 3; ++c) m_display[1][c] = 72;
        std::memset(g_rgbImage, 0, sizeof g_rgbImage);
        std::memset(g_indexPlane, 0, sizeof g_indexPlane);
        std::memset(g_tilePlane, 0, sizeof g_tilePlane);
        std::memset(g_carryWeight, 0, sizeof g_carryWeight);
    }
    void SetPixel(int y, int x, int grey, int weight, int tile = 0) {
        for (int c = 0; c < 3; ++c) g_rgbImage[y][x][c] = grey;
        g_carryWeight[y][x] = weight;
        g_tilePlane[y][x] = tile;
    }
    DisplayPalette m_display;
};

// A picture made of greys 72 (columns 0..11) and 36 (columns 12..15): the
// palette becomes black and grey 72, and with tiles the 36 area shows as a
// half-and-half pattern of the two.
std::vector<uint8_t> HalfToneBmp() {
    return testbmp::MakeBmp(16, 8, [](int x, int) { return x < 12 ? Rgb{72, 72, 72} : Rgb{36, 36, 36}; });
}

}  // namespace

TEST_F(FinalAssignment, CarriedErrorWithinAPair) {
    const struct {
        const char* what;
        int first, second;              // grey values
        int firstWeight, secondWeight;  // carry weights
        int firstTile, secondTile;      // g_tilePlane entries
        int expected[2];
    } cases[] = {
        {"no carry: both nearest", 50, 40, 0, 0, 0, 0, {1, 1}},
        // 50 takes 72; -22 x 254 / 256 = -21 brings 40 to 19.
        {"the second pixel's weight carries", 50, 40, 0, 254, 0, 0, {1, 0}},
        {"the first pixel's weight does not", 50, 40, 254, 0, 0, 0, {1, 1}},
        // 58 - 21 = 37 is nearer 72; rounding -21.8 down would give 36 and black.
        {"a negative share truncates toward zero", 50, 58, 0, 254, 0, 0, {1, 1}},
        // The tile's black replaces 72 but the error stays that of 72.
        {"a tile order keeps the carried error", 50, 40, 0, 254, kTileOrder + 0, 0, {0, 0}},
        {"a tile order on the second pixel", 50, 40, 0, 254, 0, kTileOrder + 1, {1, 1}},
    };
    for (const auto& c : cases) {
        SetPixel(0, 0, c.first, c.firstWeight, c.firstTile);
        SetPixel(0, 1, c.second, c.secondWeight, c.secondTile);
        AssignPaletteColors(2, 1, 2, true, m_display);
        EXPECT_EQ(g_indexPlane[0], c.expected[0]) << c.what;
        EXPECT_EQ(g_indexPlane[1], c.expected[1]) << c.what;
    }
}

TEST_F(FinalAssignment, OddRowsStartFromTheRightPixel) {
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) SetPixel(y, x, 50, 254);
    }
    AssignPaletteColors(2, 2, 2, true, m_display);
    EXPECT_EQ(g_indexPlane[0], 1);
    EXPECT_EQ(g_indexPlane[1], 0);          // made up for column 0
    EXPECT_EQ(g_indexPlane[kWorkCols], 0);  // made up for column 1
    EXPECT_EQ(g_indexPlane[kWorkCols + 1], 1);
}

TEST_F(FinalAssignment, WithoutInterlaceEachLineFillsTwoRows) {
    SetPixel(0, 0, 72, 0);
    SetPixel(1, 1, 72, 0);
    AssignPaletteColors(2, 2, 2, false, m_display);
    const uint8_t expected[4][2] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(g_indexPlane[kWorkCols * row], expected[row][0]) << row;
        EXPECT_EQ(g_indexPlane[kWorkCols * row + 1], expected[row][1]) << row;
    }
}

TEST_F(Screen5And7, FlatDisplayColourIsOneColourWhateverTheOptions) {
    const struct {
        int midColor, tile, method, colors, black0;
    } cases[] = {{0, 0, 0, 16, 1}, {1, 0, 0, 16, 1}, {1, 1, 1, 16, 1}, {1, 1, 2, 4, 0}, {0, 1, 3, 2, 1}};
    for (int screen : {5, 7}) {
        for (const auto& c : cases) {
            g_bMidColor = c.midColor;
            g_bTile = c.tile;
            g_nPaletteMethod = c.method;
            g_nColors = c.colors;
            g_bColor0Black = c.black0;
            ASSERT_EQ(Convert(screen, testbmp::FlatBmp(32, 16, {72, 72, 72})), "");
            const int colour = g_indexPlane[0];
            EXPECT_EQ(g_palette[colour][0], 2);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 32; ++x) ASSERT_EQ(g_indexPlane[kWorkCols * y + x], colour) << screen;
            }
        }
    }
}

TEST_F(Screen5And7, Screen5PreviewDoublesAndLeavesTheRestBlack) {
    g_nColors = 5;
    ASSERT_EQ(Convert(5, testbmp::FlatBmp(128, 100, {255, 255, 255})), "");
    // Colour 0 black, white last: the white slot is the last of five.
    EXPECT_EQ(g_palette[4][0] + g_palette[4][1] + g_palette[4][2], 21);
    for (int slot = 5; slot < 16; ++slot) EXPECT_EQ(g_palette[slot][0] + g_palette[slot][1] + g_palette[slot][2], 0);
    EXPECT_EQ(g_indexPlane[kWorkCols * 99 + 127], 4);
    EXPECT_EQ(g_indexPlane[kWorkCols * 99 + 128], 0);
    EXPECT_EQ(g_indexPlane[kWorkCols * 100], 0);
    EXPECT_TRUE(SameRgb(PreviewAt(199, 255), {255, 255, 255}));
    EXPECT_TRUE(SameRgb(PreviewAt(199, 256), {0, 0, 0}));
    EXPECT_TRUE(SameRgb(PreviewAt(200, 0), {0, 0, 0}));
}

TEST_F(Screen5And7, Screen5IgnoresAndKeepsTheInterlaceOption) {
    g_bTile = 1;
    g_nColors = 2;
    ASSERT_EQ(Convert(5, HalfToneBmp()), "");
    std::vector<uint8_t> plane(g_indexPlane, g_indexPlane + kIndexPlaneBytes);
    std::vector<uint8_t> preview(g_previewBmp, g_previewBmp + kPreviewBytes);
    // Four-row tiles: the checkerboard, one plane row a line.
    EXPECT_EQ(plane[12], 1);
    EXPECT_EQ(plane[13], 0);
    EXPECT_EQ(plane[kWorkCols + 12], 0);
    EXPECT_EQ(plane[kWorkCols + 13], 1);

    g_bInterlace = 0;
    ASSERT_EQ(Convert(5, HalfToneBmp()), "");
    EXPECT_EQ(g_bInterlace, 0);
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), g_indexPlane));
    EXPECT_TRUE(std::equal(preview.begin(), preview.end(), g_previewBmp));

    EXPECT_EQ(Convert(5, testbmp::FlatBmp(260, 8, {0, 0, 0})), msg::kWidthOver256);
    EXPECT_EQ(g_bInterlace, 0);
    g_bInterlace = 1;
    EXPECT_EQ(Convert(5, testbmp::FlatBmp(4, 100, {0, 0, 0})), msg::kTooSmall);
    EXPECT_EQ(g_bInterlace, 1);
}

TEST_F(Screen5And7, RefusalLeavesClearedResults) {
    ASSERT_EQ(Convert(5, testbmp::FlatBmp(64, 32, {255, 255, 255})), "");
    EXPECT_EQ(Convert(5, testbmp::FlatBmp(256, 213, {255, 255, 255})), msg::kHeightOver212);
    EXPECT_EQ(std::count(g_indexPlane, g_indexPlane + kIndexPlaneBytes, 0), kIndexPlaneBytes);
    EXPECT_EQ(std::count(g_previewBmp, g_previewBmp + kPreviewBytes, 0), kPreviewBytes);
}

TEST_F(Screen5And7, Screen7InterlacedLinesAreOneRowEach) {
    auto picture = testbmp::MakeBmp(512, 424, [](int, int y) { return y % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
    ASSERT_EQ(Convert(7, picture), "");
    EXPECT_EQ(g_bInterlace, 1);
    for (int row : {0, 1, 422, 423}) {
        EXPECT_EQ(g_indexPlane[kWorkCols * row + 511], row % 2 ? 15 : 0) << row;
        EXPECT_TRUE(SameRgb(PreviewAt(row, 511), row % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0})) << row;
    }
}

TEST_F(Screen5And7, Screen7WithoutInterlaceDoublesEveryLine) {
    g_bInterlace = 0;
    auto picture = testbmp::MakeBmp(256, 100, [](int, int y) { return y % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
    ASSERT_EQ(Convert(7, picture), "");
    EXPECT_EQ(g_bInterlace, 0);
    for (int row : {0, 1, 2, 3, 198, 199}) {
        const int colour = (row / 2) % 2 ? 15 : 0;
        EXPECT_EQ(g_indexPlane[kWorkCols * row + 255], colour) << row;
        EXPECT_TRUE(SameRgb(PreviewAt(row, 255), colour ? Rgb{255, 255, 255} : Rgb{0, 0, 0})) << row;
    }
    EXPECT_EQ(g_indexPlane[kWorkCols * 3 + 256], 0);
    EXPECT_EQ(g_indexPlane[kWorkCols * 200 + 1], 0);
    EXPECT_TRUE(SameRgb(PreviewAt(200, 1), {0, 0, 0}));
}

TEST_F(Screen5And7, Screen7HeightLimitFollowsTheInterlaceOption) {
    g_bInterlace = 0;
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(512, 213, {9, 9, 9})), msg::kHeightOver212);
    EXPECT_EQ(g_bInterlace, 0);
    g_bInterlace = 1;
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(512, 213, {9, 9, 9})), "");
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(512, 425, {9, 9, 9})), msg::kHeightOver424);
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(516, 8, {9, 9, 9})), msg::kWidthOver512);
}

TEST_F(Screen5And7, Screen7TilesFollowTheInterlaceOption) {
    g_bTile = 1;
    g_nColors = 2;
    const struct {
        int interlace;
        uint8_t rows[4][2];  // plane columns 12 and 13 of rows 0..3
    } cases[] = {
        {1, {{1, 0}, {0, 1}, {1, 0}, {0, 1}}},  // 4 x 4 checkerboard, one row a line
        {0, {{0, 1}, {0, 1}, {1, 0}, {1, 0}}},  // 2 x 4 rows 0101 / 1010, each line twice
    };
    for (const auto& c : cases) {
        g_bInterlace = c.interlace;
        ASSERT_EQ(Convert(7, HalfToneBmp()), "");
        EXPECT_EQ(g_palette[1][0], 2);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(g_indexPlane[kWorkCols * row + 12], c.rows[row][0]) << c.interlace << " row " << row;
            EXPECT_EQ(g_indexPlane[kWorkCols * row + 13], c.rows[row][1]) << c.interlace << " row " << row;
        }
    }
}

namespace {

class QuietHost : public CBatchHost {
   public:
    void DrawPreview() override {}
    bool IsNoTestBitmapChecked() override { return false; }
    void PumpWaitingMessages() override {}
    void ShowRunMessage(const CString& text) override { message = text.Str(); }
    std::string message;
};

}  // namespace

TEST_F(Screen5And7, BatchWritesTheScreenFiles) {
    // Red on the left half, blue on the right: palette black, red, blue.
    testbmp::WriteFile(m_dir / "rb.bmp", testbmp::MakeBmp(64, 32, [](int x, int) {
                           return x < 32 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                       }));
    g_fileNames[0] = (m_dir / "rb.bmp").string();
    g_nFiles = 1;
    g_nColors = 3;
    const struct {
        int screen, interlace;
        std::vector<std::string> files;
        size_t size;
        size_t testBitmapSize;  // the preview's picture area: 2w x 2h, w x h, w x 2h
        int paletteAt;          // data offset of the palette area
        int bytesPerLine;
    } cases[] = {
        {5, 0, {"rb.S05"}, 30375, 54 + 128 * 64 * 3, 0x7680, 128},
        {7, 1, {"rb.S70", "rb.S71"}, 64167, 54 + 64 * 32 * 3, 0xFA80, 256},
        {7, 0, {"rb.S70"}, 64167, 54 + 64 * 64 * 3, 0xFA80, 256},
    };
    for (const auto& c : cases) {
        for (const char* old : {"rb.S05", "rb.S70", "rb.S71"}) std::filesystem::remove(m_dir / old);
        g_nScreen = c.screen;
        g_bInterlace = c.interlace;
        QuietHost host;
        EXPECT_EQ(RunBatch(host).Str(), msg::kFinished);
        EXPECT_EQ(std::filesystem::exists(m_dir / "rb.S71"), c.files.size() == 2);
        EXPECT_EQ(std::filesystem::file_size(m_dir / "TEST_rb.bmp"), c.testBitmapSize);
        for (const std::string& name : c.files) {
            const std::vector<uint8_t> file = testbmp::ReadFile(m_dir / name);
            ASSERT_EQ(file.size(), c.size) << name;
            EXPECT_EQ(file[0], 0xFE);
            const uint8_t* data = file.data() + 7;
            const uint8_t palette[6] = {0x00, 0x00, 0x70, 0x00, 0x07, 0x00};
            EXPECT_EQ(std::memcmp(data + c.paletteAt, palette, 6), 0) << name;
            EXPECT_EQ(data[c.paletteAt + 6], 0);
            // Two pixels a byte: red (1) then blue (2) from column 32 on.
            for (int line : {0, 15}) {
                EXPECT_EQ(data[c.bytesPerLine * line + 15], 0x11) << name;
                EXPECT_EQ(data[c.bytesPerLine * line + 16], 0x22) << name;
                EXPECT_EQ(data[c.bytesPerLine * line + 32], 0x00) << name;
            }
        }
    }
}
