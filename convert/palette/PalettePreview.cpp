// Preview drawing of SCREEN 5, 6 and 7: 2 x 2 or one to one.
#include "convert/palette/PalettePreview.h"

void DrawDoubledPreview(const DisplayPalette display, Conversion& result) {
    const int w = result.width;
    const size_t rowBytes = static_cast<size_t>(result.previewWidth) * 3;
    for (int u = 0; u < result.height; ++u) {
        const uint8_t* row = result.PlaneRow(u);
        uint8_t* top = result.PreviewRow(2 * u);
        for (int x = 0; x < w; ++x) {
            const int* rgb = display[row[x]];
            PutDoubledPreviewPixel(top, rowBytes, x, rgb[0], rgb[1], rgb[2]);
        }
    }
}

void DrawOneToOnePreview(bool interlace, const DisplayPalette display, Conversion& result) {
    const int rows = interlace ? result.height : 2 * result.height;
    const int w = result.width;
    for (int u = 0; u < rows; ++u) {
        const uint8_t* row = result.PlaneRow(u);
        uint8_t* out = result.PreviewRow(u);
        for (int x = 0; x < w; ++x) {
            const int* rgb = display[row[x]];
            PutPreviewPixel(out, x, rgb[0], rgb[1], rgb[2]);
        }
    }
}
