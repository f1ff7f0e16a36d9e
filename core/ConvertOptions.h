// The options of one conversion, built at the edge (the window from its
// controls, the command line from its arguments) and passed down.
#pragma once

#include "core/InputOptions.h"
#include "core/ScreenMode.h"

// Palette creation methods: how far apart two colour codes count and how
// much a code the picture shows often weighs.
enum class PaletteMethod { A, B, C, D };

struct ConvertOptions {
    ScreenMode mode = ScreenMode::Screen7;
    bool interlace = true;    // SCREEN 6 and 7: up to 424 lines over two pages
    bool forceWhite = false;  // a palette slot is forced to white
    bool midColor = false;    // intermediate colours by carried error
    bool tile = false;        // flat areas as two-colour patterns
    bool color0Black = true;  // palette slot 0 is black
    int colors = 16;          // palette slots of SCREEN 5 and 7, 2..16
    int colors6 = 4;          // palette slots of SCREEN 6, 2..4
    PaletteMethod method = PaletteMethod::A;
    InputOptions input;  // how the source file becomes the picture

    // The palette slots the mode in hand uses.
    int ColorCount() const { return mode == ScreenMode::Screen6 ? colors6 : colors; }
    // Interlace as the screen files see it: two pages only in the modes that have them.
    bool PagesInterlaced() const { return interlace && Facts(mode).usesInterlace; }

    friend bool operator==(const ConvertOptions&, const ConvertOptions&) = default;
};
