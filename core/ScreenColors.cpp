// The 8-bit colours of palette levels, SCREEN 8 bytes and YJK pixels.
#include "core/ScreenColors.h"

#include <algorithm>

namespace {

// Channel 0..31 in 5-bit units to 0..255.
int ExpandYjkChannel(int level) { return level * 8 * 255 / 248; }

int Clamp31(int v) { return std::clamp(v, 0, 31); }

}  // namespace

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
