// SCREEN 5 and SCREEN 7: the final assignment (carried error, pair order,
// tile orders), plane rows and previews of both interlace forms, the SCREEN 5
// interlace override, refusals and the screen files a batch writes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "batch/BatchRun.h"
#include "convert/palette/ColorAssignment.h"
#include "core/Messages.h"
#include "support/ConversionTest.h"
#include "support/QuietHost.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

bool SameRgb(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class Screen5And7 : public ConversionTest {
   protected:
    std::string Convert(int screen, const std::vector<uint8_t>& bmp) {
        m_options.mode = *ModeFromNumber(screen);
        return ConvertPicture(bmp);
    }
};

// Black and (72, 72, 72): values up to 36 are nearer black (ties to black).
class FinalAssignment : public ::testing::Test {
   protected:
    void SetUp() override {
        std::memset(m_display, 0, sizeof m_display);
        for (int c = 0; c < 3; ++c) m_display[1][c] = 72;
    }
    void SetPixel(int y, int x, int grey, int weight, int tile = 0) {
        m_grey[y][x] = grey;
        m_weight[y][x] = weight;
        m_tile[y][x] = tile;
    }
    // The assignment of the top-left w x h pixels (at most 2 x 2) in SCREEN 7.
    Conversion Assign(int w, int h, bool interlace) {
        Picture picture(w, h);
        std::vector<int> weights(static_cast<size_t>(w) * h);
        TilePlane tiles(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                picture.Set(y, x, m_grey[y][x], m_grey[y][x], m_grey[y][x]);
                weights[static_cast<size_t>(y) * w + x] = m_weight[y][x];
                tiles.At(y, x) = m_tile[y][x];
            }
        }
        Conversion result = StartConversion(ScreenMode::Screen7, interlace, picture);
        AssignPaletteColors({picture, weights, tiles, 2, interlace, m_display}, Engine(), result);
        return result;
    }
    DisplayPalette m_display;
    int m_grey[2][2] = {};
    int m_weight[2][2] = {};
    int m_tile[2][2] = {};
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
        int firstTile, secondTile;      // tile plane entries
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
        const Conversion result = Assign(2, 1, true);
        EXPECT_EQ(result.PlaneAt(0, 0), c.expected[0]) << c.what;
        EXPECT_EQ(result.PlaneAt(0, 1), c.expected[1]) << c.what;
    }
}

TEST_F(FinalAssignment, OddRowsStartFromTheRightPixel) {
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) SetPixel(y, x, 50, 254);
    }
    const Conversion result = Assign(2, 2, true);
    EXPECT_EQ(result.PlaneAt(0, 0), 1);
    EXPECT_EQ(result.PlaneAt(0, 1), 0);  // made up for column 0
    EXPECT_EQ(result.PlaneAt(1, 0), 0);  // made up for column 1
    EXPECT_EQ(result.PlaneAt(1, 1), 1);
}

TEST_F(FinalAssignment, WithoutInterlaceEachLineFillsTwoRows) {
    SetPixel(0, 0, 72, 0);
    SetPixel(1, 1, 72, 0);
    const Conversion result = Assign(2, 2, false);
    const uint8_t expected[4][2] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(result.PlaneAt(row, 0), expected[row][0]) << row;
        EXPECT_EQ(result.PlaneAt(row, 1), expected[row][1]) << row;
    }
}

TEST_F(Screen5And7, FlatDisplayColourIsOneColourWhateverTheOptions) {
    const struct {
        int midColor, tile, method, colors, black0;
    } cases[] = {{0, 0, 0, 16, 1}, {1, 0, 0, 16, 1}, {1, 1, 1, 16, 1}, {1, 1, 2, 4, 0}, {0, 1, 3, 2, 1}};
    for (int screen : {5, 7}) {
        for (const auto& c : cases) {
            m_options.midColor = c.midColor;
            m_options.tile = c.tile;
            m_options.method = static_cast<PaletteMethod>(c.method);
            m_options.colors = c.colors;
            m_options.color0Black = c.black0;
            ASSERT_EQ(Convert(screen, testbmp::FlatBmp(32, 16, {72, 72, 72})), "");
            const int colour = Plane(0, 0);
            EXPECT_EQ(Palette()[colour][0], 2);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 32; ++x) ASSERT_EQ(Plane(y, x), colour) << screen;
            }
        }
    }
}

TEST_F(Screen5And7, Screen5PreviewDoublesAndLeavesTheRestBlack) {
    m_options.colors = 5;
    ASSERT_EQ(Convert(5, testbmp::FlatBmp(128, 100, {255, 255, 255})), "");
    // Colour 0 black, white last: the white slot is the last of five.
    EXPECT_EQ(Palette()[4][0] + Palette()[4][1] + Palette()[4][2], 21);
    for (int slot = 5; slot < 16; ++slot) EXPECT_EQ(Palette()[slot][0] + Palette()[slot][1] + Palette()[slot][2], 0);
    EXPECT_EQ(Plane(99, 127), 4);
    EXPECT_EQ(Plane(99, 128), 0);
    EXPECT_EQ(m_result->planeRows, 100);
    EXPECT_TRUE(SameRgb(PreviewAt(199, 255), {255, 255, 255}));
    // The preview's picture area: every pixel doubled, nothing beside it.
    EXPECT_EQ(m_result->previewWidth, 256);
    EXPECT_EQ(m_result->previewHeight, 200);
}

TEST_F(Screen5And7, Screen5IgnoresAndKeepsTheInterlaceOption) {
    m_options.tile = true;
    m_options.colors = 2;
    ASSERT_EQ(Convert(5, HalfToneBmp()), "");
    const std::vector<uint8_t> plane = m_result->plane;
    const std::vector<uint8_t> preview = m_result->preview;
    // Four-row tiles: the checkerboard, one plane row a line.
    EXPECT_EQ(Plane(0, 12), 1);
    EXPECT_EQ(Plane(0, 13), 0);
    EXPECT_EQ(Plane(1, 12), 0);
    EXPECT_EQ(Plane(1, 13), 1);

    m_options.interlace = false;
    ASSERT_EQ(Convert(5, HalfToneBmp()), "");
    EXPECT_FALSE(m_result->interlace);
    EXPECT_EQ(m_result->plane, plane);
    EXPECT_EQ(m_result->preview, preview);

    EXPECT_EQ(Convert(5, testbmp::FlatBmp(260, 8, {0, 0, 0})), msg::kWidthOver256);
    m_options.interlace = true;
    EXPECT_EQ(Convert(5, testbmp::FlatBmp(4, 100, {0, 0, 0})), msg::kTooSmall);
}

TEST_F(Screen5And7, RefusalLeavesNoResult) {
    ASSERT_EQ(Convert(5, testbmp::FlatBmp(64, 32, {255, 255, 255})), "");
    EXPECT_EQ(Convert(5, testbmp::FlatBmp(256, 213, {255, 255, 255})), msg::kHeightOver212);
    EXPECT_FALSE(m_result);
}

TEST_F(Screen5And7, Screen7InterlacedLinesAreOneRowEach) {
    auto picture = testbmp::MakeBmp(512, 424, [](int, int y) { return y % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
    ASSERT_EQ(Convert(7, picture), "");
    EXPECT_TRUE(m_result->interlace);
    for (int row : {0, 1, 422, 423}) {
        EXPECT_EQ(Plane(row, 511), row % 2 ? 15 : 0) << row;
        EXPECT_TRUE(SameRgb(PreviewAt(row, 511), row % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0})) << row;
    }
}

TEST_F(Screen5And7, Screen7WithoutInterlaceDoublesEveryLine) {
    m_options.interlace = false;
    auto picture = testbmp::MakeBmp(256, 100, [](int, int y) { return y % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; });
    ASSERT_EQ(Convert(7, picture), "");
    EXPECT_FALSE(m_result->interlace);
    for (int row : {0, 1, 2, 3, 198, 199}) {
        const int colour = (row / 2) % 2 ? 15 : 0;
        EXPECT_EQ(Plane(row, 255), colour) << row;
        EXPECT_TRUE(SameRgb(PreviewAt(row, 255), colour ? Rgb{255, 255, 255} : Rgb{0, 0, 0})) << row;
    }
    EXPECT_EQ(Plane(3, 256), 0);
    EXPECT_EQ(m_result->planeRows, 200);
    EXPECT_EQ(m_result->previewHeight, 200);
}

TEST_F(Screen5And7, Screen7HeightLimitFollowsTheInterlaceOption) {
    m_options.interlace = false;
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(512, 213, {9, 9, 9})), msg::kHeightOver212);
    m_options.interlace = true;
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(512, 213, {9, 9, 9})), "");
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(512, 425, {9, 9, 9})), msg::kHeightOver424);
    EXPECT_EQ(Convert(7, testbmp::FlatBmp(516, 8, {9, 9, 9})), msg::kWidthOver512);
}

TEST_F(Screen5And7, Screen7TilesFollowTheInterlaceOption) {
    m_options.tile = true;
    m_options.colors = 2;
    const struct {
        bool interlace;
        uint8_t rows[4][2];  // plane columns 12 and 13 of rows 0..3
    } cases[] = {
        {true, {{1, 0}, {0, 1}, {1, 0}, {0, 1}}},   // 4 x 4 checkerboard, one row a line
        {false, {{0, 1}, {0, 1}, {1, 0}, {1, 0}}},  // 2 x 4 rows 0101 / 1010, each line twice
    };
    for (const auto& c : cases) {
        m_options.interlace = c.interlace;
        ASSERT_EQ(Convert(7, HalfToneBmp()), "");
        EXPECT_EQ(Palette()[1][0], 2);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(Plane(row, 12), c.rows[row][0]) << c.interlace << " row " << row;
            EXPECT_EQ(Plane(row, 13), c.rows[row][1]) << c.interlace << " row " << row;
        }
    }
}

TEST_F(Screen5And7, BatchWritesTheScreenFiles) {
    // Red on the left half, blue on the right: palette black, red, blue.
    testbmp::WriteFile(m_dir / "rb.bmp", testbmp::MakeBmp(64, 32, [](int x, int) {
                           return x < 32 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                       }));
    m_options.colors = 3;
    const struct {
        int screen;
        bool interlace;
        std::vector<std::string> files;
        size_t size;
        size_t testBitmapSize;  // the preview's picture area: 2w x 2h, w x h, w x 2h
        int paletteAt;          // data offset of the palette area
        int bytesPerLine;
    } cases[] = {
        {5, false, {"rb.S05"}, 30375, 54 + 128 * 64 * 3, 0x7680, 128},
        {7, true, {"rb.S70", "rb.S71"}, 64167, 54 + 64 * 32 * 3, 0xFA80, 256},
        {7, false, {"rb.S70"}, 64167, 54 + 64 * 64 * 3, 0xFA80, 256},
    };
    for (const auto& c : cases) {
        for (const char* old : {"rb.S05", "rb.S70", "rb.S71"}) std::filesystem::remove(m_dir / old);
        m_options.mode = *ModeFromNumber(c.screen);
        m_options.interlace = c.interlace;
        QuietHost host;
        host.options = m_options;
        host.testBitmap = true;
        BatchRun run(m_engine);
        EXPECT_EQ(run.Run({(m_dir / "rb.bmp").string()}, host), msg::kFinished);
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
