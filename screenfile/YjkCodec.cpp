// YJK pages: a byte a pixel, groups of four pixels sharing J and K. Where
// the mode's pixels may name palette slots, a byte with bit 3 set is no YJK
// pixel but the slot in its high four bits.
#include "screenfile/Codecs.h"

namespace {

class YjkCodec final : public LayoutCodec {
   public:
    ScreenImage Pack(const ModeFacts& mode, const Conversion& conversion) const override {
        return PackLines(mode, conversion);
    }

    bool UnpackLine(const ModeFacts& mode, const std::vector<uint8_t>& page, int line, const SlotColours& colours,
                    uint8_t* rgb) const override {
        uint8_t spare[kMaxLineBytes];
        const uint8_t* bytes = LineBytes(mode, page, line, spare);
        const bool slots = mode.NamesSlots();
        bool usedPalette = false;
        for (int x = 0; x < mode.lineWidth; x += 4) {
            const uint8_t* group = bytes + x;
            const int k = YjkChroma(group[0], group[1]);
            const int j = YjkChroma(group[2], group[3]);
            for (int i = 0; i < 4; ++i) {
                uint8_t* at = rgb + 3 * (x + i);
                if (slots && (group[i] & 8) != 0) {
                    for (int c = 0; c < 3; ++c) at[c] = colours[group[i] >> 4][c];
                    usedPalette = true;
                    continue;
                }
                int red, green, blue;
                YjkColour8Bit(group[i] >> 3, j, k, red, green, blue);
                at[0] = static_cast<uint8_t>(red);
                at[1] = static_cast<uint8_t>(green);
                at[2] = static_cast<uint8_t>(blue);
            }
        }
        return usedPalette;
    }
};

}  // namespace

const LayoutCodec& YjkLayoutCodec() {
    static const YjkCodec codec;
    return codec;
}
