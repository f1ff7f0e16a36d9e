// The fast mixed-colour palette search of SCREEN 6: the same slots as the
// plain search. While slot m is searched, the colours of the other active
// slots and their mixes with each other do not change, so their nearest
// distance to every used code is taken once; a code tried for m adds only
// itself and its three mixes with each other active slot.
#include <algorithm>

#include "convert/palette/MixedPaletteSearch.h"
#include "convert/palette/PaletteSearch.h"
#include "convert/palette/SlotCandidates.h"

namespace {

// A code tried for m shows itself and three mixes with each of at most 15
// other slots.
constexpr int kMaxCandidateCodes = 1 + 3 * 15;

struct FixedSlots {
    alignas(32) int nearest[kColorCodes];  // over the other active slots and their mixes
    int count;                             // other active slots
    int level[15][3];                      // their levels
    const UsedCodes* used;
    bool avx2;
};

// Code of (weightA x levels a + weightB x levels b) >> shift, level by level.
int MixCode(const int a[3], const int b[3], int weightA, int weightB, int shift) {
    return MakeCode((weightA * a[0] + weightB * b[0]) >> shift, (weightA * a[1] + weightB * b[1]) >> shift,
                    (weightA * a[2] + weightB * b[2]) >> shift);
}

// Adds code to the list unless it is there already: a repeated code cannot
// lower any minimum.
void AddCode(int codes[], int& count, int code) {
    for (int i = 0; i < count; ++i) {
        if (codes[i] == code) return;
    }
    codes[count++] = code;
}

void FoldCode(FixedSlots& fixed, int code) {
    const uint16_t* row = fixed.used->Row(code);
    for (int i = 0; i < fixed.used->padded; ++i) fixed.nearest[i] = std::min(fixed.nearest[i], static_cast<int>(row[i]));
}

int64_t MixedSlotCost(const void* context, int t, int64_t limit) {
    const auto* fixed = static_cast<const FixedSlots*>(context);
    const int own[3] = {CodeRed(t), CodeGreen(t), CodeBlue(t)};
    int codes[kMaxCandidateCodes];
    int count = 0;
    codes[count++] = t;
    // The two three-to-one mixes of a pair, whichever slot comes first.
    for (int j = 0; j < fixed->count; ++j) {
        const int* other = fixed->level[j];
        AddCode(codes, count, MixCode(own, other, 1, 1, 1));
        AddCode(codes, count, MixCode(own, other, 3, 1, 2));
        AddCode(codes, count, MixCode(own, other, 1, 3, 2));
    }
    const uint16_t* rows[kMaxCandidateCodes];
    for (int i = 0; i < count; ++i) rows[i] = fixed->used->Row(codes[i]);
    return UsedCodesCost(*fixed->used, fixed->nearest, rows, count, limit, fixed->avx2);
}

void PrepareFixedSlots(const PaletteLevels& palette, int n, int m, const bool active[16], FixedSlots& fixed) {
    fixed.count = 0;
    for (int slot = 0; slot < n; ++slot) {
        if (slot == m || !active[slot]) continue;
        for (int c = 0; c < 3; ++c) fixed.level[fixed.count][c] = palette[slot][c];
        ++fixed.count;
    }
    std::fill_n(fixed.nearest, fixed.used->padded, kNoDistance);
    for (int i = 0; i < fixed.count; ++i) {
        const int* a = fixed.level[i];
        FoldCode(fixed, MakeCode(a[0], a[1], a[2]));
        for (int j = i + 1; j < fixed.count; ++j) {
            const int* b = fixed.level[j];
            FoldCode(fixed, MixCode(a, b, 1, 1, 1));
            FoldCode(fixed, MixCode(a, b, 3, 1, 2));
            FoldCode(fixed, MixCode(a, b, 1, 3, 2));
        }
    }
}

}  // namespace

void SearchMixedSlotsFast(const UsedCodes& used, bool avx2, PaletteLevels& palette, int n, int firstSlot,
                          bool active[16], int previousLevels[16][3]) {
    FixedSlots fixed;
    fixed.used = &used;
    fixed.avx2 = avx2;
    for (int pass = 0; pass < kMaxSearchPasses; ++pass) {
        for (int m = firstSlot; m < n; ++m) {
            // In pass 0 the slots above m are not active yet and take no part.
            active[m] = true;
            PrepareFixedSlots(palette, n, m, active, fixed);
            SetPaletteSlotCode(palette, m, BestSlotCode(PaletteSlotCode(palette, m), MixedSlotCost, &fixed));
        }
        if (!PaletteChangedSince(palette, n, previousLevels)) break;
    }
}
