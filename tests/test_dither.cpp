// Palette method E and the dithers: the default bytes kept, the same bytes on
// any thread count, the palette promises (black slot 0, forced white, colour
// counts), planes the writers can take, a neutral SCREEN 6 palette for a
// grey ramp, SCREEN 8's mixes between the means of light and of code values,
// and grey pictures kept grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "convert/Convert.h"
#include "convert/dither/Dithering.h"
#include "core/ScreenColors.h"

namespace {

constexpr Dither kNewDithers[] = {Dither::Floyd, Dither::Sierra, Dither::Bayer4, Dither::Bayer8};
constexpr Dither kAllDithers[] = {Dither::None,   Dither::Carry,  Dither::Floyd,
                                  Dither::Sierra, Dither::Bayer4, Dither::Bayer8};

// Smooth hues with a sharp-edged box and a band of noise: ramps for the
// dithers, an edge for the YJK groups, and colours for every slot.
Picture TestPicture(int w, int h) {
    Picture p(w, h);
    unsigned noise = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int r = x * 255 / (w - 1), g = y * 255 / (h - 1), b = (x + y) * 255 / (w + h - 2);
            if (x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2) r = 250, g = 30, b = 40;
            if (y > 3 * h / 4) {
                noise = noise * 1103515245 + 12345;
                r = static_cast<int>(noise >> 8 & 255), g = static_cast<int>(noise >> 16 & 255);
            }
            p.Set(y, x, r, g, b);
        }
    }
    return p;
}

ConvertOptions Options(ScreenMode mode, PaletteMethod method, Dither dither) {
    ConvertOptions o;
    o.mode = mode;
    o.method = method;
    o.dither = dither;
    return o;
}

Conversion ConvertWith(const ConvertOptions& options, const Picture& picture, int threads = 0) {
    Engine engine;
    engine.threads = threads;
    return Convert(options, picture, engine);
}

// Mean OKLab chroma of the preview's side x side areas, each mixed in linear light.
double MeanAreaChroma(const Conversion& c, int side) {
    double sum = 0;
    int areas = 0;
    for (int y0 = 0; y0 + side <= c.previewHeight; y0 += side) {
        for (int x0 = 0; x0 + side <= c.previewWidth; x0 += side) {
            LinearRgb mean;
            for (int y = y0; y < y0 + side; ++y) {
                for (int x = x0; x < x0 + side; ++x) {
                    const uint8_t* p = c.preview.data() + (static_cast<size_t>(y) * c.previewWidth + x) * 3;
                    const LinearRgb l = LinearOf8Bit(p[2], p[1], p[0]);
                    mean.r += l.r / (side * side);
                    mean.g += l.g / (side * side);
                    mean.b += l.b / (side * side);
                }
            }
            const OkLab lab = OkLabOf(mean);
            sum += std::hypot(lab.a, lab.b);
            ++areas;
        }
    }
    return sum / areas;
}

// The computed cube root stands in for the library's: the same float across
// every binade, the subnormals, and the edges the colour tables meet.
TEST(Dither, ComputedCubeRootIsTheLibrarys) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the computed root follows the GNU C library's";
#endif
    std::vector<float> values = {std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::min(),
                                 std::nextafter(1.0f / 256, 0.0f),
                                 1.0f / 256,
                                 1.0f,
                                 std::nextafter(1.0f, 2.0f),
                                 std::numeric_limits<float>::max()};
    for (uint32_t bits = 1; bits < 0x7f800000u; bits += 4099) values.push_back(std::bit_cast<float>(bits));
    int differ = 0;
    for (float v : values) {
        if (std::bit_cast<uint32_t>(ExactCubeRoot(v)) != std::bit_cast<uint32_t>(std::cbrt(v))) {
            if (++differ <= 5) ADD_FAILURE() << std::hexfloat << v;
        }
    }
    EXPECT_EQ(differ, 0);
}

// The branch-free clamp of a carried target gives the very float of the
// comparisons, signed zero and NaN included; the inline OKLab of the walk
// gives OkLabOf's floats, in the table, below it and past full light.
TEST(Dither, CarriedClampAndInlineOkLabKeepEveryBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cases[] = {-0.0f, 0.0f, -1e-30f, -2.0f, 1e-30f, 0.5f, 1.0f, std::nextafter(1.0f, 2.0f), 7.0f, nan};
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    for (float v : cases) {
        const float want = v < 0 ? 0.0f : v > 1 ? 1.0f : v;
        const LinearRgb got = Carried({v, 0.25f, 0.75f}, {-0.0f, 0.5f, 0.5f});  // v + -0 is v
        EXPECT_EQ(bits(got.r), bits(want)) << v;
        EXPECT_EQ(bits(got.g), bits(0.75f));
        EXPECT_EQ(bits(got.b), bits(1.0f));
    }
    const float* roots = CubeRootTable().data();
    // Full light's step of the table is the computed root of 1, so full
    // light may take either.
    EXPECT_EQ(bits(roots[kCubeRootSteps]), bits(ExactCubeRoot(1.0f)));
    for (uint32_t i = 0; i < 20000; ++i) {
        // Every channel from below 0 to past 1, dark and saturated mixes among them.
        const float r = static_cast<float>(i % 37) / 32.0f - 0.05f, g = static_cast<float>(i % 41) / 4096.0f,
                    b = static_cast<float>(i % 53) / 48.0f;
        const OkLab want = OkLabOf({r, g, b}), got = OkLabInline(roots, {r, g, b});
        ASSERT_EQ(bits(got.l), bits(want.l)) << r << ' ' << g << ' ' << b;
        ASSERT_EQ(bits(got.a), bits(want.a));
        ASSERT_EQ(bits(got.b), bits(want.b));
    }
}

// The slot search in vector lanes and its plain twin agree at every palette
// size, the lanes past the palette never chosen; on a two-colour picture
// many slots repeat a colour, and the first of equals wins in both. The
// vector walk guesses each slot ahead of its search and keeps the row below
// in registers: the narrowest picture meets both ends of its rows at once.
TEST(Dither, VectorSlotSearchMatchesPlainAtEveryPaletteSize) {
    Picture twoColours(48, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x) twoColours.Set(y, x, (x + y) % 3 ? 200 : 20, 90, (x * y) % 5 ? 60 : 180);
    }
    Engine plain, avx2;
    plain.vectors = VectorLevel::Plain;
    avx2.vectors = VectorLevel::Avx2;
    for (const Picture& picture : {TestPicture(64, 40), twoColours, TestPicture(8, 9)}) {
        for (int colors : {2, 3, 4, 5, 8, 9, 15, 16}) {
            for (Dither dither : {Dither::Floyd, Dither::Sierra}) {
                ConvertOptions options = Options(ScreenMode::Screen5, PaletteMethod::E, dither);
                options.colors = colors;
                EXPECT_EQ(Convert(options, picture, plain).plane, Convert(options, picture, avx2).plane)
                    << colors << " colours, dither " << static_cast<int>(dither);
            }
        }
    }
}

TEST(Dither, DefaultsFollowTheIntermediateColoursOption) {
    const Picture picture = TestPicture(64, 24);
    for (ScreenMode mode : kScreenModes) {
        for (bool mid : {false, true}) {
            ConvertOptions byDefault = Options(mode, PaletteMethod::A, Dither::FromMidColor);
            byDefault.midColor = mid;
            ConvertOptions chosen = byDefault;
            chosen.midColor = false;
            chosen.dither = mid ? Dither::Carry : Dither::None;
            const Conversion a = ConvertWith(byDefault, picture), b = ConvertWith(chosen, picture);
            EXPECT_EQ(a.plane, b.plane) << Facts(mode).number << " mid " << mid;
            EXPECT_EQ(a.palette, b.palette) << Facts(mode).number << " mid " << mid;
        }
        // A chosen dither wins over the option.
        ConvertOptions off = Options(mode, PaletteMethod::A, Dither::None);
        off.midColor = true;
        EXPECT_EQ(ConvertWith(off, picture).plane,
                  ConvertWith(Options(mode, PaletteMethod::A, Dither::None), picture).plane);
    }
}

TEST(Dither, SameBytesOnEveryThreadCountAndRun) {
    const Picture picture = TestPicture(128, 40);
    for (ScreenMode mode : kScreenModes) {
        for (Dither dither : kAllDithers) {
            ConvertOptions o = Options(mode, PaletteMethod::E, dither);
            o.tile = dither == Dither::Floyd;
            const Conversion one = ConvertWith(o, picture, 1);
            for (int threads : {1, 2, 4}) {
                const Conversion again = ConvertWith(o, picture, threads);
                EXPECT_EQ(again.plane, one.plane) << Facts(mode).number << " threads " << threads;
                EXPECT_EQ(again.palette, one.palette) << Facts(mode).number << " threads " << threads;
                EXPECT_EQ(again.preview, one.preview) << Facts(mode).number << " threads " << threads;
            }
        }
    }
}

bool IsWhite(const std::array<int, 3>& levels) { return levels == std::array<int, 3>{7, 7, 7}; }

TEST(Dither, MethodEKeepsBlackSlotZeroForcedWhiteAndTheColourCount) {
    const Picture picture = TestPicture(64, 24);
    for (ScreenMode mode : {ScreenMode::Screen5, ScreenMode::Screen6, ScreenMode::Screen7}) {
        const ModeFacts& facts = Facts(mode);
        // The fewest, few enough that fixed slots leave one or none free, and the most.
        for (int n : {2, 3, 4, 9, 16}) {
            if (n > facts.maxColors) continue;
            for (int flags = 0; flags < 4; ++flags) {
                ConvertOptions o = Options(mode, PaletteMethod::E, kNewDithers[n % 4]);
                o.colors = n;
                o.color0Black = flags & 1;
                o.forceWhite = flags & 2;
                const Conversion c = ConvertWith(o, picture);
                const std::string what =
                    std::to_string(facts.number) + " n " + std::to_string(n) + " flags " + std::to_string(flags);
                if (o.color0Black) {
                    EXPECT_EQ(c.palette[0], (std::array<int, 3>{0, 0, 0})) << what;
                }
                if (o.forceWhite) {
                    EXPECT_TRUE(IsWhite(c.palette[static_cast<size_t>(n - 1)])) << what;
                }
                for (int slot = n; slot < 16; ++slot) EXPECT_EQ(c.palette[slot], (std::array<int, 3>{0, 0, 0})) << what;
                for (uint8_t v : c.plane) ASSERT_LT(v, n) << what;
            }
        }
    }
}

TEST(Dither, PlanesStayAsTheWritersExpect) {
    const Picture picture = TestPicture(64, 20);
    for (ScreenMode mode : kScreenModes) {
        for (Dither dither : kNewDithers) {
            for (bool interlace : {true, false}) {
                ConvertOptions o = Options(mode, PaletteMethod::E, dither);
                o.interlace = interlace;
                o.tile = true;
                const Conversion c = ConvertWith(o, picture);
                const std::string what = std::to_string(Facts(mode).number) + " dither " +
                                         std::to_string(static_cast<int>(dither)) + " interlace " +
                                         std::to_string(interlace);
                const bool palette = Facts(mode).family == ModeFamily::Palette;
                const bool twoRows = palette && Facts(mode).usesInterlace && !interlace;
                ASSERT_EQ(c.planeRows, twoRows ? 2 * c.height : c.height) << what;
                for (int row = 0; row < c.planeRows; ++row) {
                    for (int x = 0; x < c.planeStride; ++x) {
                        const int v = c.PlaneAt(row, x);
                        if (x >= c.width) {
                            ASSERT_EQ(v, 0) << what;
                        } else if (palette) {
                            ASSERT_LT(v, o.ColorCount()) << what;
                            // Without interlace a line fills two rows alike.
                            if (twoRows && row % 2 == 1) {
                                ASSERT_EQ(v, c.PlaneAt(row - 1, x)) << what;
                            }
                        } else if (mode == ScreenMode::Screen10) {
                            ASSERT_EQ(v & 8, 0) << what << ": SCREEN 10 luminances are even";
                        }
                    }
                }
                // The preview shows what the plane holds: YJK groups read back as written.
                if (Facts(mode).family == ModeFamily::Yjk) {
                    for (int y = 0; y < c.height; ++y) {
                        for (int x = 0; x < c.width; ++x) {
                            const uint8_t* g = c.PlaneRow(y) + x / 4 * 4;
                            int r, gr, b;
                            YjkColour8Bit(g[x % 4] >> 3, YjkChroma(g[2], g[3]), YjkChroma(g[0], g[1]), r, gr, b);
                            const uint8_t* at =
                                c.preview.data() + (static_cast<size_t>(2 * y) * c.previewWidth + 2 * x) * 3;
                            ASSERT_EQ((std::array<int, 3>{at[2], at[1], at[0]}), (std::array<int, 3>{r, gr, b}))
                                << what;
                        }
                    }
                }
            }
        }
    }
}

TEST(Dither, FlatColourBetweenTwoSlotsIsShownAsAMix) {
    // Mid grey on black and white alone: every dither uses both.
    Picture grey(32, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) grey.Set(y, x, 128, 128, 128);
    }
    for (Dither dither : kNewDithers) {
        ConvertOptions o = Options(ScreenMode::Screen5, PaletteMethod::E, dither);
        o.colors = 2;
        o.forceWhite = true;
        const Conversion c = ConvertWith(o, grey);
        int white = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) white += c.PlaneAt(y, x);
        }
        EXPECT_GT(white, 32 * 16 / 10) << static_cast<int>(dither);
        EXPECT_LT(white, 32 * 16 * 9 / 10) << static_cast<int>(dither);
    }
}

TEST(Dither, GreyRampGetsANeutralScreen6Palette) {
    for (int h : {16, 212}) {
        Picture ramp(512, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < 512; ++x) ramp.Set(y, x, x / 2, x / 2, x / 2);
        }
        for (bool black : {true, false}) {
            for (Dither dither : {Dither::None, Dither::Floyd, Dither::Bayer8}) {
                ConvertOptions o = Options(ScreenMode::Screen6, PaletteMethod::E, dither);
                o.color0Black = black;
                const PaletteLevels palette = ConvertWith(o, ramp).palette;
                for (int slot = 0; slot < 4; ++slot) {
                    EXPECT_EQ(palette[slot][0], palette[slot][1]) << "slot " << slot << " h " << h;
                    EXPECT_EQ(palette[slot][1], palette[slot][2]) << "slot " << slot << " h " << h;
                }
            }
        }
    }
}

// SCREEN 8's error diffusion on a flat area mixes the two levels either side
// of each channel, in a share between the one that keeps the light exact and
// the one that keeps the code values exact: neither a mix of light alone nor of
// code values alone. A mid grey (between the greys 73 and 146) and a colour
// whose blue lies between the blues 73 and 146.
TEST(Dither, Screen8FloydMixesBetweenTheMeansOfLightAndOfCodeValues) {
    // The channel judged (0 red, 2 blue) and the bytes of its levels either side.
    struct Patch {
        int r, g, b;
        int channel;
        int lowByte, highByte;
    };
    const Patch patches[] = {{100, 100, 100, 0, 2 << 5 | 2 << 2 | 1, 4 << 5 | 4 << 2 | 2}, {255, 0, 110, 2, 1, 2}};
    const std::array<float, 256>& light = LinearOf8BitTable();
    auto channelOf = [](int byte, int channel) {
        int rgb[3];
        Screen8ByteColour(byte, rgb[0], rgb[1], rgb[2]);
        return rgb[channel];
    };
    for (const Patch& patch : patches) {
        const int low = channelOf(patch.lowByte, patch.channel), highLevel = channelOf(patch.highByte, patch.channel);
        const int n = 64;
        Picture flat(n, n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) flat.Set(y, x, patch.r, patch.g, patch.b);
        }
        const Conversion c = ConvertWith(Options(ScreenMode::Screen8, PaletteMethod::A, Dither::Floyd), flat);
        int high = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int v = channelOf(c.PlaneAt(y, x), patch.channel);
                ASSERT_TRUE(v == low || v == highLevel) << v;
                high += v == highLevel;
            }
        }
        const int source = patch.channel == 0 ? patch.r : patch.b;
        const double share = static_cast<double>(high) / (n * n);
        const double ofLight = (light[source] - light[low]) / (light[highLevel] - light[low]);
        const double ofCode = static_cast<double>(source - low) / (highLevel - low);
        EXPECT_GT(share, ofLight + 0.02) << patch.r << "," << patch.g << "," << patch.b;
        EXPECT_LT(share, ofCode - 0.02) << patch.r << "," << patch.g << "," << patch.b;
    }
}

// Grey in, grey out: a grey ramp and a grey picture with fine detail come
// out of method E and every dither without a tint. The palette modes and
// SCREEN 8 show each pixel grey; SCREEN 10 and 12, whose groups of four share
// one chroma, keep the colour of every 8 x 8 area neutral.
TEST(Dither, GreyPicturesStayGrey) {
    const int w = 256, h = 32;
    Picture ramp(w, h), detail(w, h);
    unsigned noise = 777;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ramp.Set(y, x, x, x, x);
            noise = noise * 1103515245 + 12345;
            const int v = std::clamp(x + static_cast<int>(noise >> 16 & 63) - 32, 0, 255);
            detail.Set(y, x, v, v, v);
        }
    }
    for (ScreenMode mode : kScreenModes) {
        const bool yjk = Facts(mode).family == ModeFamily::Yjk;
        for (Dither dither : kNewDithers) {
            for (bool tile : {false, true}) {
                if (tile && Facts(mode).family != ModeFamily::Palette) continue;  // tiles are the palette modes'
                ConvertOptions o = Options(mode, PaletteMethod::E, dither);
                o.tile = tile;
                for (const Picture* picture : {&ramp, &detail}) {
                    const Conversion c = ConvertWith(o, *picture);
                    const std::string what = "SCREEN " + std::to_string(Facts(mode).number) + " dither " +
                                             std::to_string(static_cast<int>(dither)) + (tile ? " tile" : "");
                    if (!yjk) {
                        int tinted = 0;
                        for (size_t i = 0; i + 2 < c.preview.size(); i += 3) {
                            tinted += c.preview[i] != c.preview[i + 1] || c.preview[i + 1] != c.preview[i + 2];
                        }
                        EXPECT_EQ(tinted, 0) << what;
                        continue;
                    }
                    EXPECT_LT(MeanAreaChroma(c, 8), 0.004) << what;
                }
            }
        }
    }
}

}  // namespace
