// The display palette: the 8-bit red, green and blue values the 16 palette
// slots show, used to match, mix and draw colours.
#pragma once

using DisplayPalette = int[16][3];

// level x 255 / 7 (0, 36, 72, 109, 145, 182, 218, 255) for every slot of
// g_palette; slots beyond the colour count are level 0 and give black.
void BuildDisplayPalette(DisplayPalette display);
