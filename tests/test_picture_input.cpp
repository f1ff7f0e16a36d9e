// Pictures of every format through the decoders and a whole conversion:
// bitmaps of each kind a viewer shows (made here and by ImageMagick), PNG,
// JPEG and GIF of each kind, and the damaged, cut-off and hostile files of
// each format, refused with a message that names the file and the reason.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "batch/BatchRun.h"
#include "core/Messages.h"
#include "image/DecodeImage.h"
#include "image/FitPicture.h"
#include "support/PictureFiles.h"

using testbmp::ScratchDir;
using testpic::BmpKind;
using testpic::GifKind;
using testpic::Image;
using testpic::JpegKind;
using testpic::PngKind;
using testpic::Rgba;

namespace {

struct Kind {
    std::string name;
    std::vector<uint8_t> bytes;
    Image expected;     // pixels with alpha 0 are compared by their alpha alone
    int tolerance = 0;  // per channel
    bool lossy = false;
};

// Each channel within tolerance; or, for a lossy format, the channels within
// tolerance on average.
::testing::AssertionResult SamePicture(const Decoded& decoded, const Image& expected, int tolerance,
                                       bool lossy = false) {
    if (!decoded.reason.empty()) return ::testing::AssertionFailure() << "refused: " << decoded.reason;
    const DecodedImage& image = decoded.image;
    if (image.width != expected.w || image.height != expected.h)
        return ::testing::AssertionFailure()
               << "size " << image.width << " x " << image.height << ", expected " << expected.w << " x " << expected.h;
    int64_t difference = 0;
    for (int y = 0; y < expected.h; ++y) {
        for (int x = 0; x < expected.w; ++x) {
            const uint8_t* pixel = image.Pixel(x, y);
            // A picture of 3 bytes a pixel is opaque.
            const int got[4] = {pixel[0], pixel[1], pixel[2], image.channels == 4 ? pixel[3] : 255};
            const Rgba& want = expected.At(x, y);
            const int wanted[4] = {want.r, want.g, want.b, want.a};
            for (int c = want.a == 0 ? 3 : 0; c < 4; ++c) {
                difference += std::abs(got[c] - wanted[c]);
                if (!lossy && std::abs(got[c] - wanted[c]) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") channel " << c << " is "
                                                         << got[c] << ", expected " << wanted[c];
            }
        }
    }
    const int64_t samples = int64_t{expected.w} * expected.h * 4;
    if (lossy && difference > tolerance * samples)
        return ::testing::AssertionFailure() << "differs by " << double(difference) / samples << " on average";
    return ::testing::AssertionSuccess();
}

// The picture with the pixels of every third column of its top rows transparent.
Image WithHoles(Image image) {
    for (int y = 0; y < image.h / 2; ++y)
        for (int x = 0; x < image.w; x += 3) image.At(x, y) = Rgba{0, 0, 0, 0};
    return image;
}

// The picture with its top two rows transparent: what a run-length file cut
// short shows.
Image TopRowsMissing(Image image) {
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < image.w; ++x) image.At(x, y) = Rgba{0, 0, 0, 0};
    return image;
}

Image Opaque(Image image) {
    for (Rgba& c : image.pixels) c.a = 255;
    return image;
}

// Half the picture at each alpha step of 85.
Image Translucent(Image image) {
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x) image.At(x, y).a = static_cast<uint8_t>(85 * ((x + y) % 4));
    return image;
}

// The tolerance of a channel of n bits: a step (writers round or cut).
int Tolerance(int bits) { return 255 / ((1 << bits) - 1) + 1; }

BmpKind Masked(int bits, std::array<uint32_t, 4> masks, int headerSize = 40, uint32_t compression = 3) {
    BmpKind kind;
    kind.bits = bits;
    kind.compression = compression;
    kind.headerSize = headerSize;
    kind.masks = masks;
    return kind;
}

BmpKind Depth(int bits, uint32_t compression = 0, int headerSize = 40) {
    BmpKind kind;
    kind.bits = bits;
    kind.compression = compression;
    kind.headerSize = headerSize;
    return kind;
}

// A kind with one thing changed.
template <typename Change>
BmpKind With(BmpKind kind, Change change) {
    change(kind);
    return kind;
}

// Every kind of bitmap the public suite of test bitmaps holds in its folders
// of good and of questionable files that viewers show, at widths that need
// row padding. ImageMagick writes those it can.
std::vector<Kind> BitmapKinds(const ScratchDir& dir) {
    const Image two = testpic::Pattern(37, 20, 2);
    const Image four = testpic::Pattern(38, 20, 4);
    const Image sixteen = testpic::Pattern(38, 21, 16);
    const Image many = testpic::Pattern(39, 20, 200);
    const Image smooth = testpic::Smooth(37, 20);
    auto magick = [&dir](const Image& image, const std::string& options, const std::string& output) {
        return testpic::MagickFile(image, options, output, dir);
    };
    auto mine = [](const Image& image, BmpKind kind) { return testpic::WriteBmp(image, kind); };
    std::vector<Kind> kinds = {
        // Written by ImageMagick.
        {"1 bit", magick(two, "-type palette", "BMP3:k.bmp"), two},
        {"4 bits", magick(sixteen, "-type palette", "BMP3:k.bmp"), sixteen},
        {"8 bits", magick(many, "-type palette", "BMP3:k.bmp"), many},
        {"8 bits run-length", magick(many, "-type palette -compress RLE", "BMP3:k.bmp"), many},
        {"OS/2 core header", magick(sixteen, "-type palette", "BMP2:k.bmp"), sixteen},
        {"version 5 header, 8 bits", magick(many, "-type palette", "BMP:k.bmp"), many},
        {"24 bits", magick(smooth, "-type truecolor", "BMP3:k.bmp"), smooth},
        {"16 bits 5-6-5", magick(smooth, "-type truecolor -define bmp:subtype=RGB565", "BMP:k.bmp"), smooth,
         Tolerance(5)},
        {"16 bits 1-5-5-5 alpha", magick(smooth, "-type truecolor -alpha on -define bmp:subtype=ARGB1555", "BMP:k.bmp"),
         smooth, Tolerance(5)},
        {"16 bits 4-4-4-4 alpha",
         magick(Translucent(smooth), "-type truecolor -alpha on -define bmp:subtype=ARGB4444", "BMP:k.bmp"),
         Translucent(smooth), Tolerance(4)},
        {"32 bits with alpha, version 5", magick(Translucent(smooth), "-alpha on", "BMP:k.bmp"), Translucent(smooth)},
        // Written here.
        {"1 bit, a table of one colour", mine(testpic::Pattern(37, 20, 1), Depth(1)), testpic::Pattern(37, 20, 1)},
        {"2 bits", mine(four, Depth(2)), four},
        {"4 bits run-length", mine(sixteen, Depth(4, 2)), sixteen},
        {"4 bits run-length, skipped pixels",
         mine(WithHoles(sixteen), With(Depth(4, 2), [](BmpKind& k) { k.rleSkip = true; })), WithHoles(sixteen)},
        {"4 bits run-length, cut short", mine(sixteen, With(Depth(4, 2), [](BmpKind& k) { k.rleCut = true; })),
         TopRowsMissing(sixteen)},
        {"8 bits run-length, skipped pixels",
         mine(WithHoles(many), With(Depth(8, 1), [](BmpKind& k) { k.rleSkip = true; })), WithHoles(many)},
        {"8 bits run-length, cut short", mine(many, With(Depth(8, 1), [](BmpKind& k) { k.rleCut = true; })),
         TopRowsMissing(many)},
        {"8 bits, colours used 0", mine(many, With(Depth(8), [](BmpKind& k) { k.clrUsedZero = true; })), many},
        {"8 bits, top-down", mine(many, With(Depth(8), [](BmpKind& k) { k.topDown = true; })), many},
        {"8 bits, a gap before the pixels", mine(many, With(Depth(8), [](BmpKind& k) { k.gap = 300; })), many},
        {"8 bits, a table of 300 colours", mine(many, With(Depth(8), [](BmpKind& k) { k.extraColours = 100; })), many},
        {"8 bits, version 4 header", mine(many, Depth(8, 0, 108)), many},
        {"8 bits, OS/2 core header with a short table", mine(many, Depth(8, 0, 12)), many},
        {"8 bits, OS/2 header of 16 bytes", mine(many, Depth(8, 0, 16)), many},
        {"8 bits, OS/2 header of 64 bytes", mine(many, Depth(8, 0, 64)), many},
        {"16 bits 5-5-5 without masks", mine(smooth, Depth(16)), smooth, Tolerance(5)},
        {"16 bits, the default masks given", mine(smooth, Masked(16, {0x7C00, 0x3E0, 0x1F, 0})), smooth, Tolerance(5)},
        {"16 bits 2-3-1", mine(smooth, Masked(16, {0x30, 0xE, 0x1, 0})), smooth, Tolerance(1)},
        {"16 bits 3-10-3", mine(smooth, Masked(16, {0xE000, 0x1FF8, 0x7, 0})), smooth, Tolerance(3)},
        {"16 bits 9-2-4 and 1 bit of alpha, header of 56 bytes",
         mine(Opaque(smooth), Masked(16, {0x7FC0, 0x30, 0xF, 0x8000}, 56)), Opaque(smooth), Tolerance(2)},
        {"16 bits with a colour table",
         mine(smooth, With(Masked(16, {0xF800, 0x7E0, 0x1F, 0}), [](BmpKind& k) { k.extraColours = 256; })), smooth,
         Tolerance(5)},
        {"24 bits, top-down", mine(smooth, With(Depth(24), [](BmpKind& k) { k.topDown = true; })), smooth},
        {"24 bits with a colour table of 300", mine(smooth, With(Depth(24), [](BmpKind& k) { k.extraColours = 300; })),
         smooth},
        {"32 bits, the fourth byte ignored", mine(Translucent(smooth), Depth(32)), Opaque(smooth)},
        {"32 bits, masks in another order", mine(smooth, Masked(32, {0xFF, 0xFF00, 0xFF0000, 0})), smooth},
        {"32 bits 11-11-10", mine(smooth, Masked(32, {0xFFE00000, 0x1FFC00, 0x3FF, 0})), smooth, 1},
        {"32 bits 7-18-4", mine(smooth, Masked(32, {0x1FC00000, 0x3FFFF0, 0xF, 0}, 52)), smooth, Tolerance(4)},
        {"32 bits 10-10-10-2 alpha, version 4",
         mine(Opaque(smooth), Masked(32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, 108)), Opaque(smooth), 1},
        {"32 bits 6-17-5-4 alpha, version 5",
         mine(Translucent(smooth), Masked(32, {0xFC000000, 0x3FFFE00, 0x1F0, 0xF}, 124)), Translucent(smooth),
         Tolerance(5)},
        {"32 bits, alpha masks after a header of 40 bytes",
         mine(Translucent(smooth), Masked(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 40, 6)), Translucent(smooth)},
        {"32 bits, header of 56 bytes", mine(Translucent(smooth), Masked(32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 56)),
         Translucent(smooth)},
        {"a PNG inside",
         mine(smooth, With(Depth(0, 5), [&smooth](BmpKind& k) { k.embedded = testpic::WritePng(smooth, PngKind{}); })),
         smooth},
        {"a JPEG inside",
         mine(smooth,
              With(Depth(0, 4), [&smooth](BmpKind& k) { k.embedded = testpic::WriteJpeg(smooth, JpegKind{}); })),
         smooth, 3, true},
    };
    return kinds;
}

// A whole conversion of the file in every mode: an empty message and a result.
void ConvertsInEveryMode(const std::string& name, const std::vector<uint8_t>& bytes, const ScratchDir& dir) {
    const auto path = dir / "picture";
    testbmp::WriteFile(path, bytes);
    const Engine engine;
    for (ScreenMode mode : kScreenModes) {
        ConvertOptions options;
        options.mode = mode;
        const FileConversion converted = ConvertFile(path.string(), options, engine);
        EXPECT_EQ(converted.message, "") << name << ", SCREEN " << Facts(mode).number;
        EXPECT_TRUE(converted.conversion) << name << ", SCREEN " << Facts(mode).number;
    }
}

}  // namespace

TEST(PictureInput, EveryKindOfBitmapDecodesAndConvertsInEveryMode) {
    ScratchDir dir;
    for (const Kind& kind : BitmapKinds(dir)) {
        SCOPED_TRACE(kind.name);
        ASSERT_FALSE(kind.bytes.empty()) << "not written";
        EXPECT_TRUE(SamePicture(DecodeImage(kind.bytes), kind.expected, kind.tolerance, kind.lossy));
        ConvertsInEveryMode(kind.name, kind.bytes, dir);
    }
}

TEST(PictureInput, EveryKindOfPngDecodes) {
    ScratchDir dir;
    const Image colours = testpic::Pattern(35, 19, 13);
    const Image greys = Image(35, 19, [](int x, int y) {
        const uint8_t v = static_cast<uint8_t>((x * 7 + y * 13) % 256);
        return Rgba{v, v, v, static_cast<uint8_t>(255 - v)};
    });
    // Grey levels a depth below 8 holds exactly.
    auto levels = [&greys](int depth) {
        return Image(greys.w, greys.h, [&greys, depth](int x, int y) {
            const int steps = (1 << depth) - 1;
            const uint8_t v = static_cast<uint8_t>(greys.At(x, y).r * steps / 255 * 255 / steps);
            return Rgba{v, v, v};
        });
    };
    const Image smooth = Translucent(testpic::Smooth(35, 19));
    struct Case {
        const char* name;
        PngKind kind;
        Image expected;
    };
    Image firstTransparent = colours;
    for (Rgba& c : firstTransparent.pixels)
        if (c == colours.pixels[0]) c.a = 0;
    const std::vector<Case> cases = {
        {"grey, 1 bit", {PNG_COLOR_TYPE_GRAY, 1}, levels(1)},
        {"grey, 2 bits", {PNG_COLOR_TYPE_GRAY, 2}, levels(2)},
        {"grey, 4 bits", {PNG_COLOR_TYPE_GRAY, 4}, levels(4)},
        {"grey, 8 bits", {PNG_COLOR_TYPE_GRAY, 8}, Opaque(greys)},
        {"grey, 16 bits", {PNG_COLOR_TYPE_GRAY, 16}, Opaque(greys)},
        {"grey and alpha, 8 bits", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, greys},
        {"grey and alpha, 16 bits, Adam7", {PNG_COLOR_TYPE_GRAY_ALPHA, 16, true}, greys},
        {"palette, 4 bits", {PNG_COLOR_TYPE_PALETTE, 4}, colours},
        {"palette, 8 bits, a transparent colour", {PNG_COLOR_TYPE_PALETTE, 8, false, true}, firstTransparent},
        {"RGB, 8 bits", {PNG_COLOR_TYPE_RGB, 8}, Opaque(smooth)},
        {"RGB, 16 bits, Adam7", {PNG_COLOR_TYPE_RGB, 16, true}, Opaque(smooth)},
        {"RGB, a transparent colour", {PNG_COLOR_TYPE_RGB, 8, false, true}, firstTransparent},
        {"RGBA, 8 bits", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, smooth},
        {"RGBA, 16 bits, Adam7", {PNG_COLOR_TYPE_RGB_ALPHA, 16, true}, smooth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image& source = c.kind.colourType == PNG_COLOR_TYPE_PALETTE ||
                                      (c.kind.colourType == PNG_COLOR_TYPE_RGB && c.kind.transparentColour)
                                  ? colours
                              : (c.kind.colourType & PNG_COLOR_MASK_COLOR) ? smooth
                                                                           : greys;
        EXPECT_TRUE(SamePicture(DecodeImage(testpic::WritePng(source, c.kind)), c.expected, 0));
    }
    ConvertsInEveryMode("RGBA PNG", testpic::WritePng(smooth, {PNG_COLOR_TYPE_RGB_ALPHA, 8}), dir);
}

TEST(PictureInput, EveryKindOfJpegDecodes) {
    ScratchDir dir;
    const Image smooth = testpic::Smooth(40, 24);
    const Image grey = Image(40, 24, [&smooth](int x, int y) {
        const uint8_t v = smooth.At(x, y).r;
        return Rgba{v, v, v};
    });
    struct Case {
        const char* name;
        JpegKind kind;
        const Image& source;
    };
    const Case cases[] = {
        {"baseline", {}, smooth},
        {"progressive", {true}, smooth},
        {"grey", {false, true}, grey},
        {"grey, progressive", {true, true}, grey},
        {"CMYK", {false, false, true}, smooth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SamePicture(DecodeImage(testpic::WriteJpeg(c.source, c.kind)), c.source, 3, true));
    }
    ConvertsInEveryMode("progressive JPEG", testpic::WriteJpeg(smooth, {true}), dir);
}

// A picture whose four quarters differ, taken with the camera held every
// way: shown upright whatever the camera recorded.
TEST(PictureInput, JpegsAreTurnedUprightByTheirOrientation) {
    const Rgba red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    // Upright: red top left, green top right, blue bottom left, white bottom right; 48 x 32.
    const Image upright(48, 32,
                        [&](int x, int y) { return y < 16 ? (x < 24 ? red : green) : (x < 24 ? blue : white); });
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        // What the camera stored: the upright picture undone by the orientation.
        const bool swap = orientation >= 5;
        const Image stored(swap ? 32 : 48, swap ? 48 : 32, [&](int sx, int sy) {
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 48; ++x) {
                    const int W = swap ? 32 : 48, H = swap ? 48 : 32;
                    int fx = x, fy = y;  // the stored pixel shown at (x, y)
                    switch (orientation) {
                        case 2: fx = W - 1 - x; break;
                        case 3: fx = W - 1 - x, fy = H - 1 - y; break;
                        case 4: fy = H - 1 - y; break;
                        case 5: fx = y, fy = x; break;
                        case 6: fx = y, fy = H - 1 - x; break;
                        case 7: fx = W - 1 - y, fy = H - 1 - x; break;
                        case 8: fx = W - 1 - y, fy = x; break;
                    }
                    if (fx == sx && fy == sy) return upright.At(x, y);
                }
            return Rgba{};
        });
        const Decoded decoded = DecodeImage(testpic::WriteJpeg(stored, {false, false, false, orientation}));
        ASSERT_EQ(decoded.reason, "");
        ASSERT_EQ(decoded.image.width, 48);
        ASSERT_EQ(decoded.image.height, 32);
        // The middle of each quarter.
        const struct {
            int x, y;
            Rgba colour;
        } probes[] = {{12, 8, red}, {36, 8, green}, {12, 24, blue}, {36, 24, white}};
        for (const auto& probe : probes) {
            const uint8_t* p = decoded.image.Pixel(probe.x, probe.y);
            EXPECT_NEAR(p[0], probe.colour.r, 40) << probe.x << "," << probe.y;
            EXPECT_NEAR(p[1], probe.colour.g, 40) << probe.x << "," << probe.y;
            EXPECT_NEAR(p[2], probe.colour.b, 40) << probe.x << "," << probe.y;
        }
    }
}

// A JPEG to be shrunk is decoded at the smallest eighth of its size that
// still gives the region the fit keeps at least as many pixels as it is
// scaled to, both ways, whichever way the camera was held; never for a
// picture the mode takes, with --fit none or with the nearest filter.
// SCREEN 5 scales to at most 256 x 212 pixels of 8:7.
TEST(PictureInput, LargeJpegsAreDecodedNoLargerThanTheFitNeeds) {
    const Rgba red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const struct {
        int w, h;  // as shown
        int orientation;
        FitMode fit;
        ScaleFilter filter;
        int decodedW, decodedH;
    } cases[] = {
        // Contained in 232 x 212: at a quarter 150 x 120 is too small.
        {600, 480, 1, FitMode::Contain, ScaleFilter::Smooth, 300, 240},
        {600, 480, 6, FitMode::Contain, ScaleFilter::Smooth, 300, 240},
        {600, 480, 8, FitMode::Contain, ScaleFilter::Sharp, 300, 240},
        // Contained in 21 x 212: an eighth is enough, narrower than the screen.
        {200, 1800, 1, FitMode::Contain, ScaleFilter::Smooth, 25, 225},
        // Covering with its middle 38%: the 212 lines need 563 of the whole,
        // which a half does not keep; stretched, a half is enough.
        {520, 1000, 1, FitMode::Cover, ScaleFilter::Smooth, 520, 1000},
        {520, 1000, 6, FitMode::Cover, ScaleFilter::Smooth, 520, 1000},
        {520, 1000, 1, FitMode::Stretch, ScaleFilter::Smooth, 260, 500},
        {600, 480, 1, FitMode::None, ScaleFilter::Smooth, 600, 480},
        {600, 480, 1, FitMode::Contain, ScaleFilter::Nearest, 600, 480},
        {256, 200, 1, FitMode::Contain, ScaleFilter::Smooth, 256, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " orientation " +
                     std::to_string(c.orientation) + " fit " + std::to_string(static_cast<int>(c.fit)));
        // Quarters of four colours as shown; stored turned back by the orientation.
        auto shown = [&](int x, int y) {
            return y < c.h / 2 ? (x < c.w / 2 ? red : green) : (x < c.w / 2 ? blue : white);
        };
        const bool swap = c.orientation != 1;
        const Image stored(swap ? c.h : c.w, swap ? c.w : c.h, [&](int sx, int sy) {
            if (c.orientation == 6) return shown(c.w - 1 - sy, sx);
            if (c.orientation == 8) return shown(sy, c.h - 1 - sx);
            return shown(sx, sy);
        });
        InputOptions input;
        input.fit = c.fit;
        input.filter = c.filter;
        const Decoded decoded =
            DecodeImage(testpic::WriteJpeg(stored, {false, false, false, c.orientation == 1 ? 0 : c.orientation}),
                        FitRequest(FrameFor(ScreenMode::Screen5, false), input));
        ASSERT_EQ(decoded.reason, "");
        EXPECT_EQ(decoded.image.width, c.decodedW);
        EXPECT_EQ(decoded.image.height, c.decodedH);
        EXPECT_EQ(decoded.image.fullWidth, c.w);
        EXPECT_EQ(decoded.image.fullHeight, c.h);
        const struct {
            int x, y;
            Rgba colour;
        } probes[] = {{1, 1, red}, {3, 1, green}, {1, 3, blue}, {3, 3, white}};  // in quarters of the sides
        for (const auto& probe : probes) {
            const uint8_t* p =
                decoded.image.Pixel(decoded.image.width * probe.x / 4, decoded.image.height * probe.y / 4);
            EXPECT_NEAR(p[0], probe.colour.r, 40) << probe.x << "," << probe.y;
            EXPECT_NEAR(p[1], probe.colour.g, 40) << probe.x << "," << probe.y;
            EXPECT_NEAR(p[2], probe.colour.b, 40) << probe.x << "," << probe.y;
        }
    }
}

TEST(PictureInput, GifsShowTheirFirstFrame) {
    ScratchDir dir;
    const Image colours = testpic::Pattern(33, 17, 20);
    Image firstTransparent = colours;
    for (Rgba& c : firstTransparent.pixels)
        if (c == colours.pixels[0]) c.a = 0;
    // A frame at (5, 3) on a canvas of 40 x 24: the rest transparent.
    const Image placed(40, 24, [&colours](int x, int y) {
        const bool inside = x >= 5 && x < 5 + colours.w && y >= 3 && y < 3 + colours.h;
        return inside ? colours.At(x - 5, y - 3) : Rgba{0, 0, 0, 0};
    });
    struct Case {
        const char* name;
        GifKind kind;
        const Image& expected;
    };
    const Case cases[] = {
        {"one frame", {}, colours},
        {"interlaced", {0, 0, 0, 0, true}, colours},
        {"a transparent colour", {0, 0, 0, 0, false, 0}, firstTransparent},
        {"placed on a larger canvas", {40, 24, 5, 3}, placed},
        {"two frames", {0, 0, 0, 0, false, -1, true}, colours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SamePicture(DecodeImage(testpic::WriteGif(colours, c.kind)), c.expected, 0));
    }
    ConvertsInEveryMode("GIF", testpic::WriteGif(colours, {}), dir);
}

namespace {

// The chunk of a PNG file with its checksum.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk = {static_cast<uint8_t>(data.size() >> 24), static_cast<uint8_t>(data.size() >> 16),
                                  static_cast<uint8_t>(data.size() >> 8), static_cast<uint8_t>(data.size())};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int i = 3; i >= 0; --i) chunk.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return chunk;
}

// A PNG that declares w x h pixels of 8-bit RGBA and holds a little deflated data.
std::vector<uint8_t> DeclaredPng(uint32_t w, uint32_t h) {
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header = {static_cast<uint8_t>(w >> 24),
                                   static_cast<uint8_t>(w >> 16),
                                   static_cast<uint8_t>(w >> 8),
                                   static_cast<uint8_t>(w),
                                   static_cast<uint8_t>(h >> 24),
                                   static_cast<uint8_t>(h >> 16),
                                   static_cast<uint8_t>(h >> 8),
                                   static_cast<uint8_t>(h),
                                   8,
                                   6,
                                   0,
                                   0,
                                   0};
    std::vector<uint8_t> zeros(1 << 20, 0), deflated(compressBound(1 << 20));
    uLongf size = deflated.size();
    compress2(deflated.data(), &size, zeros.data(), zeros.size(), 9);
    deflated.resize(size);
    for (const auto& chunk : {Chunk("IHDR", header), Chunk("IDAT", deflated), Chunk("IEND", {})})
        file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// The bytes of a PNG of w x h pixels of 8-bit RGB all of one colour, its
// picture stream going on with tailMiB mebibytes of zeros after the last
// row; the file is cut inside that tail, with no end chunk.
std::vector<uint8_t> PngWithLongTail(uint32_t w, uint32_t h, bool interlaced, Rgba colour, int tailMiB) {
    std::vector<uint8_t> raw;  // each stored row: filter 0, then its pixels
    auto rows = [&](uint32_t cols, uint32_t count) {
        for (uint32_t y = 0; y < count && cols > 0; ++y) {
            raw.push_back(0);
            for (uint32_t x = 0; x < cols; ++x) raw.insert(raw.end(), {colour.r, colour.g, colour.b});
        }
    };
    if (!interlaced) rows(w, h);
    for (int pass = 0; pass < 7 && interlaced; ++pass) rows(PNG_PASS_COLS(w, pass), PNG_PASS_ROWS(h, pass));
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> stream;
    auto put = [&](std::vector<uint8_t> in, int flush) {
        std::vector<uint8_t> out(deflateBound(&z, in.size()) + 64);
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    stream = put(raw, Z_FULL_FLUSH);
    // After a full flush each mebibyte of zeros deflates to the same bytes.
    const std::vector<uint8_t> mebibyte = put(std::vector<uint8_t>(1 << 20, 0), Z_FULL_FLUSH);
    deflateEnd(&z);
    for (int i = 0; i < tailMiB; ++i) stream.insert(stream.end(), mebibyte.begin(), mebibyte.end());
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<uint8_t> header = {static_cast<uint8_t>(w >> 24),
                                         static_cast<uint8_t>(w >> 16),
                                         static_cast<uint8_t>(w >> 8),
                                         static_cast<uint8_t>(w),
                                         static_cast<uint8_t>(h >> 24),
                                         static_cast<uint8_t>(h >> 16),
                                         static_cast<uint8_t>(h >> 8),
                                         static_cast<uint8_t>(h),
                                         8,
                                         2,
                                         0,
                                         0,
                                         static_cast<uint8_t>(interlaced ? 1 : 0)};
    for (const auto& chunk : {Chunk("IHDR", header), Chunk("IDAT", stream)})
        file.insert(file.end(), chunk.begin(), chunk.end());
    file.resize(file.size() - 2);  // cut inside the tail: its end was never needed
    return file;
}

// A progressive JPEG whose first scan is sent again copies times after itself.
std::vector<uint8_t> JpegWithScanRepeated(int copies) {
    std::vector<uint8_t> jpeg = testpic::WriteJpeg(testpic::Smooth(40, 24), JpegKind{true});
    for (size_t at = 2; at + 4 < jpeg.size();) {
        if (jpeg[at] != 0xFF || jpeg[at + 1] == 0xFF) {
            ++at;
            continue;
        }
        const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] != 0xDA) {
            at += 2 + length;
            continue;
        }
        // The scan's data runs to the next marker that is not a stuffed byte nor a restart.
        size_t end = at + 2 + length;
        while (end + 1 < jpeg.size() &&
               !(jpeg[end] == 0xFF && jpeg[end + 1] != 0 && (jpeg[end + 1] < 0xD0 || jpeg[end + 1] > 0xD7)))
            ++end;
        const std::vector<uint8_t> scan(jpeg.begin() + static_cast<ptrdiff_t>(at),
                                        jpeg.begin() + static_cast<ptrdiff_t>(end));
        for (int i = 0; i < copies; ++i)
            jpeg.insert(jpeg.begin() + static_cast<ptrdiff_t>(end), scan.begin(), scan.end());
        break;
    }
    return jpeg;
}

// A GIF of 35 bytes: a canvas of w x h and a frame of one pixel.
std::vector<uint8_t> GifOfOnePixelOnACanvas(unsigned w, unsigned h) {
    return {'G', 'I', 'F', '8', '9', 'a', static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
            static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), 0x80, 0, 0,
            // two colours
            0, 0, 0, 255, 255, 255,
            // the frame at (0, 0), 1 x 1, its LZW data of minimum code size 2: clear, 1, end
            0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

std::vector<uint8_t> Field32(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    testbmp::PutLe32(bytes, at, value);
    return bytes;
}

std::vector<uint8_t> Field16(std::vector<uint8_t> bytes, size_t at, unsigned value) {
    testbmp::PutLe16(bytes, at, value);
    return bytes;
}

// An 8-bit run-length bitmap of 8 x 4 pixels with the given codes and a
// table of two colours.
std::vector<uint8_t> RunLengthBmp(const std::vector<uint8_t>& codes, bool four = false, int height = 4) {
    BmpKind kind = Depth(four ? 4 : 8, four ? 2 : 1);
    std::vector<uint8_t> file = testpic::WriteBmp(testpic::Pattern(8, 4, 2), kind);
    const uint32_t offset = testbmp::GetLe32(file, 10);
    file.resize(offset);
    file.insert(file.end(), codes.begin(), codes.end());
    testbmp::PutLe32(file, 2, static_cast<uint32_t>(file.size()));
    testbmp::PutLe32(file, 22, static_cast<uint32_t>(height));
    testbmp::PutLe32(file, 34, static_cast<uint32_t>(codes.size()));
    return file;
}

// A 4-bit run-length bitmap of w x h pixels whose codes end the picture at once.
std::vector<uint8_t> WideRunLengthBmp(uint32_t w, uint32_t h) {
    std::vector<uint8_t> file = RunLengthBmp({0, 1}, true);
    testbmp::PutLe32(file, 18, w);
    testbmp::PutLe32(file, 22, h);
    return file;
}

struct Refusal {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // a part of the reason given
};

std::vector<Refusal> Refusals() {
    const std::vector<uint8_t> pal8 = testpic::WriteBmp(testpic::Pattern(16, 8, 40), Depth(8));
    // 15 pixels wide: no bitmap the classic input stage takes as it is.
    const std::vector<uint8_t> rgb24 = testpic::WriteBmp(testpic::Smooth(15, 8), Depth(24));
    const std::vector<uint8_t> png = testpic::WritePng(testpic::Smooth(40, 24), PngKind{});
    const std::vector<uint8_t> jpeg = testpic::WriteJpeg(testpic::Smooth(40, 24), JpegKind{});
    const std::vector<uint8_t> gif = testpic::WriteGif(testpic::Pattern(40, 24, 20), GifKind{});
    std::vector<uint8_t> badIndex = pal8;
    badIndex.back() = 200;  // a colour beyond the 40 of the table
    std::vector<uint8_t> badCrc = png;
    badCrc[png.size() - 13] ^= 0x55;  // the last IDAT chunk's checksum, before IEND's 12 bytes
    // A progressive JPEG whose frame header declares 65000 x 65000 pixels:
    // its scans would be kept whole, whatever size it is decoded at.
    std::vector<uint8_t> hugeJpeg = testpic::WriteJpeg(testpic::Smooth(40, 24), JpegKind{true});
    for (size_t i = 2; i + 8 < hugeJpeg.size(); ++i) {
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC2) {
            hugeJpeg[i + 5] = 0xFD, hugeJpeg[i + 6] = 0xE8, hugeJpeg[i + 7] = 0xFD, hugeJpeg[i + 8] = 0xE8;
            break;
        }
    }
    std::vector<uint8_t> hugeGif = gif;
    hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = 0xFF;  // a canvas of 65535 x 65535
    return {
        // The suite's kinds of bad bitmaps.
        {"bits a pixel of 7", Field16(pal8, 28, 7), "7 bits a pixel"},
        {"pixel data of 4 GB", Field32(rgb24, 34, 0xFFFFFFF0u), "the pixels take"},
        {"pixels 1000 times wider than tall", Field32(rgb24, 38, 2835000), "pixel density"},
        {"a negative density", Field32(rgb24, 42, static_cast<uint32_t>(-2835)), "pixel density"},
        {"a file size of 4 GB", Field32(rgb24, 2, 0xFFFFFF00u), "the file has"},
        {"a header of 66 bytes", Field32(pal8, 14, 66), "66 bytes"},
        {"a table of 2^31 colours", Field32(pal8, 46, 0x80000000u), "colour table"},
        {"planes 5", Field16(pal8, 26, 5), "planes"},
        {"an 8-bit run past the end of a row", RunLengthBmp({13, 1, 0, 0, 0, 1}), "past the end of a row"},
        {"an 8-bit run of colours as they stand past a row",
         RunLengthBmp({0, 13, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}), "past the end of a row"},
        {"an 8-bit skip out of the picture", RunLengthBmp({2, 1, 0, 2, 3, 9, 2, 1, 0, 1}), "skip"},
        {"8-bit rows after the last", RunLengthBmp({0, 0, 0, 0, 0, 0, 0, 0, 8, 1, 0, 1}), "after the last row"},
        {"a 4-bit run past the end of a row", RunLengthBmp({9, 0x11, 0, 0, 0, 1}, true), "past the end of a row"},
        {"a 4-bit run of colours as they stand past a row",
         RunLengthBmp({0, 9, 0x11, 0x11, 0x11, 0x11, 0x10, 0, 0, 1}, true), "past the end of a row"},
        {"a 4-bit skip out of the picture", RunLengthBmp({0, 2, 200, 0, 0, 1}, true), "skip"},
        {"a negative width", Field32(rgb24, 18, static_cast<uint32_t>(-16)), "width"},
        {"a colour beyond the table", badIndex, "colour number 200"},
        {"3 million pixels square", Field32(Field32(rgb24, 18, 3000000), 22, 3000000), "MiB"},
        {"16 bits with no blue bits", testpic::WriteBmp(testpic::Smooth(16, 8), Masked(16, {0xFF00, 0xFF, 0, 0})),
         "blue mask"},
        {"a run-length picture stored top-down",
         Field32(RunLengthBmp({8, 1, 0, 0, 0, 1}), 22, static_cast<uint32_t>(-4)), "top-down"},
        {"cut in the middle of the pixels", Cut(rgb24, rgb24.size() / 2), "the file has"},
        {"cut in the middle of the pixels, its lengths not given",
         Field32(Field32(Cut(rgb24, rgb24.size() / 2), 2, 0), 34, 0), "ends before its last row"},
        // And of the other formats.
        {"a PNG with a damaged checksum", badCrc, "CRC"},
        {"a PNG cut short", Cut(png, png.size() / 2), "PNG"},
        {"a PNG of 60000 x 60000 pixels from a megabyte of zeros", DeclaredPng(60000, 60000), "MiB"},
        {"a JPEG cut short", Cut(jpeg, jpeg.size() / 2), "Premature end"},
        {"a JPEG of 65000 x 65000 pixels", hugeJpeg, "MiB"},
        {"a GIF cut short", Cut(gif, gif.size() / 2), "GIF"},
        {"a GIF canvas of 65535 x 65535", hugeGif, "MiB"},
        // Files of a few bytes whose pictures, with their fitting, pass the
        // memory a file may take.
        {"a GIF of 35 bytes with a canvas of 65535 x 2047", GifOfOnePixelOnACanvas(65535, 2047), "MiB"},
        {"a 4-bit run-length bitmap of 65535 x 2047", WideRunLengthBmp(65535, 2047), "MiB"},
        // Work no picture needs, refused before it is done.
        {"a progressive JPEG whose first scan comes 990 times", JpegWithScanRepeated(990), "again"},
    };
}

}  // namespace

TEST(PictureInput, DamagedAndHostileFilesAreRefusedWithTheirReason) {
    ScratchDir dir;
    const Engine engine;
    const auto path = dir / "bad.pic";
    for (const Refusal& r : Refusals()) {
        SCOPED_TRACE(r.name);
        testbmp::WriteFile(path, r.bytes);
        const FileConversion converted = ConvertFile(path.string(), ConvertOptions(), engine);
        EXPECT_FALSE(converted.conversion);
        EXPECT_EQ(converted.message.find(msg::Fill(msg::kUnreadablePicture, path.string(), "")), 0u)
            << converted.message;
        EXPECT_NE(converted.message.find(r.reason), std::string::npos) << converted.message;
    }
}

// A PNG's reading ends with its last row: the stream after it is neither
// inflated (a gigabyte of it here) nor needed, so a file cut inside it
// still gives its picture, interlaced or not.
TEST(PictureInput, PngReadingStopsAtTheLastRow) {
    const Rgba colour{10, 200, 30};
    for (const bool interlaced : {false, true}) {
        for (const uint32_t side : {1u, 3u, 9u}) {
            SCOPED_TRACE(std::to_string(side) + (interlaced ? " interlaced" : ""));
            const Image expected(static_cast<int>(side), static_cast<int>(side), [&](int, int) { return colour; });
            EXPECT_TRUE(SamePicture(DecodeImage(PngWithLongTail(side, side, interlaced, colour, 1024)), expected, 0));
        }
    }
}

TEST(PictureInput, FilesOfNoPictureFormatAreSaidToBeSo) {
    ScratchDir dir;
    const Engine engine;
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>(), std::vector<uint8_t>{'B'}, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}}) {
        const auto path = dir / "notes.txt";
        testbmp::WriteFile(path, bytes);
        const FileConversion converted = ConvertFile(path.string(), ConvertOptions(), engine);
        EXPECT_EQ(converted.message, msg::Fill(msg::kNotAPicture, path.string()));
    }
}
