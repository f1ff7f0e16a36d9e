// Packing of the result plane into each mode's VRAM layout, and the BSAVE
// header in front of it.
#include "screenfile/ScreenFiles.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "screenfile/Bsave.h"

namespace {

// Palette slots 0..count-1 as register bytes 0RRR0BBB, 00000GGG.
std::vector<uint8_t> PaletteTable(const PaletteLevels& palette, int count) {
    std::vector<uint8_t> table(2 * static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        table[2 * c] = static_cast<uint8_t>(palette[c][0] * 16 + palette[c][2]);
        table[2 * c + 1] = static_cast<uint8_t>(palette[c][1]);
    }
    return table;
}

// A palette-mode page up to the end of its palette table: page line y takes
// plane row y (SCREEN 5) or row 2y + page (SCREEN 6 and 7, whose plane holds
// each line twice without interlace); colour numbers packed into bytes, the
// leftmost pixel in the high bits. Rows the plane does not have are 0.
std::vector<uint8_t> PalettePage(const Conversion& c, const ModeFacts& facts, int page,
                                 const std::vector<uint8_t>& palette) {
    std::vector<uint8_t> vram(static_cast<size_t>(facts.endAddress) + 1, 0);
    const int bitsPerPixel = 8 / facts.pixelsPerByte;
    for (int y = 0; y < facts.pageLines; ++y) {
        const int planeRow = facts.usesInterlace ? 2 * y + page : y;
        if (planeRow >= c.planeRows) break;
        const uint8_t* row = c.PlaneRow(planeRow);
        uint8_t* line = vram.data() + static_cast<size_t>(facts.lineBytes) * y;
        for (int k = 0; k < facts.lineBytes; ++k) {
            int packed = 0;
            for (int p = 0; p < facts.pixelsPerByte; ++p) {
                packed = (packed << bitsPerPixel) + row[facts.pixelsPerByte * k + p];
            }
            line[k] = static_cast<uint8_t>(packed);
        }
    }
    std::copy(palette.begin(), palette.end(), vram.begin() + facts.paletteAddress);
    return vram;
}

}  // namespace

ScreenImage BuildScreenImage(const Conversion& c) {
    const ModeFacts& facts = Facts(c.mode);
    ScreenImage image;
    image.mode = c.mode;
    if (facts.family == ModeFamily::Palette) {
        image.palette = PaletteTable(c.palette, facts.writtenSlots);
        const int pages = c.interlace ? 2 : 1;
        for (int page = 0; page < pages; ++page) {
            image.pages.push_back(PalettePage(c, facts, page, image.palette));
            // An interlaced picture's even lines lie on the first page, its odd ones on the second.
            image.pictureLines.push_back(c.interlace ? (c.height + 1 - page) / 2 : c.height);
        }
        return image;
    }
    // SCREEN 8, 10, 12: the plane's rows are the VRAM lines.
    const size_t bytes = static_cast<size_t>(facts.lineBytes) * c.height;
    image.pages.emplace_back(c.plane.begin(), c.plane.begin() + static_cast<std::ptrdiff_t>(bytes));
    image.pictureLines.push_back(c.height);
    return image;
}

std::vector<std::vector<uint8_t>> BsaveImages(const ScreenImage& image) {
    const ModeFacts& facts = Facts(image.mode);
    std::vector<std::vector<uint8_t>> files;
    for (const std::vector<uint8_t>& vram : image.pages) {
        // The end address is a 16-bit field: a whole 64 KiB page stops one byte short.
        const int end =
            facts.family == ModeFamily::Palette ? facts.endAddress : BytePerPixelEndAddress(image.pictureLines[0]);
        std::vector<uint8_t> file(kBsaveHeaderBytes + static_cast<size_t>(end) + 1);
        file[0] = 0xFE;
        WriteLe16(&file[1], 0x0000);
        WriteLe16(&file[3], static_cast<unsigned>(end));
        WriteLe16(&file[5], 0x0000);
        std::copy_n(vram.begin(), end + 1, file.begin() + kBsaveHeaderBytes);
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<ScreenFile> BuildScreenFiles(const Conversion& c) {
    const ModeFacts& facts = Facts(c.mode);
    std::vector<ScreenFile> files;
    for (std::vector<uint8_t>& bytes : BsaveImages(BuildScreenImage(c))) {
        files.push_back({files.empty() ? facts.extension : facts.secondExtension, std::move(bytes)});
    }
    return files;
}
