// The slot-by-slot palette search, white last and force white.
#include "convert/PaletteSearch.h"

#include <cstring>

#include "batch/WorkArea.h"
#include "convert/CodeTables.h"
#include "convert/UsedCodes.h"

int g_bPalettePlainSearch = 0;

int PaletteSlotCode(int slot) { return MakeCode(g_palette[slot][0], g_palette[slot][1], g_palette[slot][2]); }

void SetPaletteSlotCode(int slot, int code) {
    g_palette[slot][0] = CodeRed(code);
    g_palette[slot][1] = CodeGreen(code);
    g_palette[slot][2] = CodeBlue(code);
}

int64_t SlotCodesCost(const int slotCodes[16], int k, int64_t limit) {
    int64_t sum = 0;
    for (int e = 0; e < kColorCodes; ++e) {
        int nearest = g_codeDistance[e][slotCodes[0]];
        for (int j = 1; j < k; ++j) {
            const int d = g_codeDistance[e][slotCodes[j]];
            if (d < nearest) nearest = d;
        }
        sum += static_cast<int64_t>(g_codeWeight[e]) * nearest;
        if (sum > limit) break;
    }
    return sum;
}

void SearchSlotCodesPlain(int n, int firstSlot, int whiteSlot, int slotCodes[16], int previousCodes[16]) {
    for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
        for (int m = firstSlot; m < n; ++m) {
            if (m == whiteSlot) {
                slotCodes[m] = kWhiteCode;
                SetPaletteSlotCode(m, kWhiteCode);
                continue;
            }
            // In pass 0 the slots above m are not chosen yet and take no part.
            const int k = pass == 0 ? m + 1 : n;
            int64_t bestCost = INT64_MAX;
            int bestCode = 0;
            for (int t = 0; t < kColorCodes; ++t) {
                slotCodes[m] = t;
                const int64_t cost = SlotCodesCost(slotCodes, k, bestCost);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestCode = t;
                }
            }
            slotCodes[m] = bestCode;
            SetPaletteSlotCode(m, bestCode);
        }
        if (std::memcmp(slotCodes, previousCodes, n * sizeof(int)) == 0) break;
        std::memcpy(previousCodes, slotCodes, n * sizeof(int));
    }
}

bool MoveWhiteLast(int n) {
    int white = -1;
    for (int slot = 0; slot < n; ++slot) {
        if (g_palette[slot][0] + g_palette[slot][1] + g_palette[slot][2] == 21) white = slot;
    }
    if (white > 0) {
        for (int c = 0; c < 3; ++c) {
            const int level = g_palette[white][c];
            g_palette[white][c] = g_palette[n - 1][c];
            g_palette[n - 1][c] = level;
        }
    }
    return white >= 0;
}

void CreatePalette(int n, bool color0Black, bool forceWhite) {
    std::memset(g_palette, 0, sizeof g_palette);
    int slotCodes[16] = {};
    int previousCodes[16] = {};
    // With colour 0 black, slot 0 keeps code 0 and is never searched.
    const int firstSlot = color0Black ? 1 : 0;
    const bool plain = g_bPalettePlainSearch == 1;
    if (!plain) BuildUsedCodes();
    const auto search = plain ? SearchSlotCodesPlain : SearchSlotCodesFast;
    search(n, firstSlot, -1, slotCodes, previousCodes);
    // Only the levels move to the last slot; the slot codes stay where the
    // search left them, which matters only to a forced-white search, and
    // that runs only when no slot was white.
    const bool hasWhite = MoveWhiteLast(n);
    if (forceWhite && !hasWhite) search(n, firstSlot, n - 1, slotCodes, previousCodes);
}
