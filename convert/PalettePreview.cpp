// Preview drawing of SCREEN 5, 6 and 7: 2 x 2 or one to one.
#include "convert/PalettePreview.h"

#include "batch/WorkArea.h"

void DrawDoubledPreview(int w, int h, const DisplayPalette display) {
    for (int u = 0; u < h; ++u) {
        for (int x = 0; x < w; ++x) {
            const int* rgb = display[g_indexPlane[kWorkCols * u + x]];
            PutDoubledPreviewPixel(u, x, rgb[0], rgb[1], rgb[2]);
        }
    }
}

void DrawOneToOnePreview(int w, int h, bool interlace, const DisplayPalette display) {
    const int rows = interlace ? h : 2 * h;
    for (int u = 0; u < rows; ++u) {
        for (int x = 0; x < w; ++x) {
            const int* rgb = display[g_indexPlane[kWorkCols * u + x]];
            PutPreviewPixel(u, x, rgb[0], rgb[1], rgb[2]);
        }
    }
}
