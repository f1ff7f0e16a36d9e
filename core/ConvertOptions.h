// The options of one conversion, built at the edge (the window from its
// controls, the command line from its arguments) and passed down.
#pragma once

#include <optional>
#include <string>

#include "core/InputOptions.h"
#include "core/ScreenColors.h"
#include "core/ScreenMode.h"

// Palette creation methods. A to D: how far apart two colour codes count and
// how much a code the picture shows often weighs. E: colours chosen where the
// eye tells them apart, with the mixes the dithering will make in view.
enum class PaletteMethod { A, B, C, D, E };

// How pixels between the screen's colours are shown. Carry: the intermediate
// colours' error carried within pixel pairs. Floyd, Sierra: the error spread
// over the neighbours to come, rows walked in alternating directions. Bayer4,
// Bayer8: a fixed threshold pattern of 4 x 4 or 8 x 8 pixels. FromMidColor:
// carry with intermediate colours on, none without.
enum class Dither { FromMidColor, None, Carry, Floyd, Sierra, Bayer4, Bayer8 };

// The tiles of SCREEN 2 and 4. EachCell: every cell of a third has a pattern
// of its own. Unique: cells of a third with the same pattern and colours
// share one, and the patterns left over are free (zero).
enum class TileSharing { EachCell, Unique };

struct ConvertOptions {
    ScreenMode mode = ScreenMode::Screen7;
    bool interlace = true;    // SCREEN 6 and 7: up to 424 lines over two pages
    bool forceWhite = false;  // a palette slot is forced to white
    bool midColor = false;    // intermediate colours by carried error
    bool tile = false;        // flat areas as two-colour patterns
    bool color0Black = true;  // palette slot 0 is black
    int colors = 0;           // palette slots in use in the palette modes; 0: the mode's default
    PaletteMethod method = PaletteMethod::A;
    InputOptions input;  // how the source file becomes the picture
    Dither dither = Dither::FromMidColor;
    Msx1Palette msx1Palette = Msx1Palette::Msx2;  // the colours the pattern modes assume
    TileSharing tiles = TileSharing::EachCell;    // SCREEN 2 and 4 only

    // The palette slots the mode in hand uses (0 in the fixed-colour modes).
    int ColorCount() const { return colors != 0 ? colors : Facts(mode).defaultColors; }
    // The dither that runs: a chosen one wins over the intermediate colours option.
    Dither DitherInUse() const {
        if (dither != Dither::FromMidColor) return dither;
        return midColor ? Dither::Carry : Dither::None;
    }
    // Interlace as the screen files see it: two pages only in the modes that have them.
    bool PagesInterlaced() const { return interlace && Facts(mode).usesInterlace; }

    friend bool operator==(const ConvertOptions&, const ConvertOptions&) = default;
};

// What is wrong with options a front end built, in the user's language, or
// nothing: a colour count outside every mode's range, or outside the palette
// slots of the mode in hand. The converters trust options that pass.
std::optional<std::string> Validate(const ConvertOptions& options);
