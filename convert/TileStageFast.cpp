// The fast tile stage: the block walk of the plain one, with every mix of the
// palette listed once. A block average is matched against the mixes, a pixel
// pair's sum against twice the mixes (rounded down); both lists drop repeated
// colours, keeping the first (pair, ratio) that gives each, which is the one
// the plain search keeps on a tie, and each target looks only at the mixes
// its cell of the colour cube can have as nearest.
#include <algorithm>
#include <cstdint>

#include "convert/MixingPatterns.h"
#include "convert/NearestGrid.h"
#include "convert/TileStage.h"
#include "convert/WorkerThreads.h"

namespace {

struct TileMixTable {
    NearestGrid grid;
    TileMix mix[kMaxGridColors];  // the (pair, ratio) of each grid colour
};

// The tables of one thread: the same mixes, cell lists of its own.
struct PartTables {
    TileMixTable blockMixes;
    TileMixTable pairMixes;
};

// Threads that share the rows of blocks.
constexpr int kMaxParts = 8;

// Block averages lie in 0..255, pair sums in 0..510.
constexpr int kBlockCellShift = 4;
constexpr int kPairCellShift = 5;

PartTables g_partTables[kMaxParts];
uint64_t g_mixKeys[kMaxGridColors];

// Enters the listed colours into table, each distinct colour once, in list order.
void FillMixTable(TileMixTable& table, int shift, const int colors[][3], const TileMix mixes[], int count) {
    // Colour in the high bits, list position in the low 12: sorted, the first
    // key of each colour is its first place in the list.
    for (int i = 0; i < count; ++i) {
        const uint64_t color = static_cast<uint64_t>(colors[i][0]) << 18 | colors[i][1] << 9 | colors[i][2];
        g_mixKeys[i] = color << 12 | static_cast<uint64_t>(i);
    }
    std::sort(g_mixKeys, g_mixKeys + count);
    static bool first[kMaxGridColors];
    std::fill_n(first, count, false);
    for (int k = 0; k < count; ++k) {
        if (k == 0 || g_mixKeys[k] >> 12 != g_mixKeys[k - 1] >> 12) first[g_mixKeys[k] & 4095] = true;
    }
    StartNearestGrid(table.grid, shift);
    for (int i = 0; i < count; ++i) {
        if (!first[i]) continue;
        table.mix[AddGridColor(table.grid, colors[i][0], colors[i][1], colors[i][2])] = mixes[i];
    }
}

void BuildMixTables(int n, int spanLimit, int cells, const DisplayPalette display, const int pairs[16][16]) {
    static int blockColors[kMaxGridColors][3];
    static int pairColors[kMaxGridColors][3];
    static TileMix mixes[kMaxGridColors];
    const int half = cells / 2;
    int count = 0;
    // The order of NearestTileMix: pairs a <= b, then ratios.
    for (int a = 0; a < n; ++a) {
        for (int b = a; b < n; ++b) {
            if (!PairWithinSpan(display, a, b, spanLimit)) continue;
            for (int r = 0; r <= cells; ++r) {
                if (pairs[a][b] == 0 && (r < half - 1 || r > half + 1)) continue;
                for (int c = 0; c < 3; ++c) {
                    const int mixed = (cells - r) * display[a][c] + r * display[b][c];
                    blockColors[count][c] = mixed / cells;
                    pairColors[count][c] = mixed / half;
                }
                mixes[count++] = {a, b, r};
            }
        }
    }
    FillMixTable(g_partTables[0].blockMixes, kBlockCellShift, blockColors, mixes, count);
    FillMixTable(g_partTables[0].pairMixes, kPairCellShift, pairColors, mixes, count);
}

// The colours and mixes of a table, with cell lists yet to be made.
void CopyMixTable(const TileMixTable& from, TileMixTable& to) {
    StartNearestGrid(to.grid, from.grid.shift);
    for (int i = 0; i < from.grid.count; ++i) {
        AddGridColor(to.grid, from.grid.red[i], from.grid.green[i], from.grid.blue[i]);
        to.mix[i] = from.mix[i];
    }
}

TileMix SearchMixTables(void* context, const int target[3], bool blockTarget) {
    auto* tables = static_cast<PartTables*>(context);
    TileMixTable& table = blockTarget ? tables->blockMixes : tables->pairMixes;
    return table.mix[NearestGridColor(table.grid, target[0], target[1], target[2])];
}

}  // namespace

void BuildTilesFast(int w, int h, int n, int spanLimit, bool tile, bool interlace, const DisplayPalette display,
                    const int pairs[16][16]) {
    if (!tile) return;
    const int rows = TileBlockRows(interlace);
    BuildMixTables(n, spanLimit, 4 * rows, display, pairs);
    // Every block is done on its own, so the rows of blocks can be shared out.
    const int blockRows = (h + rows - 1) / rows;
    const int parts = std::clamp(PaletteThreadCount(), 1, std::min(kMaxParts, blockRows));
    RunParts(parts, [&](int part) {
        PartTables& tables = g_partTables[part];
        if (part > 0) {
            CopyMixTable(g_partTables[0].blockMixes, tables.blockMixes);
            CopyMixTable(g_partTables[0].pairMixes, tables.pairMixes);
        }
        CoverFlatBlocks(w, rows * (blockRows * part / parts), rows * (blockRows * (part + 1) / parts), interlace,
                        SearchMixTables, &tables);
    });
}
