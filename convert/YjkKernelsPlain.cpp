// Box bounds and leaf evaluation in plain code, for processors without AVX2.
#include <algorithm>
#include <climits>

#include "convert/YjkKernels.h"
#include "convert/YjkLuminance.h"
#include "convert/YjkTables.h"

namespace {

int Clamp31(int v) { return std::clamp(v, 0, 31); }

// Distance of v from the range lo..hi.
int Outside(int v, int lo, int hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }

}  // namespace

YjkBoxRanges g_yjkBoxRanges[kYjkBoxes];

void BuildYjkBoxRanges(int mask) {
    for (int side : {16, 8, 4, 2}) {
        for (int ja0 = 0; ja0 < 64; ja0 += side) {
            for (int ka0 = 0; ka0 < 64; ka0 += side) {
                YjkBoxRanges& box = g_yjkBoxRanges[YjkBoxIndex(ja0, ka0, side)];
                const int j0 = ja0 - 32, j1 = j0 + side - 1;
                const int k0 = ka0 - 32, k1 = k0 + side - 1;
                // SCREEN 12 boxes wider than a leaf take two luminances per entry:
                // their ranges are wide anyway, and half the entries halve the work.
                box.entries = mask == 31 && side == kYjkLeafSide ? 32 : 16;
                for (int i = 0; i < 32; ++i) {
                    const int e = i % box.entries;
                    const int yLow = mask == 31 ? (box.entries == 32 ? e : 2 * e) : 2 * e;
                    const int yHigh = mask == 31 && box.entries == 16 ? yLow + 1 : yLow;
                    // Every channel grows with the luminance; red and green grow
                    // with J and K, blue falls with both: the corners give the ranges.
                    box.lo[0][i] = static_cast<uint16_t>(8 * Clamp31(yLow + j0));
                    box.hi[0][i] = static_cast<uint16_t>(8 * Clamp31(yHigh + j1));
                    box.lo[1][i] = static_cast<uint16_t>(8 * Clamp31(yLow + k0));
                    box.hi[1][i] = static_cast<uint16_t>(8 * Clamp31(yHigh + k1));
                    box.lo[2][i] = static_cast<uint16_t>(8 * Clamp31((5 * yLow - 2 * j1 - k1 + 2) >> 2));
                    box.hi[2][i] = static_cast<uint16_t>(8 * Clamp31((5 * yHigh - 2 * j0 - k0 + 2) >> 2));
                }
            }
        }
    }
}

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

void EvaluateYjkCandidatesPlain(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best) {
    for (int i = 0; i < batch.count; ++i) {
        const int n = batch.n[i];
        const int(*entry)[3] = g_yjkTable[n];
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
