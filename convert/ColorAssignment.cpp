// Final colour assignment: nearest colours, carried error, tile orders.
#include "convert/ColorAssignment.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "batch/WorkArea.h"
#include "convert/NearestGrid.h"
#include "convert/PaletteSearch.h"
#include "convert/ProcessorFeatures.h"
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

#define ASSIGN_AVX2 __attribute__((target("avx2")))

// The lowest slot 0..n-1 of least squared distance to each of eight targets,
// one per lane: the slots are tried in order and only a strictly smaller
// distance replaces the kept one, as NearestPaletteColor does.
ASSIGN_AVX2 inline __m256i NearestSlots(const DisplayPalette display, int n, __m256i r, __m256i g, __m256i b) {
    __m256i best = _mm256_set1_epi32(INT_MAX);
    __m256i bestSlot = _mm256_setzero_si256();
    for (int j = 0; j < n; ++j) {
        const __m256i dr = _mm256_sub_epi32(r, _mm256_set1_epi32(display[j][0]));
        const __m256i dg = _mm256_sub_epi32(g, _mm256_set1_epi32(display[j][1]));
        const __m256i db = _mm256_sub_epi32(b, _mm256_set1_epi32(display[j][2]));
        const __m256i d = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(dr, dr), _mm256_mullo_epi32(dg, dg)),
                                           _mm256_mullo_epi32(db, db));
        const __m256i closer = _mm256_cmpgt_epi32(best, d);
        best = _mm256_min_epi32(best, d);
        bestSlot = _mm256_blendv_epi8(bestSlot, _mm256_set1_epi32(j), closer);
    }
    return bestSlot;
}

// Per lane, value x weight / 256 with the division truncating toward zero.
ASSIGN_AVX2 inline __m256i CarriedShare(__m256i value, __m256i weight) {
    const __m256i product = _mm256_mullo_epi32(value, weight);
    const __m256i towardZero = _mm256_and_si256(_mm256_srai_epi32(product, 31), _mm256_set1_epi32(255));
    return _mm256_srai_epi32(_mm256_add_epi32(product, towardZero), 8);
}

ASSIGN_AVX2 inline __m256i Load8(const int* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }

// WalkPixelPairs for a palette of at most eight colours, eight pixel pairs
// at a time: each line's first and second pixels are laid out channel by
// channel, matched, and their colour numbers written back with the tile orders.
ASSIGN_AVX2 void WalkPixelPairsEight(int w, int y0, int y1, bool interlace, const DisplayPalette display, int n) {
    constexpr int kPairs = kWorkCols / 2;
    int lanes[3][8] = {};
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < n; ++j) lanes[c][j] = display[j][c];
    const __m256i palette[3] = {Load8(lanes[0]), Load8(lanes[1]), Load8(lanes[2])};
    alignas(32) int first[3][kPairs];
    alignas(32) int second[3][kPairs];
    alignas(32) int weight[kPairs];
    alignas(32) int c1[kPairs];
    alignas(32) int c2[kPairs];
    const int pairs = w / 2;
    const int padded = (pairs + 7) / 8 * 8;
    for (int y = y0; y < y1; ++y) {
        const int parity = y & 1;
        for (int i = 0; i < padded; ++i) {
            const bool inside = i < pairs;
            const int* p1 = g_rgbImage[y][2 * i + parity];
            const int* p2 = g_rgbImage[y][2 * i + 1 - parity];
            for (int c = 0; c < 3; ++c) {
                first[c][i] = inside ? p1[c] : 0;
                second[c][i] = inside ? p2[c] : 0;
            }
            weight[i] = inside ? g_carryWeight[y][2 * i + 1 - parity] : 0;
        }
        for (int i = 0; i < padded; i += 8) {
            const __m256i r1 = Load8(first[0] + i), g1 = Load8(first[1] + i), b1 = Load8(first[2] + i);
            const __m256i nearest = NearestSlots(display, n, r1, g1, b1);
            const __m256i wt = Load8(weight + i);
            const __m256i r2 = _mm256_add_epi32(
                Load8(second[0] + i),
                CarriedShare(_mm256_sub_epi32(r1, _mm256_permutevar8x32_epi32(palette[0], nearest)), wt));
            const __m256i g2 = _mm256_add_epi32(
                Load8(second[1] + i),
                CarriedShare(_mm256_sub_epi32(g1, _mm256_permutevar8x32_epi32(palette[1], nearest)), wt));
            const __m256i b2 = _mm256_add_epi32(
                Load8(second[2] + i),
                CarriedShare(_mm256_sub_epi32(b1, _mm256_permutevar8x32_epi32(palette[2], nearest)), wt));
            _mm256_store_si256(reinterpret_cast<__m256i*>(c1 + i), nearest);
            _mm256_store_si256(reinterpret_cast<__m256i*>(c2 + i), NearestSlots(display, n, r2, g2, b2));
        }
        uint8_t* row = g_indexPlane + kWorkCols * (interlace ? y : 2 * y);
        const int* tiles = g_tilePlane[y];
        for (int i = 0; i < pairs; ++i) {
            const int a = 2 * i + parity;
            const int b = 2 * i + 1 - parity;
            row[a] = static_cast<uint8_t>(tiles[a] >= kTileOrder ? tiles[a] - kTileOrder : c1[i]);
            row[b] = static_cast<uint8_t>(tiles[b] >= kTileOrder ? tiles[b] - kTileOrder : c2[i]);
        }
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

int g_nAssignVectorBits = 256;

void AssignPaletteColorsFast(int w, int h, int n, bool interlace, const DisplayPalette display) {
    static NearestGrid grids[kMaxParts];
    static NearestGrid wideGrids[kMaxParts];
    static const bool avx2 = ProcessorHasAvx2();
    // Every line is done on its own, so the lines can be shared out.
    const int parts = std::clamp(PaletteThreadCount(), 1, std::min(kMaxParts, h));
    if (n <= 8 && g_nAssignVectorBits >= 256 && avx2) {
        RunParts(parts, [&](int part) {
            WalkPixelPairsEight(w, h * part / parts, h * (part + 1) / parts, interlace, display, n);
        });
        return;
    }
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
