// SCREEN 2, 3 and 4: the block colour search, the pattern and block pages,
// and their files.
#include <gtest/gtest.h>

#include <random>

#include "convert/Convert.h"
#include "core/LittleEndian.h"
#include "screenfile/Bsave.h"
#include "screenfile/DataFormats.h"
#include "screenfile/ScreenFiles.h"
#include "screenfile/VideoMemory.h"

namespace {

constexpr Msx1Palette kPalettes[] = {Msx1Palette::Msx2, Msx1Palette::Tms9918, Msx1Palette::Toshiba,
                                     Msx1Palette::Classic};
constexpr Dither kDithers[] = {Dither::None,   Dither::Carry,  Dither::Floyd,
                               Dither::Sierra, Dither::Bayer4, Dither::Bayer8};

Conversion ConvertIn(ScreenMode mode, Msx1Palette palette, Dither dither, const Picture& picture) {
    ConvertOptions options;
    options.mode = mode;
    options.msx1Palette = palette;
    options.dither = dither;
    return Convert(options, picture, Engine());
}

// A picture of colour numbers drawn in the palette's colours.
Picture Painted(const std::vector<uint8_t>& colours, int w, int h, Msx1Palette palette) {
    Picture picture(w, h);
    const SlotColours& table = Msx1Colours(palette);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto& c = table[colours[static_cast<size_t>(y) * w + x]];
            picture.Set(y, x, c[0], c[1], c[2]);
        }
    }
    return picture;
}

// Colour numbers that obey the mode's rule: blockWidth pixels share at most
// blockColours colours, never colour 0.
std::vector<uint8_t> RuleAbiding(const ModeFacts& mode, int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> colour(1, 15);
    std::vector<uint8_t> colours(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x0 = 0; x0 < w; x0 += mode.blockWidth) {
            const int a = colour(random), b = mode.blockColours == 2 ? colour(random) : a;
            for (int x = x0; x < x0 + mode.blockWidth && x < w; ++x)
                colours[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(random() & 1 ? a : b);
        }
    }
    return colours;
}

int PlaneDifferences(const Conversion& c, const std::vector<uint8_t>& colours) {
    int differing = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) differing += c.PlaneAt(y, x) != colours[static_cast<size_t>(y) * c.width + x];
    }
    return differing;
}

// A smooth picture of every hue and brightness, which no block shows exactly.
Picture Gradient(int w, int h) {
    Picture picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) picture.Set(y, x, x * 255 / (w - 1), y * 255 / (h - 1), (x * 3 + y * 5) % 256);
    }
    return picture;
}

TEST(PatternModes, FlatColoursAndRuleAbidingPicturesConvertToThemselves) {
    // Small pictures, a partial 8 x 1 block at the right edge among them.
    struct Case {
        ScreenMode mode;
        int w, h;
    };
    const Case cases[] = {{ScreenMode::Screen2, 68, 9}, {ScreenMode::Screen4, 32, 8}, {ScreenMode::Screen3, 20, 12}};
    for (const Case& c : cases) {
        const ModeFacts& mode = Facts(c.mode);
        for (Msx1Palette palette : kPalettes) {
            for (Dither dither : kDithers) {
                const auto where = [&] {
                    return "SCREEN " + std::to_string(mode.number) + " palette " +
                           std::to_string(static_cast<int>(palette)) + " dither " +
                           std::to_string(static_cast<int>(dither));
                };
                for (int k = 1; k < 16; ++k) {
                    const std::vector<uint8_t> flat(static_cast<size_t>(c.w) * c.h, static_cast<uint8_t>(k));
                    EXPECT_EQ(
                        PlaneDifferences(ConvertIn(c.mode, palette, dither, Painted(flat, c.w, c.h, palette)), flat), 0)
                        << where() << " colour " << k;
                }
                const std::vector<uint8_t> mixed = RuleAbiding(mode, c.w, c.h, static_cast<unsigned>(c.w + c.h));
                EXPECT_EQ(
                    PlaneDifferences(ConvertIn(c.mode, palette, dither, Painted(mixed, c.w, c.h, palette)), mixed), 0)
                    << where();
            }
        }
    }
}

TEST(PatternModes, EveryBlockShowsAtMostItsColoursAndNeverColourZero) {
    for (ScreenMode m : {ScreenMode::Screen2, ScreenMode::Screen3}) {
        const ModeFacts& mode = Facts(m);
        for (Dither dither : kDithers) {
            const Conversion c = ConvertIn(m, Msx1Palette::Tms9918, dither, Gradient(mode.maxWidth, mode.maxHeight));
            for (int y = 0; y < c.height; ++y) {
                for (int x0 = 0; x0 < c.width; x0 += mode.blockWidth) {
                    std::vector<int> seen;
                    for (int x = x0; x < x0 + mode.blockWidth; ++x) {
                        const int colour = c.PlaneAt(y, x);
                        ASSERT_NE(colour, 0) << mode.number << " at " << x << "," << y;
                        if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
                    }
                    ASSERT_LE(static_cast<int>(seen.size()), mode.blockColours) << mode.number << " block at " << x0;
                }
            }
        }
    }
}

// Converting then viewing the written file gives back the preview, and the
// pages unpacked give back the conversion's colours.
TEST(PatternModes, FileViewedIsThePreviewAndThePlane) {
    for (ScreenMode m : kPatternModes) {
        for (Msx1Palette palette : {Msx1Palette::Msx2, Msx1Palette::Classic}) {
            const ModeFacts& mode = Facts(m);
            const Conversion c = ConvertIn(m, palette, Dither::Floyd, Gradient(mode.maxWidth, mode.maxHeight));
            const std::vector<std::vector<uint8_t>> files = BsaveImages(BuildScreenImage(c));
            ASSERT_EQ(files.size(), 1u);
            std::vector<uint8_t> vram;
            ASSERT_EQ(ParseBsave(files[0], vram), "");
            ViewPicture viewed;
            if (palette == Msx1Palette::Msx2) {
                // A file without a palette shows as an MSX2 shows it.
                PaletteLevels levels = kDefaultMsx2Palette;
                EXPECT_FALSE(ReadPaletteTable(mode, vram, levels));
                DecodeScreen(mode, &vram, 1, levels, viewed);
            } else {
                DecodeScreen(mode, &vram, 1, Msx1Colours(palette), viewed);
            }
            ASSERT_EQ(viewed.width, c.width);
            ASSERT_EQ(viewed.height, c.height);
            const SlotColours& table = Msx1Colours(palette);
            int planeDiffers = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const uint8_t* seen = &viewed.rgb[(static_cast<size_t>(y) * c.width + x) * 3];
                    const auto& colour = table[c.PlaneAt(y, x)];
                    planeDiffers += seen[0] != colour[0] || seen[1] != colour[1] || seen[2] != colour[2];
                }
            }
            EXPECT_EQ(planeDiffers, 0) << mode.number;
            const ViewPicture scaled = ScalePicture(viewed, mode.previewColumns, mode.previewRows);
            ASSERT_EQ(c.previewWidth, scaled.width);
            ASSERT_EQ(c.previewHeight, scaled.height);
            int previewDiffers = 0;
            for (size_t i = 0; i < scaled.rgb.size(); i += 3) {
                previewDiffers += c.preview[i] != scaled.rgb[i + 2] || c.preview[i + 1] != scaled.rgb[i + 1] ||
                                  c.preview[i + 2] != scaled.rgb[i];
            }
            EXPECT_EQ(previewDiffers, 0) << mode.number;
        }
    }
}

// Where each table lies, checked against addresses worked out apart from the codec.
TEST(PatternModes, FileLayout) {
    struct Case {
        ScreenMode mode;
        int end;
        int spriteTable;
        int mark;
    };
    const Case cases[] = {{ScreenMode::Screen2, 0x37FF, 0x1B00, 208},
                          {ScreenMode::Screen4, 0x37FF, 0x1E00, 216},
                          {ScreenMode::Screen3, 0x1B7F, 0x1B00, 208}};
    for (const Case& k : cases) {
        const ModeFacts& mode = Facts(k.mode);
        Conversion c = StartConversion(k.mode, false, Picture(mode.maxWidth, mode.maxHeight));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) c.PlaneRow(y)[x] = static_cast<uint8_t>(1 + (x / 8 + y) % 15);
        }
        // One block of two colours: line 70 (second third), pixels 16..23, colours 12 (bits 1, the higher) and 3.
        if (mode.blockColours == 2) {
            for (int x = 16; x < 24; ++x) c.PlaneRow(70)[x] = x == 17 || x == 23 ? 12 : 3;
        }
        const ScreenImage image = BuildScreenImage(c);
        const std::vector<std::vector<uint8_t>> files = BsaveImages(image);
        ASSERT_EQ(files.size(), 1u);
        const std::vector<uint8_t>& file = files[0];
        // Game code takes the tables apart, each with its size.
        const std::string header = CHeaderText(image, 0, "pic");
        size_t tableBytes = 0;
        for (int t = 0; t < mode.tableCount; ++t) {
            const VramTable& table = mode.tables[t];
            tableBytes += static_cast<size_t>(table.bytes);
            std::string upper = table.name;
            for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
            EXPECT_NE(header.find("#define PIC_" + upper + "_SIZE " + std::to_string(table.bytes) + "\n"),
                      std::string::npos)
                << header.substr(0, 300);
        }
        EXPECT_EQ(tableBytes, mode.blockColours == 2 ? 0x3300u : 0x900u);
        const std::vector<uint8_t> raw = RawPixels(image, 0);
        ASSERT_EQ(raw.size(), tableBytes);
        EXPECT_TRUE(std::equal(raw.begin(), raw.begin() + mode.tables[0].bytes, file.begin() + 7));
        ASSERT_EQ(file.size(), 7u + k.end + 1) << mode.number;
        EXPECT_EQ(file[0], 0xFE);
        EXPECT_EQ(ReadLe16(&file[1]), 0);
        EXPECT_EQ(ReadLe16(&file[3]), k.end);
        const uint8_t* vram = file.data() + 7;
        EXPECT_EQ(vram[k.spriteTable], k.mark) << mode.number;
        if (mode.blockColours == 2) {
            for (int i = 0; i < 768; ++i) ASSERT_EQ(vram[0x1800 + i], i % 256) << "name " << i;
            // Third 1, character row 0, column 2: pattern 2 of the third, its row 6.
            const int at = 0x800 + 2 * 8 + 6;
            EXPECT_EQ(vram[at], 0b01000001);
            EXPECT_EQ(vram[0x2000 + at], 0xC3);
            // A one-colour row: no bits, the colour in both nibbles.
            EXPECT_EQ(vram[0], 0);
            EXPECT_EQ(vram[0x2000], 0x11);
        } else {
            // Names: the 32 cells of four character rows share a row of names.
            EXPECT_EQ(vram[0x0800 + 5 * 32 + 7], 32 + 7);
            // Block (x 15, y 11): cell row 5, column 7, its pattern byte 2 of 8 x 2 + 1.
            EXPECT_EQ(vram[(32 + 7) * 8 + 1 * 2 + 1] & 15, c.PlaneAt(11, 15));
            EXPECT_EQ(vram[(32 + 7) * 8 + 1 * 2 + 1] >> 4, c.PlaneAt(11, 14));
        }
    }
}

}  // namespace
