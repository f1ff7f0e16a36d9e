// Box bounds and leaf evaluation in plain code, for processors without AVX2.
#include <algorithm>
#include <climits>

#include "convert/yjk/YjkKernels.h"
#include "convert/yjk/YjkLuminance.h"

namespace {

// Distance of v from the range lo..hi.
int Outside(int v, int lo, int hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }

}  // namespace

namespace {

int BoundPixel(const YjkBoxRanges& box, const int* c) {
    int bound = INT_MAX;
    for (int i = 0; i < box.entries; ++i) {
        const int dr = Outside(c[0], box.lo[0][i], box.hi[0][i]);
        const int dg = Outside(c[1], box.lo[1][i], box.hi[1][i]);
        const int db = Outside(c[2], box.lo[2][i], box.hi[2][i]);
        bound = std::min(bound, 3 * dr * dr + 4 * dg * dg + 2 * db * db);
    }
    return bound;
}

}  // namespace

long long BoundYjkBoxPlain(const YjkGroup& g, const YjkBoxRanges& box, long long limit) {
    long long sum = 0;
    for (int pair = 0; pair < 2; ++pair) {
        // The pair's least total is at least the first pixel's own part.
        const int boundA = BoundPixel(box, g.colour[g.order[2 * pair]]);
        const long long first = sum + static_cast<long long>(boundA) * g.weight[g.order[2 * pair]];
        if (first > limit) return first;
        sum += YjkPairBound(g, pair, boundA, BoundPixel(box, g.colour[g.order[2 * pair + 1]]));
        if (sum > limit) return sum;
    }
    return sum;
}

void BoundYjkBoxesPlain(const YjkGroup& g, const YjkBoxRanges* boxes, const int* index, int count, long long limit,
                        long long* bounds) {
    for (int i = 0; i < count; ++i) bounds[i] = BoundYjkBoxPlain(g, boxes[index[i]], limit);
}

void EvaluateYjkCandidatesPlain(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best) {
    for (int i = 0; i < batch.count; ++i) {
        const int n = batch.n[i];
        const uint8_t(*entry)[3] = g.tables->entry[n];
        int total = 0;
        int luma[4];
        int carried[3] = {0, 0, 0};
        bool abandoned = false;
        for (int s = 0; s < 4 && !abandoned; ++s) {
            const int k = g.order[s];
            int target[3] = {g.colour[k][0], g.colour[k][1], g.colour[k][2]};
            if ((s & 1) && g.carry) {
                for (int c = 0; c < 3; ++c) target[c] = std::clamp(target[c] + carried[c] * g.share[k] / 256, 0, 248);
            }
            luma[k] = SearchYjkLuminance(target, entry) & g.mask;
            total += YjkError(target, entry[luma[k]]) * g.weight[k];
            abandoned = total > best.total;
            for (int c = 0; c < 3; ++c) carried[c] = g.colour[k][c] - entry[luma[k]][c];
        }
        if (!abandoned && (total < best.total || (total == best.total && n < best.n))) {
            best.total = total;
            best.n = n;
            for (int k = 0; k < 4; ++k) best.luma[k] = luma[k];
        }
    }
}
