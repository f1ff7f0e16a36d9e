// The colour ranges of every box for each luminance mask.
#include "convert/yjk/YjkBoxes.h"

#include <algorithm>
#include <array>

namespace {

constexpr int Clamp31(int v) { return std::clamp(v, 0, 31); }

constexpr std::array<YjkBoxRanges, kYjkBoxes> MakeYjkBoxRanges(int mask) {
    std::array<YjkBoxRanges, kYjkBoxes> boxes{};
    for (int side : {16, 8, 4, 2}) {
        for (int ja0 = 0; ja0 < 64; ja0 += side) {
            for (int ka0 = 0; ka0 < 64; ka0 += side) {
                YjkBoxRanges& box = boxes[YjkBoxIndex(ja0, ka0, side)];
                const int j0 = ja0 - 32, j1 = j0 + side - 1;
                const int k0 = ka0 - 32, k1 = k0 + side - 1;
                // SCREEN 12 boxes wider than a leaf take two luminances per entry:
                // their ranges are wide anyway, and half the entries halve the work.
                box.entries = mask == 31 && side == kYjkLeafSide ? 32 : 16;
                for (int i = 0; i < 32; ++i) {
                    const int e = i % box.entries;
                    const int yLow = mask == 31 ? (box.entries == 32 ? e : 2 * e) : 2 * e;
                    const int yHigh = mask == 31 && box.entries == 16 ? yLow + 1 : yLow;
                    // Every channel grows with the luminance; red and green grow
                    // with J and K, blue falls with both: the corners give the ranges.
                    box.lo[0][i] = static_cast<uint8_t>(8 * Clamp31(yLow + j0));
                    box.hi[0][i] = static_cast<uint8_t>(8 * Clamp31(yHigh + j1));
                    box.lo[1][i] = static_cast<uint8_t>(8 * Clamp31(yLow + k0));
                    box.hi[1][i] = static_cast<uint8_t>(8 * Clamp31(yHigh + k1));
                    box.lo[2][i] = static_cast<uint8_t>(8 * Clamp31((5 * yLow - 2 * j1 - k1 + 2) >> 2));
                    box.hi[2][i] = static_cast<uint8_t>(8 * Clamp31((5 * yHigh - 2 * j0 - k0 + 2) >> 2));
                }
            }
        }
    }
    return boxes;
}

// Worked out by the compiler: read-only data shared by every run, of which a
// run pages in only the mask it converts to.
constexpr auto kEvenBoxes = MakeYjkBoxRanges(30);
constexpr auto kEveryBoxes = MakeYjkBoxRanges(31);

}  // namespace

const YjkBoxRanges* YjkBoxRangesFor(int mask) { return mask == 30 ? kEvenBoxes.data() : kEveryBoxes.data(); }
