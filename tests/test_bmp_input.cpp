// Bitmap checks in their order, with each mode's limits, and pixel loading;
// the name test and the read before them.
#include <gtest/gtest.h>

#include "batch/BatchRun.h"
#include "core/LittleEndian.h"
#include "core/Messages.h"
#include "image/BmpDecode.h"
#include "support/TestBitmaps.h"

using testbmp::MakeBmp;
using testbmp::Rgb;

namespace {

std::string Check(const std::vector<uint8_t>& bytes, const SourceLimits& limits) {
    BmpHeader header;
    return CheckBmpHeader(bytes, limits, header);
}

std::vector<uint8_t> Blank(int w, int h) {
    return MakeBmp(w < 1 ? 1 : w, h < 1 ? 1 : h, [](int, int) { return Rgb{0, 0, 0}; });
}

// A bitmap whose header claims w x h over the pixel bytes of a small picture.
std::vector<uint8_t> Claiming(int w, int h, int extraBytes = 0) {
    std::vector<uint8_t> file = Blank(8, 8);
    testbmp::PutLe32(file, 18, static_cast<uint32_t>(w));
    testbmp::PutLe32(file, 22, static_cast<uint32_t>(h));
    const int wantPixels = w > 0 && h > 0 ? w * h * 3 : 0;
    file.resize(54 + static_cast<size_t>(wantPixels) + static_cast<size_t>(extraBytes), 0);
    return file;
}

}  // namespace

TEST(BmpInput, ChecksInOrderWithEachModesLimits) {
    const SourceLimits s5 = InputLimits(ScreenMode::Screen5, true), s7on = InputLimits(ScreenMode::Screen7, true),
                       s7off = InputLimits(ScreenMode::Screen7, false), s8 = InputLimits(ScreenMode::Screen8, true),
                       s12 = InputLimits(ScreenMode::Screen12, true);
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        SourceLimits limits;
        const char* message;  // "" for accepted
    } cases[] = {
        {"258 wide is not a multiple of 4 first", Claiming(258, 8), s5, msg::kWidthNotMultipleOf4},
        {"260 wide in SCREEN 5", Claiming(260, 8), s5, msg::kWidthOver256},
        {"negative width not a multiple of 4", Claiming(-6, 8), s5, msg::kWidthNotMultipleOf4},
        {"256 x 212 in SCREEN 5", Claiming(256, 212), s5, ""},
        {"213 lines in SCREEN 5", Claiming(256, 213), s5, msg::kHeightOver212},
        {"4 x 100 is too small", Claiming(4, 100), s5, msg::kTooSmall},
        {"512 x 300, interlace on", Claiming(512, 300), s7on, ""},
        {"512 x 300, interlace off", Claiming(512, 300), s7off, msg::kHeightOver212},
        {"512 x 425, interlace on", Claiming(512, 425), s7on, msg::kHeightOver424},
        {"516 wide in SCREEN 7", Claiming(516, 8), s7on, msg::kWidthOver512},
        {"257 lines in SCREEN 8", Claiming(256, 257), s8, msg::kHeightOver256},
        {"256 x 256 in SCREEN 12", Claiming(256, 256), s12, ""},
        {"top-down bitmap", Claiming(8, -8), s12, msg::kTooSmall},
        {"two extra bytes, SCREEN 5", Claiming(16, 8, 2), s5, ""},
        {"two extra bytes, SCREEN 12", Claiming(16, 8, 2), s12, ""},
        {"two extra bytes, SCREEN 8", Claiming(16, 8, 2), s8, msg::kBadFormat},
        {"one byte short", Claiming(16, 8, -1), s5, msg::kBadFormat},
        {"32 bits a pixel",
         MakeBmp(
             8, 8,
             [](int, int) {
                 return Rgb{1, 2, 3};
             },
             32),
         s5, msg::kBadFormat},
        {"8 bits a pixel",
         MakeBmp(
             8, 8,
             [](int, int) {
                 return Rgb{1, 2, 3};
             },
             8),
         s12, msg::kBadFormat},
        {"compressed",
         MakeBmp(
             8, 8,
             [](int, int) {
                 return Rgb{1, 2, 3};
             },
             24, 1),
         s12, msg::kBadFormat},
        // SCREEN 8 looks at the size alone, not at the bit count or compression.
        {"SCREEN 8, 32-bit header, 24-bit size",
         MakeBmp(
             8, 8,
             [](int, int) {
                 return Rgb{1, 2, 3};
             },
             32),
         s8, ""},
        {"shorter than a header", std::vector<uint8_t>(20, 0), s5, msg::kBadFormat},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Check(c.file, c.limits), c.message) << c.what;
    }
}

TEST(BmpInput, RefusesOtherNamesBeforeOpening) {
    testbmp::ScratchDir dir;
    ConvertOptions options;
    options.input.classic = true;
    const Engine engine;
    testbmp::WriteFile(dir / "pic.bm", Blank(8, 8));
    EXPECT_EQ(ConvertFile((dir / "pic.bm").string(), options, engine).message, msg::kNotBmp);
    const FileConversion gone = ConvertFile((dir / "gone.bmp").string(), options, engine);
    EXPECT_EQ(gone.message, msg::kFileNotFound);
    EXPECT_FALSE(gone.conversion);
    // The name test ignores trailing blanks; the file is read by its real name.
    testbmp::WriteFile(dir / "PIC.Bmp  ", Blank(8, 8));
    EXPECT_TRUE(ConvertFile((dir / "PIC.Bmp  ").string(), options, engine).conversion);
}

TEST(BmpInput, OffsetsPointingOutsideTheFileAreRefused) {
    for (uint32_t offset : {0xFFFFFFFFu, 0x80000000u, 1000000u}) {
        std::vector<uint8_t> file = Blank(8, 8);
        testbmp::PutLe32(file, 10, offset);
        EXPECT_EQ(Check(file, InputLimits(ScreenMode::Screen5, true)), msg::kBadFormat) << offset;
    }
}

TEST(BmpInput, LoadsTopRowFirstAndKeepsTheHeader) {
    std::vector<uint8_t> file = MakeBmp(16, 8, [](int x, int y) { return Rgb{x * 10, y * 20, 7}; });
    testbmp::PutLe32(file, 38, 2835);  // resolution, kept as it stands
    const DecodedBmp loaded = DecodeBmp(file, InputLimits(ScreenMode::Screen5, true));
    ASSERT_EQ(loaded.refusal, "");
    const Picture& picture = loaded.picture;
    EXPECT_EQ(picture.Width(), 16);
    EXPECT_EQ(picture.Height(), 8);
    EXPECT_EQ(picture.At(0, 0)[0], 0);
    EXPECT_EQ(picture.At(0, 3)[0], 30);
    EXPECT_EQ(picture.At(7, 3)[1], 140);
    EXPECT_EQ(picture.At(7, 3)[2], 7);
    const uint8_t* header = picture.sourceHeader.data();
    EXPECT_EQ(ReadLe32(header + 10), 54);
    EXPECT_EQ(ReadLe32(header + 18), 16);
    EXPECT_EQ(ReadLe32(header + 22), 8);
    EXPECT_EQ(ReadLe32(header + 38), 2835);
    EXPECT_EQ(header[0], 'B');
}
