// The YJK converter runs the group search and draws the preview back from
// the bytes it wrote.
#include "convert/yjk/ScreenYjk.h"

#include <algorithm>

#include "convert/dither/Dithering.h"
#include "convert/yjk/YjkDither.h"
#include "convert/yjk/YjkSearch.h"
#include "convert/yjk/YjkTables.h"
#include "core/ScreenColors.h"

namespace {

void DrawYjkPreview(Conversion& result) {
    const int previewLines = std::min(result.height, Facts(result.mode).previewLines);
    const size_t rowBytes = static_cast<size_t>(result.previewWidth) * 3;
    const int w = result.width;
    for (int y = 0; y < previewLines; ++y) {
        const uint8_t* row = result.PlaneRow(y);
        uint8_t* top = result.PreviewRow(2 * y);
        for (int x = 0; x < w; x += 4) {
            const uint8_t* bytes = row + x;
            const int k = YjkChroma(bytes[0], bytes[1]);
            const int j = YjkChroma(bytes[2], bytes[3]);
            for (int i = 0; i < 4; ++i) {
                int red, green, blue;
                YjkColour8Bit(bytes[i] >> 3, j, k, red, green, blue);
                PutDoubledPreviewPixel(top, rowBytes, x + i, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                                       static_cast<uint8_t>(blue));
            }
        }
    }
}

}  // namespace

Conversion ConvertYjkMode(const ConvertOptions& options, const Picture& picture, const Engine& engine) {
    Conversion result = StartConversion(options.mode, false, picture, engine.preview);
    const Dither dither = options.DitherInUse();
    if (!IsPairwise(dither)) {
        DitherYjkGroups({picture, options.mode == ScreenMode::Screen10 ? 2 : 1, dither}, result);
        if (engine.preview) DrawYjkPreview(result);
        return result;
    }
    const YjkJob job = {options.mode == ScreenMode::Screen10 ? 30 : 31, picture, dither == Dither::Carry};
    if (engine.plainSearch) {
        SearchGroupsPlain(job, result);
    } else {
        SearchGroupsFast(job, engine, result);
    }
    if (engine.preview) DrawYjkPreview(result);
    return result;
}
