// Screen pixels to colours: palette colour numbers, SCREEN 8 bytes, YJK groups.
#include "view/ScreenDecode.h"

#include "core/ScreenColors.h"

const PaletteLevels kDefaultMsx2Palette = {{
    {0, 0, 0},
    {0, 0, 0},
    {1, 6, 1},
    {3, 7, 3},
    {1, 1, 7},
    {2, 3, 7},
    {5, 1, 1},
    {2, 6, 7},
    {7, 1, 1},
    {7, 3, 3},
    {6, 6, 1},
    {6, 6, 4},
    {1, 4, 1},
    {6, 2, 5},
    {5, 5, 5},
    {7, 7, 7},
}};

namespace {

uint8_t ByteAt(const std::vector<uint8_t>& vram, size_t address) { return address < vram.size() ? vram[address] : 0; }

void PutPixel(ViewPicture& picture, int line, int column, int red, int green, int blue) {
    uint8_t* at = picture.rgb.data() + (static_cast<size_t>(line) * picture.width + column) * 3;
    at[0] = static_cast<uint8_t>(red);
    at[1] = static_cast<uint8_t>(green);
    at[2] = static_cast<uint8_t>(blue);
}

void PutSlot(ViewPicture& picture, int line, int column, const PaletteLevels& levels, int slot) {
    PutPixel(picture, line, column, LevelTo8Bit(levels[slot][0]), LevelTo8Bit(levels[slot][1]),
             LevelTo8Bit(levels[slot][2]));
}

// Colour numbers packed into bytes, the leftmost pixel in the high bits.
void DecodePaletteLine(const ModeFacts& mode, const std::vector<uint8_t>& vram, int pageLine,
                       const PaletteLevels& levels, ViewPicture& picture, int line) {
    const int bits = 8 / mode.pixelsPerByte;
    const int mask = (1 << bits) - 1;
    for (int x = 0; x < mode.lineWidth; ++x) {
        const uint8_t byte = ByteAt(vram, static_cast<size_t>(pageLine) * mode.lineBytes + x / mode.pixelsPerByte);
        const int shift = 8 - bits * (x % mode.pixelsPerByte + 1);
        PutSlot(picture, line, x, levels, byte >> shift & mask);
    }
}

void DecodeScreen8Line(const std::vector<uint8_t>& vram, int pageLine, ViewPicture& picture, int line) {
    for (int x = 0; x < 256; ++x) {
        int red, green, blue;
        Screen8ByteColour(ByteAt(vram, static_cast<size_t>(pageLine) * 256 + x), red, green, blue);
        PutPixel(picture, line, x, red, green, blue);
    }
}

// Groups of four pixels sharing J and K. In SCREEN 10 a byte with bit 3 set
// is no YJK pixel but the palette slot in its high four bits.
bool DecodeYjkLine(const ModeFacts& mode, const std::vector<uint8_t>& vram, int pageLine, const PaletteLevels& levels,
                   ViewPicture& picture, int line) {
    bool usedPalette = false;
    for (int x = 0; x < 256; x += 4) {
        uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = ByteAt(vram, static_cast<size_t>(pageLine) * 256 + x + i);
        const int k = YjkChroma(bytes[0], bytes[1]);
        const int j = YjkChroma(bytes[2], bytes[3]);
        for (int i = 0; i < 4; ++i) {
            if (mode.paletteSlots != 0 && (bytes[i] & 8) != 0) {
                PutSlot(picture, line, x + i, levels, bytes[i] >> 4);
                usedPalette = true;
                continue;
            }
            int red, green, blue;
            YjkColour8Bit(bytes[i] >> 3, j, k, red, green, blue);
            PutPixel(picture, line, x + i, red, green, blue);
        }
    }
    return usedPalette;
}

}  // namespace

bool ReadPaletteTable(const ModeFacts& mode, const std::vector<uint8_t>& vram, PaletteLevels& levels) {
    const size_t end = static_cast<size_t>(mode.paletteAddress) + 2 * static_cast<size_t>(mode.paletteSlots);
    if (mode.paletteSlots == 0 || vram.size() < end) return false;
    LevelsFromRegisters(vram.data() + mode.paletteAddress, mode.paletteSlots, levels);
    return true;
}

void LevelsFromRegisters(const uint8_t* registers, int count, PaletteLevels& levels) {
    for (int slot = 0; slot < count; ++slot) {
        levels[slot][0] = registers[2 * slot] >> 4 & 7;
        levels[slot][1] = registers[2 * slot + 1] & 7;
        levels[slot][2] = registers[2 * slot] & 7;
    }
}

bool DecodeScreen(const ModeFacts& mode, const std::vector<uint8_t>* pages, int pageCount, const PaletteLevels& levels,
                  ViewPicture& picture) {
    int pageLines = mode.pageLines;
    if (mode.pixelsPerByte == 1) {
        const size_t reached = (pages[0].size() + 255) / 256;
        pageLines = reached < static_cast<size_t>(mode.pageLines) ? static_cast<int>(reached) : mode.pageLines;
    }
    picture.width = mode.lineWidth;
    picture.height = pageLines * pageCount;
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);

    bool usedPalette = false;
    for (int page = 0; page < pageCount; ++page) {
        for (int y = 0; y < pageLines; ++y) {
            const int line = y * pageCount + page;
            if (mode.family == ModeFamily::Screen8) {
                DecodeScreen8Line(pages[page], y, picture, line);
            } else if (mode.pixelsPerByte == 1) {
                usedPalette |= DecodeYjkLine(mode, pages[page], y, levels, picture, line);
            } else {
                DecodePaletteLine(mode, pages[page], y, levels, picture, line);
                usedPalette = true;
            }
        }
    }
    return usedPalette;
}

ViewPicture ScalePicture(const ViewPicture& picture, int columns, int rows) {
    ViewPicture scaled;
    scaled.width = picture.width * columns;
    scaled.height = picture.height * rows;
    scaled.rgb.resize(static_cast<size_t>(scaled.width) * scaled.height * 3);
    for (int y = 0; y < scaled.height; ++y) {
        const uint8_t* from = picture.rgb.data() + static_cast<size_t>(y / rows) * picture.width * 3;
        uint8_t* to = scaled.rgb.data() + static_cast<size_t>(y) * scaled.width * 3;
        for (int x = 0; x < scaled.width; ++x) {
            for (int c = 0; c < 3; ++c) to[3 * x + c] = from[3 * (x / columns) + c];
        }
    }
    return scaled;
}
