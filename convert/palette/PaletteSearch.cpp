// The slot-by-slot palette search, white last and force white.
#include "convert/palette/PaletteSearch.h"

#include <algorithm>
#include <memory>

int PaletteSlotCode(const PaletteLevels& palette, int slot) {
    return MakeCode(palette[slot][0], palette[slot][1], palette[slot][2]);
}

void SetPaletteSlotCode(PaletteLevels& palette, int slot, int code) {
    palette[slot] = {CodeRed(code), CodeGreen(code), CodeBlue(code)};
}

int64_t SlotCodesCost(const CodeTables& tables, const int slotCodes[16], int k, int64_t limit) {
    const CodeDistanceTable& distance = tables.Distances();
    int64_t sum = 0;
    for (int e = 0; e < kColorCodes; ++e) {
        int nearest = distance[e][slotCodes[0]];
        for (int j = 1; j < k; ++j) {
            const int d = distance[e][slotCodes[j]];
            if (d < nearest) nearest = d;
        }
        sum += static_cast<int64_t>(tables.weight[e]) * nearest;
        if (sum > limit) break;
    }
    return sum;
}

void SearchSlotCodesPlain(const CodeTables& tables, PaletteLevels& palette, int n, int firstSlot, int whiteSlot,
                          int slotCodes[16], int previousCodes[16]) {
    for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
        for (int m = firstSlot; m < n; ++m) {
            if (m == whiteSlot) {
                slotCodes[m] = kWhiteCode;
                SetPaletteSlotCode(palette, m, kWhiteCode);
                continue;
            }
            // In pass 0 the slots above m are not chosen yet and take no part.
            const int k = pass == 0 ? m + 1 : n;
            int64_t bestCost = INT64_MAX;
            int bestCode = 0;
            for (int t = 0; t < kColorCodes; ++t) {
                slotCodes[m] = t;
                const int64_t cost = SlotCodesCost(tables, slotCodes, k, bestCost);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestCode = t;
                }
            }
            slotCodes[m] = bestCode;
            SetPaletteSlotCode(palette, m, bestCode);
        }
        if (std::equal(slotCodes, slotCodes + n, previousCodes)) break;
        std::copy(slotCodes, slotCodes + n, previousCodes);
    }
}

bool MoveWhiteLast(PaletteLevels& palette, int n) {
    int white = -1;
    for (int slot = 0; slot < n; ++slot) {
        if (palette[slot][0] + palette[slot][1] + palette[slot][2] == 21) white = slot;
    }
    if (white > 0) std::swap(palette[white], palette[n - 1]);
    return white >= 0;
}

PaletteLevels CreatePalette(const CodeTables& tables, int n, bool color0Black, bool forceWhite, const Engine& engine) {
    PaletteLevels palette{};
    int slotCodes[16] = {};
    int previousCodes[16] = {};
    // With colour 0 black, slot 0 keeps code 0 and is never searched.
    const int firstSlot = color0Black ? 1 : 0;
    std::unique_ptr<UsedCodes> used;
    if (!engine.plainSearch) {
        used.reset(new UsedCodes);
        BuildUsedCodes(tables, *used);
    }
    const bool avx2 = engine.UseAvx2();
    const auto search = [&](int whiteSlot) {
        if (used) {
            SearchSlotCodesFast(*used, avx2, palette, n, firstSlot, whiteSlot, slotCodes, previousCodes);
        } else {
            SearchSlotCodesPlain(tables, palette, n, firstSlot, whiteSlot, slotCodes, previousCodes);
        }
    };
    search(-1);
    // Only the levels move to the last slot; the slot codes stay where the
    // search left them, which matters only to a forced-white search, and
    // that runs only when no slot was white.
    const bool hasWhite = MoveWhiteLast(palette, n);
    if (forceWhite && !hasWhite) search(n - 1);
    return palette;
}
