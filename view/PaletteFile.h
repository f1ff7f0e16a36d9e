// Palette files kept apart from the pixels (--palette, or the ".PL5"/".PL7"
// beside a ".SR5"/".SR7"). Accepted layouts:
// - 32 bytes, no header: the register bytes of slots 0 to 15, red x 16 + blue
//   then green (what --format raw writes);
// - a BSAVE image that starts at VRAM address 0: a whole screen file of the
//   mode, whose palette table is read where the mode keeps it;
// - a BSAVE image that starts anywhere else: its data are the register bytes
//   from slot 0, at least two for each slot the mode's pixels name.
#pragma once

#include <string>

#include "core/ScreenColors.h"
#include "core/ScreenMode.h"

// Reads the palette of a mode from the file; an empty text, else what is wrong.
std::string ReadPaletteFile(const std::string& path, const ModeFacts& mode, PaletteLevels& levels);
