// The screen-file viewer: converted pictures come back exactly as their
// preview, palettes and interlace pairs are found, bad files are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/BatchRun.h"
#include "screenfile/Bsave.h"
#include "support/CliRun.h"
#include "support/ConversionTest.h"
#include "support/PngRead.h"
#include "view/ViewScreenFile.h"

namespace {

const char* ScreenExtension(int screen) { return Facts(*ModeFromNumber(screen)).extension; }

// A screen file: header FE, start 0, end = size - 1, then the VRAM bytes.
std::vector<uint8_t> ScreenFile(const std::vector<uint8_t>& vram) {
    std::vector<uint8_t> file(7 + vram.size(), 0);
    file[0] = 0xFE;
    testbmp::PutLe16(file, 3, static_cast<unsigned>(vram.size() - 1));
    std::copy(vram.begin(), vram.end(), file.begin() + 7);
    return file;
}

PngPicture ViewAndRead(const std::filesystem::path& path, int scale = 2, int screen = 0) {
    ViewRequest request;
    request.path = path.string();
    request.scale = scale;
    if (screen != 0) request.screen = ModeFromNumber(screen);
    const ViewResult result = ViewScreenFile(request);
    EXPECT_EQ(result.message, "") << path;
    PngPicture picture;
    EXPECT_TRUE(ReadPng(result.output, picture)) << result.output;
    return picture;
}

void ExpectPixel(const PngPicture& picture, int x, int y, int r, int g, int b) {
    const uint8_t* p = picture.At(x, y);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{r, g, b})) << "at " << x << ", " << y;
}

struct RoundTripCase {
    int screen;
    int interlace;
    int w, h;
};

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    for (int screen : {5, 6, 7, 8, 10, 12}) {
        const bool wide = screen == 6 || screen == 7;
        for (int interlace : {0, 1}) {
            if (wide) {
                cases.push_back({screen, interlace, 512, interlace ? 424 : 212});
                cases.push_back({screen, interlace, 200, 100});
            } else {
                cases.push_back({screen, interlace, 256, 212});
                cases.push_back({screen, interlace, 100, 52});
            }
        }
    }
    // Taller than the preview: the viewer shows all 256 lines, the preview the first 212.
    cases.push_back({8, 0, 256, 256});
    cases.push_back({12, 1, 256, 256});
    // The MSX1 modes: a partial 8 x 1 block at the right edge, and SCREEN 3's blocks a picture pixel each.
    for (const RoundTripCase& msx1 : {RoundTripCase{2, 0, 256, 192}, RoundTripCase{2, 0, 100, 52},
                                      RoundTripCase{4, 0, 256, 192}, RoundTripCase{3, 0, 64, 48}})
        cases.push_back(msx1);
    return cases;
}

class ViewerRoundTrip : public ConversionTest, public ::testing::WithParamInterface<RoundTripCase> {};

}  // namespace

// Converting and viewing the screen file gives the test bitmap's pixels: the
// writer, the preview and the viewer agree on every pixel.
TEST_P(ViewerRoundTrip, ViewedScreenFileIsThePreview) {
    const RoundTripCase c = GetParam();
    m_options.mode = *ModeFromNumber(c.screen);
    m_options.interlace = c.interlace;
    m_options.midColor = true;
    ASSERT_EQ(ConvertPicture(testbmp::PhotoLikeBmp(c.w, c.h, 7)), "");
    const std::string source = (m_dir / "pic.bmp").string();
    ASSERT_EQ(WriteScreenFiles(source, *m_result), "");
    ASSERT_EQ(WriteTestBitmap(source, *m_result), "");

    const std::vector<uint8_t> bmp = testbmp::ReadFile(m_dir / "TEST_pic.bmp");
    const int bmpW = static_cast<int>(testbmp::GetLe32(bmp, 18));
    const int bmpH = static_cast<int>(testbmp::GetLe32(bmp, 22));
    const PngPicture png = ViewAndRead(m_dir / (std::string("pic") + ScreenExtension(c.screen)));
    const bool fullSize = c.w == (c.screen == 6 || c.screen == 7 ? 512 : 256) && c.h != 256;
    if (fullSize) {
        EXPECT_EQ(png.width, bmpW);
        EXPECT_EQ(png.height, bmpH);
    }
    ASSERT_GE(png.width, bmpW);
    ASSERT_GE(png.height, bmpH);
    int mismatches = 0;
    for (int y = 0; y < bmpH; ++y) {
        for (int x = 0; x < bmpW; ++x) {
            const uint8_t* b = bmp.data() + 54 + (static_cast<size_t>(bmpH - 1 - y) * bmpW + x) * 3;
            const uint8_t* p = png.At(x, y);
            if (p[0] != b[2] || p[1] != b[1] || p[2] != b[0]) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryModeAndInterlace, ViewerRoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) {
                             const RoundTripCase& c = info.param;
                             std::string name = "S";
                             name += std::to_string(c.screen);
                             name += c.interlace ? "_interlace_" : "_";
                             name += std::to_string(c.w);
                             name += "x";
                             name += std::to_string(c.h);
                             return name;
                         });

TEST(Viewer, ModeComesFromTheFileName) {
    const struct {
        const char* name;
        int screen;
    } cases[] = {
        {"a.S05", 5},      {"a.sc5", 5},  {"a.S60", 6}, {"a.s61", 6}, {"a.SC6", 6},  {"a.S70", 7},
        {"a.S71", 7},      {"a.Sc7", 7},  {"a.S08", 8}, {"a.SC8", 8}, {"a.s10", 10}, {"a.SCA", 10},
        {"dir/a.S12", 12}, {"a.scc", 12}, {"a.bmp", 0}, {"a.S09", 0}, {"S05", 0},    {"a.S05x", 0},
    };
    for (const auto& c : cases) {
        const std::optional<ScreenMode> mode = ModeFromFileName(c.name);
        EXPECT_EQ(mode ? Facts(*mode).number : 0, c.screen) << c.name;
    }
}

TEST(Viewer, BadHeadersAreRefusedAndTrailingBytesAccepted) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* says;  // "" for accepted
    } cases[] = {
        {{}, "too short"},
        {{0xFE, 0, 0, 0, 0, 0}, "too short"},
        {{0xFD, 0, 0, 0, 0, 0, 0, 0}, "first byte is FD"},
        {{0xFE, 0x00, 0x80, 0xFF, 0x7F, 0, 0, 0}, "end address 7FFF is below the start address 8000"},
        {{0xFE, 0x01, 0x00, 0x01, 0x00, 0, 0, 0}, "starts at VRAM address 0001"},
        {{0xFE, 0, 0, 0x03, 0, 0, 0, 1, 2, 3}, "shorter than its header says: 3 of 4"},
        {{0xFE, 0, 0, 0xFF, 0xFF, 0, 0}, "shorter than its header says: 0 of 65536"},
        {{0xFE, 0, 0, 0x01, 0, 0, 0, 1, 2}, ""},
        {{0xFE, 0, 0, 0x01, 0, 0x34, 0x12, 1, 2, 9, 9, 9}, ""},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> vram;
        const std::string text = ParseBsave(c.bytes, vram);
        if (*c.says == '\0') {
            EXPECT_EQ(text, "");
            EXPECT_EQ(vram, (std::vector<uint8_t>{1, 2}));
        } else {
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
        }
    }
}

TEST(Viewer, PaletteComesFromTheFileOrTheMsx2Default) {
    testbmp::ScratchDir dir;
    // Every SCREEN 5 pixel is slot 1 then slot 2: 0x12 a byte.
    std::vector<uint8_t> vram(0x76A0, 0);
    std::fill(vram.begin(), vram.begin() + 0x6A00, 0x12);
    vram[0x7682] = 0x70;  // slot 1: red 7, blue 0
    vram[0x7683] = 0x00;
    vram[0x7684] = 0x05;  // slot 2: red 0, blue 5, green 3
    vram[0x7685] = 0x03;
    testbmp::WriteFile(dir / "own.S05", ScreenFile(vram));
    vram.resize(0x6A00);  // pixels only, as many tools save them
    testbmp::WriteFile(dir / "bare.SC5", ScreenFile(vram));

    const PngPicture own = ViewAndRead(dir / "own.S05", 1);
    ASSERT_EQ(own.width, 256);
    ASSERT_EQ(own.height, 212);
    ExpectPixel(own, 0, 0, 255, 0, 0);
    ExpectPixel(own, 1, 211, 0, 109, 182);

    ViewRequest bare;
    bare.path = (dir / "bare.SC5").string();
    const ViewResult result = ViewScreenFile(bare);
    EXPECT_TRUE(result.defaultPalette);
    PngPicture picture;
    ASSERT_TRUE(ReadPng(result.output, picture));
    ASSERT_EQ(picture.width, 512);
    ExpectPixel(picture, 0, 0, 0, 0, 0);        // default slot 1: black
    ExpectPixel(picture, 3, 423, 36, 218, 36);  // default slot 2: levels 1, 6, 1
}

TEST(Viewer, Screen6PacksFourPixelsAByteWithItsFourSlots) {
    testbmp::ScratchDir dir;
    std::vector<uint8_t> vram(0x7688, 0xC6);  // pixels 3, 0, 1, 2
    for (int slot = 0; slot < 4; ++slot) {
        vram[0x7680 + 2 * slot] = static_cast<uint8_t>(slot * 16 + slot);
        vram[0x7681 + 2 * slot] = static_cast<uint8_t>(slot);
    }
    testbmp::WriteFile(dir / "p.S60", ScreenFile(vram));
    const PngPicture picture = ViewAndRead(dir / "p.S60", 1);
    ASSERT_EQ(picture.width, 512);
    const int expected[4] = {3, 0, 1, 2};
    for (int x = 0; x < 4; ++x) {
        const int v = expected[x] * 255 / 7;
        ExpectPixel(picture, x, 5, v, v, v);
    }
}

TEST(Viewer, InterlacePagesAreJoinedWhicheverIsNamed) {
    testbmp::ScratchDir dir;
    std::vector<uint8_t> even(0xFAA0, 0x11), odd(0xFAA0, 0x22);
    for (std::vector<uint8_t>* page : {&even, &odd}) {
        std::fill(page->begin() + 0xD400, page->end(), 0);
        (*page)[0xFA82] = 0x70;  // slot 1 red
        (*page)[0xFA85] = 0x07;  // slot 2 green
    }
    testbmp::WriteFile(dir / "i.S70", ScreenFile(even));
    testbmp::WriteFile(dir / "i.S71", ScreenFile(odd));
    for (const char* name : {"i.S70", "i.S71"}) {
        ViewRequest request;
        request.path = (dir / name).string();
        const ViewPlan plan = PlanView(request);
        EXPECT_EQ(plan.pageCount, 2);
        EXPECT_EQ(plan.output, (dir / "i.png").string());
        const PngPicture picture = ViewAndRead(dir / name);
        ASSERT_EQ(picture.width, 512);
        ASSERT_EQ(picture.height, 424);
        ExpectPixel(picture, 0, 0, 255, 0, 0);
        ExpectPixel(picture, 511, 1, 0, 255, 0);
        ExpectPixel(picture, 7, 422, 255, 0, 0);
        ExpectPixel(picture, 7, 423, 0, 255, 0);
    }
    // A second page alone is one page of 212 lines, each shown twice.
    std::filesystem::remove(dir / "i.S70");
    const PngPicture alone = ViewAndRead(dir / "i.S71");
    ASSERT_EQ(alone.height, 424);
    ExpectPixel(alone, 0, 0, 0, 255, 0);
    ExpectPixel(alone, 0, 1, 0, 255, 0);
    EXPECT_EQ(ViewAndRead(dir / "i.S71", 1).height, 212);
}

TEST(Viewer, Screen10BytesWithBit3NameAPaletteSlot) {
    testbmp::ScratchDir dir;
    // 0xF8: in SCREEN 12 luminance 31 (white with J = K = 0), in SCREEN 10,
    // whose luminances are even, palette slot 15.
    std::vector<uint8_t> vram(0xFAA0, 0);
    vram[6] = 0xF8;
    vram[0xFA80 + 30] = 0x07;  // slot 15: blue 7 only
    testbmp::WriteFile(dir / "y.S10", ScreenFile(vram));
    testbmp::WriteFile(dir / "y.S12", ScreenFile(vram));
    const PngPicture s10 = ViewAndRead(dir / "y.S10", 1);
    const PngPicture s12 = ViewAndRead(dir / "y.S12", 1);
    ASSERT_EQ(s10.height, 251);  // the lines the data reaches
    ExpectPixel(s10, 0, 0, 0, 0, 0);
    ExpectPixel(s10, 6, 0, 0, 0, 255);
    ExpectPixel(s12, 0, 0, 0, 0, 0);
    ExpectPixel(s12, 6, 0, 255, 255, 255);
}

TEST(Viewer, OutputGoesBesideTheFileIntoAFolderOrToItsName) {
    EXPECT_EQ(PngPathFor("pics/Title.S05", ""), "pics/Title.png");
    EXPECT_EQ(PngPathFor("pics/a.b.SC8", "out"), "out/a.b.png");
    EXPECT_EQ(PngPathFor("pics/a.b.SC8", "out/"), "out/a.b.png");
    EXPECT_EQ(PngPathFor("pics.d/NONAME", ""), "pics.d/NONAME.png");
}

TEST(Viewer, CommandLineStatusesAndMessages) {
    testbmp::ScratchDir dir;
    std::vector<uint8_t> vram(256 * 4, 0xFF);
    testbmp::WriteFile(dir / "a.S08", ScreenFile(vram));
    testbmp::WriteFile(dir / "a.S05", ScreenFile(std::vector<uint8_t>(0x76A0, 0)));
    testbmp::WriteFile(dir / "b.dat", ScreenFile(vram));
    testbmp::WriteFile(dir / "bad.S12", {0x00, 1, 2, 3, 4, 5, 6, 7});
    const std::string a8 = Quote((dir / "a.S08").string());
    const std::string a5 = Quote((dir / "a.S05").string());
    const std::string b = Quote((dir / "b.dat").string());

    const struct {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"view " + a8, 0, "ok ->"},
        {"view --scale=1 -d " + Quote(dir.path().string()) + " -s 8 " + b, 0, "b.png"},
        {"view " + b, 1, "give the mode with -s N"},
        {"view " + Quote((dir / "bad.S12").string()), 1, "first byte is 00"},
        {"view " + Quote((dir / "missing.S12").string()), 1, "no such file"},
        {"view " + a8 + " " + a5, 1, "a.png already shows"},
        {"view -o x.png " + a8 + " " + a5, 2, "-o names one PNG"},
        {"view --scale 3 " + a8, 2, "scale must be 1 or 2"},
        {"view -s 9 " + a8, 2, "screen mode must be"},
        {"view -d " + Quote((dir / "nowhere").string()) + " " + a8, 2, "no such folder"},
        {"view", 2, "no file given"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args, dir);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
    PngPicture picture;
    ASSERT_TRUE(ReadPng((dir / "b.png").string(), picture));
    EXPECT_EQ(picture.width, 256);
    EXPECT_EQ(picture.height, 4);
    ExpectPixel(picture, 0, 0, 255, 255, 255);
}

// A SCREEN 2 file without a palette shows the chosen MSX1 chip's colours; one
// carrying its own palette table shows that, whichever chip is chosen.
TEST(Viewer, Msx1ModesShowTheChosenChipsColoursUnlessTheFileHasAPalette) {
    testbmp::ScratchDir dir;
    // Empty patterns: every pixel is the background colour of its colour row, 12.
    std::vector<uint8_t> vram(0x3800, 0);
    std::fill(vram.begin() + 0x2000, vram.end(), 0x1C);
    testbmp::WriteFile(dir / "bare.SC2", ScreenFile(vram));
    vram[0x1B80 + 2 * 12] = 0x27;  // slot 12: red 2, blue 7, green 5
    vram[0x1B80 + 2 * 12 + 1] = 0x05;
    testbmp::WriteFile(dir / "own.SC2", ScreenFile(vram));

    for (const Msx1Palette chip :
         {Msx1Palette::Msx2, Msx1Palette::Tms9918, Msx1Palette::Toshiba, Msx1Palette::Classic}) {
        SCOPED_TRACE(static_cast<int>(chip));
        for (const char* name : {"bare.SC2", "own.SC2"}) {
            ViewRequest request;
            request.path = (dir / name).string();
            request.scale = 1;
            request.msx1Palette = chip;
            const ViewResult result = ViewScreenFile(request);
            ASSERT_EQ(result.message, "") << name;
            EXPECT_FALSE(result.defaultPalette);
            PngPicture picture;
            ASSERT_TRUE(ReadPng(result.output, picture));
            ASSERT_EQ(picture.width, 256);
            ASSERT_EQ(picture.height, 192);
            const auto& twelve = Msx1Colours(chip)[12];
            if (std::string(name) == "bare.SC2")
                ExpectPixel(picture, 255, 191, twelve[0], twelve[1], twelve[2]);
            else
                ExpectPixel(picture, 255, 191, 72, 182, 255);
        }
    }
    // The chips differ in colour 12, or the loop above would prove nothing.
    EXPECT_NE(Msx1Colours(Msx1Palette::Msx2)[12], Msx1Colours(Msx1Palette::Toshiba)[12]);

    // From the command line, and the converter's choice by default.
    const std::string bare = " " + Quote((dir / "bare.SC2").string());
    const CliRun toshiba =
        RunCli("view --scale=1 --msx1-palette toshiba -o " + Quote((dir / "t.png").string()) + bare, dir);
    ASSERT_EQ(toshiba.status, 0) << toshiba.output;
    PngPicture picture;
    ASSERT_TRUE(ReadPng((dir / "t.png").string(), picture));
    const auto& twelve = Msx1Colours(Msx1Palette::Toshiba)[12];
    ExpectPixel(picture, 0, 0, twelve[0], twelve[1], twelve[2]);
    ASSERT_EQ(RunCli("view --scale=1 -o " + Quote((dir / "d.png").string()) + bare, dir).status, 0);
    ASSERT_TRUE(ReadPng((dir / "d.png").string(), picture));
    const auto& chosen = Msx1Colours(ConvertOptions().msx1Palette)[12];
    ExpectPixel(picture, 0, 0, chosen[0], chosen[1], chosen[2]);
}
