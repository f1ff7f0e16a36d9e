// Dispatch by the mode's family, then the preview from the packed video memory.
#include "convert/Convert.h"

#include <stdexcept>

#include "convert/PatternModes.h"
#include "convert/Screen8.h"
#include "convert/palette/PaletteModes.h"
#include "convert/yjk/ScreenYjk.h"
#include "screenfile/VideoMemory.h"

namespace {

Conversion ConvertByFamily(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    switch (Facts(options.mode).family) {
        case ModeFamily::Palette: return ConvertPaletteMode(options, picture, engine);
        case ModeFamily::Screen8: return ConvertScreen8(options, picture, engine);
        case ModeFamily::Blocks: return ConvertPatternMode(options, picture, engine);
        case ModeFamily::Yjk: break;
    }
    return ConvertYjkMode(options, picture, engine);
}

}  // namespace

Conversion Convert(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    // The stages size their work by these limits: a picture beyond them is a
    // caller's mistake, never something to convert. The colour count is
    // trusted: the front ends refuse what Validate refuses.
    const SourceLimits limits = InputLimits(options.mode, options.interlace);
    const int w = picture.Width(), h = picture.Height();
    if (w < 8 || h < 8 || w % 4 != 0 || w > limits.maxWidth || h > limits.maxHeight) {
        throw std::invalid_argument("picture size outside the screen mode's limits");
    }
    Conversion result = ConvertByFamily(options, picture, engine);
    // The preview is the video memory the files will hold, read back.
    if (engine.preview) DrawPreview(result);
    return result;
}
