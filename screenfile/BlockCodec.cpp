// Block pages of SCREEN 3: 64 x 48 blocks of 4 x 4 screen pixels, a colour
// each, a picture pixel a block. Each character cell of 8 x 8 screen pixels
// holds 2 x 2 blocks in two bytes of its pattern (left block in the high
// nibble); the name table gives the 32 cells of four character rows in a
// row the same 32 names, so one pattern of 8 bytes serves four rows.
#include <algorithm>

#include "screenfile/Codecs.h"

namespace {

// The mode table lists the patterns, then the names.
constexpr int kPatterns = 0, kNames = 1;
constexpr int kCells = 32;

// Name of the cell at character row r, column c, as the table is set up.
int NameOf(int r, int c) { return r / 4 * kCells + c; }

// Offset in the pattern generator of block row by within the cell named name.
size_t PatternByte(int name, int by) { return static_cast<size_t>(name) * 8 + (by / 2 % 4) * 2 + by % 2; }

class BlockCodec final : public LayoutCodec {
   public:
    ScreenImage Pack(const ModeFacts& mode, const Conversion& c) const override {
        ScreenImage image;
        image.mode = c.mode;
        std::vector<uint8_t> vram(static_cast<size_t>(mode.endAddress) + 1, 0);
        for (int r = 0; r < mode.pageLines / 2; ++r) {
            for (int col = 0; col < kCells; ++col)
                vram[TableAddress(mode, kNames) + r * kCells + col] = static_cast<uint8_t>(NameOf(r, col));
        }
        const int lines = std::min(c.height, mode.pageLines);
        for (int by = 0; by < lines; ++by) {
            const uint8_t* row = c.PlaneRow(by);
            for (int col = 0; col < kCells; ++col) {
                vram[TableAddress(mode, kPatterns) + PatternByte(NameOf(by / 2, col), by)] =
                    static_cast<uint8_t>(row[2 * col] << 4 | row[2 * col + 1]);
            }
        }
        vram[mode.spriteAttributes] = static_cast<uint8_t>(mode.spriteEndMark);
        // A palette chosen for the picture follows the tables.
        PutChosenPalette(mode, c, image, vram);
        image.pages.push_back(std::move(vram));
        image.pictureLines.push_back(lines);
        return image;
    }

    bool UnpackLine(const ModeFacts& mode, const std::vector<uint8_t>& page, int line, const SlotColours& colours,
                    uint8_t* rgb) const override {
        for (int bx = 0; bx < mode.lineWidth; ++bx) {
            const int name = ByteAt(page, TableAddress(mode, kNames) + static_cast<size_t>(line / 2 * kCells + bx / 2));
            const int pair = ByteAt(page, TableAddress(mode, kPatterns) + PatternByte(name, line));
            const auto& shown = colours[bx % 2 == 0 ? pair >> 4 : pair & 15];
            std::copy(shown.begin(), shown.end(), rgb + 3 * bx);
        }
        return true;
    }
};

}  // namespace

const LayoutCodec& BlockLayoutCodec() {
    static const BlockCodec codec;
    return codec;
}
