// Lowest-total candidate code of a slot with the strict tie rule.
#include "convert/palette/SlotCandidates.h"

#include "convert/palette/CodeTables.h"

int BestSlotCode(int hint, CandidateCost cost, const void* context) {
    int bestCode = hint;
    int64_t bestCost = cost(context, hint, INT64_MAX);
    for (int t = 0; t < kColorCodes; ++t) {
        if (t == hint) continue;
        // A lower code wins an equal total, a higher one needs a smaller total.
        const int64_t limit = t < bestCode ? bestCost : bestCost - 1;
        const int64_t total = cost(context, t, limit);
        if (total <= limit) {
            bestCost = total;
            bestCode = t;
        }
    }
    return bestCode;
}
