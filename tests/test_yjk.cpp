// SCREEN 10 and 12: YJK bytes of flat colours, even luminances, tall
// pictures, the preview read back from the bytes, refusals, and a file made
// end to end by pixmill-cli.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Messages.h"
#include "support/ConversionTest.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

class Yjk : public ConversionTest {
   protected:
    std::string Convert(int screen, int midColor, const std::vector<uint8_t>& bmp) {
        m_options.mode = *ModeFromNumber(screen);
        m_options.midColor = midColor;
        return ConvertPicture(bmp);
    }
};

struct FlatCase {
    const char* name;
    Rgb colour;
    int screen;
    int midColor;
    uint8_t evenRow[4], oddRow[4];
};

// Every group of a one-colour picture gets the same four bytes (per row parity).
const FlatCase kFlatCases[] = {
    // J = K = 0 at candidate 36 is the first exact black.
    {"black", {0, 0, 0}, 12, 0, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
    {"black", {0, 0, 0}, 10, 0, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
    {"black", {0, 0, 0}, 12, 1, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
    {"black", {0, 0, 0}, 10, 1, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
    {"white", {255, 255, 255}, 12, 0, {0xF8, 0xF8, 0xF8, 0xF8}, {0xF8, 0xF8, 0xF8, 0xF8}},
    {"white", {255, 255, 255}, 12, 1, {0xF8, 0xF8, 0xF8, 0xF8}, {0xF8, 0xF8, 0xF8, 0xF8}},
    // No exact white with J = K = 0 at luminance 30; J = K = 8 is the first that reaches it.
    {"white", {255, 255, 255}, 10, 0, {0xF0, 0xF1, 0xF0, 0xF1}, {0xF0, 0xF1, 0xF0, 0xF1}},
    {"white", {255, 255, 255}, 10, 1, {0xF0, 0xF1, 0xF0, 0xF1}, {0xF0, 0xF1, 0xF0, 0xF1}},
    // Y = 8, J = 24, K = -8: the luminance search lands on entry 8 though entry 7 is exact too.
    {"red", {255, 0, 0}, 12, 0, {0x40, 0x47, 0x40, 0x43}, {0x40, 0x47, 0x40, 0x43}},
    {"red", {255, 0, 0}, 10, 0, {0x40, 0x47, 0x40, 0x43}, {0x40, 0x47, 0x40, 0x43}},
    {"blue", {0, 0, 255}, 12, 0, {0xF8, 0xFC, 0xF8, 0xFC}, {0xF8, 0xFC, 0xF8, 0xFC}},
    {"blue", {0, 0, 255}, 10, 0, {0xF0, 0xF4, 0xF0, 0xF4}, {0xF0, 0xF4, 0xF0, 0xF4}},
    // Rescaled 124: Y = 14, J = 2, K = 1.
    {"grey", {128, 128, 128}, 12, 0, {0x71, 0x70, 0x72, 0x70}, {0x71, 0x70, 0x72, 0x70}},
    {"grey", {128, 128, 128}, 10, 0, {0x71, 0x70, 0x72, 0x70}, {0x71, 0x70, 0x72, 0x70}},
    // J = K = 2; the second pixel of each pair takes the carried error and drops to 13,
    // and on odd rows the pair runs right to left.
    {"grey", {128, 128, 128}, 12, 1, {0x72, 0x68, 0x72, 0x68}, {0x6A, 0x70, 0x6A, 0x70}},
    {"grey", {128, 128, 128}, 10, 1, {0x71, 0x70, 0x72, 0x70}, {0x71, 0x70, 0x72, 0x70}},
};

}  // namespace

TEST_F(Yjk, FlatColoursGiveTheirGroupBytes) {
    for (const FlatCase& c : kFlatCases) {
        SCOPED_TRACE(std::string(c.name) + " screen " + std::to_string(c.screen) + " mid " +
                     std::to_string(c.midColor));
        ASSERT_EQ(Convert(c.screen, c.midColor, testbmp::FlatBmp(16, 8, c.colour)), "");
        for (int y = 0; y < 8; ++y) {
            const uint8_t* want = y & 1 ? c.oddRow : c.evenRow;
            for (int x = 0; x < 16; ++x) ASSERT_EQ(Plane(y, x), want[x & 3]) << "row " << y << " x " << x;
            EXPECT_EQ(Plane(y, 16), 0) << "right of the picture";
        }
        EXPECT_EQ(m_result->planeRows, 8) << "below the picture";
    }
}

TEST_F(Yjk, Screen10LuminancesAreAlwaysEven) {
    for (int midColor : {0, 1}) {
        ASSERT_EQ(Convert(10, midColor, testbmp::PhotoLikeBmp(64, 24, 7)), "");
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(Plane(y, x) & 8, 0) << y << "," << x;
    }
}

TEST_F(Yjk, PreviewIsReadBackFromTheBytes) {
    // Grey: Y = 14, J = 2, K = 1 gives 5-bit red 16, green 15, blue (70 - 4 - 1 + 2) / 4 = 16.
    ASSERT_EQ(Convert(12, 0, testbmp::FlatBmp(16, 8, {128, 128, 128})), "");
    for (int row : {0, 1, 15})
        for (int column : {0, 1, 31}) {
            const Rgb px = PreviewAt(row, column);
            EXPECT_EQ(px.r, 131);
            EXPECT_EQ(px.g, 123);
            EXPECT_EQ(px.b, 131);
        }
    EXPECT_EQ(m_result->previewWidth, 32) << "the picture's area";
    EXPECT_EQ(m_result->previewHeight, 16) << "the picture's area";

    // Blue: J = K = -32 clamps red and green to 0 and blue to 31.
    ASSERT_EQ(Convert(12, 0, testbmp::FlatBmp(16, 8, {0, 0, 255})), "");
    const Rgb blue = PreviewAt(3, 5);
    EXPECT_EQ(blue.r, 0);
    EXPECT_EQ(blue.g, 0);
    EXPECT_EQ(blue.b, 255);

    // One white pixel on black (exact with J = K = 0) shows as a 2 x 2 block at twice its position.
    ASSERT_EQ(Convert(12, 0,
                      testbmp::MakeBmp(8, 8,
                                       [](int x, int y) {
                                           return x == 2 && y == 1 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
                                       })),
              "");
    for (int row : {2, 3})
        for (int column : {4, 5}) EXPECT_EQ(PreviewAt(row, column).r, 255) << row << "," << column;
    EXPECT_EQ(PreviewAt(2, 3).r, 0);
    EXPECT_EQ(PreviewAt(1, 4).r, 0);
    EXPECT_EQ(PreviewAt(4, 4).r, 0);
}

TEST_F(Yjk, TallPictureFillsAll256RowsButOnly212PreviewLines) {
    ASSERT_EQ(Convert(12, 0, testbmp::FlatBmp(16, 256, {255, 255, 255})), "");
    EXPECT_EQ(Plane(0, 0), 0xF8);
    EXPECT_EQ(Plane(255, 15), 0xF8);
    EXPECT_EQ(m_result->planeRows, 256);
    EXPECT_EQ(PreviewAt(423, 31).r, 255);  // line 211
    EXPECT_EQ(m_result->previewHeight, 424);
    EXPECT_EQ(m_result->previewWidth, 32);
}

TEST_F(Yjk, RefusalsAndAcceptedExtraBytes) {
    std::vector<uint8_t> extra = testbmp::FlatBmp(16, 8, {255, 255, 255});
    extra.push_back(0);
    extra.push_back(0);
    EXPECT_EQ(Convert(12, 0, extra), "");

    const struct {
        const char* name;
        std::vector<uint8_t> bmp;
        const char* message;
    } refusals[] = {
        {"32 bits",
         testbmp::MakeBmp(
             16, 8,
             [](int, int) {
                 return Rgb{9, 9, 9};
             },
             32),
         msg::kBadFormat},
        {"compressed",
         testbmp::MakeBmp(
             16, 8,
             [](int, int) {
                 return Rgb{9, 9, 9};
             },
             24, 1),
         msg::kBadFormat},
        {"257 lines", testbmp::FlatBmp(16, 257, {9, 9, 9}), msg::kHeightOver256},
        {"260 wide", testbmp::FlatBmp(260, 8, {9, 9, 9}), msg::kWidthOver256},
        {"4 wide", testbmp::FlatBmp(4, 100, {9, 9, 9}), msg::kTooSmall},
    };
    for (const auto& r : refusals) {
        ASSERT_EQ(Convert(12, 0, testbmp::FlatBmp(16, 8, {255, 255, 255})), "");
        EXPECT_EQ(Convert(10, 0, r.bmp), r.message) << r.name;
        EXPECT_FALSE(m_result) << r.name;
    }
}

TEST(YjkFile, CommandLineWritesTheScreenFile) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / "grey.bmp", testbmp::FlatBmp(16, 8, {128, 128, 128}));
    const std::string command = std::string(PIXMILL_CLI_PATH) + " -s 12 --mid-color --test-bmp '" +
                                (dir / "grey.bmp").string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> file = testbmp::ReadFile(dir / "grey.S12");
    ASSERT_EQ(file.size(), 7u + 256 * 8);
    const uint8_t header[7] = {0xFE, 0x00, 0x00, 0xFF, 0x07, 0x00, 0x00};  // 0..0x7FF, 8 lines
    for (int i = 0; i < 7; ++i) EXPECT_EQ(file[i], header[i]) << i;
    const uint8_t even[4] = {0x72, 0x68, 0x72, 0x68}, odd[4] = {0x6A, 0x70, 0x6A, 0x70};
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(file[7 + x], even[x & 3]) << x;
        EXPECT_EQ(file[7 + 256 + x], odd[x & 3]) << x;
        EXPECT_EQ(file[7 + 256 * 7 + x], odd[x & 3]) << x;
    }
    EXPECT_EQ(file[7 + 16], 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "TEST_grey.bmp"), 54u + 32 * 16 * 3);
}
