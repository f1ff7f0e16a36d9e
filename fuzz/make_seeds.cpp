// Writes the seed corpus of both fuzz targets: for the input stage, valid
// pictures at each mode's limits and the malformed files of the known edge
// cases; for the whole conversion, one input per mode and option family, per
// way of spoiling the file and per injected fault.
// For the screen-file viewer, files of every mode: whole screens with their
// palette, pixels only, and headers just beyond the edge cases. For the
// picture input, small files of every format and kind, each behind a byte
// that chooses the mode and the fitting.
// Usage: make_seeds FOLDER (makes FOLDER/fuzz_input, FOLDER/fuzz_convert,
// FOLDER/fuzz_view and FOLDER/fuzz_picture).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCase.h"
#include "support/PictureFiles.h"
#include "support/TestBitmaps.h"

namespace fs = std::filesystem;
using testbmp::MakeBmp;
using testbmp::PutLe16;
using testbmp::PutLe32;
using testbmp::Rgb;

namespace {

std::vector<uint8_t> Picture(int w, int h) { return testbmp::PhotoLikeBmp(w, h); }

std::vector<uint8_t> WithField(std::vector<uint8_t> file, size_t at, uint32_t value) {
    PutLe32(file, at, value);
    return file;
}

std::vector<uint8_t> OtherDepth(int bits, uint32_t compression, size_t tableBytes, size_t pixelBytes) {
    std::vector<uint8_t> file = Picture(16, 8);
    file.resize(54);
    file.resize(54 + tableBytes + pixelBytes, 0x3C);
    PutLe32(file, 10, static_cast<uint32_t>(54 + tableBytes));
    PutLe16(file, 28, static_cast<unsigned>(bits));
    PutLe32(file, 30, compression);
    return file;
}

void InputSeeds(const fs::path& dir) {
    struct Seed {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = Picture(16, 8);
    const std::vector<Seed> seeds = {
        {"8x8", Picture(8, 8)},
        {"256x212", Picture(256, 212)},
        {"256x213", Picture(256, 213)},
        {"256x256", Picture(256, 256)},
        {"512x212", Picture(512, 212)},
        {"512x424", Picture(512, 424)},
        {"260x8", Picture(260, 8)},
        {"4x100", Picture(4, 100)},
        {"258 wide", WithField(Picture(16, 8), 18, 258)},
        {"two extra bytes",
         [] {
             std::vector<uint8_t> f = Picture(16, 8);
             f.resize(f.size() + 2);
             return f;
         }()},
        {"empty", {}},
        {"6 bytes", std::vector<uint8_t>(cut.begin(), cut.begin() + 6)},
        {"53 bytes", std::vector<uint8_t>(cut.begin(), cut.begin() + 53)},
        {"header only", std::vector<uint8_t>(cut.begin(), cut.begin() + 54)},
        {"offset past the end", WithField(Picture(16, 8), 10, 438)},
        {"offset negative", WithField(Picture(16, 8), 10, 0x80000000u)},
        {"offset 0xFFFFFFFF", WithField(Picture(16, 8), 10, 0xFFFFFFFFu)},
        {"offset 0", WithField(Picture(16, 8), 10, 0)},
        {"width negative", WithField(Picture(16, 8), 18, static_cast<uint32_t>(-16))},
        {"width huge", WithField(Picture(16, 8), 18, 0x7FFFFFFCu)},
        {"height top-down", WithField(Picture(16, 8), 22, static_cast<uint32_t>(-8))},
        {"height huge", WithField(Picture(16, 8), 22, 0x7FFFFFFFu)},
        {"height INT_MIN", WithField(Picture(16, 8), 22, 0x80000000u)},
        {"8 bits", OtherDepth(8, 0, 1024, 128)},
        {"16 bits", OtherDepth(16, 0, 0, 256)},
        {"32 bits", OtherDepth(32, 0, 0, 512)},
        {"RLE8", OtherDepth(8, 1, 1024, 40)},
        {"bit fields", WithField(Picture(16, 8), 30, 3)},
    };
    for (const Seed& seed : seeds) testbmp::WriteFile(dir / seed.name, seed.bytes);
}

void ConvertSeeds(const fs::path& dir) {
    using fuzzcase::Head;
    // A few dozen pixel bytes: smooth ramps with an edge, repeated over the picture.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 96; ++i) pixels.push_back(static_cast<uint8_t>(i < 48 ? i * 5 : 255 - i));
    int number = 0;
    auto seed = [&](const std::vector<uint8_t>& head) {
        std::vector<uint8_t> bytes = head;
        bytes.insert(bytes.end(), pixels.begin(), pixels.end());
        testbmp::WriteFile(dir / ("seed" + std::to_string(number++)), bytes);
    };
    constexpr int kBlack0 = 16, kInterlace = 1, kMid = 2, kTile = 4, kWhite = 8, kE = 128;
    for (int mode = 0; mode < 6; ++mode) {
        seed(Head(mode, kInterlace | kBlack0, 14, 2, 8, 0, 0, 0));            // 16 x 16, the defaults
        seed(Head(mode, kMid | kBlack0, 7, 6, 20, 1, 0, 1));                  // 32 x 28, no interlace
        seed(Head(mode, kInterlace | kMid | kTile | 32, 40, 4, 4, 2, 0, 2));  // method B, tiles
        seed(Head(mode, kTile | kWhite | 64 | 32, 0, 7, 31, 3, 0, 3));        // method D, 2 colours
        for (int dither = 1; dither < 7; ++dither) {                          // method E, each dither
            seed(Head(mode, kInterlace | kBlack0 | kTile * (dither & 1) | kE, 14 + dither, 2 + dither % 3, 8, 0, 0, 0,
                      dither));
        }
    }
    // SCREEN 2, 3 and 4 with each dither and MSX1 colour table, a block cut by the picture's edge.
    for (int mode = 6; mode < 9; ++mode) {
        for (int dither = 0; dither < 7; ++dither) seed(Head(mode, 0, dither % 4, 1 + dither % 3, 8, 0, 0, 0, dither));
    }
    // Each way of spoiling the file, each fault and each kind of name, in turn over the modes.
    for (int spoil = 10; spoil < 16; ++spoil) seed(Head(spoil % 6, kInterlace, 14, 1, 1, spoil, 32, 0));
    for (int fault = 1; fault < 4; ++fault) seed(Head(3, kInterlace, 14, 1, 1, 0, fault, fault << 4));
    for (int name = 4; name < 8; ++name) seed(Head(name % 6, kInterlace, 14, 1, 1, 0, 0, name));
    // The largest picture of most mode families (SCREEN 10 and 12 take seconds
    // there), and pictures just too small or too large.
    seed(Head(0, kBlack0, 14, 0x80 | 0, 0x80, 0, 0, 0));     // SCREEN 5, 256 x 212
    seed(Head(2, kInterlace, 14, 0x80 | 7, 0x80, 0, 0, 0));  // SCREEN 7, 512 x 424
    seed(Head(1, 0, 14, 0x80 | 6, 0x80, 0, 0, 0));           // SCREEN 6, 512 x 212, no interlace
    seed(Head(3, kMid, 14, 0x80 | 2, 0x80, 0, 0, 0));        // SCREEN 8, 256 x 256
    for (int edge : {1, 3, 5, 8, 9, 10, 11, 12}) seed(Head(edge % 6, 0, 14, 0x80 | edge, 0x80, 0, 0, 0));
}

// The first byte picks the mode (its low six bits modulo 9 over 5, 6, 7, 8, 10, 12,
// 2, 3, 4; 0x40 both interlace pages, 0x80 the pattern modes in a fixed MSX1
// table); a screen file follows.
void ViewSeeds(const fs::path& dir) {
    int number = 0;
    auto seed = [&](int selector, size_t end, uint8_t fill) {
        std::vector<uint8_t> bytes(8 + end + 1, fill);
        bytes[0] = static_cast<uint8_t>(selector);
        bytes[1] = 0xFE;
        bytes[2] = bytes[3] = bytes[6] = bytes[7] = 0;
        PutLe16(bytes, 4, static_cast<unsigned>(end));
        testbmp::WriteFile(dir / ("seed" + std::to_string(number++)), bytes);
    };
    const size_t screenEnds[6] = {0x769F, 0x7687, 0xFA9F, 0xD3FF, 0xFA9F, 0xFFFE};
    for (int mode = 0; mode < 6; ++mode) {
        seed(mode | 0x40, screenEnds[mode], static_cast<uint8_t>(0x5A + mode));
        seed(mode | 0x80, mode == 2 ? 0xD3FF : 0x69FF, 0xC6);  // pixels only
        seed(mode, 255, 0xF8);                                 // one line
    }
    // SCREEN 2, 3 and 4 (selectors 6, 7, 8): our files, screens saved to
    // 0x3FFF, the pattern table alone, a palette at 0x1B80, the fixed MSX1 colours.
    for (int mode = 6; mode < 9; ++mode) {
        const size_t ours = mode == 7 ? 0x1B7F : 0x37FF;
        seed(mode, ours, static_cast<uint8_t>(0x3C + mode));
        seed(mode | 0x80, 0x3FFF, 0xA5);
        seed(mode | 0xC0, 0x07FF, 0x1F);
    }
    {
        std::vector<uint8_t> bytes(8 + 0x3800, 0x00);
        bytes[0] = 6;
        bytes[1] = 0xFE;
        PutLe16(bytes, 4, 0x37FF);
        for (size_t i = 0; i < 0x1800; ++i) bytes[8 + i] = static_cast<uint8_t>(i * 37);
        for (size_t i = 0; i < 0x300; ++i) bytes[8 + 0x1800 + i] = static_cast<uint8_t>(i);
        for (size_t i = 0; i < 32; ++i) bytes[8 + 0x1B80 + i] = static_cast<uint8_t>(0x11 * (i % 8));
        for (size_t i = 0; i < 0x1800; ++i) bytes[8 + 0x2000 + i] = static_cast<uint8_t>(0xF1 + i % 14);
        testbmp::WriteFile(dir / "screen2-palette", bytes);
    }
    testbmp::WriteFile(dir / "header-only", {0x00, 0xFE, 0, 0, 0, 0, 0, 0});
    testbmp::WriteFile(dir / "start-not-0", {0x01, 0xFE, 1, 0, 3, 0, 0, 0, 9, 9, 9});
}

// Files of every picture format and kind, small enough to mutate quickly.
void PictureSeeds(const fs::path& dir) {
    using testpic::BmpKind;
    const testpic::Image few = testpic::Pattern(13, 9, 5);
    const testpic::Image many = testpic::Pattern(13, 9, 40);
    const testpic::Image smooth = testpic::Smooth(21, 11);
    auto bmp = [](const testpic::Image& image, int bits, uint32_t compression, int header = 40) {
        BmpKind kind;
        kind.bits = bits;
        kind.compression = compression;
        kind.headerSize = header;
        if (compression == 3) kind.masks = {0xF800, 0x7E0, 0x1F, 0};
        if (compression == 6) kind.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        return testpic::WriteBmp(image, kind);
    };
    BmpKind topDown;
    topDown.topDown = true;
    BmpKind skipped;
    skipped.bits = 8;
    skipped.compression = 1;
    skipped.rleSkip = true;
    testpic::Image holes = many;
    for (int x = 0; x < holes.w; x += 2) holes.At(x, 1).a = 0;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } seeds[] = {
        {"bmp-1", bmp(testpic::Pattern(13, 9, 2), 1, 0)},
        {"bmp-4-rle", bmp(few, 4, 2)},
        {"bmp-8-rle-skips", testpic::WriteBmp(holes, skipped)},
        {"bmp-8-core", bmp(many, 8, 0, 12)},
        {"bmp-16-masks", bmp(smooth, 16, 3)},
        {"bmp-24-top-down", testpic::WriteBmp(smooth, topDown)},
        {"bmp-32-alpha-v5", bmp(smooth, 32, 3, 124)},
        {"bmp-32-alpha-masks", bmp(smooth, 32, 6)},
        {"png-palette-transparent", testpic::WritePng(few, {PNG_COLOR_TYPE_PALETTE, 4, false, true})},
        {"png-grey-2", testpic::WritePng(smooth, {PNG_COLOR_TYPE_GRAY, 2})},
        {"png-rgba-16-adam7", testpic::WritePng(smooth, {PNG_COLOR_TYPE_RGB_ALPHA, 16, true})},
        {"jpeg", testpic::WriteJpeg(smooth, {})},
        {"jpeg-progressive-grey", testpic::WriteJpeg(smooth, {true, true, false, 0, 50})},
        {"jpeg-cmyk-turned", testpic::WriteJpeg(smooth, {false, false, true, 6, 50})},
        {"gif", testpic::WriteGif(many, {})},
        {"gif-interlaced-transparent-placed", testpic::WriteGif(few, {20, 12, 3, 2, true, 1, true})},
    };
    // Selectors: SCREEN 5 contained, SCREEN 7 interlaced covered, SCREEN 12 stretched with the nearest filter.
    const uint8_t choices[] = {0x00, 0x1A, 0xE5};
    for (size_t i = 0; i < std::size(seeds); ++i) {
        std::vector<uint8_t> bytes = {choices[i % std::size(choices)]};
        bytes.insert(bytes.end(), seeds[i].bytes.begin(), seeds[i].bytes.end());
        testbmp::WriteFile(dir / seeds[i].name, bytes);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "fuzz_input");
    fs::create_directories(root / "fuzz_convert");
    fs::create_directories(root / "fuzz_view");
    fs::create_directories(root / "fuzz_picture");
    PictureSeeds(root / "fuzz_picture");
    ViewSeeds(root / "fuzz_view");
    InputSeeds(root / "fuzz_input");
    ConvertSeeds(root / "fuzz_convert");
    return 0;
}
