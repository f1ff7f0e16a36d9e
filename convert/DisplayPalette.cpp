// Display values of the palette slots.
#include "convert/DisplayPalette.h"

#include "batch/WorkArea.h"
#include "convert/ScreenColors.h"

void BuildDisplayPalette(DisplayPalette display) {
    for (int slot = 0; slot < 16; ++slot) {
        for (int c = 0; c < 3; ++c) display[slot][c] = LevelTo8Bit(g_palette[slot][c]);
    }
}
