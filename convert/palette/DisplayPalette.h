// The display palette: the 8-bit red, green and blue values the 16 palette
// slots show, used to match, mix and draw colours.
#pragma once

#include "core/ScreenColors.h"

using DisplayPalette = int[16][3];

// level x 255 / 7 (0, 36, 72, 109, 145, 182, 218, 255) for every slot;
// slots beyond the colour count are level 0 and give black.
void BuildDisplayPalette(const PaletteLevels& palette, DisplayPalette display);
