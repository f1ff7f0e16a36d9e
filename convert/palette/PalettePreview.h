// Preview of a palette-mode result: the plane's colour numbers drawn in their
// display colours, at the scale of the mode.
#pragma once

#include "convert/palette/DisplayPalette.h"
#include "core/Conversion.h"

// SCREEN 5: every plane pixel as a 2 x 2 block of the preview.
void DrawDoubledPreview(const DisplayPalette display, Conversion& result);
// SCREEN 6 and 7: plane rows one to one, h rows with interlace, else 2h.
void DrawOneToOnePreview(bool interlace, const DisplayPalette display, Conversion& result);
