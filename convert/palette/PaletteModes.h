// SCREEN 5, 6 and 7: the stage sequence of the palette modes: carry weights,
// patterns, palette, mixing pairs, tiles and colour assignment, run
// with the colour count and interlace form the mode gives; Convert draws the
// preview from the packed pages.
#pragma once

#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

// The picture must lie within the mode's limits.
Conversion ConvertPaletteMode(const ConvertOptions& options, const Picture& picture, const Engine& engine);
