// The conversion core's entry: options, picture and engine in, a Conversion
// out. Nothing is read from or left behind anywhere else, so any number of
// conversions may run at once.
#pragma once

#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

// The picture must lie within InputLimits(options.mode, options.interlace)
// (DecodeBmp checks them).
Conversion Convert(const ConvertOptions& options, const Picture& picture, const Engine& engine);
