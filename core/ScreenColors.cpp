// The 8-bit colours of palette levels, SCREEN 8 bytes and YJK pixels.
#include "core/ScreenColors.h"

#include <algorithm>
#include <cstdint>

namespace {

// Channel 0..31 in 5-bit units to 0..255.
int ExpandYjkChannel(int level) { return level * 8 * 255 / 248; }

int Clamp31(int v) { return std::clamp(v, 0, 31); }

}  // namespace

const SlotColours& Msx1Colours(Msx1Palette palette) {
    // Colours 2..15 as 0xRRGGBB; colours 0 and 1 are black in every table.
    static constexpr uint32_t kTables[4][14] = {
        // The MSX2 default palette's levels, each level x 255 / 7.
        {0x24DA24, 0x6DFF6D, 0x2424FF, 0x486DFF, 0xB62424, 0x48DAFF, 0xFF2424, 0xFF6D6D, 0xDADA24, 0xDADA91, 0x249124,
         0xDA48B6, 0xB6B6B6, 0xFFFFFF},
        {0x34C040, 0x6BD674, 0x5358DD, 0x7A7AED, 0xB86148, 0x5AE2EA, 0xDA6851, 0xFE8B74, 0xC8C854, 0xDAD57E, 0x30A938,
         0xB468AF, 0xC6D0C5, 0xF9FFF8},
        {0x66CC66, 0x88EE88, 0x4444DD, 0x7777FF, 0xBB5555, 0x77DDDD, 0xDD6666, 0xFF7777, 0xCCCC55, 0xEEEE88, 0x55AA55,
         0xBB55BB, 0xCCCCCC, 0xEEEEEE},
        {0x3EB849, 0x74D07D, 0x5955E0, 0x8076F1, 0xB95E51, 0x65DBEF, 0xDB6559, 0xFF897D, 0xCCC35E, 0xDED087, 0x3AA241,
         0xB766B5, 0xCCCCCC, 0xFFFFFF},
    };
    static const std::array<SlotColours, 4> tables = [] {
        std::array<SlotColours, 4> all{};
        for (int t = 0; t < 4; ++t) {
            for (int c = 2; c < 16; ++c) {
                const uint32_t rgb = kTables[t][c - 2];
                all[t][c] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb)};
            }
        }
        return all;
    }();
    return tables[palette == Msx1Palette::Picture ? 0 : static_cast<int>(palette)];
}

SlotColours ColoursOfLevels(const PaletteLevels& levels) {
    SlotColours colours;
    for (int slot = 0; slot < 16; ++slot) {
        for (int c = 0; c < 3; ++c) colours[slot][c] = static_cast<uint8_t>(LevelTo8Bit(levels[slot][c]));
    }
    return colours;
}

void Screen8ByteColour(int byte, int& red, int& green, int& blue) {
    static constexpr int kBlueLevel[4] = {0, 2, 4, 7};
    red = LevelTo8Bit((byte >> 2) & 7);
    green = LevelTo8Bit((byte >> 5) & 7);
    blue = LevelTo8Bit(kBlueLevel[byte & 3]);
}

int YjkChroma(uint8_t lo, uint8_t hi) {
    const int v = (lo & 7) | (hi & 7) << 3;
    return v >= 32 ? v - 64 : v;
}

void YjkToRgb(int y, int j, int k, int& red, int& green, int& blue) {
    red = Clamp31(y + j);
    green = Clamp31(y + k);
    // The arithmetic shift rounds down, also for negative numerators.
    blue = Clamp31((5 * y - 2 * j - k + 2) >> 2);
}

void YjkColour8Bit(int y, int j, int k, int& red, int& green, int& blue) {
    YjkToRgb(y, j, k, red, green, blue);
    red = ExpandYjkChannel(red);
    green = ExpandYjkChannel(green);
    blue = ExpandYjkChannel(blue);
}
