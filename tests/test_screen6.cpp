// SCREEN 6: the mixed-colour candidate list, the palette search with its
// active slots, white last and force white, the colour count of its own,
// plane rows of both interlace forms and the files a batch writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "batch/BatchRun.h"
#include "core/Messages.h"
#include "support/ConversionTest.h"
#include "support/PaletteWeights.h"
#include "support/QuietHost.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

constexpr int kRed = MakeCode(7, 0, 0);
constexpr int kBlue = MakeCode(0, 0, 7);

class MixedSearch : public ::testing::Test, public PaletteFixture {};

class Screen6 : public ConversionTest {
   protected:
    void SetUp() override { m_options.mode = ScreenMode::Screen6; }
    std::string Convert(const std::vector<uint8_t>& bmp) { return ConvertPicture(bmp); }
    // The plane has rows rows; every byte of the w x rows area is below n,
    // every other byte 0.
    bool PlaneHolds(int w, int rows, int n) {
        if (m_result->planeRows != rows) return false;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < m_result->planeStride; ++column) {
                const int value = Plane(row, column);
                if (column < w ? value >= n : value != 0) return false;
            }
        }
        return true;
    }
};

std::vector<uint8_t> DarkGradientBmp(int w, int h) {
    return testbmp::MakeBmp(w, h, [](int x, int y) { return Rgb{x * 2, y, 40}; });
}

}  // namespace

TEST(MixCandidates, TruncatedMixesOfEveryActivePair) {
    PaletteLevels palette{};
    SetPaletteSlotCode(palette, 1, kWhiteCode);
    SetPaletteSlotCode(palette, 2, kRed);
    int candidates[kMaxMixCandidates];
    const auto grey = [](int level) { return MakeCode(level, level, level); };

    bool active[16] = {true, true};
    int count = BuildMixCandidates(palette, 3, active, candidates);
    EXPECT_EQ(std::vector<int>(candidates, candidates + count), (std::vector<int>{0, 511, grey(3), grey(1), grey(5)}));

    active[2] = true;
    count = BuildMixCandidates(palette, 3, active, candidates);
    EXPECT_EQ(count, 12);
    // After the three slots: halves of (0, 1), (0, 2), (1, 2).
    EXPECT_EQ(candidates[3], grey(3));
    EXPECT_EQ(candidates[4], MakeCode(3, 0, 0));
    EXPECT_EQ(candidates[5], MakeCode(7, 3, 3));
    EXPECT_EQ(candidates[11], MakeCode(7, 1, 1));  // (7 + 3 x 7) >> 2, (7 + 0) >> 2
}

TEST_F(MixedSearch, FirstPassJudgesOnlyTheActiveSlots) {
    // As with the plain search: slot 0 alone settles near the heavy black,
    // slot 1 takes the red, slot 0 then moves onto black.
    SetWeights({{0, 1000}, {kRed, 10}});
    CreateMixedPalette(2, false, false);
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, kRed}));
}

TEST_F(MixedSearch, MixesServeColoursBetweenSlots) {
    // Black and white show grey 3 as their half; the plain search would need
    // a third slot for it.
    SetWeights({{kWhiteCode, 100}, {MakeCode(3, 3, 3), 100}});
    CreateMixedPalette(2, true, false);
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, kWhiteCode}));
}

TEST_F(MixedSearch, ChosenWhiteEndsInTheLastSlot) {
    SetWeights({{kWhiteCode, 1000}, {kRed, 10}, {kBlue, 10}});
    CreateMixedPalette(4, true, false);
    const std::vector<int> codes = PaletteCodes(4);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[3], kWhiteCode);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kWhiteCode), 1);
}

TEST_F(MixedSearch, ForceWhiteTakesTheFirstSearchedSlot) {
    const struct {
        int n;
        bool black0;
        std::vector<int> expected;  // slots after the forced search, the searched ones sorted
        int sortedFrom;
    } cases[] = {
        {2, true, {0, kWhiteCode}, 2},               // nothing left to search
        {3, false, {kWhiteCode, kBlue, kRed}, 1},    // white stays in slot 0
        {4, true, {0, kBlue, kRed, kWhiteCode}, 1},  // white moved last
    };
    for (const auto& c : cases) {
        SetWeights({{kRed, 100}, {kBlue, 100}});
        CreateMixedPalette(c.n, c.black0, true);
        std::vector<int> codes = PaletteCodes(c.n);
        if (c.n == 4) std::sort(codes.begin() + 1, codes.begin() + 3);
        if (c.n == 3) std::sort(codes.begin() + 1, codes.end());
        EXPECT_EQ(codes, c.expected) << c.n;
        for (int slot = c.n; slot < 16; ++slot) EXPECT_EQ(PaletteSlotCode(m_palette, slot), 0);
    }
}

TEST_F(Screen6, TwoColoursBlackAndForcedWhite) {
    m_options.colors = 2;
    m_options.forceWhite = true;
    ASSERT_EQ(Convert(DarkGradientBmp(64, 16)), "");
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, kWhiteCode}));
    EXPECT_TRUE(PlaneHolds(64, 16, 2));
}

TEST_F(Screen6, ColourZeroBlackAndItsOwnColourCount) {
    for (int n : {2, 3, 4}) {
        m_options.colors = n;
        ASSERT_EQ(Convert(testbmp::PhotoLikeBmp(64, 32)), "");
        EXPECT_EQ(PaletteSlotCode(Palette(), 0), 0) << n;
        for (int slot = n; slot < 16; ++slot) EXPECT_EQ(PaletteSlotCode(Palette(), slot), 0) << n;
        EXPECT_TRUE(PlaneHolds(64, 32, n)) << n;
    }
}

TEST_F(Screen6, PlaneRowsFollowTheInterlaceOption) {
    m_options.midColor = true;
    m_options.tile = true;
    const struct {
        bool interlace;
        int w, h, rows;
    } cases[] = {{false, 512, 212, 424}, {true, 512, 212, 212}, {true, 512, 424, 424}, {false, 100, 10, 20}};
    for (const auto& c : cases) {
        m_options.interlace = c.interlace;
        ASSERT_EQ(Convert(testbmp::PhotoLikeBmp(c.w, c.h)), "");
        EXPECT_EQ(m_result->interlace, c.interlace);
        EXPECT_TRUE(PlaneHolds(c.w, c.rows, 4)) << c.w << "x" << c.h;
        if (!c.interlace) {
            for (int y = 0; y < c.h; ++y) {
                ASSERT_EQ(std::memcmp(m_result->PlaneRow(2 * y), m_result->PlaneRow(2 * y + 1), c.w), 0);
            }
        }
        // The preview shows the plane rows one to one: the picture area is w x rows.
        EXPECT_EQ(m_result->previewWidth, c.w);
        EXPECT_EQ(m_result->previewHeight, c.rows);
        const int colour = Plane(c.rows - 1, 0);
        EXPECT_EQ(PreviewAt(c.rows - 1, 0).r, Palette()[colour][0] * 255 / 7);
    }
}

TEST_F(Screen6, HeightLimitFollowsTheInterlaceOption) {
    m_options.interlace = false;
    EXPECT_EQ(Convert(testbmp::FlatBmp(512, 213, {9, 9, 9})), msg::kHeightOver212);
    EXPECT_FALSE(m_result);
    m_options.interlace = true;
    EXPECT_EQ(Convert(testbmp::FlatBmp(512, 213, {9, 9, 9})), "");
    EXPECT_EQ(Convert(testbmp::FlatBmp(512, 425, {9, 9, 9})), msg::kHeightOver424);
}

TEST_F(Screen6, BatchWritesOneOrTwoFiles) {
    // Red on the left, blue on the right: black, red and blue, four pixels a byte.
    testbmp::WriteFile(m_dir / "rb.bmp", testbmp::MakeBmp(64, 16, [](int x, int) {
                           return x < 32 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                       }));
    m_options.colors = 3;
    for (bool interlace : {true, false}) {
        for (const char* old : {"rb.S60", "rb.S61"}) std::filesystem::remove(m_dir / old);
        m_options.interlace = interlace;
        QuietHost host;
        host.options = m_options;
        BatchRun run(m_engine);
        EXPECT_EQ(run.Run({(m_dir / "rb.bmp").string()}, host), msg::kFinished);
        EXPECT_EQ(std::filesystem::exists(m_dir / "rb.S61"), interlace);
        const std::vector<uint8_t> file = testbmp::ReadFile(m_dir / "rb.S60");
        ASSERT_EQ(file.size(), 30351u);
        const uint8_t header[7] = {0xFE, 0x00, 0x00, 0x87, 0x76, 0x00, 0x00};
        EXPECT_EQ(std::memcmp(file.data(), header, 7), 0);
        const std::vector<int> codes = PaletteCodesOf(host.shown->palette, 3);
        ASSERT_EQ(codes[0], 0);
        const int red = codes[1] == kRed ? 1 : 2;
        const int blue = 3 - red;
        ASSERT_EQ(codes[blue], kBlue);
        const uint8_t* data = file.data() + 7;
        uint8_t palette[8] = {};
        palette[2 * red] = 0x70;
        palette[2 * blue] = 0x07;
        EXPECT_EQ(std::memcmp(data + 0x7680, palette, 8), 0);
        EXPECT_EQ(data[7], red * 0x55);   // four red pixels
        EXPECT_EQ(data[8], blue * 0x55);  // blue from column 32
        EXPECT_EQ(data[16], 0x00);        // beyond the picture
    }
}
