// Final colour assignment: nearest colours, carried error, tile orders.
#include "convert/palette/ColorAssignment.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "convert/palette/NearestGrid.h"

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
void WalkPixelPairs(const AssignmentJob& job, int y0, int y1, const PaletteLookUp& lookUp, Conversion& result) {
    const int(*display)[3] = lookUp.display;
    const Picture& picture = job.picture;
    const int w = picture.Width();
    for (int y = y0; y < y1; ++y) {
        const int parity = y & 1;
        uint8_t* row = result.PlaneRow(job.interlace ? y : 2 * y);
        const int* weights = job.carryWeights.empty() ? nullptr : job.carryWeights.data() + static_cast<size_t>(y) * w;
        const uint8_t* tiles = job.tiles.Row(y);
        const uint8_t* line = picture.Row(y);
        for (int x = 0; x < w; x += 2) {
            const int first = x + parity;
            const int second = x + 1 - parity;
            const uint8_t* p1 = line + 4 * first;
            const uint8_t* p2 = line + 4 * second;
            int c1 = NearestOf(lookUp, p1[0], p1[1], p1[2]);
            const int weight = weights != nullptr ? weights[second] : 0;
            int target[3];
            for (int c = 0; c < 3; ++c) target[c] = p2[c] + (p1[c] - display[c1][c]) * weight / 256;
            int c2 = NearestOf(lookUp, target[0], target[1], target[2]);

            if (tiles[first] >= kTileOrder) c1 = tiles[first] - kTileOrder;
            if (tiles[second] >= kTileOrder) c2 = tiles[second] - kTileOrder;

            row[first] = static_cast<uint8_t>(c1);
            row[second] = static_cast<uint8_t>(c2);
        }
        // Without interlace each line fills two plane rows.
        if (!job.interlace) std::memcpy(row + result.planeStride, row, static_cast<size_t>(w));
    }
}

#if defined(__x86_64__)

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
ASSIGN_AVX2 void WalkPixelPairsEight(const AssignmentJob& job, int y0, int y1, Conversion& result) {
    constexpr int kPairs = 512 / 2;
    const int(*display)[3] = job.display;
    const int n = job.n;
    const Picture& picture = job.picture;
    const int w = picture.Width();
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
        const int* weights = job.carryWeights.empty() ? nullptr : job.carryWeights.data() + static_cast<size_t>(y) * w;
        for (int i = 0; i < padded; ++i) {
            if (i >= pairs) {
                for (int c = 0; c < 3; ++c) first[c][i] = second[c][i] = 0;
                weight[i] = 0;
                continue;
            }
            const uint8_t* p1 = picture.At(y, 2 * i + parity);
            const uint8_t* p2 = picture.At(y, 2 * i + 1 - parity);
            for (int c = 0; c < 3; ++c) {
                first[c][i] = p1[c];
                second[c][i] = p2[c];
            }
            weight[i] = weights != nullptr ? weights[2 * i + 1 - parity] : 0;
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
        uint8_t* row = result.PlaneRow(job.interlace ? y : 2 * y);
        const uint8_t* tiles = job.tiles.Row(y);
        for (int i = 0; i < pairs; ++i) {
            const int a = 2 * i + parity;
            const int b = 2 * i + 1 - parity;
            row[a] = static_cast<uint8_t>(tiles[a] >= kTileOrder ? tiles[a] - kTileOrder : c1[i]);
            row[b] = static_cast<uint8_t>(tiles[b] >= kTileOrder ? tiles[b] - kTileOrder : c2[i]);
        }
        if (!job.interlace) std::memcpy(row + result.planeStride, row, static_cast<size_t>(w));
    }
}

#endif

// Cells of 16 levels: 16 to a side cover 0..255; the wide cells of 64 levels
// cover the shifted -256..767.
constexpr int kPaletteCellShift = 4;
constexpr int kWideCellShift = 6;
// Threads that share the lines, each with its own cell lists.
constexpr int kMaxParts = 8;

}  // namespace

void AssignPaletteColorsPlain(const AssignmentJob& job, Conversion& result) {
    WalkPixelPairs(job, 0, job.picture.Height(), {job.display, job.n, nullptr, nullptr}, result);
}

void AssignPaletteColorsFast(const AssignmentJob& job, const Engine& engine, Conversion& result) {
    const int h = job.picture.Height();
    const int n = job.n;
    const int(*display)[3] = job.display;
    const bool avx2 = engine.UseAvx2();
    // Every line is done on its own, so the lines can be shared out.
    const int parts = std::clamp(engine.ThreadCount(), 1, std::min(kMaxParts, h));
#if defined(__x86_64__)
    if (n <= 8 && avx2) {
        Engine::ParallelFor(
            parts, [&](int part) { WalkPixelPairsEight(job, h * part / parts, h * (part + 1) / parts, result); });
        return;
    }
#endif
    Engine::ParallelFor(parts, [&](int part) {
        // Each part makes its own cell lists as its targets need them.
        std::unique_ptr<NearestGrid> grid(new NearestGrid);
        std::unique_ptr<NearestGrid> wide(new NearestGrid);
        StartNearestGrid(*grid, kPaletteCellShift, avx2);
        StartNearestGrid(*wide, kWideCellShift, avx2);
        for (int j = 0; j < n; ++j) {
            AddGridColor(*grid, display[j][0], display[j][1], display[j][2]);
            AddGridColor(*wide, display[j][0] + kWideOffset, display[j][1] + kWideOffset, display[j][2] + kWideOffset);
        }
        WalkPixelPairs(job, h * part / parts, h * (part + 1) / parts, {display, n, grid.get(), wide.get()}, result);
    });
}

void AssignPaletteColors(const AssignmentJob& job, const Engine& engine, Conversion& result) {
    if (engine.plainSearch) {
        AssignPaletteColorsPlain(job, result);
    } else {
        AssignPaletteColorsFast(job, engine, result);
    }
}
