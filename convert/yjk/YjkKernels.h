// The two inner jobs of the fast YJK group search over square boxes of
// (J, K) pairs: a lower bound of the group's total over a box, and the exact
// evaluation of a batch of candidates. Each comes as plain code and, on
// x86-64, as an AVX2 version; both give the same bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "convert/yjk/YjkBoxes.h"
#include "convert/yjk/YjkTables.h"

// One group of four pixels as the search sees it.
struct YjkGroup {
    const YjkTables* tables;  // of the mode's luminance mask, for the plain kernels only
    int colour[4][3];         // red, green, blue of each pixel, 0..248
    int weight[4];            // error weight of each pixel, 319 - contrast
    int share[4];             // carried share of each pixel, 255 - contrast (out of 256)
    int order[4];             // pixel of each step: 0 1 2 3 on even rows, 1 0 3 2 on odd rows
    int mask;                 // luminance mask, 30 or 31
    bool carry;               // intermediate colours: steps 1 and 3 take the carried error
    // For each pixel pair (steps 0 and 1, steps 2 and 3) with carried error:
    double phi[2];      // share / 256 of the receiving pixel
    double uniform[2];  // weightB * phi / (weightA + weightB * phi^2)
};

// Fills phi and uniform from the weights, shares and order.
inline void PrepareYjkPairs(YjkGroup& g) {
    for (int pair = 0; pair < 2; ++pair) {
        const int a = g.order[2 * pair], b = g.order[2 * pair + 1];
        const double phi = g.share[b] / 256.0;
        g.phi[pair] = phi;
        g.uniform[pair] = g.weight[b] * phi / (g.weight[a] + g.weight[b] * phi * phi);
    }
}

// Least total of a pixel pair over a box, from the least errors boundA and
// boundB of its pixels' own colours. Without carried error the weighted sum.
// With it, the receiving pixel's target lies within phi times the first
// pixel's error (in the weighted colour distance) of its own colour, so its
// error is at least (sqrt(boundB) - phi * sqrt(errorA))^2; the least pair
// total over every errorA >= boundA, less a margin for rounding.
inline long long YjkPairBound(const YjkGroup& g, int pair, int boundA, int boundB) {
    const long long weightA = g.weight[g.order[2 * pair]], weightB = g.weight[g.order[2 * pair + 1]];
    if (!g.carry) return boundA * weightA + boundB * weightB;
    if (boundB == 0) return boundA * weightA;
    const double v = std::sqrt(static_cast<double>(boundB));
    const double u = std::max(g.uniform[pair] * v, std::sqrt(static_cast<double>(boundA)));
    const double rest = std::max(0.0, v - g.phi[pair] * u);
    const double total = (weightA * u * u + weightB * rest * rest) * (1.0 - 1e-9) - 1.0;
    return total > 0 ? static_cast<long long>(total) : 0;
}

// The group's result so far: smallest total, lowest candidate number among equals.
struct YjkBest {
    int total;
    int n;
    int luma[4];
};

// No candidate of the box can give the group a smaller total: per pixel the
// least weighted error any luminance of any pair in the box gives its own
// colour (capped at 65535 by the AVX2 version), combined by pixel pairs. Once
// the sum so far passes limit, returns it: the box is dropped whatever the rest.
long long BoundYjkBoxPlain(const YjkGroup& g, const YjkBoxRanges& box, long long limit);
#if defined(__x86_64__)
long long BoundYjkBoxAvx2(const YjkGroup& g, const YjkBoxRanges& box, long long limit);
long long BoundYjkBoxAvx512(const YjkGroup& g, const YjkBoxRanges& box, long long limit);
#endif

// The bounds of count boxes of one group, boxes[index[i]] into bounds[i],
// each as the one-box kernel gives it: the search bounds a box's four
// children (or the sixteen top boxes) together, so the group's colours are
// set up once for all of them.
void BoundYjkBoxesPlain(const YjkGroup& g, const YjkBoxRanges* boxes, const int* index, int count, long long limit,
                        long long* bounds);
#if defined(__x86_64__)
void BoundYjkBoxesAvx2(const YjkGroup& g, const YjkBoxRanges* boxes, const int* index, int count, long long limit,
                       long long* bounds);
void BoundYjkBoxesAvx512(const YjkGroup& g, const YjkBoxRanges* boxes, const int* index, int count, long long limit,
                         long long* bounds);
#endif

// Candidates waiting to be evaluated together; count is a multiple of the
// kernel's lanes (a batch is padded with copies of a candidate, which can
// never beat it).
struct YjkCandidates {
    static constexpr int kMax = 16;
    alignas(32) int j[kMax];
    alignas(32) int k[kMax];
    alignas(32) int n[kMax];
    int count;
};

// Runs every candidate through the four steps and takes any that beats best
// (smaller total, or equal total and lower number).
void EvaluateYjkCandidatesPlain(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best);
#if defined(__x86_64__)
void EvaluateYjkCandidatesAvx2(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best);
void EvaluateYjkCandidatesAvx512(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best);
#endif
