// Screen files and the test bitmap, written from a conversion filled by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "batch/BatchRun.h"
#include "core/LittleEndian.h"
#include "screenfile/VideoMemory.h"
#include "support/TestBitmaps.h"

using testbmp::ReadFile;

namespace {

class Writers : public ::testing::Test {
   protected:
    // An empty conversion of a w x h picture, with the header the input
    // stage keeps: the source's, picture size in it.
    Conversion Start(int screen, bool interlace, int w, int h, int infoHeaderSize = 40) {
        // Only the header fields set here matter to the tests. The pixel offset stays 54 (14 + 40)
        // even when infoHeaderSize is 124, so that case carries a header that does not agree with
        // itself.
        Picture picture(w, h);
        uint8_t* header = picture.sourceHeader.data();
        header[0] = 'B';
        header[1] = 'M';
        WriteLe32(header + 10, 54);
        WriteLe32(header + 14, static_cast<uint32_t>(infoHeaderSize));
        WriteLe32(header + 18, static_cast<uint32_t>(w));
        WriteLe32(header + 22, static_cast<uint32_t>(h));
        WriteLe16(header + 26, 1);
        WriteLe16(header + 28, 24);
        return StartConversion(*ModeFromNumber(screen), interlace, picture);
    }
    std::string Source() const { return (m_dir / "Title.BMP").string(); }
    std::vector<uint8_t> Output(const std::string& name) { return ReadFile(m_dir / name); }
    bool Exists(const std::string& name) { return std::filesystem::exists(m_dir / name); }
    testbmp::ScratchDir m_dir;
};

// Takes the file by value, so cutting it to the 7 header bytes leaves the caller's copy whole for
// the later checks. A shorter file would be padded with zeros, which is why the size is asserted
// first.
std::vector<uint8_t> Header(std::vector<uint8_t> file) {
    file.resize(7);
    return file;
}

}  // namespace

TEST_F(Writers, ByteModesStoreHLinesAndDropTheLastByteOf256) {
    // Header bytes 3 and 4 hold the last address, low byte first, and the size is that address + 1
    // + 7. For 212 lines: 256 * 212 - 1 = 0xD3FF, giving 54279. For 256 lines the last address is
    // 0xFFFE rather than 0xFFFF, so the file has 65542 bytes, not 65543.
    const struct {
        int screen, w, h;
        const char* name;
        size_t size;
        std::vector<uint8_t> header;
    } cases[] = {
        {8, 256, 212, "Title.S08", 54279, {0xFE, 0, 0, 0xFF, 0xD3, 0, 0}},
        {12, 256, 256, "Title.S12", 65542, {0xFE, 0, 0, 0xFE, 0xFF, 0, 0}},
        {10, 64, 8, "Title.S10", 2055, {0xFE, 0, 0, 0xFF, 0x07, 0, 0}},
    };
    for (const auto& c : cases) {
        Conversion conversion = Start(c.screen, false, c.w, c.h);
        // Multiplying by the odd number 7 runs through 256 different values before repeating, so a
        // byte shifted by a few places shows up. Index 300 holds 2101 mod 256 = 53.
        for (size_t i = 0; i < conversion.plane.size(); ++i) conversion.plane[i] = static_cast<uint8_t>(i * 7 + 1);
        ASSERT_EQ(WriteScreenFiles(Source(), conversion), "");
        const std::vector<uint8_t> file = Output(c.name);
        ASSERT_EQ(file.size(), c.size) << c.name;
        EXPECT_EQ(Header(file), c.header) << c.name;
        EXPECT_EQ(file[7 + 300], conversion.plane[300]);
        // The last file index is size - 1; less the 7 header bytes that is plane index size - 8.
        // With 256 lines this is 65534, so plane byte 65535 is the one left out.
        EXPECT_EQ(file.back(), conversion.plane[file.size() - 8]);
    }
}

TEST_F(Writers, Screen5PacksTwoPixelsAByteAndThePalette) {
    // SCREEN 5 has one file whatever the option says.
    Conversion conversion = Start(5, true, 256, 212);
    conversion.PlaneRow(0)[0] = 1;
    conversion.PlaneRow(0)[1] = 15;
    conversion.PlaneRow(211)[255] = 3;
    // A palette slot takes two bytes, red and blue in the first and green in the second: {7, 3, 1}
    // becomes 0x71, 0x03. Slot 2 therefore starts 4 bytes into the table.
    conversion.palette[2] = {7, 3, 1};
    ASSERT_EQ(WriteScreenFiles(Source(), conversion), "");
    EXPECT_FALSE(Exists("Title.S06"));
    const std::vector<uint8_t> file = Output("Title.S05");
    ASSERT_EQ(file.size(), 30375u);
    EXPECT_EQ(Header(file), std::vector<uint8_t>({0xFE, 0, 0, 0x9F, 0x76, 0, 0}));
    EXPECT_EQ(file[7], 0x1F);
    EXPECT_EQ(file[7 + 128 * 211 + 127], 0x03);
    EXPECT_EQ(file[7 + 0x7680 + 4], 0x71);
    EXPECT_EQ(file[7 + 0x7680 + 5], 0x03);
    // Pixels end at 128 * 212 = 0x6A00 and the palette starts at 0x7680; the space between must be
    // written as zeros to keep the palette at its address.
    for (int a = 0x6A00; a < 0x7680; ++a) ASSERT_EQ(file[7 + a], 0);
}

TEST_F(Writers, InterlacePairsSplitEvenAndOddRows) {
    // The end address shows how much palette is stored: 0x7680 to 0x7687 is 8 bytes, four slots,
    // for SCREEN 6; 0xFA80 to 0xFA9F is 32 bytes, sixteen slots, for SCREEN 7.
    const struct {
        int screen;
        bool interlace;
        const char *first, *second;
        size_t size;
        unsigned endAddress, paletteAddress;
    } cases[] = {
        {6, true, "Title.S60", "Title.S61", 30351, 0x7687, 0x7680},
        {6, false, "Title.S60", nullptr, 30351, 0x7687, 0x7680},
        {7, true, "Title.S70", "Title.S71", 64167, 0xFA9F, 0xFA80},
        {7, false, "Title.S70", nullptr, 64167, 0xFA9F, 0xFA80},
    };
    for (const auto& c : cases) {
        // The cases share one folder, so the second file of an interlaced case must go before the
        // next case checks that none exists.
        for (const char* ext : {".S60", ".S61", ".S70", ".S71"})
            std::filesystem::remove(m_dir / (std::string("Title") + ext));
        // 424 plane rows either way: 424 lines, or 212 lines shown twice.
        Conversion conversion = Start(c.screen, c.interlace, 512, c.interlace ? 424 : 212);
        ASSERT_EQ(conversion.planeRows, 424);
        const uint8_t even[] = {3, 0, 1, 2}, odd[] = {1, 1, 1, 1};
        std::memcpy(conversion.PlaneRow(2), even, 4);
        std::memcpy(conversion.PlaneRow(3), odd, 4);
        conversion.palette[3] = {7, 5, 7};
        ASSERT_EQ(WriteScreenFiles(Source(), conversion), "");
        const std::vector<uint8_t> first = Output(c.first);
        ASSERT_EQ(first.size(), c.size);
        EXPECT_EQ(first[3] | first[4] << 8, static_cast<int>(c.endAddress));
        EXPECT_EQ(first[7 + c.paletteAddress + 6], 0x77);
        EXPECT_EQ(first[7 + c.paletteAddress + 7], 0x05);
        const int line = c.screen == 6 ? 128 : 256;
        EXPECT_EQ(first[7 + line], c.screen == 6 ? 0xC6 : 0x30);
        if (c.second) {
            const std::vector<uint8_t> second = Output(c.second);
            ASSERT_EQ(second.size(), c.size);
            EXPECT_EQ(second[7 + line], c.screen == 6 ? 0x55 : 0x11);
            EXPECT_EQ(second[7 + c.paletteAddress + 6], 0x77);
        } else {
            EXPECT_FALSE(Exists(c.screen == 6 ? "Title.S61" : "Title.S71"));
        }
    }
}

TEST_F(Writers, TestBitmapCoversThePreviewAreaOfEachMode) {
    // Sizes are 54 + outW * outH * 3, for example 54 + 200 * 100 * 3 = 60054. Each width here
    // makes rows a multiple of 4 bytes, so no row padding enters the sums.
    const struct {
        int screen;
        bool interlace;
        int w, h, outW, outH;
        size_t size;
    } cases[] = {
        {7, false, 512, 212, 512, 424, 651318}, {7, true, 512, 424, 512, 424, 651318},
        {7, true, 200, 100, 200, 100, 60054},   {5, false, 256, 212, 512, 424, 651318},
        {5, true, 100, 50, 200, 100, 60054},    {6, false, 100, 50, 100, 100, 30054},
        {8, true, 256, 256, 512, 424, 651318},  {12, true, 256, 212, 512, 424, 651318},
    };
    for (const auto& c : cases) {
        // The source carried a longer information header and a wrong size field.
        Conversion conversion = Start(c.screen, c.interlace, c.w, c.h, 124);
        // The writer must replace this value with the real file size, and the 124 with 40, as the
        // checks below expect.
        WriteLe32(conversion.sourceHeader.data() + 2, 12345);
        ASSERT_EQ(conversion.previewWidth, c.outW);
        ASSERT_EQ(conversion.previewHeight, c.outH);
        // Marks the first byte of each preview row with its number, cut to 8 bits: row 423 becomes
        // 167.
        for (int row = 0; row < c.outH; ++row) conversion.preview[row * c.outW * 3] = static_cast<uint8_t>(row);
        ASSERT_EQ(WriteTestBitmap(Source(), conversion), "");
        const std::vector<uint8_t> file = Output("TEST_Title.bmp");
        ASSERT_EQ(file.size(), c.size) << c.screen << " " << c.w << "x" << c.h;
        EXPECT_EQ(testbmp::GetLe32(file, 2), c.size);
        EXPECT_EQ(testbmp::GetLe32(file, 10), 54u);
        EXPECT_EQ(testbmp::GetLe32(file, 14), 40u);
        EXPECT_EQ(testbmp::GetLe32(file, 18), static_cast<uint32_t>(c.outW));
        EXPECT_EQ(testbmp::GetLe32(file, 22), static_cast<uint32_t>(c.outH));
        EXPECT_EQ(testbmp::GetLe32(file, 34), c.size - 54);
        EXPECT_EQ(file[28], 24);
        // Bottom row first: the first stored row is preview row H - 1, the last is row 0.
        EXPECT_EQ(file[54], static_cast<uint8_t>(c.outH - 1));
        EXPECT_EQ(file[54 + (c.outH - 1) * c.outW * 3], 0);
    }
}

// The preview is drawn line by line from the packed pages; the viewer decodes
// the same pages whole. Planes filled by hand (every slot, SCREEN 10's slot
// bytes, odd heights, both interlace forms, a picture narrower than the
// screen) must give the same pixels both ways, every mode through the codec
// its layout names.
TEST_F(Writers, PreviewIsThePagesAsTheViewerDecodesThem) {
    struct Case {
        int screen;
        bool interlace;
        int w, h;
    };
    const Case cases[] = {{5, false, 256, 212}, {5, false, 36, 9},   {6, false, 512, 211}, {6, true, 512, 423},
                          {7, false, 100, 17},  {7, true, 512, 424}, {7, true, 44, 9},     {8, false, 256, 256},
                          {10, false, 256, 99}, {12, false, 96, 13}};
    for (const Case& c : cases) {
        const ModeFacts& facts = Facts(*ModeFromNumber(c.screen));
        Conversion conversion = Start(c.screen, c.interlace, c.w, c.h);
        for (int slot = 0; slot < 16; ++slot) conversion.palette[slot] = {slot % 8, (slot * 3) % 8, 7 - slot % 8};
        // Palette modes get only colour numbers they can store; the other modes use all 256 byte
        // values.
        const int values = facts.family == ModeFamily::Palette ? std::max(facts.maxColors, 2) : 256;
        for (int row = 0; row < conversion.planeRows; ++row) {
            // Doubled lines hold the same colours on both rows, as the converters leave them.
            const int line = row / facts.PlaneRowsPerLine(c.interlace);
            for (int x = 0; x < c.w; ++x)
                conversion.PlaneRow(row)[x] = static_cast<uint8_t>((line * 7 + x * 13) % values);
        }
        // Must follow the filling of plane and palette, since the preview is drawn from them.
        DrawPreview(conversion);

        const ScreenImage image = BuildScreenImage(conversion);
        ViewPicture viewed;
        DecodeScreen(facts, image.pages.data(), static_cast<int>(image.pages.size()), conversion.palette, viewed);
        const int rows = c.interlace ? facts.previewRowsInterlaced : facts.previewRows;
        // The decoded picture covers the whole screen, so it is brought to the full preview size
        // before pixels are compared at equal positions.
        viewed = ScalePicture(viewed, facts.previewColumns, rows);
        // Guards the loop below, which reads viewed at each preview row.
        ASSERT_GE(viewed.height, conversion.previewHeight) << c.screen;
        int differing = 0;
        for (int y = 0; y < conversion.previewHeight; ++y) {
            for (int x = 0; x < conversion.previewWidth; ++x) {
                const uint8_t* shown =
                    conversion.preview.data() + (static_cast<size_t>(y) * conversion.previewWidth + x) * 3;
                // Each buffer is indexed with its own width, because the preview covers just the
                // picture's area. The preview stores blue first and the viewer red first, hence
                // the crossed indexes 0 and 2.
                const uint8_t* seen = viewed.rgb.data() + (static_cast<size_t>(y) * viewed.width + x) * 3;
                // Adds at most one per pixel, however many channels differ, so a case reports a
                // single count.
                differing += shown[0] != seen[2] || shown[1] != seen[1] || shown[2] != seen[0];
            }
        }
        EXPECT_EQ(differing, 0) << "SCREEN " << c.screen << (c.interlace ? " interlaced " : " ") << c.w << "x" << c.h;
    }
}
