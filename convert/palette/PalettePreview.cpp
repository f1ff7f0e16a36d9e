// Preview drawing of SCREEN 5, 6 and 7: 2 x 2 or one to one.
#include "convert/palette/PalettePreview.h"

void DrawDoubledPreview(const DisplayPalette display, Conversion& result) {
    for (int u = 0; u < result.height; ++u) {
        const uint8_t* row = result.PlaneRow(u);
        for (int x = 0; x < result.width; ++x) {
            const int* rgb = display[row[x]];
            result.PutDoubledPreviewPixel(u, x, rgb[0], rgb[1], rgb[2]);
        }
    }
}

void DrawOneToOnePreview(bool interlace, const DisplayPalette display, Conversion& result) {
    const int rows = interlace ? result.height : 2 * result.height;
    for (int u = 0; u < rows; ++u) {
        const uint8_t* row = result.PlaneRow(u);
        for (int x = 0; x < result.width; ++x) {
            const int* rgb = display[row[x]];
            result.PutPreviewPixel(u, x, rgb[0], rgb[1], rgb[2]);
        }
    }
}
