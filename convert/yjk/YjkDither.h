// SCREEN 10 and 12 under the new dithers: each group's (J, K) is sought near
// the one its four pixels' mean colour asks for, and the luminances are
// dithered within it: by error diffusion, each candidate judged by its four
// pixels with the error passed between them, or by an ordered pattern.
#pragma once

#include "convert/engine/Engine.h"
#include "core/Conversion.h"
#include "core/ConvertOptions.h"
#include "core/Picture.h"

struct YjkDitherJob {
    const Picture& picture;
    int lumaStep;   // 2 for SCREEN 10 (even luminances), 1 for SCREEN 12
    Dither dither;  // Floyd, Sierra, Bayer4 or Bayer8
    bool avx2;      // whether the pairs' walk may run on AVX2
};

// Writes every group's four bytes into the result plane.
void DitherYjkGroups(const YjkDitherJob& job, Conversion& result);
