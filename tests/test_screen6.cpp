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
#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/CodeTables.h"
#include "convert/Converters.h"
#include "convert/MixedPaletteSearch.h"
#include "convert/PaletteSearch.h"
#include "support/ConversionTest.h"
#include "support/PaletteWeights.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

constexpr int kRed = MakeCode(7, 0, 0);
constexpr int kBlue = MakeCode(0, 0, 7);

class MixedSearch : public ::testing::Test {
   protected:
    void SetUp() override { BuildCodeDistances(kMethodA); }
};

class Screen6 : public ConversionTest {
   protected:
    void SetUp() override {
        ConversionTest::SetUp();
        g_nScreen = 6;
    }
    CString Convert(const std::vector<uint8_t>& bmp) { return ConvertPicture(bmp); }
    // Every plane byte of the w x rows area is below n, every other byte 0.
    bool PlaneHolds(int w, int rows, int n) {
        for (int i = 0; i < kIndexPlaneBytes; ++i) {
            const bool inside = i / kWorkCols < rows && i % kWorkCols < w;
            if (inside ? g_indexPlane[i] >= n : g_indexPlane[i] != 0) return false;
        }
        return true;
    }
};

std::vector<uint8_t> DarkGradientBmp(int w, int h) {
    return testbmp::MakeBmp(w, h, [](int x, int y) { return Rgb{x * 2, y, 40}; });
}

}  // namespace

TEST(MixCandidates, TruncatedMixesOfEveryActivePair) {
    std::memset(g_palette, 0, sizeof g_palette);
    SetPaletteSlotCode(1, kWhiteCode);
    SetPaletteSlotCode(2, kRed);
    int candidates[kMaxMixCandidates];
    const auto grey = [](int level) { return MakeCode(level, level, level); };

    bool active[16] = {true, true};
    int count = BuildMixCandidates(3, active, candidates);
    EXPECT_EQ(std::vector<int>(candidates, candidates + count), (std::vector<int>{0, 511, grey(3), grey(1), grey(5)}));

    active[2] = true;
    count = BuildMixCandidates(3, active, candidates);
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
        for (int slot = c.n; slot < 16; ++slot) EXPECT_EQ(PaletteSlotCode(slot), 0);
    }
}

TEST_F(Screen6, TwoColoursBlackAndForcedWhite) {
    g_nColors6 = 2;
    g_bForceWhite = 1;
    ASSERT_EQ(Convert(DarkGradientBmp(64, 16)), "");
    EXPECT_EQ(PaletteCodes(2), (std::vector<int>{0, kWhiteCode}));
    EXPECT_TRUE(PlaneHolds(64, 16, 2));
}

TEST_F(Screen6, ColourZeroBlackAndItsOwnColourCount) {
    g_nColors = 16;  // never read for SCREEN 6
    for (int n : {2, 3, 4}) {
        g_nColors6 = n;
        ASSERT_EQ(Convert(testbmp::PhotoLikeBmp(64, 32)), "");
        EXPECT_EQ(PaletteSlotCode(0), 0) << n;
        for (int slot = n; slot < 16; ++slot) EXPECT_EQ(PaletteSlotCode(slot), 0) << n;
        EXPECT_TRUE(PlaneHolds(64, 32, n)) << n;
    }
}

TEST_F(Screen6, PlaneRowsFollowTheInterlaceOption) {
    g_bMidColor = 1;
    g_bTile = 1;
    const struct {
        int interlace, w, h, rows;
    } cases[] = {{0, 512, 212, 424}, {1, 512, 212, 212}, {1, 512, 424, 424}, {0, 100, 10, 20}};
    for (const auto& c : cases) {
        g_bInterlace = c.interlace;
        ASSERT_EQ(Convert(testbmp::PhotoLikeBmp(c.w, c.h)), "");
        EXPECT_EQ(g_bInterlace, c.interlace);
        EXPECT_TRUE(PlaneHolds(c.w, c.rows, 4)) << c.w << "x" << c.h;
        if (!c.interlace) {
            for (int y = 0; y < c.h; ++y) {
                ASSERT_EQ(std::memcmp(g_indexPlane + kWorkCols * 2 * y, g_indexPlane + kWorkCols * (2 * y + 1), c.w),
                          0);
            }
        }
        // The preview shows the plane rows one to one, black below them.
        const uint8_t* lastRow = g_previewBmp + (c.rows - 1) * kPreviewRowBytes;
        const int colour = g_indexPlane[kWorkCols * (c.rows - 1)];
        EXPECT_EQ(lastRow[2], g_palette[colour][0] * 255 / 7);
        if (c.rows < 424) {
            EXPECT_EQ(g_previewBmp[c.rows * kPreviewRowBytes + 2], 0);
        }
    }
}

TEST_F(Screen6, HeightLimitFollowsTheInterlaceOption) {
    g_bInterlace = 0;
    EXPECT_EQ(Convert(testbmp::FlatBmp(512, 213, {9, 9, 9})), msg::kHeightOver212);
    EXPECT_TRUE(PlaneHolds(0, 0, 4));
    g_bInterlace = 1;
    EXPECT_EQ(Convert(testbmp::FlatBmp(512, 213, {9, 9, 9})), "");
    EXPECT_EQ(Convert(testbmp::FlatBmp(512, 425, {9, 9, 9})), msg::kHeightOver424);
}

namespace {

class QuietHost : public CBatchHost {
   public:
    void DrawPreview() override {}
    bool IsNoTestBitmapChecked() override { return true; }
    void PumpWaitingMessages() override {}
    void ShowRunMessage(const CString& text) override { message = text.Str(); }
    std::string message;
};

}  // namespace

TEST_F(Screen6, BatchWritesOneOrTwoFiles) {
    // Red on the left, blue on the right: black, red and blue, four pixels a byte.
    testbmp::WriteFile(m_dir / "rb.bmp", testbmp::MakeBmp(64, 16, [](int x, int) {
                           return x < 32 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                       }));
    g_fileNames[0] = (m_dir / "rb.bmp").string();
    g_nFiles = 1;
    g_nColors6 = 3;
    for (int interlace : {1, 0}) {
        for (const char* old : {"rb.S60", "rb.S61"}) std::filesystem::remove(m_dir / old);
        g_bInterlace = interlace;
        QuietHost host;
        EXPECT_EQ(RunBatch(host).Str(), msg::kFinished);
        EXPECT_EQ(std::filesystem::exists(m_dir / "rb.S61"), interlace == 1);
        const std::vector<uint8_t> file = testbmp::ReadFile(m_dir / "rb.S60");
        ASSERT_EQ(file.size(), 30351u);
        const uint8_t header[7] = {0xFE, 0x00, 0x00, 0x87, 0x76, 0x00, 0x00};
        EXPECT_EQ(std::memcmp(file.data(), header, 7), 0);
        const std::vector<int> codes = PaletteCodes(3);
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
