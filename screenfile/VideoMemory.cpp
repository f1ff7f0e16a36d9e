// The registry of layout codecs, and packing, decoding and preview drawing
// over them.
#include "screenfile/VideoMemory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "screenfile/Codecs.h"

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

struct CodecEntry {
    VramLayout layout;
    const LayoutCodec& (*codec)();
};

// Every layout family with its codec.
constexpr CodecEntry kCodecs[] = {
    {VramLayout::Bitmap, &BitmapLayoutCodec},
    {VramLayout::Yjk, &YjkLayoutCodec},
    {VramLayout::PatternTables, &PatternLayoutCodec},
    {VramLayout::BlockColour, &BlockLayoutCodec},
};

}  // namespace

std::vector<uint8_t> PaletteTable(const PaletteLevels& palette, int count) {
    std::vector<uint8_t> table(2 * static_cast<size_t>(count));
    for (int c = 0; c < count; ++c) {
        table[2 * c] = static_cast<uint8_t>(palette[c][0] * 16 + palette[c][2]);
        table[2 * c + 1] = static_cast<uint8_t>(palette[c][1]);
    }
    return table;
}

void PutChosenPalette(const ModeFacts& mode, const Conversion& c, ScreenImage& image, std::vector<uint8_t>& vram) {
    if (c.msx1Palette != Msx1Palette::Picture) return;
    image.palette = PaletteTable(c.palette, mode.paletteSlots);
    vram.resize(std::max(vram.size(), mode.paletteAddress + image.palette.size()), 0);
    std::copy(image.palette.begin(), image.palette.end(), vram.begin() + mode.paletteAddress);
}

const LayoutCodec& CodecOf(VramLayout layout) {
    for (const CodecEntry& entry : kCodecs) {
        if (entry.layout == layout) return entry.codec();
    }
    throw std::logic_error("no codec for the screen mode's video memory layout");
}

const uint8_t* LineBytes(const ModeFacts& mode, const std::vector<uint8_t>& page, int line,
                         uint8_t (&spare)[kMaxLineBytes]) {
    const size_t start = static_cast<size_t>(line) * mode.lineBytes;
    if (start + mode.lineBytes <= page.size()) return page.data() + start;
    const size_t have = start < page.size() ? page.size() - start : 0;
    std::fill(std::copy_n(page.begin() + static_cast<std::ptrdiff_t>(std::min(start, page.size())), have, spare),
              spare + mode.lineBytes, 0);
    return spare;
}

ScreenImage BuildScreenImage(const Conversion& conversion) {
    const ModeFacts& mode = Facts(conversion.mode);
    return CodecOf(mode.layout).Pack(mode, conversion);
}

ScreenImage PackLines(const ModeFacts& mode, const Conversion& c) {
    ScreenImage image;
    image.mode = c.mode;
    image.palette = PaletteTable(c.palette, mode.writtenSlots);
    const int pixelsPerByte = mode.PixelsPerByte();
    const int pages = c.interlace ? 2 : 1;
    for (int page = 0; page < pages; ++page) {
        // An interlaced picture's even lines lie on the first page, its odd ones on the second.
        const int lines = std::min(c.interlace ? (c.height + 1 - page) / 2 : c.height, mode.pageLines);
        const size_t bytes = mode.PageEndsWithPicture() ? static_cast<size_t>(mode.lineBytes) * lines
                                                        : static_cast<size_t>(mode.endAddress) + 1;
        std::vector<uint8_t> vram(bytes, 0);
        for (int y = 0; y < lines; ++y) {
            const uint8_t* row = c.PlaneRow(mode.usesInterlace ? 2 * y + page : y);
            uint8_t* line = vram.data() + static_cast<size_t>(mode.lineBytes) * y;
            if (pixelsPerByte == 1) {
                std::memcpy(line, row, static_cast<size_t>(mode.lineBytes));
                continue;
            }
            for (int k = 0; k < mode.lineBytes; ++k) {
                int packed = 0;
                for (int p = 0; p < pixelsPerByte; ++p) {
                    packed = (packed << mode.bitsPerPixel) + row[pixelsPerByte * k + p];
                }
                line[k] = static_cast<uint8_t>(packed);
            }
        }
        std::copy(image.palette.begin(), image.palette.end(), vram.begin() + mode.paletteAddress);
        image.pages.push_back(std::move(vram));
        image.pictureLines.push_back(lines);
    }
    return image;
}

void DrawPreview(Conversion& c) {
    if (c.preview.empty()) return;
    const ModeFacts& mode = Facts(c.mode);
    const LayoutCodec& codec = CodecOf(mode.layout);
    const ScreenImage image = codec.Pack(mode, c);
    const int pageCount = static_cast<int>(image.pages.size());
    const int columns = mode.previewColumns;
    const int rows = c.interlace ? mode.previewRowsInterlaced : mode.previewRows;
    const int pixels = std::min(c.width, c.previewWidth / columns);
    const size_t rowBytes = static_cast<size_t>(c.previewWidth) * 3;
    const SlotColours colours = ShownColours(c);
    std::vector<uint8_t> rgb(static_cast<size_t>(mode.lineWidth) * 3);
    for (int top = 0, line = 0; top < c.previewHeight; top += rows, ++line) {
        codec.UnpackLine(mode, image.pages[line % pageCount], line / pageCount, colours, rgb.data());
        uint8_t* out = c.PreviewRow(top);
        for (int x = 0; x < pixels; ++x) {
            const uint8_t* colour = &rgb[3 * static_cast<size_t>(x)];
            for (int k = 0; k < columns; ++k) PutPreviewPixel(out, columns * x + k, colour[0], colour[1], colour[2]);
        }
        for (int r = 1; r < rows && top + r < c.previewHeight; ++r) std::memcpy(c.PreviewRow(top + r), out, rowBytes);
    }
}

namespace {

bool ReadPaletteTableAt(const ModeFacts& mode, int address, const std::vector<uint8_t>& vram, PaletteLevels& levels) {
    const size_t end = static_cast<size_t>(address) + 2 * static_cast<size_t>(mode.paletteSlots);
    if (mode.paletteSlots == 0 || vram.size() < end) return false;
    // The pattern modes' files carry a palette only where the picture chose
    // one: a table of zeros is none, and the fixed colours show.
    if (mode.UsesMsx1Colours() && std::all_of(vram.begin() + address, vram.begin() + static_cast<std::ptrdiff_t>(end),
                                              [](uint8_t b) { return b == 0; }))
        return false;
    LevelsFromRegisters(vram.data() + address, mode.paletteSlots, levels);
    return true;
}

}  // namespace

bool ReadPaletteTable(const ModeFacts& mode, const std::vector<uint8_t>& vram, PaletteLevels& levels) {
    return ReadPaletteTableAt(mode, mode.paletteAddress, vram, levels) ||
           (mode.earlierPaletteAddress != 0 && ReadPaletteTableAt(mode, mode.earlierPaletteAddress, vram, levels));
}

void LevelsFromRegisters(const uint8_t* registers, int count, PaletteLevels& levels) {
    for (int slot = 0; slot < count; ++slot) {
        levels[slot][0] = registers[2 * slot] >> 4 & 7;
        levels[slot][1] = registers[2 * slot + 1] & 7;
        levels[slot][2] = registers[2 * slot] & 7;
    }
}

SlotColours ShownColours(const Conversion& c) {
    return Facts(c.mode).UsesMsx1Colours() && c.msx1Palette != Msx1Palette::Picture ? Msx1Colours(c.msx1Palette)
                                                                                    : ColoursOfLevels(c.palette);
}

bool DecodeScreen(const ModeFacts& mode, const std::vector<uint8_t>* pages, int pageCount, const PaletteLevels& levels,
                  ViewPicture& picture) {
    return DecodeScreen(mode, pages, pageCount, ColoursOfLevels(levels), picture);
}

bool DecodeScreen(const ModeFacts& mode, const std::vector<uint8_t>* pages, int pageCount, const SlotColours& colours,
                  ViewPicture& picture) {
    int pageLines = mode.pageLines;
    if (mode.PageEndsWithPicture()) {
        const size_t reached = (pages[0].size() + mode.lineBytes - 1) / mode.lineBytes;
        pageLines = reached < static_cast<size_t>(mode.pageLines) ? static_cast<int>(reached) : mode.pageLines;
    }
    picture.width = mode.lineWidth;
    picture.height = pageLines * pageCount;
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);

    const LayoutCodec& codec = CodecOf(mode.layout);
    bool usedPalette = false;
    for (int page = 0; page < pageCount; ++page) {
        for (int y = 0; y < pageLines; ++y) {
            uint8_t* row = picture.rgb.data() + static_cast<size_t>(y * pageCount + page) * picture.width * 3;
            usedPalette |= codec.UnpackLine(mode, pages[page], y, colours, row);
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
