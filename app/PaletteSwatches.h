// The palette of the picture in the preview, as a strip of swatches beside
// it: one per palette slot of the mode, each with its red, green and blue
// levels (0..7) written on it.
#pragma once

#include "core/ScreenColors.h"

class CWnd;

// Paints the first count slots across the strip control, left to right, in
// equal widths; the rest of the strip is left in the window's colour.
void DrawPaletteSwatches(CWnd* pStrip, const PaletteLevels& levels, int count);
