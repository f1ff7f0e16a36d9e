// Bitmap checks in their order, with each mode's limits, and pixel loading.
#include <gtest/gtest.h>

#include "batch/FileIO.h"
#include "batch/Messages.h"
#include "batch/Options.h"
#include "batch/WorkArea.h"
#include "image/BmpInput.h"
#include "support/TestBitmaps.h"

using testbmp::MakeBmp;
using testbmp::Rgb;

namespace {

struct Loaded {
    CString text;
    int w = 0, h = 0;
};

Loaded Load(const testbmp::ScratchDir& dir, const std::vector<uint8_t>& bytes, const SourceLimits& limits,
            const std::string& name = "pic.bmp") {
    testbmp::WriteFile(dir / name, bytes);
    g_fileNames[0] = (dir / name).string();
    Loaded result;
    result.text = LoadSourceBmp(0, limits, result.w, result.h);
    WorkAlloc(0);
    return result;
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

TEST(LoadSourceBmp, ChecksInOrderWithEachModesLimits) {
    testbmp::ScratchDir dir;
    const SourceLimits s5 = LimitsForScreen5(), s7on = LimitsForScreen6And7(true), s7off = LimitsForScreen6And7(false),
                       s8 = LimitsForScreen8(), s12 = LimitsForScreen10And12();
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
        EXPECT_EQ(Load(dir, c.file, c.limits).text, c.message) << c.what;
    }
}

TEST(LoadSourceBmp, RefusesOtherNamesBeforeOpening) {
    testbmp::ScratchDir dir;
    EXPECT_EQ(Load(dir, Blank(8, 8), LimitsForScreen5(), "pic.bm").text, msg::kNotBmp);
    g_fileNames[0] = (dir / "gone.bmp").string();
    int w = 0, h = 0;
    EXPECT_EQ(LoadSourceBmp(0, LimitsForScreen5(), w, h), msg::kFileNotFound);
}

TEST(LoadSourceBmp, OffsetsPointingOutsideTheFileAreRefused) {
    testbmp::ScratchDir dir;
    for (uint32_t offset : {0xFFFFFFFFu, 0x80000000u, 1000000u}) {
        std::vector<uint8_t> file = Blank(8, 8);
        testbmp::PutLe32(file, 10, offset);
        EXPECT_EQ(Load(dir, file, LimitsForScreen5()).text, msg::kBadFormat) << offset;
    }
}

TEST(LoadSourceBmp, LoadsTopRowFirstAndKeepsTheHeader) {
    testbmp::ScratchDir dir;
    std::vector<uint8_t> file = MakeBmp(16, 8, [](int x, int y) { return Rgb{x * 10, y * 20, 7}; });
    testbmp::PutLe32(file, 38, 2835);  // resolution, kept as it stands
    const Loaded loaded = Load(dir, file, LimitsForScreen5(), "PIC.Bmp  ");
    ASSERT_EQ(loaded.text, "");
    EXPECT_EQ(loaded.w, 16);
    EXPECT_EQ(loaded.h, 8);
    EXPECT_EQ(g_rgbImage[0][0][0], 0);
    EXPECT_EQ(g_rgbImage[0][3][0], 30);
    EXPECT_EQ(g_rgbImage[7][3][1], 140);
    EXPECT_EQ(g_rgbImage[7][3][2], 7);
    EXPECT_EQ(ReadLe32(g_outBmp + 10), 54);
    EXPECT_EQ(PictureWidth(), 16);
    EXPECT_EQ(PictureHeight(), 8);
    EXPECT_EQ(ReadLe32(g_outBmp + 38), 2835);
    EXPECT_EQ(g_outBmp[0], 'B');
}
