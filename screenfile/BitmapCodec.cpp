// Bitmap pages: lines of packed pixels, each naming a palette slot, or in a
// byte-a-pixel mode without slots the byte's own fixed colour.
#include <array>

#include "screenfile/Codecs.h"

namespace {

// Red, green, blue of every byte of the fixed-colour mode: constants, built on first use.
const std::array<std::array<uint8_t, 3>, 256>& FixedColours() {
    static const std::array<std::array<uint8_t, 3>, 256> colours = [] {
        std::array<std::array<uint8_t, 3>, 256> table{};
        for (int byte = 0; byte < 256; ++byte) {
            int red, green, blue;
            Screen8ByteColour(byte, red, green, blue);
            table[byte] = {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
        }
        return table;
    }();
    return colours;
}

class BitmapCodec final : public LayoutCodec {
   public:
    ScreenImage Pack(const ModeFacts& mode, const Conversion& conversion) const override {
        return PackLines(mode, conversion);
    }

    bool UnpackLine(const ModeFacts& mode, const std::vector<uint8_t>& page, int line, const SlotColours& slots,
                    uint8_t* rgb) const override {
        uint8_t spare[kMaxLineBytes];
        const uint8_t* bytes = LineBytes(mode, page, line, spare);
        if (!mode.NamesSlots()) {
            const auto& colours = FixedColours();
            for (int x = 0; x < mode.lineWidth; ++x) {
                const std::array<uint8_t, 3>& colour = colours[bytes[x]];
                for (int c = 0; c < 3; ++c) rgb[3 * x + c] = colour[c];
            }
            return false;
        }
        const int bits = mode.bitsPerPixel;
        const int perByte = mode.PixelsPerByte();
        const int mask = (1 << bits) - 1;
        for (int x = 0; x < mode.lineWidth; ++x) {
            const int shift = 8 - bits * (x % perByte + 1);
            const std::array<uint8_t, 3>& colour = slots[bytes[x / perByte] >> shift & mask];
            for (int c = 0; c < 3; ++c) rgb[3 * x + c] = colour[c];
        }
        return true;
    }
};

}  // namespace

const LayoutCodec& BitmapLayoutCodec() {
    static const BitmapCodec codec;
    return codec;
}
