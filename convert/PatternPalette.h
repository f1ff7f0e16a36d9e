// The colours of SCREEN 2, 3 and 4 chosen for the picture: on an MSX2 the
// pattern modes show palette slots too, so 15 of the 512 colours may serve
// instead of the fixed MSX1 ones.
#pragma once

#include "core/Picture.h"
#include "core/ScreenColors.h"
#include "core/ScreenMode.h"

// Levels of slots 1..15 in rising lightness; slot 0, transparent, stays
// black. dithered: the blocks will show mixes of their two colours. avx2:
// the vector kernels may run (the bytes do not depend on it).
PaletteLevels ChoosePatternPalette(const ModeFacts& mode, bool dithered, const Picture& picture, bool avx2 = false);
