// The fast tile stage: the block walk of the plain one, with every mix of the
// palette listed once. A block average is matched against the mixes, a pixel
// pair's sum against twice the mixes (rounded down); both lists drop repeated
// colours, keeping the first (pair, ratio) that gives each, which is the one
// the plain search keeps on a tie, and each target looks only at the mixes
// its cell of the colour cube can have as nearest.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "convert/palette/NearestGrid.h"
#include "convert/palette/TileStage.h"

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

// The mixes of a palette before repeats are dropped, in the order of NearestTileMix.
struct MixList {
    int count = 0;
    int blockColors[kMaxGridColors][3];
    int pairColors[kMaxGridColors][3];
    TileMix mixes[kMaxGridColors];
};

// Enters the listed colours into table, each distinct colour once, in list order.
void FillMixTable(TileMixTable& table, int shift, bool avx2, const int colors[][3], const TileMix mixes[], int count) {
    // Colour in the high bits, list position in the low 12: sorted, the first
    // key of each colour is its first place in the list.
    std::vector<uint64_t> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint64_t color = static_cast<uint64_t>(colors[i][0]) << 18 | colors[i][1] << 9 | colors[i][2];
        keys[i] = color << 12 | static_cast<uint64_t>(i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<unsigned char> first(static_cast<size_t>(count), 0);
    for (int k = 0; k < count; ++k) {
        if (k == 0 || keys[k] >> 12 != keys[k - 1] >> 12) first[keys[k] & 4095] = 1;
    }
    StartNearestGrid(table.grid, shift, avx2);
    for (int i = 0; i < count; ++i) {
        if (!first[i]) continue;
        table.mix[AddGridColor(table.grid, colors[i][0], colors[i][1], colors[i][2])] = mixes[i];
    }
}

void BuildMixTables(const TileJob& job, int cells, bool avx2, PartTables& tables) {
    const int n = job.n;
    const auto display = job.display;
    std::unique_ptr<MixList> list(new MixList);
    auto& blockColors = list->blockColors;
    auto& pairColors = list->pairColors;
    auto& mixes = list->mixes;
    const int half = cells / 2;
    int count = 0;
    // The order of NearestTileMix: pairs a <= b, then ratios.
    for (int a = 0; a < n; ++a) {
        for (int b = a; b < n; ++b) {
            if (!PairWithinSpan(display, a, b, job.spanLimit)) continue;
            for (int r = 0; r <= cells; ++r) {
                if (job.pairs[a][b] == 0 && (r < half - 1 || r > half + 1)) continue;
                for (int c = 0; c < 3; ++c) {
                    const int mixed = (cells - r) * display[a][c] + r * display[b][c];
                    blockColors[count][c] = mixed / cells;
                    pairColors[count][c] = mixed / half;
                }
                mixes[count++] = {a, b, r};
            }
        }
    }
    FillMixTable(tables.blockMixes, kBlockCellShift, avx2, blockColors, mixes, count);
    FillMixTable(tables.pairMixes, kPairCellShift, avx2, pairColors, mixes, count);
}

// The colours and mixes of a table, with cell lists yet to be made.
void CopyMixTable(const TileMixTable& from, TileMixTable& to) {
    StartNearestGrid(to.grid, from.grid.shift, from.grid.avx2);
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

void BuildTilesFast(const TileJob& job, const Engine& engine, TilePlane& plane) {
    if (!job.tile) return;
    const int rows = TileBlockRows(job.interlace);
    // Every block is done on its own, so the rows of blocks can be shared out.
    const int blockRows = (job.picture.Height() + rows - 1) / rows;
    const int parts = std::clamp(engine.ThreadCount(), 1, std::min(kMaxParts, blockRows));
    std::vector<std::unique_ptr<PartTables>> tables(static_cast<size_t>(parts));
    for (auto& part : tables) part.reset(new PartTables);
    BuildMixTables(job, 4 * rows, engine.UseAvx2(), *tables[0]);
    Engine::ParallelFor(parts, [&](int part) {
        PartTables& own = *tables[static_cast<size_t>(part)];
        if (part > 0) {
            CopyMixTable(tables[0]->blockMixes, own.blockMixes);
            CopyMixTable(tables[0]->pairMixes, own.pairMixes);
        }
        CoverFlatBlocks(job, rows * (blockRows * part / parts), rows * (blockRows * (part + 1) / parts),
                        SearchMixTables, &own, plane);
    });
}
