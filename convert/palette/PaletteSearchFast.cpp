// The fast slot-by-slot palette search of the sixteen-colour modes: the same
// codes as the plain search, summed over the used codes only, with the
// nearest distance over the other slots taken once per slot.
#include <algorithm>

#include "convert/palette/PaletteSearch.h"
#include "convert/palette/SlotCandidates.h"

namespace {

// Nearest distance of every used code over the slots that take part, slot m
// left out; kNoDistance where no other slot takes part.
struct OtherSlots {
    alignas(32) int nearest[kColorCodes];
    const UsedCodes* used;
    bool avx2;
};

int64_t SlotCost(const void* context, int t, int64_t limit) {
    const auto* others = static_cast<const OtherSlots*>(context);
    const uint16_t* const rows[1] = {others->used->Row(t)};
    return UsedCodesCost(*others->used, others->nearest, rows, 1, limit, others->avx2);
}

}  // namespace

void SearchSlotCodesFast(const UsedCodes& used, bool avx2, PaletteLevels& palette, int n, int firstSlot, int whiteSlot,
                         int slotCodes[16], int previousCodes[16]) {
    OtherSlots others;
    others.used = &used;
    others.avx2 = avx2;
    for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
        for (int m = firstSlot; m < n; ++m) {
            if (m == whiteSlot) {
                slotCodes[m] = kWhiteCode;
                SetPaletteSlotCode(palette, m, kWhiteCode);
                continue;
            }
            // In pass 0 the slots above m are not chosen yet and take no part.
            const int k = pass == 0 ? m + 1 : n;
            std::fill_n(others.nearest, used.padded, kNoDistance);
            for (int j = 0; j < k; ++j) {
                if (j == m) continue;
                const uint16_t* row = used.Row(slotCodes[j]);
                for (int i = 0; i < used.padded; ++i) others.nearest[i] = std::min(others.nearest[i], static_cast<int>(row[i]));
            }
            // The slot's code from the last pass is usually kept again, so its
            // total is a tight bound from the start.
            const int bestCode = BestSlotCode(slotCodes[m], SlotCost, &others);
            slotCodes[m] = bestCode;
            SetPaletteSlotCode(palette, m, bestCode);
        }
        if (std::equal(slotCodes, slotCodes + n, previousCodes)) break;
        std::copy(slotCodes, slotCodes + n, previousCodes);
    }
}
