// Preview drawing of SCREEN 5, 6 and 7: 2 x 2 or one to one.
#include "convert/PalettePreview.h"

#include "batch/WorkArea.h"

namespace {

void PutPreviewPixel(int row, int column, const int rgb[3]) {
    uint8_t* at = g_previewBmp + row * kPreviewRowBytes + column * 3;
    at[0] = static_cast<uint8_t>(rgb[2]);
    at[1] = static_cast<uint8_t>(rgb[1]);
    at[2] = static_cast<uint8_t>(rgb[0]);
}

}  // namespace

void DrawDoubledPreview(int w, int h, const DisplayPalette display) {
    for (int u = 0; u < h; ++u) {
        for (int x = 0; x < w; ++x) {
            const int* rgb = display[g_indexPlane[kWorkCols * u + x]];
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) PutPreviewPixel(2 * u + dy, 2 * x + dx, rgb);
            }
        }
    }
}

void DrawOneToOnePreview(int w, int h, bool interlace, const DisplayPalette display) {
    const int rows = interlace ? h : 2 * h;
    for (int u = 0; u < rows; ++u) {
        for (int x = 0; x < w; ++x) PutPreviewPixel(u, x, display[g_indexPlane[kWorkCols * u + x]]);
    }
}
