// SCREEN 8: nearest fixed colour, carried error within pairs, preview, refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "convert/Convert.h"
#include "convert/Weights.h"
#include "core/Messages.h"
#include "image/BmpDecode.h"
#include "support/ConversionTest.h"
#include "support/TestBitmaps.h"

using testbmp::Rgb;

namespace {

class Screen8 : public ConversionTest {
   protected:
    void SetUp() override { m_options.mode = ScreenMode::Screen8; }
    std::string Convert(const std::vector<uint8_t>& bmp) { return ConvertPicture(bmp); }
    int PreviewByte(size_t at) const { return m_result->preview[at]; }
};

}  // namespace

TEST_F(Screen8, FlatPicturesMapToTheirByte) {
    const struct {
        Rgb colour;
        int midColor;
        uint8_t evenRow[2], oddRow[2];
    } cases[] = {
        {{255, 255, 255}, 0, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{255, 255, 255}, 1, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {{0, 0, 0}, 1, {0x00, 0x00}, {0x00, 0x00}},
        {{128, 128, 128}, 0, {0x92, 0x92}, {0x92, 0x92}},
        // The second pixel of each pair takes -17 x 254 / 256 = -16 and aims at 112.
        {{128, 128, 128}, 1, {0x92, 0x6E}, {0x6E, 0x92}},
        // Half-way between two red levels: the lower byte wins the tie.
        {{54, 0, 0}, 0, {0x04, 0x04}, {0x04, 0x04}},
    };
    for (const auto& c : cases) {
        m_options.midColor = c.midColor;
        ASSERT_EQ(Convert(testbmp::FlatBmp(16, 8, c.colour)), "");
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(Plane(0, x), c.evenRow[x & 1]) << x;
            EXPECT_EQ(Plane(1, x), c.oddRow[x & 1]) << x;
        }
        EXPECT_EQ(Plane(0, 16), 0);  // beyond the picture
    }
}

TEST_F(Screen8, TallPictureFillsThePlaneButOnly212LinesOfThePreview) {
    ASSERT_EQ(Convert(testbmp::FlatBmp(256, 256, {255, 255, 255})), "");
    EXPECT_EQ(Plane(255, 255), 0xFF);
    EXPECT_EQ(m_result->previewHeight, 424);
    EXPECT_EQ(PreviewByte(m_result->preview.size() - 1), 255);  // preview row 423 is line 211
    EXPECT_EQ(PreviewByte(0), 255);
}

TEST_F(Screen8, PreviewDoublesEachPixelAtTheTopLeft) {
    ASSERT_EQ(Convert(testbmp::MakeBmp(8, 8,
                                       [](int x, int y) {
                                           return x == 1 && y == 0 ? Rgb{255, 0, 0} : Rgb{0, 0, 0};
                                       })),
              "");
    EXPECT_EQ(Plane(0, 1), 0x1C);
    const size_t rowBytes = static_cast<size_t>(m_result->previewWidth) * 3;
    for (int row : {0, 1})
        for (int col : {2, 3}) {
            EXPECT_EQ(PreviewByte(row * rowBytes + col * 3), 0);
            EXPECT_EQ(PreviewByte(row * rowBytes + col * 3 + 2), 255);  // red is the third byte
        }
    EXPECT_EQ(PreviewByte(4 * 3 + 2), 0);
    EXPECT_EQ(m_result->previewWidth, 16);  // the picture area alone
    EXPECT_EQ(m_result->previewHeight, 16);
}

TEST_F(Screen8, RefusalLeavesNoResult) {
    ASSERT_EQ(Convert(testbmp::FlatBmp(16, 8, {255, 255, 255})), "");
    std::vector<uint8_t> longer = testbmp::FlatBmp(16, 8, {255, 255, 255});
    longer.push_back(0);
    EXPECT_EQ(Convert(longer), msg::kBadFormat);
    EXPECT_FALSE(m_result);
}

namespace {

// The plain mapping: a scan of all 256 colours for every pixel of every pair.
int PlainNearest(int r, int g, int b) {
    static const int kBlue[4] = {0, 72, 145, 255};
    int best = 2147483647, bestColor = 0;
    for (int c = 0; c < 256; ++c) {
        const int er = ((c >> 2) & 7) * 255 / 7, eg = (c >> 5) * 255 / 7, eb = kBlue[c & 3];
        const int d = (r - er) * (r - er) + (g - eg) * (g - eg) + (b - eb) * (b - eb);
        if (d < best) best = d, bestColor = c;
    }
    return bestColor;
}

std::vector<uint8_t> PlainScreen8(const std::vector<uint8_t>& bmp, bool midColor) {
    static const int kBlue[4] = {0, 72, 145, 255};
    const Picture picture = DecodeBmp(bmp, InputLimits(ScreenMode::Screen8, false)).picture;
    const int w = picture.Width(), h = picture.Height();
    const std::vector<int> weights = BuildCarryWeights(picture, midColor, false);
    std::vector<uint8_t> plane(static_cast<size_t>(256) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 2) {
            const int a = x + (y & 1), b = x + 1 - (y & 1);
            const uint8_t* pa = picture.At(y, a);
            const uint8_t* pb = picture.At(y, b);
            const int ca = PlainNearest(pa[0], pa[1], pa[2]);
            const int wa = weights[static_cast<size_t>(y) * w + a];
            const int er = pa[0] - ((ca >> 2) & 7) * 255 / 7, eg = pa[1] - (ca >> 5) * 255 / 7,
                      eb = pa[2] - kBlue[ca & 3];
            plane[256 * y + a] = static_cast<uint8_t>(ca);
            plane[256 * y + b] =
                static_cast<uint8_t>(PlainNearest(pb[0] + er * wa / 256, pb[1] + eg * wa / 256, pb[2] + eb * wa / 256));
        }
    return plane;
}

}  // namespace

TEST_F(Screen8, EqualsThePlainScanOfAllColoursOnRandomPictures) {
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 6; ++round) {
        const int w = 8 + 4 * static_cast<int>(next() % 63), h = 8 + static_cast<int>(next() % 249);
        m_options.midColor = round & 1;
        const bool noisy = round >= 2;
        const std::vector<uint8_t> bmp = testbmp::MakeBmp(w, h, [&](int x, int y) {
            if (noisy) return Rgb{int(next() % 256), int(next() % 256), int(next() % 256)};
            return Rgb{(x * 7) % 256, (y * 5) % 256, (x + y) % 256};
        });
        ASSERT_EQ(Convert(bmp), "");
        ASSERT_EQ(m_result->plane, PlainScreen8(bmp, m_options.midColor)) << w << "x" << h;
    }
}

// Floyd-Steinberg's walk at the edges of the smallest pictures and at full
// width, over blocks where greys, near-greys, runs of one colour, noise and
// the extremes (where the carried error pushes targets past black and white)
// meet. The digests were taken from the plain walk over shared error rows.
TEST(Screen8Floyd, SmallAndNarrowPicturesKeepTheirBytes) {
    const struct {
        int w, h;
        uint64_t digest;
    } shapes[] = {
        {8, 8, 0x77e4b2ad9cf9971d},   {8, 11, 0x88ec43598a31481e},   {12, 9, 0x5cd2f33b50e8f289},
        {36, 23, 0x1aa68c991583cd3a}, {256, 10, 0x110e78392c2d186d},
    };
    for (const auto& shape : shapes) {
        Picture picture(shape.w, shape.h);
        unsigned seed = 7;
        for (int y = 0; y < shape.h; ++y) {
            for (int x = 0; x < shape.w; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int v = (x / 2 * 37 + y * 53) % 256;
                switch ((x / 2 + y) % 4) {
                    case 0: picture.Set(y, x, v, v, v); break;
                    case 1: picture.Set(y, x, v, std::min(255, v + 6), v); break;
                    case 2: picture.Set(y, x, seed >> 8 & 255, seed >> 16 & 255, seed >> 24); break;
                    default: picture.Set(y, x, 255, (x + y) % 3 == 0 ? 255 : 0, (x + y) % 2 == 0 ? 255 : 0);
                }
            }
        }
        ConvertOptions options;
        options.mode = ScreenMode::Screen8;
        options.dither = Dither::Floyd;
        const Conversion c = ::Convert(options, picture, Engine());
        uint64_t hash = 14695981039346656037ull;
        for (int y = 0; y < shape.h; ++y)
            for (int x = 0; x < shape.w; ++x) hash = (hash ^ c.PlaneAt(y, x)) * 1099511628211ull;
        EXPECT_EQ(hash, shape.digest) << shape.w << " x " << shape.h;
    }
}
