// Display values of the palette slots.
#include "convert/palette/DisplayPalette.h"

void BuildDisplayPalette(const PaletteLevels& palette, DisplayPalette display) {
    for (int slot = 0; slot < 16; ++slot) {
        for (int c = 0; c < 3; ++c) display[slot][c] = LevelTo8Bit(palette[slot][c]);
    }
}
