// The MSX1 pattern modes: every block of the picture (8 x 1 pixels in
// SCREEN 2 and 4, one 4 x 4 block a picture pixel in SCREEN 3) takes the
// colours of the fixed MSX1 table, or of the 15 chosen for the picture,
// that show it best, colour 0 never.
#pragma once

#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

// How much a dithered two-colour block's graininess counts against it, per
// unit of the squared OKLab distance between its colours at an even mix.
inline constexpr float kBlockMixGrain = 0.3f;

Conversion ConvertPatternMode(const ConvertOptions& options, const Picture& picture, const Engine& engine);
