// Final colour assignment: nearest colours, carried error, tile orders.
#include "convert/ColorAssignment.h"

#include <climits>

#include "batch/WorkArea.h"
#include "convert/TileStage.h"
#include "image/Contrast.h"

int NearestPaletteColor(const DisplayPalette display, int n, int r, int g, int b) {
    int best = INT_MAX;
    int bestColor = 0;
    for (int j = 0; j < n; ++j) {
        const int dr = r - display[j][0];
        const int dg = g - display[j][1];
        const int db = b - display[j][2];
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestColor = j;
        }
    }
    return bestColor;
}

void AssignPaletteColors(int w, int h, int n, bool interlace, const DisplayPalette display) {
    for (int y = 0; y < h; ++y) {
        const int parity = y & 1;
        for (int x = 0; x < w; x += 2) {
            const int first = x + parity;
            const int second = x + 1 - parity;
            const int* p1 = g_rgbImage[y][first];
            const int* p2 = g_rgbImage[y][second];
            int c1 = NearestPaletteColor(display, n, p1[0], p1[1], p1[2]);
            const int weight = g_carryWeight[y][second];
            int target[3];
            for (int c = 0; c < 3; ++c) target[c] = p2[c] + (p1[c] - display[c1][c]) * weight / 256;
            int c2 = NearestPaletteColor(display, n, target[0], target[1], target[2]);

            if (g_tilePlane[y][first] >= kTileOrder) c1 = g_tilePlane[y][first] - kTileOrder;
            if (g_tilePlane[y][second] >= kTileOrder) c2 = g_tilePlane[y][second] - kTileOrder;

            const int copies = interlace ? 1 : 2;
            for (int k = 0; k < copies; ++k) {
                uint8_t* row = g_indexPlane + kWorkCols * (interlace ? y : 2 * y + k);
                row[first] = static_cast<uint8_t>(c1);
                row[second] = static_cast<uint8_t>(c2);
            }
        }
    }
}
