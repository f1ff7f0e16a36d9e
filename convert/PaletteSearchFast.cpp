// The fast slot-by-slot palette search of the sixteen-colour modes: the same
// codes as the plain search, summed over the used codes only, with the
// nearest distance over the other slots taken once per slot.
#include <algorithm>

#include "convert/CodeTables.h"
#include "convert/PaletteSearch.h"
#include "convert/SlotCandidates.h"
#include "convert/UsedCodes.h"

namespace {

// Nearest distance of every used code over the slots that take part, slot m
// left out; kNoDistance where no other slot takes part.
struct OtherSlots {
    alignas(32) int nearest[kColorCodes];
};

int64_t SlotCost(const void* context, int t, int64_t limit) {
    const auto* others = static_cast<const OtherSlots*>(context);
    const int* const rows[1] = {g_usedDistance[t]};
    return UsedCodesCost(others->nearest, rows, 1, limit);
}

}  // namespace

void SearchSlotCodesFast(int n, int firstSlot, int whiteSlot, int slotCodes[16], int previousCodes[16]) {
    OtherSlots others;
    for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
        for (int m = firstSlot; m < n; ++m) {
            if (m == whiteSlot) {
                slotCodes[m] = kWhiteCode;
                SetPaletteSlotCode(m, kWhiteCode);
                continue;
            }
            // In pass 0 the slots above m are not chosen yet and take no part.
            const int k = pass == 0 ? m + 1 : n;
            std::fill_n(others.nearest, g_usedPaddedCount, kNoDistance);
            for (int j = 0; j < k; ++j) {
                if (j == m) continue;
                const int* row = g_usedDistance[slotCodes[j]];
                for (int i = 0; i < g_usedPaddedCount; ++i) others.nearest[i] = std::min(others.nearest[i], row[i]);
            }
            // The slot's code from the last pass is usually kept again, so its
            // total is a tight bound from the start.
            const int bestCode = BestSlotCode(slotCodes[m], SlotCost, &others);
            slotCodes[m] = bestCode;
            SetPaletteSlotCode(m, bestCode);
        }
        if (std::equal(slotCodes, slotCodes + n, previousCodes)) break;
        std::copy(slotCodes, slotCodes + n, previousCodes);
    }
}
