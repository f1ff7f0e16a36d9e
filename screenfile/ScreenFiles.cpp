// Packing of the result plane into each mode's VRAM layout.
#include "screenfile/ScreenFiles.h"

#include <algorithm>

#include "core/LittleEndian.h"
#include "screenfile/Bsave.h"

namespace {

// A zeroed file image of the given end address, its BSAVE header filled in.
std::vector<uint8_t> NewScreenFile(int endAddress) {
    std::vector<uint8_t> file(kBsaveHeaderBytes + static_cast<size_t>(endAddress) + 1, 0);
    file[0] = 0xFE;
    WriteLe16(&file[1], 0x0000);
    WriteLe16(&file[3], static_cast<unsigned>(endAddress));
    WriteLe16(&file[5], 0x0000);
    return file;
}

// Palette slots 0..count-1 as register bytes 0RRR0BBB, 00000GGG at VRAM address at.
void PutPalette(const PaletteLevels& palette, std::vector<uint8_t>& file, int address, int count) {
    for (int c = 0; c < count; ++c) {
        file[kBsaveHeaderBytes + address + 2 * c] = static_cast<uint8_t>(palette[c][0] * 16 + palette[c][2]);
        file[kBsaveHeaderBytes + address + 2 * c + 1] = static_cast<uint8_t>(palette[c][1]);
    }
}

// A palette-mode page: page line y takes plane row y (SCREEN 5) or row
// 2y + page (SCREEN 6 and 7, whose plane holds each line twice without
// interlace); colour numbers packed into bytes, the leftmost
// pixel in the high bits. Rows the plane does not have are 0.
std::vector<uint8_t> PalettePage(const Conversion& c, const ModeFacts& facts, int page) {
    std::vector<uint8_t> file = NewScreenFile(facts.endAddress);
    const int bitsPerPixel = 8 / facts.pixelsPerByte;
    for (int y = 0; y < facts.pageLines; ++y) {
        const int planeRow = facts.usesInterlace ? 2 * y + page : y;
        if (planeRow >= c.planeRows) break;
        const uint8_t* row = c.PlaneRow(planeRow);
        uint8_t* line = file.data() + kBsaveHeaderBytes + static_cast<size_t>(facts.lineBytes) * y;
        for (int k = 0; k < facts.lineBytes; ++k) {
            int packed = 0;
            for (int p = 0; p < facts.pixelsPerByte; ++p) {
                packed = (packed << bitsPerPixel) + row[facts.pixelsPerByte * k + p];
            }
            line[k] = static_cast<uint8_t>(packed);
        }
    }
    PutPalette(c.palette, file, facts.paletteAddress, facts.writtenSlots);
    return file;
}

}  // namespace

std::vector<ScreenFile> BuildScreenFiles(const Conversion& c) {
    const ModeFacts& facts = Facts(c.mode);
    std::vector<ScreenFile> files;
    if (facts.family == ModeFamily::Palette) {
        const int pages = c.interlace ? 2 : 1;
        for (int page = 0; page < pages; ++page) {
            files.push_back({page == 0 ? facts.extension : facts.secondExtension, PalettePage(c, facts, page)});
        }
        return files;
    }
    // SCREEN 8, 10, 12: the plane's first 256 x h bytes.
    const int end = BytePerPixelEndAddress(c.height);
    std::vector<uint8_t> file = NewScreenFile(end);
    std::copy_n(c.plane.begin(), end + 1, file.begin() + kBsaveHeaderBytes);
    files.push_back({facts.extension, std::move(file)});
    return files;
}
