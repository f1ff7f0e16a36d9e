// The 8-bit colours a screen shows: palette levels, SCREEN 8 colour bytes and
// YJK pixels. The converters' previews and the screen-file viewer both draw
// with these, so a viewed file looks exactly like its preview.
#pragma once

#include <array>
#include <cstdint>

// Red, green and blue levels (0..7) of the 16 palette slots.
using PaletteLevels = std::array<std::array<int, 3>, 16>;

// Red, green and blue (0..255) of the 16 colours a pixel can name.
using SlotColours = std::array<std::array<uint8_t, 3>, 16>;

// The MSX1 video chip has no palette registers: its 15 colours (colour 0 is
// transparent and shows as black here) depend on the chip and the machine.
// Msx2: an MSX2's default palette, what it shows in the pattern modes before
// a palette is set. Tms9918: computed from the chip's output voltages.
// Toshiba: a Toshiba chip, measured. Classic: the table older tools use.
// Picture: 15 of the 512 MSX2 colours chosen for the picture, written into
// the file's palette table (an MSX2 or later shows them).
enum class Msx1Palette { Msx2, Tms9918, Toshiba, Classic, Picture };

// The fixed colours of a table; Picture, whose colours come with the
// conversion, gives the MSX2 default ones.
const SlotColours& Msx1Colours(Msx1Palette palette);

// Palette level 0..7 to 0..255 (0, 36, 72, 109, 145, 182, 218, 255).
inline int LevelTo8Bit(int level) { return level * 255 / 7; }

// The colours of palette levels.
SlotColours ColoursOfLevels(const PaletteLevels& levels);

// A SCREEN 8 byte holds 3 bits green, 3 bits red and 2 bits blue (GGGRRRBB);
// the blue bits stand for the levels 0, 2, 4 and 7.
void Screen8ByteColour(int byte, int& red, int& green, int& blue);

// The 6-bit two's complement chrominance whose low bits are in byte lo and
// high bits in byte hi of a YJK group.
int YjkChroma(uint8_t lo, uint8_t hi);

// Colour of (Y, J, K) in 5-bit units, each channel clamped to 0..31.
void YjkToRgb(int y, int j, int k, int& red, int& green, int& blue);

// Colour of luminance y (0..31) with chrominance j, k (-32..31), 0..255 per channel.
void YjkColour8Bit(int y, int j, int k, int& red, int& green, int& blue);
