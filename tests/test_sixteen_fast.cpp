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
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "convert/engine/ProcessorFeatures.h"
#include "convert/palette/ColorAssignment.h"
#include "convert/palette/MixingPairs.h"
#include "convert/palette/MixingPatterns.h"
#include "convert/palette/NearestGrid.h"
#include "convert/palette/TileStage.h"
#include "convert/palette/UsedCodes.h"
#include "support/PaletteWeights.h"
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

void SetRandomWeights(CodeWeights& weights, WeightShape shape, std::mt19937& random) {
    weights.fill(0);
    switch (shape) {
        case kFewCodes:
            for (int i = 0; i < 3; ++i) weights[random() % kColorCodes] = 1 + static_cast<int>(random() % 50);
            break;
        case kEveryCode:
            for (int& w : weights) w = static_cast<int>(random() % 46593);
            break;
        case kEqualWeights:
            for (int i = 0; i < 40; ++i) weights[random() % kColorCodes] = 7;
            break;
        default: {
            const int centre[3] = {static_cast<int>(random() % 8), static_cast<int>(random() % 8),
                                   static_cast<int>(random() % 8)};
            for (int code = 0; code < kColorCodes; ++code) {
                const int d = std::abs(CodeRed(code) - centre[0]) + std::abs(CodeGreen(code) - centre[1]) +
                              std::abs(CodeBlue(code) - centre[2]);
                if (d <= 4) weights[code] = static_cast<int>(random() % (217088 >> (2 * d)));
            }
        }
    }
}

constexpr PaletteMethod kMethods[] = {PaletteMethod::A, PaletteMethod::B, PaletteMethod::C, PaletteMethod::D};

Engine PlainEngine() {
    Engine engine;
    engine.plainSearch = true;
    return engine;
}

class SixteenFast : public ::testing::Test {
   protected:
    testbmp::ScratchDir m_dir;
};

}  // namespace

// Within the limit the vector sum and the plain one are exact, and equal to
// the sum over every colour code; past it both only tell that it is past.
TEST_F(SixteenFast, UsedCodesCostEqualsTheSumOverEveryCode) {
    std::mt19937 random(5);
    const bool avx2 = ProcessorHasAvx2();
    for (int trial = 0; trial < 200; ++trial) {
        CodeTables tables{kMethods[trial % 4], {}};
        const CodeDistanceTable& distance = tables.Distances();
        SetRandomWeights(tables.weight, static_cast<WeightShape>(trial % kWeightShapes), random);
        auto used = std::make_unique<UsedCodes>();
        BuildUsedCodes(tables, *used);
        alignas(32) int nearest[kColorCodes];
        int nearestOfCode[kColorCodes];
        const int other = static_cast<int>(random() % kColorCodes);
        for (int i = 0; i < used->padded; ++i) nearest[i] = trial % 3 == 0 ? kNoDistance : used->Row(other)[i];
        for (int code = 0; code < kColorCodes; ++code)
            nearestOfCode[code] = trial % 3 == 0 ? kNoDistance : distance[other][code];
        const int rowCount = 1 + static_cast<int>(random() % 6);
        int codes[6];
        const uint16_t* rows[6];
        for (int r = 0; r < rowCount; ++r) {
            codes[r] = static_cast<int>(random() % kColorCodes);
            rows[r] = used->Row(codes[r]);
        }
        int64_t exact = 0;
        for (int code = 0; code < kColorCodes; ++code) {
            int d = nearestOfCode[code];
            for (int r = 0; r < rowCount; ++r) d = std::min(d, distance[code][codes[r]]);
            exact += static_cast<int64_t>(tables.weight[code]) * d;
        }
        ASSERT_EQ(UsedCodesCost(*used, nearest, rows, rowCount, INT64_MAX, avx2), exact) << trial;
        ASSERT_EQ(UsedCodesCostPlain(*used, nearest, rows, rowCount, INT64_MAX), exact) << trial;
        for (int64_t limit : {exact, exact - 1, exact / 2, int64_t{0}}) {
            const int64_t fast = UsedCodesCost(*used, nearest, rows, rowCount, limit, avx2);
            const int64_t plain = UsedCodesCostPlain(*used, nearest, rows, rowCount, limit);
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
    auto owned = std::make_unique<NearestGrid>();
    NearestGrid& grid = *owned;
    std::mt19937 random(11);
    for (int trial = 0; trial < 60; ++trial) {
        const int shift = 4 + trial % 2;
        const int range = kGridCellsPerSide << shift;
        StartNearestGrid(grid, shift, ProcessorHasAvx2());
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
            CodeTables tables{kMethods[method], {}};
            // Every flag combination for the small counts, one in turn for the others.
            for (int flags = 0; flags < 4; ++flags) {
                if (n > 4 && flags != (n + method) % 4) continue;
                const WeightShape shape = static_cast<WeightShape>((n + method + flags) % kWeightShapes);
                SetRandomWeights(tables.weight, shape, random);
                const bool black0 = flags & 1, forceWhite = flags & 2;
                const PaletteLevels plain = CreatePalette(tables, n, black0, forceWhite, PlainEngine());
                ASSERT_EQ(CreatePalette(tables, n, black0, forceWhite, Engine()), plain)
                    << "n " << n << ", method " << method << ", black0 " << black0 << ", force white " << forceWhite
                    << ", shape " << shape;
            }
        }
    }
}

// SCREEN 6 mixed search: every colour count, method, flag and weight shape.
TEST_F(SixteenFast, MixedPaletteSearchGivesThePlainPalette) {
    std::mt19937 random(31);
    for (int n = 2; n <= 4; ++n) {
        for (int method = 0; method < 4; ++method) {
            CodeTables tables{kMethods[method], {}};
            for (int flags = 0; flags < 4; ++flags) {
                for (int shape = 0; shape < kWeightShapes; ++shape) {
                    SetRandomWeights(tables.weight, static_cast<WeightShape>(shape), random);
                    const bool black0 = flags & 1, forceWhite = flags & 2;
                    const PaletteLevels plain = CreateMixedPalette(tables, n, black0, forceWhite, PlainEngine());
                    ASSERT_EQ(CreateMixedPalette(tables, n, black0, forceWhite, Engine()), plain)
                        << "n " << n << ", method " << method << ", black0 " << black0 << ", force white " << forceWhite
                        << ", shape " << shape;
                }
            }
        }
    }
}

// Tile stage and final assignment on random display palettes (repeated
// colours, slots beyond n black), random mixing pair tables from them, flat
// and busy blocks, both block heights, with carried error and tile orders.
TEST_F(SixteenFast, TilesAndAssignmentGiveThePlainPlanes) {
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
        Picture picture(w, h);
        std::vector<int> weights(static_cast<size_t>(w) * h);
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
                    picture.At(y, x)[c] = std::clamp(base[c] + noise, 0, 255);
                }
                weights[static_cast<size_t>(y) * w + x] = trial % 4 == 1 ? 0 : static_cast<int>(random() % 255);
            }
        }
        const TilePatterns patterns = BuildPatterns(interlace);
        int pairs[16][16];
        BuildMixingPairs(display, n, pairs);
        const TileJob job = {picture, patterns, n, PairSpanLimit(n), true, interlace, display, pairs};

        TilePlane plainTiles(w, h);
        BuildTilesPlain(job, plainTiles);
        for (int threads : {1, 2, 3}) {
            Engine engine;
            engine.threads = threads;
            TilePlane tiles(w, h);
            BuildTilesFast(job, engine, tiles);
            ASSERT_EQ(tiles.Orders(), plainTiles.Orders())
                << "trial " << trial << ", n " << n << ", threads " << threads;
        }

        const AssignmentJob assignment = {picture, weights, plainTiles, n, interlace, display};
        Conversion plainPlane = StartConversion(ScreenMode::Screen7, interlace, picture);
        AssignPaletteColorsPlain(assignment, plainPlane);
        // Up to eight colours measured all at once, and through the cell lists.
        for (VectorLevel vectors : {VectorLevel::Best, VectorLevel::Plain}) {
            for (int threads : {1, 2, 3}) {
                Engine engine;
                engine.vectors = vectors;
                engine.threads = threads;
                Conversion plane = StartConversion(ScreenMode::Screen7, interlace, picture);
                AssignPaletteColorsFast(assignment, engine, plane);
                ASSERT_EQ(plane.plane, plainPlane.plane) << "trial " << trial << ", n " << n << ", threads " << threads
                                                         << ", vectors " << static_cast<int>(vectors);
            }
        }
    }
}

namespace {

struct TestPicture {
    std::string name;
    std::vector<uint8_t> bmp;
};

TestPicture MakePicture(const std::string& name, int w, int h, const std::function<Rgb(int, int)>& pixel) {
    return {name + " " + std::to_string(w) + "x" + std::to_string(h), testbmp::MakeBmp(w, h, pixel)};
}

// Random, few-colour, flat-block and photograph-like pictures of the size
// classes a mode takes: the smallest, odd sizes whose last tile blocks reach
// below the picture, and the largest.
std::vector<TestPicture> Pictures(const std::vector<std::pair<int, int>>& sizes, unsigned seed) {
    std::vector<TestPicture> list;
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
void AddSample(std::vector<TestPicture>& list, const std::string& name) {
    const auto path = std::filesystem::path(PIXMILL_SAMPLES_DIR) / name;
    if (std::filesystem::exists(path)) list.push_back({name, testbmp::ReadFile(path)});
}

struct Result {
    std::string text;
    PaletteLevels palette{};
    std::vector<uint8_t> plane, preview;
};

Result Converted(const std::string& path, const ConvertOptions& options, const Engine& engine) {
    Result r;
    const FileConversion converted = ConvertFile(path, options, engine);
    r.text = converted.message;
    if (converted.conversion) {
        r.palette = converted.conversion->palette;
        r.plane = converted.conversion->plane;
        r.preview = converted.conversion->preview;
    }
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
void CompareConversions(const testbmp::ScratchDir& dir, ScreenMode mode, const std::vector<TestPicture>& pictures,
                        int combinations) {
    const int maxColors = Facts(mode).maxColors;
    const std::string path = (dir / "pic.bmp").string();
    for (const TestPicture& picture : pictures) {
        testbmp::WriteFile(path, picture.bmp);
        for (int k = 0; k < combinations; ++k) {
            const OptionSet o = OptionsNumber(k, maxColors, static_cast<unsigned>(picture.bmp.size()));
            ConvertOptions options;
            options.mode = mode;
            options.colors = o.colors;
            options.method = kMethods[o.method];
            options.tile = o.tile;
            options.midColor = o.mid;
            options.color0Black = o.black0;
            options.forceWhite = o.forceWhite;
            options.interlace = o.interlace;
            const Result plain = Converted(path, options, PlainEngine());
            for (int threads : {1, 2}) {
                Engine engine;
                engine.threads = threads;
                const Result fast = Converted(path, options, engine);
                const std::string what = Describe(picture.name, o) + ", threads " + std::to_string(threads);
                ASSERT_EQ(fast.text, plain.text) << what;
                ASSERT_EQ(fast.palette, plain.palette) << what;
                ASSERT_TRUE(fast.plane == plain.plane) << what;
                ASSERT_TRUE(fast.preview == plain.preview) << what;
            }
        }
    }
}

}  // namespace

TEST_F(SixteenFast, Screen5SmallPicturesInEveryOptionCombination) {
    CompareConversions(m_dir, ScreenMode::Screen5, Pictures({{8, 8}, {12, 9}, {36, 22}, {60, 31}}, 100), 16);
}

TEST_F(SixteenFast, Screen5FullSizeAndRealPictures) {
    std::vector<TestPicture> pictures = Pictures({{256, 212}, {256, 211}, {256, 212}, {256, 212}}, 200);
    AddSample(pictures, "wizard_256x212.bmp");
    CompareConversions(m_dir, ScreenMode::Screen5, pictures, 2);
}

TEST_F(SixteenFast, Screen7SmallPicturesInEveryOptionCombination) {
    CompareConversions(m_dir, ScreenMode::Screen7, Pictures({{8, 8}, {20, 13}, {44, 30}, {64, 35}}, 300), 16);
}

TEST_F(SixteenFast, Screen7FullSizeAndRealPictures) {
    std::vector<TestPicture> pictures = Pictures({{512, 212}, {512, 209}, {512, 212}, {512, 212}}, 400);
    AddSample(pictures, "logo_512x212.bmp");
    CompareConversions(m_dir, ScreenMode::Screen7, pictures, 2);
}

TEST_F(SixteenFast, Screen6SmallPicturesInEveryOptionCombination) {
    CompareConversions(m_dir, ScreenMode::Screen6, Pictures({{8, 8}, {16, 11}, {40, 26}, {72, 33}}, 500), 16);
}

TEST_F(SixteenFast, Screen6FullSizeAndRealPictures) {
    std::vector<TestPicture> pictures = Pictures({{512, 212}, {512, 210}, {512, 212}, {512, 212}}, 600);
    AddSample(pictures, "logo_512x212.bmp");
    CompareConversions(m_dir, ScreenMode::Screen6, pictures, 4);
}

// Interlaced pictures of the full 424 lines, where the option allows them.
TEST_F(SixteenFast, InterlacedFullHeight) {
    std::vector<TestPicture> pictures = Pictures({{512, 424}, {512, 423}}, 700);
    AddSample(pictures, "logo_512x424.bmp");
    const std::string path = (m_dir / "pic.bmp").string();
    for (ScreenMode mode : {ScreenMode::Screen7, ScreenMode::Screen6}) {
        for (const TestPicture& picture : pictures) {
            testbmp::WriteFile(path, picture.bmp);
            ConvertOptions options;
            options.mode = mode;
            options.tile = true;
            options.midColor = true;
            options.method = kMethods[picture.bmp.size() % 4];
            const Result plain = Converted(path, options, PlainEngine());
            const Result fast = Converted(path, options, Engine());
            ASSERT_EQ(fast.text, "") << picture.name;
            ASSERT_EQ(fast.palette, plain.palette) << picture.name;
            ASSERT_TRUE(fast.plane == plain.plane) << picture.name;
            ASSERT_TRUE(fast.preview == plain.preview) << picture.name;
        }
    }
}

// A refused picture is refused the same way either way.
TEST_F(SixteenFast, RefusedPictureIsRefusedTheSameWay) {
    const std::string path = (m_dir / "pic.bmp").string();
    testbmp::WriteFile(path, testbmp::FlatBmp(6, 8, {10, 20, 30}));
    for (ScreenMode mode : {ScreenMode::Screen5, ScreenMode::Screen7, ScreenMode::Screen6}) {
        ConvertOptions options;
        options.mode = mode;
        options.input.classic = true;
        const Result plain = Converted(path, options, PlainEngine());
        const Result fast = Converted(path, options, Engine());
        EXPECT_NE(fast.text, "");
        EXPECT_EQ(fast.text, plain.text);
        EXPECT_TRUE(fast.plane == plain.plane);
        EXPECT_TRUE(fast.preview == plain.preview);
    }
}
