// Final colour assignment: nearest colours, carried error, tile orders.
#include "convert/ColorAssignment.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "batch/WorkArea.h"
#include "convert/NearestGrid.h"
#include "convert/PaletteSearch.h"
#include "convert/TileStage.h"
#include "convert/WorkerThreads.h"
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

namespace {

// A carried target lies within -253..508 (a pixel value plus at most 254/256
// of an error below 256): shifted by this, within the wide cells' 0..1023.
constexpr int kWideOffset = 256;

// Where the nearest palette colour of a target is found: the whole palette,
// or the cell lists of grid for targets within 0..255 and those of wide,
// whose colours and targets are shifted by kWideOffset, for the others.
struct PaletteLookUp {
    const int (*display)[3];
    int n;
    NearestGrid* grid;  // null: every target scans the palette
    NearestGrid* wide;
};

inline int NearestOf(const PaletteLookUp& lookUp, int r, int g, int b) {
    if (lookUp.grid) {
        if (InsideGrid(*lookUp.grid, r, g, b)) return NearestGridColor(*lookUp.grid, r, g, b);
        const int wr = r + kWideOffset, wg = g + kWideOffset, wb = b + kWideOffset;
        if (InsideGrid(*lookUp.wide, wr, wg, wb)) return NearestGridColor(*lookUp.wide, wr, wg, wb);
    }
    return NearestPaletteColor(lookUp.display, lookUp.n, r, g, b);
}

// Picture lines y0..y1-1.
void WalkPixelPairs(int w, int y0, int y1, bool interlace, const PaletteLookUp& lookUp) {
    const int(*display)[3] = lookUp.display;
    for (int y = y0; y < y1; ++y) {
        const int parity = y & 1;
        uint8_t* row = g_indexPlane + kWorkCols * (interlace ? y : 2 * y);
        for (int x = 0; x < w; x += 2) {
            const int first = x + parity;
            const int second = x + 1 - parity;
            const int* p1 = g_rgbImage[y][first];
            const int* p2 = g_rgbImage[y][second];
            int c1 = NearestOf(lookUp, p1[0], p1[1], p1[2]);
            const int weight = g_carryWeight[y][second];
            int target[3];
            for (int c = 0; c < 3; ++c) target[c] = p2[c] + (p1[c] - display[c1][c]) * weight / 256;
            int c2 = NearestOf(lookUp, target[0], target[1], target[2]);

            if (g_tilePlane[y][first] >= kTileOrder) c1 = g_tilePlane[y][first] - kTileOrder;
            if (g_tilePlane[y][second] >= kTileOrder) c2 = g_tilePlane[y][second] - kTileOrder;

            row[first] = static_cast<uint8_t>(c1);
            row[second] = static_cast<uint8_t>(c2);
        }
        // Without interlace each line fills two plane rows.
        if (!interlace) std::memcpy(row + kWorkCols, row, w);
    }
}

// Cells of 16 levels: 16 to a side cover 0..255; the wide cells of 64 levels
// cover the shifted -256..767.
constexpr int kPaletteCellShift = 4;
constexpr int kWideCellShift = 6;
// Threads that share the lines, each with its own cell lists.
constexpr int kMaxParts = 8;

}  // namespace

void AssignPaletteColorsPlain(int w, int h, int n, bool interlace, const DisplayPalette display) {
    WalkPixelPairs(w, 0, h, interlace, {display, n, nullptr, nullptr});
}

void AssignPaletteColorsFast(int w, int h, int n, bool interlace, const DisplayPalette display) {
    static NearestGrid grids[kMaxParts];
    static NearestGrid wideGrids[kMaxParts];
    // Every line is done on its own, so the lines can be shared out.
    const int parts = std::clamp(PaletteThreadCount(), 1, std::min(kMaxParts, h));
    RunParts(parts, [&](int part) {
        NearestGrid& grid = grids[part];
        NearestGrid& wide = wideGrids[part];
        StartNearestGrid(grid, kPaletteCellShift);
        StartNearestGrid(wide, kWideCellShift);
        for (int j = 0; j < n; ++j) {
            AddGridColor(grid, display[j][0], display[j][1], display[j][2]);
            AddGridColor(wide, display[j][0] + kWideOffset, display[j][1] + kWideOffset, display[j][2] + kWideOffset);
        }
        WalkPixelPairs(w, h * part / parts, h * (part + 1) / parts, interlace, {display, n, &grid, &wide});
    });
}

void AssignPaletteColors(int w, int h, int n, bool interlace, const DisplayPalette display) {
    const auto assign = g_bPalettePlainSearch == 1 ? AssignPaletteColorsPlain : AssignPaletteColorsFast;
    assign(w, h, n, interlace, display);
}
