// The fast searches of the palette modes give the plain searches' bytes
// exactly: the weighted cost sum and the nearest-colour cells on their own,
// the palette searches of SCREEN 5/7 and 6 on sparse, tied and full code
// weights, the tile stage and the final assignment on random palettes, and
// whole conversions of random, few-colour, photograph-like and real
// pictures of every size class in every mode and option combination, with
// one and several worker threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "batch/FileIO.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "convert/CodeTables.h"
#include "convert/ColorAssignment.h"
#include "convert/Converters.h"
#include "convert/DisplayPalette.h"
#include "convert/MixedPaletteSearch.h"
#include "convert/MixingPairs.h"
#include "convert/MixingPatterns.h"
#include "convert/NearestGrid.h"
#include "convert/PaletteSearch.h"
#include "convert/TileStage.h"
#include "convert/UsedCodes.h"
#include "convert/WorkerThreads.h"
#include "image/Contrast.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

Rgb Clamped(int r, int g, int b) {
    auto c = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    return {c(r), c(g), c(b)};
}

// Code weights of several shapes: a few codes (many candidates reach the
// same total, so the lowest code must win every tie), every code, equal
// weights, and the picture-like lump of neighbouring codes.
enum WeightShape { kFewCodes, kEveryCode, kEqualWeights, kLump, kWeightShapes };

void SetRandomWeights(WeightShape shape, std::mt19937& random) {
    std::memset(g_codeWeight, 0, sizeof g_codeWeight);
    switch (shape) {
        case kFewCodes:
            for (int i = 0; i < 3; ++i) g_codeWeight[random() % kColorCodes] = 1 + static_cast<int>(random() % 50);
            break;
        case kEveryCode:
            for (int& w : g_codeWeight) w = static_cast<int>(random() % 46593);
            break;
        case kEqualWeights:
            for (int i = 0; i < 40; ++i) g_codeWeight[random() % kColorCodes] = 7;
            break;
        default: {
            const int centre[3] = {static_cast<int>(random() % 8), static_cast<int>(random() % 8),
                                   static_cast<int>(random() % 8)};
            for (int code = 0; code < kColorCodes; ++code) {
                const int d = std::abs(CodeRed(code) - centre[0]) + std::abs(CodeGreen(code) - centre[1]) +
                              std::abs(CodeBlue(code) - centre[2]);
                if (d <= 4) g_codeWeight[code] = static_cast<int>(random() % (217088 >> (2 * d)));
            }
        }
    }
}

std::vector<int> PaletteLevels() { return std::vector<int>(&g_palette[0][0], &g_palette[0][0] + 16 * 4); }

class SixteenFast : public ::testing::Test {
   protected:
    void TearDown() override {
        WorkAlloc(0);
        ResetOptions();
        g_bPalettePlainSearch = 0;
        g_nPaletteThreads = 0;
    }
    testbmp::ScratchDir m_dir;
};

}  // namespace

// Within the limit the vector sum and the plain one are exact, and equal to
// the sum over every colour code; past it both only tell that it is past.
TEST_F(SixteenFast, UsedCodesCostEqualsTheSumOverEveryCode) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 200; ++trial) {
        BuildCodeDistances(trial % 4);
        SetRandomWeights(static_cast<WeightShape>(trial % kWeightShapes), random);
        BuildUsedCodes();
        alignas(32) int nearest[kColorCodes];
        int nearestOfCode[kColorCodes];
        const int other = static_cast<int>(random() % kColorCodes);
        for (int i = 0; i < kColorCodes; ++i) nearest[i] = trial % 3 == 0 ? kNoDistance : g_usedDistance[other][i];
        for (int code = 0; code < kColorCodes; ++code)
            nearestOfCode[code] = trial % 3 == 0 ? kNoDistance : g_codeDistance[other][code];
        const int rowCount = 1 + static_cast<int>(random() % 6);
        int codes[6];
        const int* rows[6];
        for (int r = 0; r < rowCount; ++r) {
            codes[r] = static_cast<int>(random() % kColorCodes);
            rows[r] = g_usedDistance[codes[r]];
        }
        int64_t exact = 0;
        for (int code = 0; code < kColorCodes; ++code) {
            int d = nearestOfCode[code];
            for (int r = 0; r < rowCount; ++r) d = std::min(d, g_codeDistance[code][codes[r]]);
            exact += static_cast<int64_t>(g_codeWeight[code]) * d;
        }
        ASSERT_EQ(UsedCodesCost(nearest, rows, rowCount, INT64_MAX), exact) << trial;
        ASSERT_EQ(UsedCodesCostPlain(nearest, rows, rowCount, INT64_MAX), exact) << trial;
        for (int64_t limit : {exact, exact - 1, exact / 2, int64_t{0}}) {
            const int64_t fast = UsedCodesCost(nearest, rows, rowCount, limit);
            const int64_t plain = UsedCodesCostPlain(nearest, rows, rowCount, limit);
            for (int64_t result : {fast, plain}) {
                if (exact <= limit) {
                    ASSERT_EQ(result, exact) << trial;
                } else {
                    ASSERT_GT(result, limit) << trial;
                }
            }
        }
    }
}

// The first nearest colour of a cell list is the first nearest of the whole
// list, with repeated and equidistant colours, at random points and at the
// corners of cells, through the vector scan and the plain one.
TEST_F(SixteenFast, NearestGridFindsTheFirstNearestColour) {
    static NearestGrid grid;
    std::mt19937 random(11);
    for (int trial = 0; trial < 60; ++trial) {
        const int shift = 4 + trial % 2;
        const int range = kGridCellsPerSide << shift;
        StartNearestGrid(grid, shift);
        std::vector<Rgb> colors;
        const int count = trial % 3 == 0 ? 1 + static_cast<int>(random() % 6) : 1 + static_cast<int>(random() % 600);
        for (int i = 0; i < count; ++i) {
            // Coarse levels make repeats and ties common.
            const int step = trial % 2 ? 37 : 1;
            Rgb c{static_cast<int>(random() % range) / step * step, static_cast<int>(random() % range) / step * step,
                  static_cast<int>(random() % range) / step * step};
            if (i > 0 && random() % 5 == 0) c = colors[random() % colors.size()];
            colors.push_back(c);
            ASSERT_EQ(AddGridColor(grid, c.r, c.g, c.b), i);
        }
        for (int k = 0; k < 3000; ++k) {
            Rgb t{static_cast<int>(random() % range), static_cast<int>(random() % range),
                  static_cast<int>(random() % range)};
            if (k % 2) {
                const int side = 1 << shift;
                auto corner = [&](int v) { return random() % 2 ? v / side * side : v / side * side + side - 1; };
                t = {corner(t.r), corner(t.g), corner(t.b)};
            }
            int best = INT_MAX, expected = 0;
            for (int i = 0; i < count; ++i) {
                const int d = (colors[i].r - t.r) * (colors[i].r - t.r) + (colors[i].g - t.g) * (colors[i].g - t.g) +
                              (colors[i].b - t.b) * (colors[i].b - t.b);
                if (d < best) best = d, expected = i;
            }
            ASSERT_TRUE(InsideGrid(grid, t.r, t.g, t.b));
            ASSERT_EQ(NearestGridColor(grid, t.r, t.g, t.b), expected) << trial << " " << k;
            ASSERT_EQ(NearestGridColorPlain(grid, t.r, t.g, t.b), expected) << trial << " " << k;
        }
        EXPECT_FALSE(InsideGrid(grid, -1, 0, 0));
        EXPECT_FALSE(InsideGrid(grid, 0, range, 0));
    }
}

// SCREEN 5 and 7 palette search: every colour count with every method, colour
// 0 black on and off, force white on and off, over every weight shape.
TEST_F(SixteenFast, PaletteSearchGivesThePlainPalette) {
    std::mt19937 random(21);
    for (int n = 2; n <= 16; ++n) {
        for (int method = 0; method < 4; ++method) {
            BuildCodeDistances(method);
            // Every flag combination for the small counts, one in turn for the others.
            for (int flags = 0; flags < 4; ++flags) {
                if (n > 4 && flags != (n + method) % 4) continue;
                const WeightShape shape = static_cast<WeightShape>((n + method + flags) % kWeightShapes);
                SetRandomWeights(shape, random);
                const bool black0 = flags & 1, forceWhite = flags & 2;
                g_bPalettePlainSearch = 1;
                CreatePalette(n, black0, forceWhite);
                const std::vector<int> plain = PaletteLevels();
                g_bPalettePlainSearch = 0;
                CreatePalette(n, black0, forceWhite);
                ASSERT_EQ(PaletteLevels(), plain) << "n " << n << ", method " << method << ", black0 " << black0
                                                  << ", force white " << forceWhite << ", shape " << shape;
            }
        }
    }
}

// SCREEN 6 mixed search: every colour count, method, flag and weight shape.
TEST_F(SixteenFast, MixedPaletteSearchGivesThePlainPalette) {
    std::mt19937 random(31);
    for (int n = 2; n <= 4; ++n) {
        for (int method = 0; method < 4; ++method) {
            BuildCodeDistances(method);
            for (int flags = 0; flags < 4; ++flags) {
                for (int shape = 0; shape < kWeightShapes; ++shape) {
                    SetRandomWeights(static_cast<WeightShape>(shape), random);
                    const bool black0 = flags & 1, forceWhite = flags & 2;
                    g_bPalettePlainSearch = 1;
                    CreateMixedPalette(n, black0, forceWhite);
                    const std::vector<int> plain = PaletteLevels();
                    g_bPalettePlainSearch = 0;
                    CreateMixedPalette(n, black0, forceWhite);
                    ASSERT_EQ(PaletteLevels(), plain) << "n " << n << ", method " << method << ", black0 " << black0
                                                      << ", force white " << forceWhite << ", shape " << shape;
                }
            }
        }
    }
}

// Tile stage and final assignment on random display palettes (repeated
// colours, slots beyond n black), random mixing pair tables from them, flat
// and busy blocks, both block heights, with carried error and tile orders.
TEST_F(SixteenFast, TilesAndAssignmentGiveThePlainPlanes) {
    static int plainTiles[kWorkRows][kWorkCols];
    static uint8_t plainPlane[kIndexPlaneBytes];
    std::mt19937 random(41);
    const int w = 68, h = 46;
    for (int trial = 0; trial < 48; ++trial) {
        const int n = 2 + trial % 15;
        const bool interlace = trial % 2 == 0;
        DisplayPalette display = {};
        for (int slot = 0; slot < n; ++slot) {
            for (int c = 0; c < 3; ++c) {
                display[slot][c] =
                    trial % 3 == 0 ? static_cast<int>(random() % 8) * 255 / 7 : static_cast<int>(random() % 256);
            }
            if (slot > 0 && random() % 6 == 0) std::copy_n(display[slot - 1], 3, display[slot]);
        }
        // Flat blocks of a colour between palette colours, with a little noise
        // and some far pixels; busy areas elsewhere.
        std::memset(g_rgbImage, 0, sizeof g_rgbImage);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int block = (y / 4) * 17 + x / 4;
                std::mt19937 blockRandom(static_cast<unsigned>(trial * 1000 + block));
                const int base[3] = {static_cast<int>(blockRandom() % 256), static_cast<int>(blockRandom() % 256),
                                     static_cast<int>(blockRandom() % 256)};
                const bool busy = block % 5 == 0;
                for (int c = 0; c < 3; ++c) {
                    const int noise = busy ? static_cast<int>(random() % 256) - base[c]
                                           : static_cast<int>(random() % 7) - 3 + (random() % 23 == 0 ? 40 : 0);
                    g_rgbImage[y][x][c] = std::clamp(base[c] + noise, 0, 255);
                }
                g_carryWeight[y][x] = trial % 4 == 1 ? 0 : static_cast<int>(random() % 255);
            }
        }
        BuildPatterns(interlace);
        int pairs[16][16];
        BuildMixingPairs(display, n, pairs);

        std::memset(g_tilePlane, 0, sizeof g_tilePlane);
        BuildTilesPlain(w, h, n, PairSpanLimit(n), true, interlace, display, pairs);
        std::memcpy(plainTiles, g_tilePlane, sizeof plainTiles);
        for (int threads : {1, 2, 3}) {
            g_nPaletteThreads = threads;
            std::memset(g_tilePlane, 0, sizeof g_tilePlane);
            BuildTilesFast(w, h, n, PairSpanLimit(n), true, interlace, display, pairs);
            ASSERT_EQ(std::memcmp(plainTiles, g_tilePlane, sizeof plainTiles), 0)
                << "trial " << trial << ", n " << n << ", threads " << threads;
        }

        std::memset(g_indexPlane, 0, sizeof g_indexPlane);
        AssignPaletteColorsPlain(w, h, n, interlace, display);
        std::memcpy(plainPlane, g_indexPlane, sizeof plainPlane);
        // Up to eight colours measured all at once, and through the cell lists.
        for (int vectorBits : {256, 0}) {
            g_nAssignVectorBits = vectorBits;
            for (int threads : {1, 2, 3}) {
                g_nPaletteThreads = threads;
                std::memset(g_indexPlane, 0, sizeof g_indexPlane);
                AssignPaletteColorsFast(w, h, n, interlace, display);
                ASSERT_EQ(std::memcmp(plainPlane, g_indexPlane, sizeof plainPlane), 0)
                    << "trial " << trial << ", n " << n << ", threads " << threads << ", vector bits " << vectorBits;
            }
        }
        g_nAssignVectorBits = 256;
    }
}

namespace {

struct Picture {
    std::string name;
    std::vector<uint8_t> bmp;
};

Picture MakePicture(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& pixel) {
    return {name + " " + std::to_string(w) + "x" + std::to_string(h), testbmp::MakeBmp(w, h, pixel)};
}

// Random, few-colour, flat-block and photograph-like pictures of the size
// classes a mode takes: the smallest, odd sizes whose last tile blocks reach
// below the picture, and the largest.
std::vector<Picture> Pictures(const std::vector<std::pair<int, int>>& sizes, unsigned seed) {
    std::vector<Picture> list;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto [w, h] = sizes[i];
        std::mt19937 random(seed + static_cast<unsigned>(i));
        switch (i % 4) {
            case 0:
                list.push_back(MakePicture("random", w, h, [&random](int, int) {
                    return Rgb{static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                               static_cast<int>(random() % 256)};
                }));
                break;
            case 1: {
                const Rgb few[] = {{0, 0, 0}, {255, 255, 255}, {200, 40, 40}, {36, 72, 109}};
                list.push_back(MakePicture("few colours", w, h, [&](int x, int y) {
                    return random() % 4 == 0 ? few[random() % 4] : few[(x / 5 + y / 3) % 4];
                }));
                break;
            }
            case 2:
                list.push_back(MakePicture("flat blocks", w, h, [&random](int x, int y) {
                    const int v = ((x / 8) * 37 + (y / 6) * 91) % 256;
                    const int n = static_cast<int>(random() % 5) - 2;
                    return Clamped(v + n, 255 - v + n, (v * 3) % 256 + n);
                }));
                break;
            default:
                list.push_back({"photo-like " + std::to_string(w) + "x" + std::to_string(h),
                                testbmp::PhotoLikeBmp(w, h, seed + static_cast<unsigned>(i))});
        }
    }
    return list;
}

// A shared sample picture, when the shared folder is there.
void AddSample(std::vector<Picture>& list, const std::string& name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../../shared/conformance/inputs" / name;
    if (std::filesystem::exists(path)) list.push_back({name, testbmp::ReadFile(path)});
}

struct Result {
    std::string text;
    std::vector<int> palette;
    std::vector<uint8_t> plane, preview;
};

Result Converted(CString (*convert)(int)) {
    Result r;
    r.text = convert(0).GetString();
    r.palette = PaletteLevels();
    r.plane.assign(g_indexPlane, g_indexPlane + kIndexPlaneBytes);
    r.preview.assign(g_previewBmp, g_previewBmp + kPreviewBytes);
    WorkAlloc(0);
    return r;
}

struct OptionSet {
    int colors, method, tile, mid, black0, forceWhite, interlace;
};

std::string Describe(const std::string& picture, const OptionSet& o) {
    return picture + ": colours " + std::to_string(o.colors) + ", method " + std::to_string(o.method) + ", tile " +
           std::to_string(o.tile) + ", mid " + std::to_string(o.mid) + ", black0 " + std::to_string(o.black0) +
           ", force white " + std::to_string(o.forceWhite) + ", interlace " + std::to_string(o.interlace);
}

// Option combinations in turn: combination k of a picture takes every
// setting from a different bit of k, so small pictures see many.
OptionSet OptionsNumber(int k, int maxColors, unsigned seed) {
    std::mt19937 random(seed + static_cast<unsigned>(k));
    return {2 + static_cast<int>(random() % (maxColors - 1)),
            static_cast<int>(random() % 4),
            k & 1,
            (k >> 1) & 1,
            (k >> 2) & 1,
            (k >> 3) & 1,
            static_cast<int>(random() % 2)};
}

// Converts each picture with the plain searches and then with the fast ones,
// on one thread and on several; the results must match byte for byte.
void CompareConversions(const testbmp::ScratchDir& dir, CString (*convert)(int), int maxColors,
                        const std::vector<Picture>& pictures, int combinations) {
    for (const Picture& picture : pictures) {
        testbmp::WriteFile(dir / "pic.bmp", picture.bmp);
        g_fileNames[0] = (dir / "pic.bmp").string();
        g_nFiles = 1;
        for (int k = 0; k < combinations; ++k) {
            const OptionSet o = OptionsNumber(k, maxColors, static_cast<unsigned>(picture.bmp.size()));
            ResetOptions();
            g_nColors = maxColors == 16 ? o.colors : 16;
            g_nColors6 = maxColors == 4 ? o.colors : 4;
            g_nPaletteMethod = o.method;
            g_bTile = o.tile;
            g_bMidColor = o.mid;
            g_bColor0Black = o.black0;
            g_bForceWhite = o.forceWhite;
            g_bInterlace = o.interlace;
            g_bPalettePlainSearch = 1;
            const Result plain = Converted(convert);
            g_bPalettePlainSearch = 0;
            for (int threads : {1, 2}) {
                g_nPaletteThreads = threads;
                const Result fast = Converted(convert);
                const std::string what = Describe(picture.name, o) + ", threads " + std::to_string(threads);
                ASSERT_EQ(fast.text, plain.text) << what;
                ASSERT_EQ(fast.palette, plain.palette) << what;
                ASSERT_TRUE(fast.plane == plain.plane) << what;
                ASSERT_TRUE(fast.preview == plain.preview) << what;
            }
            g_nPaletteThreads = 0;
        }
    }
}

}  // namespace

TEST_F(SixteenFast, Screen5SmallPicturesInEveryOptionCombination) {
    CompareConversions(m_dir, ConvertS05, 16, Pictures({{8, 8}, {12, 9}, {36, 22}, {60, 31}}, 100), 16);
}

TEST_F(SixteenFast, Screen5FullSizeAndRealPictures) {
    std::vector<Picture> pictures = Pictures({{256, 212}, {256, 211}, {256, 212}, {256, 212}}, 200);
    AddSample(pictures, "wizard_256x212.bmp");
    CompareConversions(m_dir, ConvertS05, 16, pictures, 2);
}

TEST_F(SixteenFast, Screen7SmallPicturesInEveryOptionCombination) {
    CompareConversions(m_dir, ConvertS07, 16, Pictures({{8, 8}, {20, 13}, {44, 30}, {64, 35}}, 300), 16);
}

TEST_F(SixteenFast, Screen7FullSizeAndRealPictures) {
    std::vector<Picture> pictures = Pictures({{512, 212}, {512, 209}, {512, 212}, {512, 212}}, 400);
    AddSample(pictures, "logo_512x212.bmp");
    CompareConversions(m_dir, ConvertS07, 16, pictures, 2);
}

TEST_F(SixteenFast, Screen6SmallPicturesInEveryOptionCombination) {
    CompareConversions(m_dir, ConvertS06, 4, Pictures({{8, 8}, {16, 11}, {40, 26}, {72, 33}}, 500), 16);
}

TEST_F(SixteenFast, Screen6FullSizeAndRealPictures) {
    std::vector<Picture> pictures = Pictures({{512, 212}, {512, 210}, {512, 212}, {512, 212}}, 600);
    AddSample(pictures, "logo_512x212.bmp");
    CompareConversions(m_dir, ConvertS06, 4, pictures, 4);
}

// Interlaced pictures of the full 424 lines, where the option allows them.
TEST_F(SixteenFast, InterlacedFullHeight) {
    std::vector<Picture> pictures = Pictures({{512, 424}, {512, 423}}, 700);
    AddSample(pictures, "logo_512x424.bmp");
    for (CString (*convert)(int) : {ConvertS07, ConvertS06}) {
        for (const Picture& picture : pictures) {
            testbmp::WriteFile(m_dir / "pic.bmp", picture.bmp);
            g_fileNames[0] = (m_dir / "pic.bmp").string();
            g_nFiles = 1;
            ResetOptions();
            g_bTile = 1;
            g_bMidColor = 1;
            g_nPaletteMethod = static_cast<int>(picture.bmp.size() % 4);
            g_bPalettePlainSearch = 1;
            const Result plain = Converted(convert);
            g_bPalettePlainSearch = 0;
            const Result fast = Converted(convert);
            ASSERT_EQ(fast.text, "") << picture.name;
            ASSERT_EQ(fast.palette, plain.palette) << picture.name;
            ASSERT_TRUE(fast.plane == plain.plane) << picture.name;
            ASSERT_TRUE(fast.preview == plain.preview) << picture.name;
        }
    }
}

// A refused picture leaves the same cleared work area either way.
TEST_F(SixteenFast, RefusedPictureClearsTheSameWay) {
    testbmp::WriteFile(m_dir / "pic.bmp", testbmp::FlatBmp(6, 8, {10, 20, 30}));
    g_fileNames[0] = (m_dir / "pic.bmp").string();
    for (CString (*convert)(int) : {ConvertS05, ConvertS07, ConvertS06}) {
        g_bPalettePlainSearch = 1;
        const Result plain = Converted(convert);
        g_bPalettePlainSearch = 0;
        const Result fast = Converted(convert);
        EXPECT_NE(fast.text, "");
        EXPECT_EQ(fast.text, plain.text);
        EXPECT_TRUE(fast.plane == plain.plane);
        EXPECT_TRUE(fast.preview == plain.preview);
    }
}
