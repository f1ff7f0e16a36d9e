// Fitting a decoded picture to a mode: scaled only when the mode does not
// take it, its shape kept as the screen shows it, padded to a width of a
// multiple of 4 and at least 8 x 8; and the classic bitmaps that go through
// untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "core/LittleEndian.h"
#include "core/Messages.h"
#include "image/DecodeImage.h"
#include "image/FitPicture.h"
#include "image/LoadPicture.h"
#include "screenfile/TestBitmap.h"
#include "support/PictureFiles.h"

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

using testpic::Image;
using testpic::Rgba;

namespace {

DecodedImage AsDecoded(const Image& image) {
    DecodedImage d = UnwrittenImage(image.w, image.h);
    for (int y = 0; y < image.h; ++y) {
        for (int x = 0; x < image.w; ++x) {
            const Rgba& c = image.At(x, y);
            uint8_t* p = d.Pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return d;
}

FittedPicture Fit(const Image& image, ScreenMode mode, bool interlace, FitMode fit,
                  ScaleFilter filter = ScaleFilter::Smooth, Align align = Align::Center) {
    InputOptions input;
    input.fit = fit;
    input.filter = filter;
    input.align = align;
    return FitPicture(AsDecoded(image), FrameFor(mode, interlace), input);
}

Rgba At(const Picture& picture, int x, int y) {
    const uint8_t* p = picture.At(y, x);
    return Rgba{p[0], p[1], p[2]};
}

}  // namespace

// A 640 x 480 picture is 4:3. The screen's pixels are 8:7 (256-wide modes,
// and 512-wide ones interlaced) or 4:7 (512-wide on 212 lines): 4:3 is kept
// by 212 x 4/3 / (8/7) = 247 pixels on 212 lines, or 495 on 424.
TEST(FitPicture, ScaledPicturesKeepTheirShapeOnTheScreen) {
    const Image photo = testpic::Smooth(640, 480);
    const struct {
        ScreenMode mode;
        bool interlace;
        FitMode fit;
        int w, h;
        const char* note;
    } cases[] = {
        {ScreenMode::Screen5, true, FitMode::Contain, 248, 212, "scaled 640 x 480 -> 247 x 212, padded 247 -> 248"},
        {ScreenMode::Screen7, true, FitMode::Contain, 496, 424, "scaled 640 x 480 -> 495 x 424, padded 495 -> 496"},
        {ScreenMode::Screen7, false, FitMode::Contain, 496, 212, "scaled 640 x 480 -> 495 x 212, padded 495 -> 496"},
        {ScreenMode::Screen6, true, FitMode::Contain, 496, 424, "scaled 640 x 480 -> 495 x 424, padded 495 -> 496"},
        // Pictures of 256 lines are taken, but the screen shows 212.
        {ScreenMode::Screen8, true, FitMode::Contain, 248, 212, "scaled 640 x 480 -> 247 x 212, padded 247 -> 248"},
        {ScreenMode::Screen12, true, FitMode::Contain, 248, 212, "scaled 640 x 480 -> 247 x 212, padded 247 -> 248"},
        // Cover: the screen is (256 x 8/7) : 212 = 1.3801 : 1, a 4:3 picture keeps 480 x 1.3333 / 1.3801 = 464
        // of its lines.
        {ScreenMode::Screen5, true, FitMode::Cover, 256, 212, "scaled the middle 640 x 464 of 640 x 480 -> 256 x 212"},
        {ScreenMode::Screen7, true, FitMode::Cover, 512, 424, "scaled the middle 640 x 464 of 640 x 480 -> 512 x 424"},
        {ScreenMode::Screen10, true, FitMode::Stretch, 256, 212, "stretched 640 x 480 -> 256 x 212"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const FittedPicture fitted = Fit(photo, c.mode, c.interlace, c.fit, ScaleFilter::Smooth, Align::TopLeft);
        EXPECT_EQ(fitted.refusal, "");
        EXPECT_EQ(fitted.picture.Width(), c.w);
        EXPECT_EQ(fitted.picture.Height(), c.h);
        EXPECT_EQ(fitted.note, c.note);
    }
}

// A picture contain leaves smaller than the screen lies in its middle (its
// left edge on a multiple of 4, where a YJK group starts), the rest the
// background; top-left keeps it where it was. Pictures that fill the screen
// or that the mode takes as they are do not move.
TEST(FitPicture, ContainedPicturesAreCentred) {
    const struct {
        int w, h;
        ScreenMode mode;
        bool interlace;
        FitMode fit;
        Align align;
        int pictureW, pictureH;        // the fitted picture
        int left, top, right, bottom;  // where the source's pixels lie in it
        const char* note;
    } cases[] = {
        {640, 480, ScreenMode::Screen5, true, FitMode::Contain, Align::Center, 256, 212, 4, 0, 251, 212,
         "scaled 640 x 480 -> 247 x 212, centred on 256 x 212"},
        {640, 480, ScreenMode::Screen5, true, FitMode::Contain, Align::TopLeft, 248, 212, 0, 0, 247, 212,
         "scaled 640 x 480 -> 247 x 212, padded 247 -> 248"},
        // Wide: centred in height, any line.
        {1000, 100, ScreenMode::Screen5, true, FitMode::Contain, Align::Center, 256, 212, 0, 91, 256, 120,
         "scaled 1000 x 100 -> 256 x 29, centred on 256 x 212"},
        {1000, 100, ScreenMode::Screen5, true, FitMode::Contain, Align::TopLeft, 256, 29, 0, 0, 256, 29,
         "scaled 1000 x 100 -> 256 x 29"},
        // Tall: 118 columns to the left would start it mid-group: 120.
        {100, 1000, ScreenMode::Screen12, true, FitMode::Contain, Align::Center, 256, 212, 120, 0, 139, 212,
         "scaled 100 x 1000 -> 19 x 212, centred on 256 x 212"},
        {1000, 790, ScreenMode::Screen7, true, FitMode::Contain, Align::Center, 512, 424, 20, 0, 490, 424,
         "scaled 1000 x 790 -> 470 x 424, centred on 512 x 424"},
        {640, 480, ScreenMode::Screen5, true, FitMode::Cover, Align::Center, 256, 212, 0, 0, 256, 212,
         "scaled the middle 640 x 464 of 640 x 480 -> 256 x 212"},
        {640, 480, ScreenMode::Screen5, true, FitMode::Stretch, Align::Center, 256, 212, 0, 0, 256, 212,
         "stretched 640 x 480 -> 256 x 212"},
        {100, 50, ScreenMode::Screen5, true, FitMode::Contain, Align::Center, 100, 50, 0, 0, 100, 50, ""},
    };
    const Rgba red{255, 0, 0}, background{0, 64, 200};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        InputOptions input;
        input.fit = c.fit;
        input.filter = ScaleFilter::Nearest;
        input.align = c.align;
        input.background = {background.r, background.g, background.b};
        const FittedPicture fitted =
            FitPicture(AsDecoded(Image(c.w, c.h, [&](int, int) { return red; })), FrameFor(c.mode, c.interlace), input);
        EXPECT_EQ(fitted.note, c.note);
        ASSERT_EQ(fitted.picture.Width(), c.pictureW);
        ASSERT_EQ(fitted.picture.Height(), c.pictureH);
        for (int y = 0; y < c.pictureH; ++y) {
            for (int x = 0; x < c.pictureW; ++x) {
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                ASSERT_EQ(At(fitted.picture, x, y), inside ? red : background) << x << ", " << y;
            }
        }
    }
}

TEST(FitPicture, NoneRefusesWhatTheModeDoesNotTakeAsTheClassicStageDoes) {
    const struct {
        int w, h;
        ScreenMode mode;
        bool interlace;
        const char* message;
    } cases[] = {
        {640, 480, ScreenMode::Screen5, true, msg::kWidthOver256},
        {640, 480, ScreenMode::Screen7, true, msg::kWidthOver512},
        {256, 213, ScreenMode::Screen5, true, msg::kHeightOver212},
        {512, 300, ScreenMode::Screen7, false, msg::kHeightOver212},
        {512, 425, ScreenMode::Screen6, true, msg::kHeightOver424},
        {100, 257, ScreenMode::Screen8, true, msg::kHeightOver256},
    };
    for (const auto& c : cases) {
        const FittedPicture fitted = Fit(testpic::Smooth(c.w, c.h), c.mode, c.interlace, FitMode::None);
        EXPECT_EQ(fitted.refusal, c.message) << c.w << " x " << c.h;
    }
}

// A picture the mode takes is never scaled, whatever the fit: at most padded
// on the right and at the bottom with the background.
TEST(FitPicture, PicturesTheModeTakesArePaddedNotScaled) {
    const struct {
        int w, h;
        ScreenMode mode;
        int paddedW, paddedH;
        const char* note;
    } cases[] = {
        {127, 100, ScreenMode::Screen5, 128, 100, "padded 127 -> 128"},
        {6, 4, ScreenMode::Screen5, 8, 8, "padded 6 x 4 -> 8 x 8"},
        {1, 1, ScreenMode::Screen12, 8, 8, "padded 1 x 1 -> 8 x 8"},
        {256, 212, ScreenMode::Screen5, 256, 212, ""},
        {255, 256, ScreenMode::Screen8, 256, 256, "padded 255 -> 256"},
        {510, 424, ScreenMode::Screen7, 512, 424, "padded 510 -> 512"},
    };
    for (FitMode fit : {FitMode::Contain, FitMode::Cover, FitMode::Stretch, FitMode::None}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
            const Image image = testpic::Pattern(c.w, c.h, 7);
            InputOptions input;
            input.fit = fit;
            input.background = {10, 200, 30};
            const FittedPicture fitted = FitPicture(AsDecoded(image), FrameFor(c.mode, true), input);
            ASSERT_EQ(fitted.refusal, "");
            EXPECT_EQ(fitted.note, c.note);
            ASSERT_EQ(fitted.picture.Width(), c.paddedW);
            ASSERT_EQ(fitted.picture.Height(), c.paddedH);
            for (int y = 0; y < c.paddedH; ++y) {
                for (int x = 0; x < c.paddedW; ++x) {
                    const Rgba want = x < c.w && y < c.h ? image.At(x, y) : Rgba{10, 200, 30};
                    ASSERT_EQ(At(fitted.picture, x, y), want) << x << ", " << y;
                }
            }
        }
    }
}

TEST(FitPicture, TransparentPixelsLieOverTheBackground) {
    const Image image(16, 8, [](int x, int) { return x < 8 ? Rgba{255, 255, 255, 0} : Rgba{255, 255, 255, 128}; });
    InputOptions input;
    input.background = {0, 64, 200};
    const FittedPicture fitted = FitPicture(AsDecoded(image), FrameFor(ScreenMode::Screen5, true), input);
    EXPECT_EQ(At(fitted.picture, 0, 0), (Rgba{0, 64, 200}));
    // Half way between the background and white.
    EXPECT_EQ(At(fitted.picture, 8, 0), (Rgba{128, 160, 228}));
}

// Cover shows the middle and cuts the rest; contain shows all of it.
TEST(FitPicture, CoverCutsTheEdgesAndContainKeepsThem) {
    // A square picture: red bands at its top and bottom.
    const Image square(600, 600, [](int, int y) { return y < 60 || y >= 540 ? Rgba{255, 0, 0} : Rgba{0, 0, 255}; });
    auto hasRed = [](const Picture& p) {
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (At(p, x, y).r > 128) return true;
        return false;
    };
    const FittedPicture cover = Fit(square, ScreenMode::Screen5, true, FitMode::Cover);
    EXPECT_EQ(cover.picture.Width(), 256);
    EXPECT_EQ(cover.picture.Height(), 212);
    EXPECT_FALSE(hasRed(cover.picture));
    const FittedPicture contain =
        Fit(square, ScreenMode::Screen5, true, FitMode::Contain, ScaleFilter::Smooth, Align::TopLeft);
    EXPECT_TRUE(hasRed(contain.picture));
    EXPECT_EQ(At(contain.picture, 10, 0), (Rgba{255, 0, 0}));
}

// Black and white lines shrunk to half average in linear light, by every
// filter: the grey of half the light, 188, not the 128 of half the code values.
TEST(FitPicture, ScalingAveragesInLinearLight) {
    const Image lines(512, 424, [](int x, int) { return x % 2 ? Rgba{255, 255, 255} : Rgba{0, 0, 0}; });
    for (const ScaleFilter filter : {ScaleFilter::Smooth, ScaleFilter::Sharp, ScaleFilter::Box}) {
        const FittedPicture fitted = Fit(lines, ScreenMode::Screen5, true, FitMode::Stretch, filter);
        ASSERT_EQ(fitted.picture.Width(), 256);
        EXPECT_NEAR(At(fitted.picture, 100, 100).r, 188, 2) << static_cast<int>(filter);
    }
}

// The cubics scale the region the fit keeps, as another library's Mitchell
// filter in linear light scales it: the cover's cut and the contained size
// land on the same source pixels. 1800 x 1300 is shrunk sevenfold. Shrinks
// of eight times or more average blocks first (4400 x 3000, 8000 x 300,
// 300 x 9000), and a cover that keeps a small part of a panorama filters
// that part alone (12000 x 500): the same pixels within a step or two.
TEST(FitPicture, CubicsScaleTheRegionKept) {
    // On pixels of 8:7, 700 x 500 is contained in 256 x 209, or its middle
    // 97% of the width covers 256 x 212.
    auto middle = [](double w, double h) { return static_cast<float>((1 - (256.0 * 8 / 7 / 212) / (w / h)) / 2); };
    const struct {
        int sourceW, sourceH;
        FitMode fit;
        int w, h;
        float left;
        int tolerance = 1;  // off the edges
    } cases[] = {{700, 500, FitMode::Contain, 256, 209, 0},
                 {700, 500, FitMode::Cover, 256, 212, middle(700, 500)},
                 {1800, 1300, FitMode::Cover, 256, 212, middle(1800, 1300)},
                 {4400, 3000, FitMode::Cover, 256, 212, middle(4400, 3000), 2},
                 {8000, 300, FitMode::Contain, 256, 11, 0, 2},
                 {300, 9000, FitMode::Contain, 6, 212, 0, 2},
                 {12000, 500, FitMode::Cover, 256, 212, middle(12000, 500), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceW) + " x " + std::to_string(c.sourceH));
        const Image photo = testpic::Smooth(c.sourceW, c.sourceH);
        std::vector<uint8_t> rgb;
        for (int y = 0; y < photo.h; ++y)
            for (int x = 0; x < photo.w; ++x)
                rgb.insert(rgb.end(), {photo.At(x, y).r, photo.At(x, y).g, photo.At(x, y).b});
        InputOptions input;
        input.fit = c.fit;
        input.align = Align::TopLeft;
        const FittedPicture fitted = FitPicture(AsDecoded(photo), FrameFor(ScreenMode::Screen8, false), input);
        ASSERT_EQ(fitted.picture.Height(), c.h);
        std::vector<uint8_t> other(static_cast<size_t>(c.w) * c.h * 3);
        stbir_resize_region(rgb.data(), photo.w, photo.h, photo.w * 3, other.data(), c.w, c.h, c.w * 3,
                            STBIR_TYPE_UINT8, 3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                            STBIR_FILTER_MITCHELL, STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_SRGB, nullptr, c.left, 0,
                            1 - c.left, 1);
        // The libraries carry a picture past its edges differently (mirrored
        // or repeated), which shows in the outermost pixels only.
        int worst = 0, worstAtEdge = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool edge = x == 0 || y == 0 || x == c.w - 1 || y == c.h - 1;
                for (int k = 0; k < 3; ++k) {
                    const int d =
                        std::abs(fitted.picture.At(y, x)[k] - other[(static_cast<size_t>(y) * c.w + x) * 3 + k]);
                    (edge ? worstAtEdge : worst) = std::max(edge ? worstAtEdge : worst, d);
                }
            }
        }
        EXPECT_LE(worstAtEdge, 3);
        EXPECT_LE(worst, c.tolerance);
    }
}

// Every code taken into linear light and back is itself again: a flat
// picture scaled by every filter keeps its colour, whatever the code.
TEST(FitPicture, FlatPicturesKeepTheirColour) {
    for (const ScaleFilter filter : {ScaleFilter::Smooth, ScaleFilter::Sharp, ScaleFilter::Box}) {
        for (int code = 0; code < 256; ++code) {
            const Rgba colour{static_cast<uint8_t>(code), static_cast<uint8_t>(255 - code),
                              static_cast<uint8_t>(code * 7 % 256)};
            const Image flat(300, 40, [&](int, int) { return colour; });
            const FittedPicture fitted = Fit(flat, ScreenMode::Screen5, true, FitMode::Contain, filter, Align::TopLeft);
            ASSERT_EQ(fitted.picture.Width(), 256);
            for (int y = 0; y < 34; y += 11)
                for (int x = 0; x < 256; x += 51) ASSERT_EQ(At(fitted.picture, x, y), colour) << x << ", " << y;
        }
    }
}

// Pictures of one row or one column, and a region of one source pixel
// enlarged to the whole screen, scale with every filter and fit.
TEST(FitPicture, LinesAndSinglePixelsScale) {
    const struct {
        int w, h;
        FitMode fit;
        int expectW, expectH;
    } cases[] = {{3000, 1, FitMode::Contain, 256, 1},
                 {1, 3000, FitMode::Contain, 1, 212},
                 {3000, 1, FitMode::Cover, 256, 212},
                 {1, 3000, FitMode::Stretch, 256, 212},
                 {300, 2, FitMode::Contain, 256, 2}};
    for (const auto& c : cases) {
        for (const ScaleFilter filter : {ScaleFilter::Smooth, ScaleFilter::Sharp, ScaleFilter::Box}) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + ", filter " +
                         std::to_string(static_cast<int>(filter)));
            const Image line(c.w, c.h, [](int x, int) { return Rgba{200, static_cast<uint8_t>(x % 256), 0}; });
            const FittedPicture fitted = Fit(line, ScreenMode::Screen5, true, c.fit, filter, Align::TopLeft);
            ASSERT_TRUE(fitted.refusal.empty());
            EXPECT_EQ(At(fitted.picture, 0, 0).r, 200);
            EXPECT_EQ(At(fitted.picture, c.expectW - 1, c.expectH - 1).r, 200);
        }
    }
}

// Pixel art keeps its colours with the nearest filter; the smooth filter mixes them.
TEST(FitPicture, NearestMakesNoNewColours) {
    const Image art(600, 424, [](int x, int y) { return (x / 3 + y / 2) % 2 ? Rgba{255, 255, 0} : Rgba{0, 0, 128}; });
    auto colours = [](const Picture& p) {
        std::vector<Rgba> seen;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (std::find(seen.begin(), seen.end(), At(p, x, y)) == seen.end()) seen.push_back(At(p, x, y));
        return seen.size();
    };
    // Placed at the top left: no border colour around it.
    EXPECT_EQ(
        colours(Fit(art, ScreenMode::Screen5, true, FitMode::Contain, ScaleFilter::Nearest, Align::TopLeft).picture),
        2u);
    EXPECT_GT(
        colours(Fit(art, ScreenMode::Screen5, true, FitMode::Contain, ScaleFilter::Smooth, Align::TopLeft).picture),
        2u);
}

namespace {

struct Converted {
    FileConversion result;
    std::vector<uint8_t> testBitmap;
};

Converted ConvertBytes(const std::vector<uint8_t>& bytes, const std::string& name, ConvertOptions options) {
    testbmp::ScratchDir dir;
    testbmp::WriteFile(dir / name, bytes);
    Converted c;
    c.result = ConvertFile((dir / name).string(), options, Engine());
    if (c.result.conversion) c.testBitmap = BuildTestBitmap(*c.result.conversion);
    return c;
}

}  // namespace

// A bitmap the classic stage takes goes through it untouched, header and
// all; the same pixels from a PNG give the same screen, behind a plain header.
TEST(FitPicture, ClassicBitmapsGoThroughUntouched) {
    const Image smooth = testpic::Smooth(64, 48);
    testpic::BmpKind version5;
    version5.headerSize = 124;
    version5.gap = 10;
    std::vector<uint8_t> bmp = testpic::WriteBmp(smooth, version5);
    bmp.insert(bmp.end(), {1, 2});  // extra bytes after the pixels
    ConvertOptions options;
    options.mode = ScreenMode::Screen5;
    options.midColor = true;
    const Converted fitted = ConvertBytes(bmp, "a.bmp", options);
    ConvertOptions classicOptions = options;
    classicOptions.input.classic = true;
    const Converted classic = ConvertBytes(bmp, "a.bmp", classicOptions);
    ASSERT_TRUE(fitted.result.conversion && classic.result.conversion);
    EXPECT_EQ(fitted.result.note, "");
    EXPECT_EQ(fitted.result.conversion->plane, classic.result.conversion->plane);
    EXPECT_EQ(fitted.testBitmap, classic.testBitmap);
    EXPECT_EQ(ReadLe32(fitted.testBitmap.data() + 46), ReadLe32(bmp.data() + 46));

    const Converted png = ConvertBytes(testpic::WritePng(smooth, testpic::PngKind{}), "a.png", options);
    ASSERT_TRUE(png.result.conversion);
    EXPECT_EQ(png.result.conversion->plane, classic.result.conversion->plane);
    // The test bitmap of a picture without a bitmap header: a plain 24-bit one.
    const uint8_t* header = png.testBitmap.data();
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    EXPECT_EQ(ReadLe32(header + 14), 40);
    EXPECT_EQ(ReadLe16(header + 26), 1);
    EXPECT_EQ(ReadLe16(header + 28), 24);
    for (int field : {6, 30, 46, 50}) EXPECT_EQ(ReadLe32(header + field), 0) << field;
    // The resolution a bitmap source's test bitmap carries (72 dpi), not none.
    for (int field : {38, 42}) {
        EXPECT_EQ(ReadLe32(header + field), 2835) << field;
        EXPECT_EQ(ReadLe32(header + field), ReadLe32(classic.testBitmap.data() + field)) << field;
    }
    EXPECT_EQ(std::vector<uint8_t>(png.testBitmap.begin() + 54, png.testBitmap.end()),
              std::vector<uint8_t>(classic.testBitmap.begin() + 54, classic.testBitmap.end()));
}

// The classic input stage keeps its name test, its checks and their order;
// by default the same files are read and fitted.
TEST(FitPicture, ClassicInputKeepsTheClassicChecks) {
    const std::vector<uint8_t> png = testpic::WritePng(testpic::Smooth(64, 48), testpic::PngKind{});
    const std::vector<uint8_t> narrow = testpic::WriteBmp(testpic::Smooth(127, 20), testpic::BmpKind{});
    std::vector<uint8_t> longer = testpic::WriteBmp(testpic::Smooth(64, 48), testpic::BmpKind{});
    longer.push_back(0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        ScreenMode mode;
        const char* classicMessage;
        const char* note;  // by default
    } cases[] = {
        {"a.png", png, ScreenMode::Screen5, msg::kNotBmp, ""},
        {"narrow.bmp", narrow, ScreenMode::Screen7, msg::kWidthNotMultipleOf4, "padded 127 -> 128"},
        {"longer.bmp", longer, ScreenMode::Screen8, msg::kBadFormat, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertOptions options;
        options.mode = c.mode;
        const Converted fitted = ConvertBytes(c.bytes, c.name, options);
        EXPECT_EQ(fitted.result.message, "");
        EXPECT_EQ(fitted.result.note, c.note);
        options.input.classic = true;
        EXPECT_EQ(ConvertBytes(c.bytes, c.name, options).result.message, c.classicMessage);
    }
}
