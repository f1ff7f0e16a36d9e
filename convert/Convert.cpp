// Dispatch by the mode's family.
#include "convert/Convert.h"

#include <stdexcept>

#include "convert/Screen8.h"
#include "convert/palette/PaletteModes.h"
#include "convert/yjk/ScreenYjk.h"

Conversion Convert(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    // The stages size their work by these limits: a picture or count beyond
    // them is a caller's mistake, never something to convert.
    const ModeFacts& facts = Facts(options.mode);
    const SourceLimits limits = InputLimits(options.mode, options.interlace);
    const int w = picture.Width(), h = picture.Height();
    if (w < 8 || h < 8 || w % 4 != 0 || w > limits.maxWidth || h > limits.maxHeight) {
        throw std::invalid_argument("picture size outside the screen mode's limits");
    }
    const int n = options.ColorCount();
    if (facts.family == ModeFamily::Palette && (n < facts.minColors || n > facts.maxColors)) {
        throw std::invalid_argument("colour count outside the screen mode's range");
    }
    switch (Facts(options.mode).family) {
        case ModeFamily::Palette: return ConvertPaletteMode(options, picture, engine);
        case ModeFamily::Screen8: return ConvertScreen8(options, picture, engine);
        case ModeFamily::Yjk: break;
    }
    return ConvertYjkMode(options, picture, engine);
}
