// SCREEN 2, 3 and 4 beyond the fixed MSX1 colours: a palette chosen for the
// picture and written into the file, tiles shared within each third of the
// screen, and the test bitmap of these modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "batch/ConvertPicture.h"
#include "convert/Convert.h"
#include "screenfile/Bsave.h"
#include "screenfile/DataFormats.h"
#include "screenfile/ScreenFiles.h"
#include "screenfile/VideoMemory.h"
#include "support/TestBitmaps.h"

namespace {

constexpr Dither kDithers[] = {Dither::None,   Dither::Carry,  Dither::Floyd,
                               Dither::Sierra, Dither::Bayer4, Dither::Bayer8};

ConvertOptions OptionsFor(ScreenMode mode, Msx1Palette palette, Dither dither) {
    ConvertOptions options;
    options.mode = mode;
    options.msx1Palette = palette;
    options.dither = dither;
    return options;
}

// A smooth picture of every hue and brightness, which no block shows exactly.
Picture Gradient(int w, int h) {
    Picture picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) picture.Set(y, x, x * 255 / (w - 1), y * 255 / (h - 1), (x * 3 + y * 5) % 256);
    }
    return picture;
}

std::vector<uint8_t> FileOf(const Conversion& c) {
    const std::vector<std::vector<uint8_t>> files = BsaveImages(BuildScreenImage(c));
    EXPECT_EQ(files.size(), 1u);
    std::vector<uint8_t> vram;
    EXPECT_EQ(ParseBsave(files[0], vram), "");
    return vram;
}

// Pixels whose viewed colour differs from the colour the plane names in `shown`.
int ViewedDifferences(const ViewPicture& viewed, const Conversion& c, const SlotColours& shown) {
    int differing = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const uint8_t* seen = &viewed.rgb[(static_cast<size_t>(y) * viewed.width + x) * 3];
            const auto& colour = shown[c.PlaneAt(y, x)];
            differing += !std::equal(colour.begin(), colour.end(), seen);
        }
    }
    return differing;
}

// Preview pixels (blue, green, red) that differ from the viewed file scaled as the mode shows it.
int PreviewDifferences(const Conversion& c, const ViewPicture& viewed) {
    const ModeFacts& mode = Facts(c.mode);
    const ViewPicture scaled = ScalePicture(viewed, mode.previewColumns, mode.previewRows);
    EXPECT_EQ(c.previewWidth, scaled.width);
    EXPECT_EQ(c.previewHeight, scaled.height);
    int differing = 0;
    for (size_t i = 0; i + 2 < scaled.rgb.size() && i + 2 < c.preview.size(); i += 3) {
        differing += c.preview[i] != scaled.rgb[i + 2] || c.preview[i + 1] != scaled.rgb[i + 1] ||
                     c.preview[i + 2] != scaled.rgb[i];
    }
    return differing;
}

TEST(ChosenPalette, FileCarriesItAndShowsWhatThePreviewShows) {
    for (ScreenMode m : kPatternModes) {
        const ModeFacts& mode = Facts(m);
        const Conversion c = Convert(OptionsFor(m, Msx1Palette::Picture, Dither::Floyd),
                                     Gradient(mode.maxWidth, mode.maxHeight), Engine());
        EXPECT_EQ(c.palette[0], (std::array<int, 3>{0, 0, 0})) << mode.number;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) ASSERT_NE(c.PlaneAt(y, x), 0) << mode.number;
        }
        // A gradient needs more than a handful of colours.
        std::set<std::array<int, 3>> distinct(c.palette.begin() + 1, c.palette.end());
        EXPECT_GE(distinct.size(), 12u) << mode.number;

        const std::vector<uint8_t> vram = FileOf(c);
        // Slots where MSX2 BASIC's COLOR=RESTORE reads them (0x1B80 in SCREEN 2
        // and 4, 0x2020 in SCREEN 3), two bytes each: red x 16 + blue, then green.
        const size_t at = m == ScreenMode::Screen3 ? 0x2020 : 0x1B80;
        ASSERT_GE(vram.size(), at + 32) << mode.number;
        for (size_t s = 0; s < 16; ++s) {
            EXPECT_EQ(vram[at + 2 * s], c.palette[s][0] * 16 + c.palette[s][2]) << mode.number << " slot " << s;
            EXPECT_EQ(vram[at + 2 * s + 1], c.palette[s][1]) << mode.number << " slot " << s;
        }
        PaletteLevels levels = kDefaultMsx2Palette;
        ASSERT_TRUE(ReadPaletteTable(mode, vram, levels)) << mode.number;
        EXPECT_EQ(levels, c.palette) << mode.number;
        ViewPicture viewed;
        DecodeScreen(mode, &vram, 1, levels, viewed);
        EXPECT_EQ(ViewedDifferences(viewed, c, ColoursOfLevels(c.palette)), 0) << mode.number;
        EXPECT_EQ(PreviewDifferences(c, viewed), 0) << mode.number;
        // Game code gets the palette beside the tables.
        EXPECT_NE(CHeaderText(BuildScreenImage(c), 0, "pic").find("pic_palette["), std::string::npos) << mode.number;
    }
}

// SCREEN 3 files an earlier pixmill wrote kept the chosen palette at 0x1B80
// and ended at 0x1B9F: they still show it. A table at 0x2020 wins.
TEST(ChosenPalette, EarlierScreen3FilesStillShowTheirPalette) {
    const ModeFacts& mode = Facts(ScreenMode::Screen3);
    std::vector<uint8_t> vram(0x1BA0, 0);
    vram[0x1B80 + 2 * 5] = 0x27;  // slot 5: red 2, blue 7, green 5
    vram[0x1B80 + 2 * 5 + 1] = 0x05;
    PaletteLevels levels = kDefaultMsx2Palette;
    ASSERT_TRUE(ReadPaletteTable(mode, vram, levels));
    EXPECT_EQ(levels[5], (std::array<int, 3>{2, 5, 7}));

    vram.resize(0x2040, 0);
    vram[0x2020 + 2 * 5] = 0x61;  // slot 5: red 6, blue 1, green 3
    vram[0x2020 + 2 * 5 + 1] = 0x03;
    ASSERT_TRUE(ReadPaletteTable(mode, vram, levels));
    EXPECT_EQ(levels[5], (std::array<int, 3>{6, 3, 1}));
}

// A black picture chooses black for every slot: its palette table is all
// zeros, which reads as no palette at all, and the fixed colours must then
// show the same black.
TEST(ChosenPalette, BlackPictureViewsBlackWithoutATable) {
    for (ScreenMode m : kPatternModes) {
        const ModeFacts& mode = Facts(m);
        const Conversion c =
            Convert(OptionsFor(m, Msx1Palette::Picture, Dither::Floyd), Picture(mode.maxWidth, 8), Engine());
        const std::vector<uint8_t> vram = FileOf(c);
        PaletteLevels levels = kDefaultMsx2Palette;
        const bool table = ReadPaletteTable(mode, vram, levels);
        ViewPicture viewed;
        DecodeScreen(mode, &vram, 1, levels, viewed);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* seen = &viewed.rgb[(static_cast<size_t>(y) * viewed.width + x) * 3];
                ASSERT_TRUE(seen[0] == 0 && seen[1] == 0 && seen[2] == 0)
                    << mode.number << " table " << table << " colour " << int{c.PlaneAt(y, x)};
            }
        }
    }
}

// 15 distinct colours of the 512, each block of the picture showing at most
// its mode's share of them: the palette chosen is exactly those colours, and
// every pixel shows its own colour, with every dither.
TEST(ChosenPalette, PictureOfFifteenColoursObeyingTheRuleConvertsToItself) {
    struct Case {
        ScreenMode mode;
        int w, h;
    };
    const Case cases[] = {
        {ScreenMode::Screen2, 68, 17}, {ScreenMode::Screen4, 256, 192}, {ScreenMode::Screen3, 64, 48}};
    for (const Case& k : cases) {
        const ModeFacts& mode = Facts(k.mode);
        std::mt19937 random(static_cast<unsigned>(k.w * 31 + k.h));
        std::set<int> codeSet;
        while (codeSet.size() < 15) codeSet.insert(static_cast<int>(random() % 512));
        const std::vector<int> codes(codeSet.begin(), codeSet.end());
        Picture picture(k.w, k.h);
        std::uniform_int_distribution<int> pick(0, 14);
        for (int y = 0; y < k.h; ++y) {
            for (int x0 = 0; x0 < k.w; x0 += mode.blockWidth) {
                const int a = codes[static_cast<size_t>(pick(random))];
                const int b = mode.blockColours == 2 ? codes[static_cast<size_t>(pick(random))] : a;
                for (int x = x0; x < std::min(x0 + mode.blockWidth, k.w); ++x) {
                    const int code = random() & 1 ? a : b;
                    picture.Set(y, x, LevelTo8Bit(code >> 6), LevelTo8Bit(code >> 3 & 7), LevelTo8Bit(code & 7));
                }
            }
        }
        for (Dither dither : kDithers) {
            const Conversion c = Convert(OptionsFor(k.mode, Msx1Palette::Picture, dither), picture, Engine());
            std::set<int> chosen;
            for (int s = 1; s < 16; ++s) chosen.insert(c.palette[s][0] * 64 + c.palette[s][1] * 8 + c.palette[s][2]);
            EXPECT_EQ(chosen, codeSet) << mode.number << " dither " << static_cast<int>(dither);
            const SlotColours shown = ColoursOfLevels(c.palette);
            int differing = 0;
            for (int y = 0; y < k.h; ++y) {
                for (int x = 0; x < k.w; ++x) {
                    const auto& colour = shown[c.PlaneAt(y, x)];
                    differing += !std::equal(colour.begin(), colour.end(), picture.At(y, x));
                }
            }
            EXPECT_EQ(differing, 0) << mode.number << " dither " << static_cast<int>(dither);
        }
    }
}

// A 256 x 192 picture of 8 x 8 tiles, each row of a tile two colours of the
// MSX2 default table, so that it converts to itself; tileOf(cx, cy) numbers
// the tile of each cell.
std::vector<uint8_t> TiledBmp(const std::function<int(int cx, int cy)>& tileOf) {
    const SlotColours& table = Msx1Colours(Msx1Palette::Msx2);
    return testbmp::MakeBmp(256, 192, [&](int x, int y) {
        const int t = tileOf(x / 8, y / 8), r = y % 8;
        const int bits = (t * 37 + r * 11 + 1) & 0xFF;
        const int a = 1 + (t + r) % 15, b = 1 + (t / 15 + 3 * r + 7) % 15;
        const auto& c = table[(bits << (x % 8) & 0x80) != 0 ? a : b];
        return testbmp::Rgb{c[0], c[1], c[2]};
    });
}

// Cells whose 8 x 8 pixels are equal share one pattern, the name table
// points every cell at its own tile's, the patterns past the last one are
// zero, and the screen shows the conversion.
TEST(SharedTiles, ThirdsKeepOneTileOfEachAndShowTheSamePicture) {
    struct Case {
        const char* what;
        std::function<int(int, int)> tileOf;
        Dither dither;
    };
    const Case cases[] = {
        {"one tile, five in a row, then many",
         [](int cx, int cy) { return cy < 8    ? 0
                                     : cy < 16 ? 1 + cx % 5
                                               : cx * cy; }, Dither::None},
        {"every cell its own", [](int cx, int cy) { return cx + 32 * cy; }, Dither::None},
        {"dithered", [](int cx, int cy) { return (cx / 4 + cy) % 3; }, Dither::Floyd},
    };
    for (const Case& k : cases) {
        ConvertOptions options = OptionsFor(ScreenMode::Screen2, Msx1Palette::Msx2, k.dither);
        options.input.classic = true;
        options.tiles = TileSharing::Unique;
        const ConvertedPicture converted =
            ConvertPicture(TiledBmp(k.tileOf), "pic.bmp", options, OutputRequest{}, Engine());
        ASSERT_EQ(converted.message, "") << k.what;
        const Conversion& c = *converted.conversion;
        const std::vector<uint8_t> vram = FileOf(c);

        // The cells' pixels, as the conversion made them, numbered apart from the codec.
        std::array<std::map<std::array<uint8_t, 64>, int>, 3> tiles;
        std::vector<int> cellTile(768);
        for (int cell = 0; cell < 768; ++cell) {
            std::array<uint8_t, 64> pixels;
            for (int r = 0; r < 8; ++r)
                std::copy_n(c.PlaneRow(cell / 32 * 8 + r) + cell % 32 * 8, 8, pixels.begin() + 8 * r);
            auto& seen = tiles[static_cast<size_t>(cell / 256)];
            cellTile[static_cast<size_t>(cell)] = seen.emplace(pixels, static_cast<int>(seen.size())).first->second;
        }
        const std::string expected = "tiles a third: " + std::to_string(tiles[0].size()) + ", " +
                                     std::to_string(tiles[1].size()) + ", " + std::to_string(tiles[2].size());
        EXPECT_EQ(converted.line, "pic.bmp: ok, " + expected) << k.what;
        for (int cell = 0; cell < 768; ++cell) {
            const int third = cell / 256;
            const int name = vram[0x1800 + cell];
            ASSERT_LT(name, static_cast<int>(tiles[static_cast<size_t>(third)].size())) << k.what << " cell " << cell;
            // Two cells share a name exactly when they show the same tile.
            for (int other = third * 256; other < cell; other += 7) {
                ASSERT_EQ(vram[0x1800 + other] == name, cellTile[static_cast<size_t>(other)] == cellTile[cell])
                    << k.what << " cells " << other << " and " << cell;
            }
        }
        for (int third = 0; third < 3; ++third) {
            const size_t used = tiles[static_cast<size_t>(third)].size() * 8;
            for (size_t i = used; i < 0x800; ++i) {
                ASSERT_EQ(vram[third * 0x800 + i], 0) << k.what << " pattern byte " << i << " of third " << third;
                ASSERT_EQ(vram[0x2000 + third * 0x800 + i], 0) << k.what << " colour byte " << i;
            }
        }
        ViewPicture viewed;
        DecodeScreen(Facts(c.mode), &vram, 1, Msx1Colours(Msx1Palette::Msx2), viewed);
        EXPECT_EQ(ViewedDifferences(viewed, c, Msx1Colours(Msx1Palette::Msx2)), 0) << k.what;
        EXPECT_EQ(PreviewDifferences(c, viewed), 0) << k.what;
    }
}

TEST(SharedTiles, OnlyTheModesWithPatternTablesTakeThem) {
    for (ScreenMode m : {ScreenMode::Screen2, ScreenMode::Screen4, ScreenMode::Screen3, ScreenMode::Screen5,
                         ScreenMode::Screen8, ScreenMode::Screen12}) {
        ConvertOptions options;
        options.mode = m;
        options.tiles = TileSharing::Unique;
        const std::optional<std::string> why = Validate(options);
        if (Facts(m).layout == VramLayout::PatternTables) {
            EXPECT_FALSE(why.has_value()) << *why;
        } else {
            ASSERT_TRUE(why.has_value()) << Facts(m).number;
            EXPECT_NE(why->find("SCREEN " + std::to_string(Facts(m).number)), std::string::npos) << *why;
        }
    }
}

// The test bitmap is the preview, bottom row first, at the preview's size.
TEST(PatternModes, TestBitmapIsThePreview) {
    for (ScreenMode m : kPatternModes) {
        for (Msx1Palette palette : {Msx1Palette::Toshiba, Msx1Palette::Picture}) {
            const ModeFacts& mode = Facts(m);
            ConvertOptions options = OptionsFor(m, palette, Dither::Bayer4);
            options.input.classic = true;
            OutputRequest request;
            request.testBitmap = true;
            const ConvertedPicture converted = ConvertPicture(testbmp::PhotoLikeBmp(mode.maxWidth, mode.maxHeight),
                                                              "pic.bmp", options, request, Engine());
            ASSERT_EQ(converted.message, "");
            const Conversion& c = *converted.conversion;
            ASSERT_EQ(converted.files.size(), converted.screenFiles + 1);
            const std::vector<uint8_t>& bmp = converted.files.back().bytes;
            EXPECT_EQ(converted.files.back().name, "TEST_pic.bmp");
            ASSERT_EQ(testbmp::GetLe32(bmp, 18), static_cast<uint32_t>(mode.maxWidth * mode.previewColumns));
            ASSERT_EQ(testbmp::GetLe32(bmp, 22), static_cast<uint32_t>(mode.maxHeight * mode.previewRows));
            const size_t stride = static_cast<size_t>(c.previewWidth) * 3;
            ASSERT_EQ(bmp.size(), 54 + stride * c.previewHeight);
            int differing = 0;
            for (int row = 0; row < c.previewHeight; ++row) {
                differing +=
                    !std::equal(c.preview.begin() + static_cast<std::ptrdiff_t>(row * stride),
                                c.preview.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride),
                                bmp.begin() + static_cast<std::ptrdiff_t>(54 + (c.previewHeight - 1 - row) * stride));
            }
            EXPECT_EQ(differing, 0) << mode.number;
            // And the preview is the screen file viewed.
            const std::vector<uint8_t> vram = FileOf(c);
            PaletteLevels levels = kDefaultMsx2Palette;
            ViewPicture viewed;
            if (ReadPaletteTable(mode, vram, levels))
                DecodeScreen(mode, &vram, 1, levels, viewed);
            else
                DecodeScreen(mode, &vram, 1, Msx1Colours(palette), viewed);
            EXPECT_EQ(PreviewDifferences(c, viewed), 0) << mode.number;
        }
    }
}

}  // namespace
