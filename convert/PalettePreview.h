// Preview of a palette-mode result: the plane's colour numbers drawn in their
// display colours into g_previewBmp, at the scale of the mode.
#pragma once

#include "convert/DisplayPalette.h"

// SCREEN 5: every plane pixel as a 2 x 2 block of the preview.
void DrawDoubledPreview(int w, int h, const DisplayPalette display);
// SCREEN 6 and 7: plane rows one to one, h rows with interlace, else 2h.
void DrawOneToOnePreview(int w, int h, bool interlace, const DisplayPalette display);
