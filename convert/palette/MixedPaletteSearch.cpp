// The mixed-colour palette search of SCREEN 6.
#include "convert/palette/MixedPaletteSearch.h"

#include <memory>

#include "convert/palette/PaletteSearch.h"

namespace {

// Code of (weightI x slot i + weightJ x slot j) >> shift, level by level.
int MixCode(const PaletteLevels& palette, int i, int j, int weightI, int weightJ, int shift) {
    int level[3];
    for (int c = 0; c < 3; ++c) level[c] = (weightI * palette[i][c] + weightJ * palette[j][c]) >> shift;
    return MakeCode(level[0], level[1], level[2]);
}

}  // namespace

int BuildMixCandidates(const PaletteLevels& palette, int n, const bool active[16], int candidates[kMaxMixCandidates]) {
    int count = 0;
    for (int slot = 0; slot < n; ++slot) {
        if (active[slot]) candidates[count++] = PaletteSlotCode(palette, slot);
    }
    // Halves, then three to one, then one to three, each over the pairs in
    // the same order.
    static const int kMixes[3][3] = {{1, 1, 1}, {3, 1, 2}, {1, 3, 2}};  // weight i, weight j, shift
    for (const auto& mix : kMixes) {
        for (int i = 0; i < n; ++i) {
            if (!active[i]) continue;
            for (int j = i + 1; j < n; ++j) {
                if (active[j]) candidates[count++] = MixCode(palette, i, j, mix[0], mix[1], mix[2]);
            }
        }
    }
    return count;
}

int64_t MixCandidatesCost(const CodeTables& tables, const int candidates[], int count, int64_t limit) {
    const CodeDistanceTable& distance = tables.Distances();
    int64_t sum = 0;
    for (int e = 0; e < kColorCodes; ++e) {
        int nearest = distance[e][candidates[0]];
        for (int i = 1; i < count; ++i) {
            const int d = distance[e][candidates[i]];
            if (d < nearest) nearest = d;
        }
        sum += static_cast<int64_t>(tables.weight[e]) * nearest;
        if (sum > limit) break;
    }
    return sum;
}

bool PaletteChangedSince(const PaletteLevels& palette, int n, int previousLevels[16][3]) {
    bool changed = false;
    for (int slot = 0; slot < n; ++slot) {
        for (int c = 0; c < 3; ++c) {
            if (palette[slot][c] != previousLevels[slot][c]) changed = true;
            previousLevels[slot][c] = palette[slot][c];
        }
    }
    return changed;
}

void SearchMixedSlotsPlain(const CodeTables& tables, PaletteLevels& palette, int n, int firstSlot, bool active[16],
                           int previousLevels[16][3]) {
    int candidates[kMaxMixCandidates];
    for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
        for (int m = firstSlot; m < n; ++m) {
            // In pass 0 the slots above m are not active yet and take no part.
            active[m] = true;
            int64_t bestCost = INT64_MAX;
            int bestCode = 0;
            for (int t = 0; t < kColorCodes; ++t) {
                SetPaletteSlotCode(palette, m, t);
                const int count = BuildMixCandidates(palette, n, active, candidates);
                const int64_t cost = MixCandidatesCost(tables, candidates, count, bestCost);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestCode = t;
                }
            }
            SetPaletteSlotCode(palette, m, bestCode);
        }
        if (!PaletteChangedSince(palette, n, previousLevels)) break;
    }
}

PaletteLevels CreateMixedPalette(const CodeTables& tables, int n, bool color0Black, bool forceWhite,
                                 const Engine& engine) {
    PaletteLevels palette{};
    int previousLevels[16][3] = {};
    bool active[16] = {};
    // Slot 0 counts from the start, so a black slot 0 and its mixes always
    // take part.
    active[0] = true;
    int firstSlot = color0Black ? 1 : 0;
    std::unique_ptr<UsedCodes> used;
    if (!engine.plainSearch) {
        used.reset(new UsedCodes);
        BuildUsedCodes(tables, *used);
    }
    const bool avx2 = engine.UseAvx2();
    const auto search = [&] {
        if (used) {
            SearchMixedSlotsFast(*used, avx2, palette, n, firstSlot, active, previousLevels);
        } else {
            SearchMixedSlotsPlain(tables, palette, n, firstSlot, active, previousLevels);
        }
    };
    search();
    const bool hasWhite = MoveWhiteLast(palette, n);
    if (forceWhite && !hasWhite) {
        // White takes the first searched slot and is never searched again;
        // every slot is active by now, so white and its mixes count from the
        // first pass of the new search.
        SetPaletteSlotCode(palette, firstSlot, kWhiteCode);
        ++firstSlot;
        search();
    }
    MoveWhiteLast(palette, n);
    return palette;
}
