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
    {S8, A, None, 0x5cc17c3206411367},    {S8, A, Carry, 0xb4c3f1c04561ff3a},   {S8, A, Floyd, 0x43a8103cb3bb860a},
    {S8, A, Sierra, 0xf92532a8b4c7c9cc},  {S8, A, Bayer4, 0x71a233d48c8bd2c3},  {S8, A, Bayer8, 0x1708addc39523286},
    {S10, A, None, 0xaa0f7a223357c6d1},   {S10, A, Carry, 0x7c1d2412aa421ddf},  {S10, A, Floyd, 0x8c2e4412be52c2d1},
    {S10, A, Sierra, 0xbe9df740583dc2ad}, {S10, A, Bayer4, 0xd80f5d3b493a8546}, {S10, A, Bayer8, 0x25eefa0a55ef99aa},
    {S12, A, None, 0xd60126b2f99d6420},   {S12, A, Carry, 0xda2ae27a0d187d99},  {S12, A, Floyd, 0x0190db1f880f631c},
    {S12, A, Sierra, 0xf072944664b45772}, {S12, A, Bayer4, 0x1789deb2ec65a976}, {S12, A, Bayer8, 0x3d7803856154e2fe},
};

TEST(SameBytes, MethodsAndDithersInEveryMode) {
    const Picture picture = RampsPicture(160, 120);
    const Engine engine;
    for (const Case& c : kCases) {
        ConvertOptions options;
        options.mode = c.mode;
        options.method = c.method;
        options.dither = c.dither;
        EXPECT_EQ(Hex(Digest(Convert(options, picture, engine))), Hex(c.digest))
            << "SCREEN " << Facts(c.mode).number << ", method " << static_cast<char>('A' + static_cast<int>(c.method))
            << ", dither " << static_cast<int>(c.dither);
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
