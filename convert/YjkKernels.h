// The two inner jobs of the fast YJK group search over square boxes of
// (J, K) pairs: a lower bound of the group's total over a box, and the exact
// evaluation of a batch of candidates. Each comes as plain code and as an
// AVX2 version; both give the same bytes.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// One group of four pixels as the search sees it.
struct YjkGroup {
    int colour[4][3];  // red, green, blue of each pixel, 0..248
    int weight[4];     // error weight of each pixel, 319 - contrast
    int share[4];      // carried share of each pixel, 255 - contrast (out of 256)
    int order[4];      // pixel of each step: 0 1 2 3 on even rows, 1 0 3 2 on odd rows
    int mask;          // luminance mask, 30 or 31
    bool carry;        // intermediate colours: steps 1 and 3 take the carried error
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
    const double weightA = g.weight[g.order[2 * pair]], weightB = g.weight[g.order[2 * pair + 1]];
    if (!g.carry) return static_cast<long long>(boundA * weightA + boundB * weightB);
    if (boundB == 0) return static_cast<long long>(boundA * weightA);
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

// Boxes: J + 32 and K + 32 are the coordinates 0..63; a box of side s starts
// at (ja0, ka0), both multiples of s. Sides 16, 8, 4 and 2 are used.
inline int YjkCandidateNumber(int ja, int ka) { return 512 * (ja & 7) + 64 * (ka & 7) + 8 * (ja >> 3) + (ka >> 3); }

constexpr int kYjkTopSide = 16;
constexpr int kYjkLeafSide = 2;  // boxes whose candidates are evaluated one by one
constexpr int kYjkBoxes = 16 + 64 + 256 + 1024;

// Boxes of each side lie row by row after those of the larger sides.
inline int YjkBoxIndex(int ja0, int ka0, int side) {
    static constexpr int kFirst[5] = {0, 336, 80, 16, 0};  // by log2 of the side
    const int shift = std::countr_zero(static_cast<unsigned>(side));
    return kFirst[shift] + (ja0 >> shift) * (64 >> shift) + (ka0 >> shift);
}

// The range of each channel (red, green, blue, 0..248) over a box's pairs
// and a few luminances, for every luminance the mask lets through: entry i
// covers luminance i (SCREEN 12 leaves, 32 entries), luminances 2i and 2i + 1
// (larger SCREEN 12 boxes, 16 entries) or luminance 2i (SCREEN 10, 16 entries).
struct YjkBoxRanges {
    alignas(64) uint16_t lo[3][32];
    alignas(64) uint16_t hi[3][32];
    int entries;
};
extern YjkBoxRanges g_yjkBoxRanges[kYjkBoxes];

void BuildYjkBoxRanges(int mask);

// No candidate of the box can give the group a smaller total: per pixel the
// least weighted error any luminance of any pair in the box gives its own
// colour (capped at 65535 by the AVX2 version), combined by pixel pairs. Once
// the first pair's part passes limit, returns that part.
long long BoundYjkBoxPlain(const YjkGroup& g, const YjkBoxRanges& box, long long limit);
long long BoundYjkBoxAvx2(const YjkGroup& g, const YjkBoxRanges& box, long long limit);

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
void EvaluateYjkCandidatesAvx2(const YjkGroup& g, const YjkCandidates& batch, YjkBest& best);

// True where the processor runs the AVX2 versions.
bool YjkHasAvx2();
