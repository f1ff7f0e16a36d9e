// Pattern pages of SCREEN 2 and 4: the screen in three thirds of 32 x 8
// character cells, each cell an 8 x 8 pattern whose rows show two colours,
// bits 1 in the colour byte's high nibble and bits 0 in its low nibble. The
// name table places pattern n of each third at cell n, so every pixel of the
// picture has a pattern bit of its own, unless the conversion asks for
// shared tiles. A palette chosen for the picture lies at the palette table.
#include <algorithm>
#include <array>

#include "screenfile/Codecs.h"

namespace {

// The mode table lists the tables in this order.
constexpr int kPatterns = 0, kNames = 1, kColours = 2;
constexpr int kThirdBytes = 0x800;  // patterns (or colour rows) of one third
constexpr int kCells = 32;          // cells a character row

// Offset of the pattern row of picture line y, block bx, in the generator and colour tables.
int RowOffset(int y, int bx) { return (y / 64) * kThirdBytes + ((y % 64) / 8 * kCells + bx) * 8 + y % 8; }

// The 8 pattern bytes and 8 colour bytes of a character cell.
using Tile = std::array<uint8_t, 16>;

class PatternCodec final : public LayoutCodec {
   public:
    ScreenImage Pack(const ModeFacts& mode, const Conversion& c) const override {
        ScreenImage image;
        image.mode = c.mode;
        std::vector<uint8_t> vram(static_cast<size_t>(mode.endAddress) + 1, 0);
        for (int i = 0; i < 3 * 256; ++i) vram[TableAddress(mode, kNames) + i] = static_cast<uint8_t>(i);
        const int lines = std::min(c.height, mode.pageLines);
        for (int y = 0; y < lines; ++y) {
            const uint8_t* row = c.PlaneRow(y);
            for (int bx = 0; bx < mode.lineWidth / 8; ++bx) {
                const uint8_t* block = row + 8 * bx;
                const uint8_t fg = *std::max_element(block, block + 8);
                const uint8_t bg = *std::min_element(block, block + 8);
                int bits = 0;
                for (int p = 0; p < 8; ++p) bits = bits << 1 | (block[p] == fg && fg != bg ? 1 : 0);
                const int at = RowOffset(y, bx);
                vram[TableAddress(mode, kPatterns) + at] = static_cast<uint8_t>(bits);
                vram[TableAddress(mode, kColours) + at] = static_cast<uint8_t>(fg << 4 | bg);
            }
        }
        if (c.uniqueTiles) ShareTiles(mode, vram);
        vram[mode.spriteAttributes] = static_cast<uint8_t>(mode.spriteEndMark);
        PutChosenPalette(mode, c, image, vram);
        image.pages.push_back(std::move(vram));
        image.pictureLines.push_back(lines);
        return image;
    }

    // Saved screens may set other names than ours: each cell's pattern is looked up.
    bool UnpackLine(const ModeFacts& mode, const std::vector<uint8_t>& page, int line, const SlotColours& colours,
                    uint8_t* rgb) const override {
        const int third = line / 64 * kThirdBytes;
        for (int bx = 0; bx < mode.lineWidth / 8; ++bx) {
            const int name = ByteAt(page, TableAddress(mode, kNames) + static_cast<size_t>(line / 8 * kCells + bx));
            const size_t at = static_cast<size_t>(third + name * 8 + line % 8);
            const int bits = ByteAt(page, TableAddress(mode, kPatterns) + at);
            const int colour = ByteAt(page, TableAddress(mode, kColours) + at);
            for (int p = 0; p < 8; ++p) {
                const auto& shown = colours[(bits << p & 0x80) != 0 ? colour >> 4 : colour & 15];
                std::copy(shown.begin(), shown.end(), rgb + 3 * (8 * bx + p));
            }
        }
        return true;
    }

   private:
    // Cells of a third that show the same tile name one copy of it, the
    // copies in the order of their first cell; the patterns no name reaches
    // are left zero for the game's own use.
    static void ShareTiles(const ModeFacts& mode, std::vector<uint8_t>& vram) {
        uint8_t* patterns = vram.data() + TableAddress(mode, kPatterns);
        uint8_t* colours = vram.data() + TableAddress(mode, kColours);
        uint8_t* names = vram.data() + TableAddress(mode, kNames);
        for (int third = 0; third < 3; ++third) {
            std::vector<Tile> tiles;
            std::vector<uint8_t> cellName(256);
            for (int cell = 0; cell < 256; ++cell) {
                Tile tile;
                const int at = third * kThirdBytes + cell * 8;
                std::copy_n(patterns + at, 8, tile.begin());
                std::copy_n(colours + at, 8, tile.begin() + 8);
                auto found = std::find(tiles.begin(), tiles.end(), tile);
                if (found == tiles.end()) found = tiles.insert(tiles.end(), tile);
                cellName[cell] = static_cast<uint8_t>(found - tiles.begin());
            }
            std::fill_n(patterns + third * kThirdBytes, kThirdBytes, 0);
            std::fill_n(colours + third * kThirdBytes, kThirdBytes, 0);
            for (size_t n = 0; n < tiles.size(); ++n) {
                std::copy_n(tiles[n].begin(), 8, patterns + third * kThirdBytes + n * 8);
                std::copy_n(tiles[n].begin() + 8, 8, colours + third * kThirdBytes + n * 8);
            }
            std::copy(cellName.begin(), cellName.end(), names + third * 256);
        }
    }
};

}  // namespace

std::array<int, 3> TilesPerThird(const ScreenImage& image) {
    const ModeFacts& mode = Facts(image.mode);
    std::array<int, 3> counts{};
    if (mode.layout != VramLayout::PatternTables || image.pages.empty()) return counts;
    for (int third = 0; third < 3; ++third) {
        for (int cell = 0; cell < 256; ++cell) {
            const int name =
                ByteAt(image.pages[0], TableAddress(mode, kNames) + static_cast<size_t>(third * 256 + cell));
            counts[static_cast<size_t>(third)] = std::max(counts[static_cast<size_t>(third)], name + 1);
        }
    }
    return counts;
}

const LayoutCodec& PatternLayoutCodec() {
    static const PatternCodec codec;
    return codec;
}
