// Lazily built cell lists of the exact nearest-colour search, scanned eight
// entries at a time with AVX2 where the processor has it.
#include "convert/palette/NearestGrid.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <climits>

namespace {

constexpr size_t kUsualChunks = 512;

// Far outside every cube yet small enough that its squared distance to any
// target fits 31 bits.
constexpr int kFarLevel = 1 << 13;

// Squared distances from every colour to the nearest point of the box lo..hi,
// and the least squared distance of any colour to its farthest point. The
// processor's clone is chosen while the program loads, before a thread
// sanitizer is ready to watch it: that build keeps the plain one.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
int MeasureBox(const NearestGrid& grid, const int lo[3],
                                                                 const int hi[3], int nearSquare[]) {
    const int loR = lo[0], loG = lo[1], loB = lo[2], hiR = hi[0], hiG = hi[1], hiB = hi[2];
    const int count = grid.count;
    const int* red = grid.red;
    const int* green = grid.green;
    const int* blue = grid.blue;
    int bound = INT_MAX;
    for (int i = 0; i < count; ++i) {
        const int r = red[i], g = green[i], b = blue[i];
        const int farR = std::max(r - loR, hiR - r), farG = std::max(g - loG, hiG - g),
                  farB = std::max(b - loB, hiB - b);
        const int nearR = std::max(0, std::max(loR - r, r - hiR));
        const int nearG = std::max(0, std::max(loG - g, g - hiG));
        const int nearB = std::max(0, std::max(loB - b, b - hiB));
        bound = std::min(bound, farR * farR + farG * farG + farB * farB);
        nearSquare[i] = nearR * nearR + nearG * nearG + nearB * nearB;
    }
    return bound;
}

// A colour can be nearest somewhere in the cell only if its nearest point of
// the cell is no farther than the farthest point of some colour: the list
// keeps exactly those colours, in their order.
void BuildCell(NearestGrid& grid, int cell) {
    int* nearSquare = grid.nearSquare;
    const int side = 1 << grid.shift;
    const int lo[3] = {(cell >> 8) * side, ((cell >> 4) & 15) * side, (cell & 15) * side};
    const int hi[3] = {lo[0] + side - 1, lo[1] + side - 1, lo[2] + side - 1};
    const int bound = MeasureBox(grid, lo, hi, nearSquare);
    grid.cellStart[cell] = static_cast<int>(grid.chunks.size());
    int filled = 8;
    for (int i = 0; i < grid.count; ++i) {
        if (nearSquare[i] > bound) continue;
        if (filled == 8) {
            GridChunk empty;
            std::fill_n(empty.red, 8, kFarLevel);
            std::fill_n(empty.green, 8, kFarLevel);
            std::fill_n(empty.blue, 8, kFarLevel);
            std::fill_n(empty.color, 8, INT_MAX);
            grid.chunks.push_back(empty);
            filled = 0;
        }
        GridChunk& chunk = grid.chunks.back();
        chunk.red[filled] = grid.red[i];
        chunk.green[filled] = grid.green[i];
        chunk.blue[filled] = grid.blue[i];
        chunk.color[filled] = i;
        ++filled;
    }
    grid.cellChunks[cell] = static_cast<int>(grid.chunks.size()) - grid.cellStart[cell];
    // A cell where one colour is nearest everywhere needs no distances.
    if (grid.cellChunks[cell] == 1 && grid.chunks.back().color[1] == INT_MAX) {
        grid.cellOnly[cell] = grid.chunks.back().color[0];
    }
}

const GridChunk* CellList(NearestGrid& grid, int red, int green, int blue, int& chunkCount) {
    const int s = grid.shift;
    const int cell = (red >> s) << 8 | (green >> s) << 4 | (blue >> s);
    if (grid.cellChunks[cell] < 0) BuildCell(grid, cell);
    chunkCount = grid.cellChunks[cell];
    return grid.chunks.data() + grid.cellStart[cell];
}

#if defined(__x86_64__)

#define NEAREST_GRID_AVX2 __attribute__((target("avx2")))

// The least of the eight lanes, in every lane.
NEAREST_GRID_AVX2 inline __m256i MinOfLanesAvx2(__m256i v) {
    v = _mm256_min_epi32(v, _mm256_permute2x128_si256(v, v, 1));
    v = _mm256_min_epi32(v, _mm256_shuffle_epi32(v, 0x4E));
    return _mm256_min_epi32(v, _mm256_shuffle_epi32(v, 0xB1));
}

NEAREST_GRID_AVX2 int ScanChunksAvx2(const GridChunk* chunks, int chunkCount, int red, int green, int blue) {
    const __m256i r = _mm256_set1_epi32(red);
    const __m256i g = _mm256_set1_epi32(green);
    const __m256i b = _mm256_set1_epi32(blue);
    __m256i best = _mm256_set1_epi32(INT_MAX);
    __m256i bestColor = _mm256_set1_epi32(INT_MAX);
    for (int k = 0; k < chunkCount; ++k) {
        const GridChunk& chunk = chunks[k];
        const __m256i dr = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.red)), r);
        const __m256i dg = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.green)), g);
        const __m256i db = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.blue)), b);
        const __m256i d = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(dr, dr), _mm256_mullo_epi32(dg, dg)),
                                           _mm256_mullo_epi32(db, db));
        // Each lane sees its entries in list order and keeps the first of least distance.
        const __m256i closer = _mm256_cmpgt_epi32(best, d);
        best = _mm256_blendv_epi8(best, d, closer);
        bestColor =
            _mm256_blendv_epi8(bestColor, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk.color)), closer);
    }
    // The least distance, then the lowest colour number among the lanes that reach it.
    const __m256i least = MinOfLanesAvx2(best);
    const __m256i tied = _mm256_cmpeq_epi32(best, least);
    const __m256i colors = _mm256_blendv_epi8(_mm256_set1_epi32(INT_MAX), bestColor, tied);
    return _mm256_cvtsi256_si32(MinOfLanesAvx2(colors));
}

#endif

}  // namespace

void StartNearestGrid(NearestGrid& grid, int shift, bool avx2) {
    grid.shift = shift;
    grid.avx2 = avx2;
    grid.count = 0;
    std::fill_n(grid.cellChunks, kGridCells, -1);
    std::fill_n(grid.cellOnly, kGridCells, -1);
    grid.chunks.clear();
    // Room for the lists a picture usually needs, so they seldom move while they grow.
    grid.chunks.reserve(kUsualChunks);
}

int AddGridColor(NearestGrid& grid, int red, int green, int blue) {
    grid.red[grid.count] = red;
    grid.green[grid.count] = green;
    grid.blue[grid.count] = blue;
    return grid.count++;
}

int NearestGridColorPlain(NearestGrid& grid, int red, int green, int blue) {
    int chunkCount = 0;
    const GridChunk* chunks = CellList(grid, red, green, blue, chunkCount);
    int best = INT_MAX;
    int bestColor = 0;
    for (int k = 0; k < chunkCount; ++k) {
        for (int lane = 0; lane < 8; ++lane) {
            const int dr = chunks[k].red[lane] - red;
            const int dg = chunks[k].green[lane] - green;
            const int db = chunks[k].blue[lane] - blue;
            const int d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                bestColor = chunks[k].color[lane];
            }
        }
    }
    return bestColor;
}

int NearestGridColorScan(NearestGrid& grid, int red, int green, int blue) {
#if defined(__x86_64__)
    if (grid.avx2) {
        int chunkCount = 0;
        const GridChunk* chunks = CellList(grid, red, green, blue, chunkCount);
        return ScanChunksAvx2(chunks, chunkCount, red, green, blue);
    }
#endif
    return NearestGridColorPlain(grid, red, green, blue);
}
