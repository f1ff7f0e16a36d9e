// The 8-bit colours of palette levels, SCREEN 8 bytes and YJK pixels.
#include "convert/ScreenColors.h"

#include "convert/YjkTables.h"

namespace {

// Channel 0..31 in 5-bit units to 0..255.
int ExpandYjkChannel(int level) { return level * 8 * 255 / 248; }

}  // namespace

void Screen8ByteColour(int byte, int& red, int& green, int& blue) {
    static const int kBlueLevel[4] = {0, 2, 4, 7};
    red = LevelTo8Bit((byte >> 2) & 7);
    green = LevelTo8Bit((byte >> 5) & 7);
    blue = LevelTo8Bit(kBlueLevel[byte & 3]);
}

int YjkChroma(uint8_t lo, uint8_t hi) {
    const int v = (lo & 7) | (hi & 7) << 3;
    return v >= 32 ? v - 64 : v;
}

void YjkColour8Bit(int y, int j, int k, int& red, int& green, int& blue) {
    YjkToRgb(y, j, k, red, green, blue);
    red = ExpandYjkChannel(red);
    green = ExpandYjkChannel(green);
    blue = ExpandYjkChannel(blue);
}
