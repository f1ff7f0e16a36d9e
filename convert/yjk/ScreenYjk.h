// SCREEN 10 and 12: every group of four pixels shares one (J, K) chrominance
// pair, each pixel has its own luminance (even ones only in SCREEN 10).
#pragma once

#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

Conversion ConvertYjkMode(const ConvertOptions& options, const Picture& picture, const Engine& engine);
