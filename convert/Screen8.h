// SCREEN 8: every pixel becomes the nearest of the 256 fixed colours (3 bits
// green, 3 bits red, 2 bits blue); with intermediate colours the second pixel
// of each horizontal pair makes up for the first one's error.
#pragma once

#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

Conversion ConvertScreen8(const ConvertOptions& options, const Picture& picture, const Engine& engine);
