// The same bytes on every processor: the conversions whose arithmetic is
// floating point (method E, the error-diffusion and threshold dithers, the
// linear-light scaling) give the digests below, made on x86-64, wherever the
// tests run (the 64-bit ARM build runs them too). A fused multiply-add moves
// a carried error by a rounding step, which turns a pixel a level over.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/OutputPlan.h"
#include "convert/Convert.h"
#include "core/Choices.h"
#include "image/LoadPicture.h"
#include "screenfile/TestBitmap.h"
#include "support/TestBitmaps.h"

namespace {

// FNV-1a over the bytes the user gets: the screen files, then the test bitmap.
uint64_t Digest(const Conversion& conversion) {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const std::vector<uint8_t>& bytes) {
        for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    };
    for (const NamedFile& file : BuildOutputs("pic.bmp", conversion, OutputSettings())) add(file.bytes);
    add(BuildTestBitmap(conversion));
    return hash;
}

std::string Hex(uint64_t value) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Smooth ramps for the dithers to spread error over, a sharp box, and a band
// of noise: colours for every slot and every YJK group.
Picture RampsPicture(int w, int h) {
    Picture p(w, h);
    unsigned noise = 2024;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int r = x * 255 / (w - 1), g = y * 255 / (h - 1), b = (x + 2 * y) * 255 / (w + 2 * h - 3);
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

struct Case {
    ScreenMode mode;
    PaletteMethod method;
    Dither dither;
    uint64_t digest;
};

// Method A with every dither in every mode, and method E with every dither
// in the palette modes.
constexpr ScreenMode S5 = ScreenMode::Screen5, S6 = ScreenMode::Screen6, S7 = ScreenMode::Screen7,
                     S8 = ScreenMode::Screen8, S10 = ScreenMode::Screen10, S12 = ScreenMode::Screen12;
constexpr PaletteMethod A = PaletteMethod::A, E = PaletteMethod::E;
constexpr Dither None = Dither::None, Carry = Dither::Carry, Floyd = Dither::Floyd, Sierra = Dither::Sierra,
                 Bayer4 = Dither::Bayer4, Bayer8 = Dither::Bayer8;

const Case kCases[] = {
    {S5, A, None, 0x6d871dd8f3590935},    {S5, A, Carry, 0x779b9642405e8acd},   {S5, A, Floyd, 0xfe9a3bf651ffe28c},
    {S5, A, Sierra, 0xb6b1d73694043312},  {S5, A, Bayer4, 0xe25dc062a22be408},  {S5, A, Bayer8, 0xe669985ca187d86e},
    {S5, E, None, 0xbe9b54a64d11bfbd},    {S5, E, Carry, 0x9969aeea5e251f5c},   {S5, E, Floyd, 0x98cda8166c90908a},
    {S5, E, Sierra, 0x3ef82e6703988f61},  {S5, E, Bayer4, 0xf0a90ae8a04cc598},  {S5, E, Bayer8, 0x62f9754b747b9c08},
    {S6, A, None, 0x74aab0cde14f8d01},    {S6, A, Carry, 0xc3140aa86e3bdbf7},   {S6, A, Floyd, 0xc01cf42f14b87d0c},
    {S6, A, Sierra, 0x240e984b246f6ebb},  {S6, A, Bayer4, 0x966174fd2894b67a},  {S6, A, Bayer8, 0xadd2d5711f6f028d},
    {S6, E, None, 0x51706af18bd8c634},    {S6, E, Carry, 0x5040b2d6225edc11},   {S6, E, Floyd, 0xad4cb74a56d531c9},
    {S6, E, Sierra, 0x53353ca36cdad8b2},  {S6, E, Bayer4, 0x6115afe4cea641ae},  {S6, E, Bayer8, 0x6ae1103b01550164},
    {S7, A, None, 0xa875334356ffa680},    {S7, A, Carry, 0x0c28fca8973c7808},   {S7, A, Floyd, 0x0e9f080a076444a3},
    {S7, A, Sierra, 0x4d234bfb7754bbf6},  {S7, A, Bayer4, 0x76481585473e5509},  {S7, A, Bayer8, 0x235ba754e402482c},
    {S7, E, None, 0x6a50cafb3f2f38dc},    {S7, E, Carry, 0x1c3a6adf282de660},   {S7, E, Floyd, 0x473692ccb58f93ab},
    {S7, E, Sierra, 0x448850c84a179a9c},  {S7, E, Bayer4, 0x1a06c0d34485a9e1},  {S7, E, Bayer8, 0x68804e51b5bdfa5f},
    {S8, A, None, 0x5cc17c3206411367},    {S8, A, Carry, 0xb4c3f1c04561ff3a},   {S8, A, Floyd, 0xc60d38d4377d563d},
    {S8, A, Sierra, 0xbc85e675e3ba93df},  {S8, A, Bayer4, 0x033723e036d09a1b},  {S8, A, Bayer8, 0x2e90818989e2ae2e},
    {S10, A, None, 0xaa0f7a223357c6d1},   {S10, A, Carry, 0x7c1d2412aa421ddf},  {S10, A, Floyd, 0x8c2e4412be52c2d1},
    {S10, A, Sierra, 0xbe9df740583dc2ad}, {S10, A, Bayer4, 0xe97ff139491804b3}, {S10, A, Bayer8, 0x543ae4b02575fec3},
    {S12, A, None, 0xd60126b2f99d6420},   {S12, A, Carry, 0xda2ae27a0d187d99},  {S12, A, Floyd, 0x0190db1f880f631c},
    {S12, A, Sierra, 0xf072944664b45772}, {S12, A, Bayer4, 0xb8e9afa4faf13a68}, {S12, A, Bayer8, 0x44d515e6435a3a17},
};

// The vector kernels and their plain twins alike, with threads and without.
std::vector<Engine> EveryEngine() {
    Engine plain, avx2, alone;
    plain.vectors = VectorLevel::Plain;
    avx2.vectors = VectorLevel::Avx2;
    alone.threads = 1;
    return {Engine(), plain, avx2, alone};
}

std::string EngineName(const Engine& engine) {
    return "vectors " + std::to_string(static_cast<int>(engine.vectors)) + ", threads " +
           std::to_string(engine.threads);
}

TEST(SameBytes, MethodsAndDithersInEveryMode) {
    const Picture picture = RampsPicture(160, 120);
    for (const Engine& engine : EveryEngine()) {
        for (const Case& c : kCases) {
            ConvertOptions options;
            options.mode = c.mode;
            options.method = c.method;
            options.dither = c.dither;
            EXPECT_EQ(Hex(Digest(Convert(options, picture, engine))), Hex(c.digest))
                << "SCREEN " << Facts(c.mode).number << ", method "
                << static_cast<char>('A' + static_cast<int>(c.method)) << ", dither " << static_cast<int>(c.dither)
                << ", " << EngineName(engine);
        }
    }
}

// Each mode's best set on a photograph-like picture and on noise, at the
// mode's own size, alone and with tiles: the sets
// the preview runs most, where faster searches must not move a byte.
struct BestCase {
    ScreenMode mode;
    bool tile;
    uint64_t photo, noise;
};

const BestCase kBestCases[] = {
    {S5, false, 0x25cc8236ff610e4f, 0x5e4c37be3dea581b},  {S5, true, 0xca21fc11e2cde324, 0x5e4c37be3dea581b},
    {S6, false, 0xefc7a1d9b075e9f9, 0x9b79717e37553f91},  {S6, true, 0xefc7a1d9b075e9f9, 0x9b79717e37553f91},
    {S7, false, 0x52d35e7e13b15f0e, 0xbace6b4ba5d4f47a},  {S7, true, 0xee656529fe132321, 0xbace6b4ba5d4f47a},
    {S8, false, 0xe9bf25474d5f59ca, 0x65ab67088443da0c},  {S10, false, 0x4b655098bfeaa987, 0xd25f1a3a80394816},
    {S12, false, 0x14df360e6a93c0b8, 0x496b075ff763d30f},
};

Picture PictureOf(const std::vector<uint8_t>& bmp, ScreenMode mode) {
    const LoadedPicture loaded = LoadPicture(bmp, "photo.bmp", mode, false, InputOptions());
    EXPECT_EQ(loaded.refusal, "");
    return loaded.picture;
}

TEST(SameBytes, BestSetsOnPhotographAndNoise) {
    for (const BestCase& c : kBestCases) {
        const int w = Facts(c.mode).maxWidth, h = 212;
        const Picture photo = PictureOf(testbmp::PhotoLikeBmp(w, h, 11), c.mode);
        unsigned seed = 77;
        const Picture noise = PictureOf(testbmp::MakeBmp(w, h,
                                                         [&seed](int, int) {
                                                             seed = seed * 1103515245 + 12345;
                                                             return testbmp::Rgb{static_cast<int>(seed >> 8 & 255),
                                                                                 static_cast<int>(seed >> 16 & 255),
                                                                                 static_cast<int>(seed >> 24)};
                                                         }),
                                        c.mode);
        ConvertOptions options;
        options.mode = c.mode;
        GivenOptions given;
        given.tile = c.tile;
        options.tile = c.tile;
        ApplyBestSet(options, given);
        for (const Engine& engine : EveryEngine()) {
            const std::string what = "SCREEN " + std::to_string(Facts(c.mode).number) + (c.tile ? ", tiles" : "") +
                                     ", " + EngineName(engine);
            EXPECT_EQ(Hex(Digest(Convert(options, photo, engine))), Hex(c.photo)) << what << ", photograph";
            EXPECT_EQ(Hex(Digest(Convert(options, noise, engine))), Hex(c.noise)) << what << ", noise";
        }
    }
}

// The MSX1 pattern modes with every dither and every MSX1 colour table
// (fixed, or chosen for the picture): SCREEN 2 and 4 on a picture whose last 8 x 1 block is cut short by
// its edge, SCREEN 3 on its whole 64 x 48.
struct PatternCase {
    ScreenMode mode;
    Msx1Palette palette;
    Dither dither;
    uint64_t digest;
};

constexpr ScreenMode S2 = ScreenMode::Screen2, S3 = ScreenMode::Screen3, S4 = ScreenMode::Screen4;
constexpr Msx1Palette Msx2 = Msx1Palette::Msx2, Tms = Msx1Palette::Tms9918, Toshiba = Msx1Palette::Toshiba,
                      Classic = Msx1Palette::Classic, Chosen = Msx1Palette::Picture;

const PatternCase kPatternCases[] = {
    {S2, Msx2, None, 0x8ffbbf0ab17df5d8},      {S2, Msx2, Carry, 0x79c18e5ed3bb458c},
    {S2, Msx2, Floyd, 0x30a1c2f9b20751fd},     {S2, Msx2, Sierra, 0xa5237eb90e62f9c8},
    {S2, Msx2, Bayer4, 0xb07fb1c114cadc0b},    {S2, Msx2, Bayer8, 0x80e735fdea9c6cd1},
    {S2, Tms, None, 0x84e043344810d06f},       {S2, Tms, Carry, 0xef35456e2330d570},
    {S2, Tms, Floyd, 0x566feaa732022c3d},      {S2, Tms, Sierra, 0x48cbeacb2ee3e9ee},
    {S2, Tms, Bayer4, 0x4918e138c934225d},     {S2, Tms, Bayer8, 0xf9e1e3a61deda649},
    {S2, Toshiba, None, 0x1eaa2f22e6d26c5b},   {S2, Toshiba, Carry, 0x96f59d50ad4a265f},
    {S2, Toshiba, Floyd, 0xcb8aee400b0b4631},  {S2, Toshiba, Sierra, 0x834a213b21657c1d},
    {S2, Toshiba, Bayer4, 0x6ca1ba0cae76f8d5}, {S2, Toshiba, Bayer8, 0xc1f6992b48571d38},
    {S2, Classic, None, 0xa3dc380d00bb0de2},   {S2, Classic, Carry, 0x6f9fa25aa8a00e84},
    {S2, Classic, Floyd, 0x2f125f4767f33726},  {S2, Classic, Sierra, 0x82ce37fe108cb8ad},
    {S2, Classic, Bayer4, 0x0b63ab5578456fe3}, {S2, Classic, Bayer8, 0xccc7ac21a96e9d42},
    {S3, Msx2, None, 0x208d60ca777467cb},      {S3, Msx2, Carry, 0xef6a913fd6eeaffb},
    {S3, Msx2, Floyd, 0xb1e752f882e01079},     {S3, Msx2, Sierra, 0x40f33668da47113a},
    {S3, Msx2, Bayer4, 0x18335d58e25777cc},    {S3, Msx2, Bayer8, 0xa4e63eb77d8c6b16},
    {S3, Tms, None, 0xecd0ed4fda8a470c},       {S3, Tms, Carry, 0x5e23e89e445f987d},
    {S3, Tms, Floyd, 0x0e6281d61698ac38},      {S3, Tms, Sierra, 0x61c33debbcfabe70},
    {S3, Tms, Bayer4, 0xc1f6a0c1c4f37f15},     {S3, Tms, Bayer8, 0x0fc457c430952137},
    {S3, Toshiba, None, 0xe4429a8410eda417},   {S3, Toshiba, Carry, 0x0d82335034926ae5},
    {S3, Toshiba, Floyd, 0x2918ba66a2f90b01},  {S3, Toshiba, Sierra, 0xfd050c740b4bac3e},
    {S3, Toshiba, Bayer4, 0xa78fb59b9b15aa9f}, {S3, Toshiba, Bayer8, 0x055fa63d546eb46a},
    {S3, Classic, None, 0x28636319cc86c9a1},   {S3, Classic, Carry, 0x3b7289e969233c4f},
    {S3, Classic, Floyd, 0x98196a36d03731da},  {S3, Classic, Sierra, 0x988e5981ca5846ba},
    {S3, Classic, Bayer4, 0x1853ca70a9042bd5}, {S3, Classic, Bayer8, 0xdc285e521d181db6},
    {S4, Msx2, None, 0x8930d56947a1d040},      {S4, Msx2, Carry, 0xb3e1527240b75514},
    {S4, Msx2, Floyd, 0x7e2134a23a2e3a65},     {S4, Msx2, Sierra, 0xe812de625d8bb390},
    {S4, Msx2, Bayer4, 0xa849433479299be3},    {S4, Msx2, Bayer8, 0xc6d758bc6cbeaee9},
    {S2, Chosen, None, 0x8f268fddb5766cd5},    {S2, Chosen, Carry, 0xa11c8cf56fe10c28},
    {S2, Chosen, Floyd, 0x655c72a313cc66d1},   {S2, Chosen, Sierra, 0x2844dcef260dedd4},
    {S2, Chosen, Bayer4, 0x594d68fdd2a8c89c},  {S2, Chosen, Bayer8, 0x9609e3583ed71490},
    {S3, Chosen, None, 0xf9b20f1d41d776af},    {S3, Chosen, Carry, 0xc5b7cd40954e526a},
    {S3, Chosen, Floyd, 0xf604baf5623b1f9b},   {S3, Chosen, Sierra, 0xf161ab3a719fc601},
    {S3, Chosen, Bayer4, 0x1d40afef00e0bfe9},  {S3, Chosen, Bayer8, 0xc1a20c79e91e616b},
};

// The block search's vector kernels and their plain twins alike.
TEST(SameBytes, PatternModesWithEveryDitherAndColourTable) {
    const Picture wide = RampsPicture(252, 192), multicolour = RampsPicture(64, 48);
    Engine plain;
    plain.vectors = VectorLevel::Plain;
    for (const Engine& engine : {Engine(), plain}) {
        for (const PatternCase& c : kPatternCases) {
            ConvertOptions options;
            options.mode = c.mode;
            options.msx1Palette = c.palette;
            options.dither = c.dither;
            const Picture& picture = c.mode == S3 ? multicolour : wide;
            EXPECT_EQ(Hex(Digest(Convert(options, picture, engine))), Hex(c.digest))
                << "SCREEN " << Facts(c.mode).number << ", MSX1 colours " << static_cast<int>(c.palette) << ", dither "
                << static_cast<int>(c.dither) << ", vectors " << static_cast<int>(engine.vectors);
        }
    }
}

// Pictures the mode does not take as they are: fitted in linear light with
// each filter, then converted.
struct ScaledCase {
    ScreenMode mode;
    ScaleFilter filter;
    uint64_t digest;
};

const ScaledCase kScaledCases[] = {
    {S5, ScaleFilter::Smooth, 0x170e1ddcda14e669}, {S5, ScaleFilter::Sharp, 0x00458947ba1fefa3},
    {S5, ScaleFilter::Box, 0x7040701887e3f073},    {S8, ScaleFilter::Smooth, 0x5f564eca33e9981c},
    {S12, ScaleFilter::Sharp, 0x40892c3539518c53}, {S12, ScaleFilter::Box, 0xa6d4989aa2e75f57},
};

TEST(SameBytes, ScaledPictures) {
    const std::vector<uint8_t> bmp = testbmp::PhotoLikeBmp(333, 250, 7);
    const Engine engine;
    for (const ScaledCase& c : kScaledCases) {
        ConvertOptions options;
        options.mode = c.mode;
        options.input.filter = c.filter;
        const LoadedPicture loaded = LoadPicture(bmp, "photo.bmp", c.mode, options.interlace, options.input);
        ASSERT_EQ(loaded.refusal, "");
        EXPECT_EQ(Hex(Digest(Convert(options, loaded.picture, engine))), Hex(c.digest))
            << "SCREEN " << Facts(c.mode).number << ", filter " << static_cast<int>(c.filter);
    }
}

}  // namespace
